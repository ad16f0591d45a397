/*
 * Plain data read from JSON: a result code beside nested args, with members starting at zero,
 * empty or false.
 */
#pragma once
// Reply of "prize/apply".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct PrizeApplyData {
    struct Args {
        int32_t omikujiPoint = 0;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(omikujiPoint, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
