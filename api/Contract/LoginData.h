/*
 * Carries the account that LoginLogin stores. Only user_id and login_token are written to the
 * store; the session token stays in LData.
 */
#pragma once
// Reply of "login/login".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct LoginData {
    struct Args {
        int32_t user_id = 0;
        std::string login_token;
        std::string session_token;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(user_id, login_token, session_token, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
