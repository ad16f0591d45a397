#include "fortune/RewardAdScript.h"

#include "api/ApiUrlSingleton.h"
#include "engine/core/Device.h"

void RewardAdScript::ShowAd() {
    if (engine::Device::IsDevelopmentBuild())
        return;
    // The review server is asked about and nothing more is done with it yet.
    [[maybe_unused]] bool reviewing = Base::ApiUrlSingleton::Instance().SinsaFlg();
}
