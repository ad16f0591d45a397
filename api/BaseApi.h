#pragma once
// The second call hub: the server-checked draw and a few requests no screen sends. It
// only builds and posts; whoever awaits it applies the server-error policy.

#include <string>

#include "api/ApiHub.h"
#include "api/Contract/OmikujiData.h"
#include "api/Contract/OmikujiIsDrawData.h"
#include "api/IdempotencyKey.h"

class BaseApi : public ApiHub {
  public:
    // "fortune/draw/" with the session fields and the draw's idempotency key; the reply
    // comes back whatever its code says.
    engine::Task<Contract::OmikujiData> FortuneDraw(std::string idempotencyKey);
    // One draw: a key of its own.
    engine::Task<Contract::OmikujiData> ExecuteFortuneDrawAsync() {
        return FortuneDraw(IdempotencyKey::New());
    }
    engine::Task<Contract::OmikujiIsDrawData> ExecuteOmikujiIsDrawAsync();
    // Posts an empty form and drops the reply.
    engine::Task<void> RegisterLoginToken();
};
