#include "app/RegisterGame.h"

#include "api/ApiComponents.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "fortune/FortuneComponents.h"
#include "games/GamesComponents.h"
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
    RegisterShellComponents();
    RegisterApiComponents();
    RegisterLoginComponents();
    RegisterGamesComponents();
    RegisterRankingComponents();
    RegisterNewsComponents();
    RegisterFortuneComponents();
    RegisterPrizesComponents();
}
