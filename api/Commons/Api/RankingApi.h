/*
 * Fetches the ranking through the shared policy and gives access to its two lists. The request is
 * built here, not in a method of the hub.
 */
#pragma once
// The jump-game ranking ("game/ranking"): the top ten and the player's own entry.

#include <vector>

#include "api/Commons/BaseApi.h"
#include "api/Contract/RankingData.h"

namespace Commons::Api {

class RankingApi : public BaseApi {
  public:
    Contract::RankingData Data;

    engine::Task<Contract::RankingData> Execute() {
        return CallWithPolicy<Contract::RankingData>(
            &Data,
            [this] {
                return GenericMethodApi<Contract::RankingData>("game/ranking", SessionFields());
            },
            Redirect::Never);
    }

    // Refers into Data, so the next Execute changes what the caller sees; copy the list to keep
    // it. Its length is whatever the server sent.
    const std::vector<Contract::RankingData::Ranking>& GetTop10Data() const {
        return Data.args.topRanking;
    }
    const std::vector<Contract::RankingData::Ranking>& MyRankData() const {
        return Data.args.userRanking;
    }
};

}  // namespace Commons::Api
