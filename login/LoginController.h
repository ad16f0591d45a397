#pragma once

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace Login {

// The login sequence. Each step looks at what the store holds right then, so one run
// serves a new device, a device whose earlier run stopped halfway, and a returning player.
class LoginController {
  public:
    // Touches no member after it suspends, so the view that owns it may go meanwhile.
    // Completes normally (also when a refused name leaves the player here) or fails with
    // a plain error after the call component has told the player.
    engine::Task<void> Execute(engine::Ref<Commons::Api::RegisterLoginTokenApi> Api,
                               engine::Ref<Commons::Api::CreateUserApi> CApi,
                               engine::Ref<Commons::Api::AuthenticationApi> AApi);
    // What a login button runs: Execute, whose failure the player has been shown already,
    // ends here with a line in the log. True when the run went through.
    engine::Task<bool> ExecuteFromTap(engine::Ref<Commons::Api::RegisterLoginTokenApi> Api,
                                      engine::Ref<Commons::Api::CreateUserApi> CApi,
                                      engine::Ref<Commons::Api::AuthenticationApi> AApi);
};

}  // namespace Login
