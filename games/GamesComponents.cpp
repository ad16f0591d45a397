#include "games/GamesComponents.h"

#include "engine/core/LayoutFields.h"
#include "games/BackButton.h"
#include "games/GameScene.h"
#include "games/ResultScene.h"

void RegisterGamesComponents() {
    engine::ComponentRegistry::Register<Game::GameScene>("Game.GameScene");
    engine::ComponentRegistry::Register<Result::ResultScene>("Result.ResultScene");
    engine::ComponentRegistry::Register<Result::BackButton>("Result.BackButton");
}
