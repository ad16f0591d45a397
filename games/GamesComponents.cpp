#include "games/GamesComponents.h"

#include "engine/core/LayoutFields.h"
#include "games/BackButton.h"
#include "games/Cat.h"
#include "games/CatPose.h"
#include "games/DestroyZone.h"
#include "games/GameScene.h"
#include "games/JumpResultPanel.h"
#include "games/ObstacleManager.h"
#include "games/ResizeBoxCollier2D.h"
#include "games/ResultScene.h"
#include "games/ScrollAndBack.h"
#include "games/ShakeObjectsByTween.h"

void RegisterGamesComponents() {
    engine::ComponentRegistry::Register<Game::GameScene>("Game.GameScene");
    engine::ComponentRegistry::Register<Result::ResultScene>("Result.ResultScene");
    engine::ComponentRegistry::Register<Result::BackButton>("Result.BackButton");
    // The jump game.
    engine::ComponentRegistry::Register<ObstacleManager>("ObstacleManager");
    engine::ComponentRegistry::Register<DestroyZone>("DestroyZone");
    engine::ComponentRegistry::Register<Cat>("Cat");
    engine::ComponentRegistry::Register<CatPose>("CatPose");
    engine::ComponentRegistry::Register<ScrollAndBack>("ScrollAndBack");
    engine::ComponentRegistry::Register<ResizeBoxCollier2D>("ResizeBoxCollier2D");
    engine::ComponentRegistry::Register<Other::ShakeObjectsByTween>("Other.ShakeObjectsByTween");
    engine::ComponentRegistry::Register<JumpResultPanel>("JumpResultPanel");
}
