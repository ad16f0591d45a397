/*
 * Plain data read from JSON: a result code beside args, which holds two separate lists of ranking
 * rows.
 */
#pragma once
// Reply of "game/ranking".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"

namespace Contract {

struct RankingData {
    struct Ranking {
        int32_t rank = 0;
        std::string name;
        int32_t record = 0;
        ENGINE_JSON_FIELDS(rank, name, record)
    };

    struct Args {
        // Both lists share one row type, so code that handles a row works for either.
        std::vector<RankingData::Ranking> topRanking;
        std::vector<RankingData::Ranking> userRanking;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(topRanking, userRanking, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
