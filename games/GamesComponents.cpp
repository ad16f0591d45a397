#include "games/GamesComponents.h"

#include "engine/core/LayoutFields.h"
#include "games/GameScene.h"

void RegisterGamesComponents() {
    engine::ComponentRegistry::Register<Game::GameScene>("Game.GameScene");
}
