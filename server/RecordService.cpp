#include "server/RecordService.h"

#include <algorithm>
#include <functional>

#include "server/ApiFailure.h"
#include "server/PlayPace.h"

namespace shrine_server {

namespace {

Json Entry(int64_t rank, const std::string& name, int64_t record) {
    Json entry;
    entry["rank"] = rank;
    entry["name"] = name;
    entry["record"] = record;
    return entry;
}

}  // namespace

Json RecordService::Record(ApiRequest& request) {
    const int64_t record = request.form.Number("record", 0, kMaxRecord);
    if (record > request.state.settings.limits.recordMax) {
        throw ApiFailure(kResultDisplay, "record beyond what a run can reach");
    }
    // Read under the claim's turn: no other claim of the player moves it before we do.
    const std::optional<int64_t> best = PlayPace::ClaimRecord(request, record);
    // best_at moves only with a strictly better record: among equal records the one
    // reached first ranks first.
    request.connection
        .Query(
            "UPDATE accounts SET best = ?1, best_at = ?2 "
            "WHERE id = ?3 AND (best IS NULL OR best < ?1)",
            record, request.now, request.accountId)
        .Run();
    Json args;
    args["record"] = best ? std::max(*best, record) : record;
    request.AddStatus(args);
    return args;
}

CachedRanking CachedRanking::Load(Connection& connection, bool committed) {
    LoadSnapshot snapshot(connection, committed);
    CachedRanking ranking;
    ranking.generation = ChangeCounters::Read(connection).ranking;
    Json top = Json::array();
    {
        auto rows = connection.Query(
            "SELECT name, best FROM accounts WHERE best IS NOT NULL "
            "ORDER BY best DESC, best_at, rowid LIMIT ?",
            RecordService::kTopCount);
        int64_t rank = 0;
        int64_t previous = -1;
        for (int64_t position = 1; rows.Step(); ++position) {
            const int64_t best = rows.Int(1);
            if (best != previous) {
                rank = position;  // ties share a rank; the next rank skips
                previous = best;
            }
            top.push_back(Entry(rank, rows.Text(0), best));
        }
    }
    ranking.top = top.dump();
    // One row per distinct record, kept by triggers: far fewer than the players.
    auto rows = connection.Query("SELECT best, players FROM record_counts ORDER BY best DESC");
    int64_t players = 0;
    while (rows.Step()) {
        players += rows.Int(1);
        ranking.records.push_back(rows.Int(0));
        ranking.playersAtOrAbove.push_back(players);
    }
    return ranking;
}

int64_t CachedRanking::RankOf(int64_t record) const {
    const auto better =
        std::lower_bound(records.begin(), records.end(), record, std::greater<int64_t>()) -
        records.begin();
    return 1 + (better == 0 ? 0 : playersAtOrAbove[static_cast<size_t>(better) - 1]);
}

std::string RecordService::Ranking(ApiRequest& request) {
    const int64_t generation = request.counters.ranking;
    const auto load = [&] { return CachedRanking::Load(request.connection, request.committed); };
    // While one record changes many times a second, one request reloads and the others
    // answer from the copy of a change ago.
    const auto ranking = request.committed ? ranking_.GetSharingTheLoad(generation, load)
                                           : ranking_.Get(generation, load);
    // The player's own row came with the counters the ranking was chosen by.
    Json mine = Json::array();
    if (request.account->best) {
        const int64_t best = *request.account->best;
        mine.push_back(Entry(ranking->RankOf(best), request.account->name, best));
    }
    Json rest;
    rest["userRanking"] = std::move(mine);
    request.AddStatus(rest);
    // {"topRanking":TOP, followed by the rest's members: its text without the opening brace.
    const std::string restText = rest.dump();
    const std::string& top = ranking->top;
    std::string args;
    args.reserve(top.size() + restText.size() + 16);
    args += R"({"topRanking":)";
    args += top;
    args += ',';
    args.append(restText, 1);
    return args;
}

}  // namespace shrine_server
