/*
 * Carries one element per lottery result, along with the flag and code that the shared policy
 * checks.
 */
#pragma once
// Reply of "lottery/check".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"

namespace Contract {

struct LotteryResultListData {
    struct lotteryResultList {
        int32_t prizeId = 0;
        std::string prizeName;
        bool winnerFlg = false;
        bool entryFlg = false;
        bool preferFlg = false;
        ENGINE_JSON_FIELDS(prizeId, prizeName, winnerFlg, entryFlg, preferFlg)
    };

    struct Args {
        // The member has the same name as its element type. The qualified name keeps the type
        // reachable, since the plain name means the member inside Args.
        std::vector<LotteryResultListData::lotteryResultList> lotteryResultList;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(lotteryResultList, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
