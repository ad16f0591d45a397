/*
 * Carries the session token and ticket count of a login. AuthenticationApi passes
 * ReviewServerOnce, so args.version can move the client to the review server and repeat the login.
 */
#pragma once
// Reply of "login/authentication".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct Authentication {
    struct Args {
        std::string sessionToken;
        int32_t dailyFortuneRemaining = 0;
        int32_t currentUt = 0;
        std::string version;
        bool mainteFlg = false;
        int32_t ticket = 0;
        ENGINE_JSON_FIELDS(sessionToken, dailyFortuneRemaining, currentUt, version, mainteFlg,
                           ticket)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
