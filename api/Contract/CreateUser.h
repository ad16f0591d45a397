/*
 * Carries the new account's id and the verdict on its name.
 */
#pragma once
// Reply of "login/createUser".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct CreateUser {
    struct Args {
        std::string userId;
        std::string version;
        bool mainteFlg = false;
        int32_t name = 0;
        // CreateUserApi looks up its refusal message by this number, once the result code has
        // passed.
        int32_t error = 0;
        ENGINE_JSON_FIELDS(userId, version, mainteFlg, name, error)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
