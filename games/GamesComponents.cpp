/*
 * Ties the component types of the home, result and mini-game scenes to the strings they are
 * registered under. The single function only fills the engine's ComponentRegistry; it creates no
 * component.
 */
#include "games/GamesComponents.h"

#include "engine/core/LayoutFields.h"
#include "games/BackButton.h"
#include "games/Box.h"
#include "games/CameraShake.h"
#include "games/Cat.h"
#include "games/CatPose.h"
#include "games/Coin.h"
#include "games/CoinManager.h"
#include "games/DestroyZone.h"
#include "games/GameButton.h"
#include "games/GameScene.h"
#include "games/JumpResultPanel.h"
#include "games/ObstacleManager.h"
#include "games/PointPanelManager.h"
#include "games/ResizeBoxCollier2D.h"
#include "games/ResultScene.h"
#include "games/RetryButton.h"
#include "games/ScrollAndBack.h"
#include "games/ShakeObjectsByTween.h"
#include "games/SlipCelebration.h"
#include "games/TieSlip.h"
#include "games/TimerManager.h"

// Has to run before a layout that uses one of these names is loaded. A new component needs its
// header included above and a line here.
void RegisterGamesComponents() {
    // The string is written out by hand, so renaming the class does not change it; layouts that
    // use the name depend on its exact spelling.
    engine::ComponentRegistry::Register<Game::GameScene>("Game.GameScene");
    engine::ComponentRegistry::Register<Game::GameButton>("Game.GameButton");
    // Nested namespaces are joined with dots: Script::Manager::PointPanelManager becomes
    // "Script.Manager.PointPanelManager".
    engine::ComponentRegistry::Register<Script::Manager::PointPanelManager>(
        "Script.Manager.PointPanelManager");
    engine::ComponentRegistry::Register<Result::ResultScene>("Result.ResultScene");
    engine::ComponentRegistry::Register<Result::BackButton>("Result.BackButton");
    engine::ComponentRegistry::Register<Result::SlipCelebration>("Result.SlipCelebration");
    engine::ComponentRegistry::Register<Result::TieSlip>("Result.TieSlip");
    // The jump game.
    engine::ComponentRegistry::Register<ObstacleManager>("ObstacleManager");
    // A type outside any namespace goes under its bare class name.
    engine::ComponentRegistry::Register<DestroyZone>("DestroyZone");
    engine::ComponentRegistry::Register<Cat>("Cat");
    engine::ComponentRegistry::Register<CatPose>("CatPose");
    engine::ComponentRegistry::Register<ScrollAndBack>("ScrollAndBack");
    engine::ComponentRegistry::Register<ResizeBoxCollier2D>("ResizeBoxCollier2D");
    // Of the jump game's components this one sits in a namespace, so its name needs the prefix.
    engine::ComponentRegistry::Register<Other::ShakeObjectsByTween>("Other.ShakeObjectsByTween");
    engine::ComponentRegistry::Register<JumpResultPanel>("JumpResultPanel");
    // The coin-offering game and its retry panel.
    engine::ComponentRegistry::Register<TimerManager>("TimerManager");
    engine::ComponentRegistry::Register<CoinManager>("CoinManager");
    engine::ComponentRegistry::Register<Coin>("Coin");
    engine::ComponentRegistry::Register<Box>("Box");
    engine::ComponentRegistry::Register<CameraShake>("CameraShake");
    engine::ComponentRegistry::Register<RetryButton>("RetryButton");
}
