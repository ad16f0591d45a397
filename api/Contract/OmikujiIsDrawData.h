/*
 * Tells whether a draw was made and how many remain. The hub returns it unchecked, so code and
 * args.mainteFlg are for the caller to judge.
 */
#pragma once
// Reply of "fortune/isDraw/".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct OmikujiIsDrawData {
    struct Args {
        bool isDraw = false;
        int32_t remaining = 0;
        int32_t drawNum = 0;
        int32_t currentUt = 0;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(isDraw, remaining, drawNum, currentUt, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
