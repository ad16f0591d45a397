// Best distances and the ranking built from them.

#include "ServerSuite.h"

namespace shrine::test {
namespace {

Json Record(const Player& player, const std::string& record) {
    return ServerSuite::Post("game/record", ServerSuite::Session(player, {{"record", record}}));
}

// Separate suites, separate servers: the record test's maximum stays out of the ranking.
class RecordTest : public ServerSuite {};
class RankingTest : public ServerSuite {};

TEST_F(RecordTest, KeepsTheBest) {
    const Player player = NewPlayer(UniqueName("走者"));
    struct Step {
        const char* sent;
        int code, best;
    };
    const Step steps[] = {{"120", 0, 120},   {"80", 0, 120}, {"1000000", 0, 1000000},
                          {"1000001", 1, 0}, {"-5", 1, 0},   {"12.5", 1, 0}};
    for (const auto& step : steps) {
        const Json reply = Record(player, step.sent);
        ASSERT_EQ(reply["code"], step.code) << step.sent;
        if (step.code == 0) {
            EXPECT_EQ(reply["args"]["record"], step.best) << step.sent;
        }
    }
}

TEST_F(RankingTest, TiesShareARankAndEarlierRecordsComeFirst) {
    const Player idle = NewPlayer(UniqueName("見物"));
    // Run first: until a player has a record the own list is empty.
    EXPECT_TRUE(Post("game/ranking", Session(idle))["args"]["userRanking"].empty());

    // Far above anything else in this suite. Players b and c tie; c got there first.
    const int64_t start = 1700000000;
    struct Run {
        const char* stem;
        int record;
        int64_t at;
    };
    const Run runs[] = {{"a", 999990, start},
                        {"b", 999980, start + 20},
                        {"c", 999980, start + 10},
                        {"d", 999970, start}};
    std::vector<Player> players;
    for (const auto& run : runs) {
        players.push_back(NewPlayer(UniqueName(run.stem)));
        SetClock(run.at);
        Record(players.back(), std::to_string(run.record));
    }
    // Beating one's own tie later does not move the earlier achiever down.
    SetClock(start + 30);
    Record(players[2], "999980");

    const Json ranking = Post("game/ranking", Session(players[1]));
    const Json& top = ranking["args"]["topRanking"];
    ASSERT_GE(top.size(), 4u);
    const std::pair<std::string, int> expected[] = {
        {players[0].name, 1}, {players[2].name, 2}, {players[1].name, 2}, {players[3].name, 4}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(top[i]["name"], expected[i].first) << i;
        EXPECT_EQ(top[i]["rank"], expected[i].second) << i;
    }
    EXPECT_EQ(top[0]["record"], 999990);
    const Json& mine = ranking["args"]["userRanking"];
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["rank"], 2);
    EXPECT_EQ(mine[0]["name"], players[1].name);

    // Only ten make the top list; the own entry still comes with its rank.
    for (int i = 0; i < 8; ++i) {
        Record(NewPlayer(UniqueName("上位")), std::to_string(999995 + i % 3));
    }
    const Json full = Post("game/ranking", Session(players[3]));
    EXPECT_EQ(full["args"]["topRanking"].size(), 10u);
    EXPECT_EQ(full["args"]["userRanking"][0]["rank"], 12);
}

}  // namespace
}  // namespace shrine::test
