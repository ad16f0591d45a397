/*
 * Carries the drawn fortune with its points and tickets. The root BaseApi also uses it to receive
 * the login token reply, which it then drops.
 */
#pragma once
// Reply of "fortune/draw/".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct OmikujiData {
    struct Args {
        int32_t id = 0;
        std::string grade;
        std::string description;
        int32_t point = 0;
        std::string version;
        bool mainteFlg = false;
        int32_t ticket = 0;
        ENGINE_JSON_FIELDS(id, grade, description, point, version, mainteFlg, ticket)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
