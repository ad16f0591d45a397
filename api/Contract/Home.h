/*
 * Has no version or mainteFlg, which CallWithPolicy reads from args, so this type can't be used
 * with that template.
 */
#pragma once
// Reply of "login/home".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct Home {
    struct Args {
        int32_t dailyFortuneRemaining = 0;
        int32_t currentUt = 0;
        ENGINE_JSON_FIELDS(dailyFortuneRemaining, currentUt)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
