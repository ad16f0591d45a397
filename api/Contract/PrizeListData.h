/*
 * Plain data read from JSON: a result code beside args, which carries one prizeList record per
 * listed prize.
 */
#pragma once
// Reply of "prize/list".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"

namespace Contract {

struct PrizeListData {
    struct prizeList {
        int32_t prizeId = 0;
        std::string prizeName;
        int32_t unit = 0;
        int32_t prizePrice = 0;
        int32_t deadline = 0;
        ENGINE_JSON_FIELDS(prizeId, prizeName, unit, prizePrice, deadline)
    };

    struct Args {
        // The type is qualified because the member takes the same name and would otherwise hide it
        // inside Args.
        std::vector<PrizeListData::prizeList> prizeList;
        int32_t omikujiPoint = 0;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(prizeList, omikujiPoint, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
