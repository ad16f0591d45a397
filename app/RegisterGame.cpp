/*
 * Runs the registration function of each component module, the engine's sets first and then the
 * game's. GameApp calls it right before loading the first scene, so the components are registered
 * by the time that scene is built.
 */
#include "app/RegisterGame.h"

#include "api/ApiComponents.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/character/CharacterComponents.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "fortune/FortuneComponents.h"
#include "fortune/MikoComponents.h"
#include "games/GamesComponents.h"
#include "home/HomeComponents.h"
#include "home/NewsComponents.h"
#include "login/LoginComponents.h"
#include "prizes/PrizesComponents.h"
#include "ranking/RankingComponents.h"
#include "shell/ShellComponents.h"

void RegisterGameComponents() {
    engine::RegisterUiComponents();
    engine::RegisterGraphicsComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterCharacterComponents();
    // The game's own modules start here. A new module needs its header included above and its call
    // added to this list.
    RegisterShellComponents();
    RegisterApiComponents();
    RegisterLoginComponents();
    RegisterMikoComponents();
    RegisterGamesComponents();
    RegisterRankingComponents();
    RegisterNewsComponents();
    RegisterFortuneComponents();
    RegisterPrizesComponents();
    RegisterHomeComponents();
}
