/*
 * Plain data read from JSON: a result code beside args, where loginToken is an empty string until
 * a reply fills it.
 */
#pragma once
// Reply of "login/registerLoginToken".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct RegisterLoginToken {
    struct Args {
        std::string loginToken;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(loginToken, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
