// Coins to tickets, and the server-checked draw from the game's own fortune data.

#include <fstream>
#include <map>

#include "ServerSuite.h"

namespace shrine::test {
namespace {

class FortuneTest : public ServerSuite {};

TEST_F(FortuneTest, TenCoinsMakeATicketAndTheRestIsKept) {
    const Player player = NewPlayer(UniqueName("小銭"));
    struct Step {
        const char* coin;
        int code, coins, tickets;
    };
    const Step steps[] = {
        {"15", 0, 5, 1},   {"5", 0, 0, 2},  {"0", 0, 0, 2},   {"1000", 0, 0, 102},
        {"1001", 1, 0, 0}, {"-1", 1, 0, 0}, {"9", 0, 9, 102},
    };
    for (const auto& step : steps) {
        const Json reply = Post("fortune/exchange", Session(player, {{"coin", step.coin}}));
        ASSERT_EQ(reply["code"], step.code) << step.coin;
        if (step.code == 0) {
            EXPECT_EQ(reply["args"]["coin"], step.coins) << step.coin;
            EXPECT_EQ(reply["args"]["ticket"], step.tickets) << step.coin;
        }
    }
}

TEST_F(FortuneTest, DrawSpendsATicketAndAddsTheGradesPoints) {
    // What the game ships, read here independently of the server.
    std::map<int, std::pair<std::string, std::string>> fortunes;
    std::ifstream file(SHRINE_FORTUNE_FILE);
    for (std::string line; std::getline(file, line);) {
        const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        fortunes[std::stoi(line.substr(0, a))] = {line.substr(a + 1, b - a - 1),
                                                  line.substr(b + 1, c - b - 1)};
    }
    ASSERT_EQ(fortunes.size(), 70u);
    const std::map<std::string, int> points = {{"DAIKICHI", 10}, {"KICHI", 7},    {"CHUKICHI", 5},
                                               {"SHOKICHI", 4},  {"SUEKICHI", 3}, {"KYOU", 2},
                                               {"DAIKYOU", 1}};

    const Player player = NewPlayer(UniqueName("引く"));
    EXPECT_EQ(Post("fortune/draw/", Session(player))["code"], 1);  // no ticket yet
    const Json none = Post("fortune/isDraw/", Session(player));
    EXPECT_EQ(none["args"]["isDraw"], false);

    Grant(player, 0, 20);
    int64_t total = 0;
    for (int i = 0; i < 20; ++i) {
        const Json draw = Post("fortune/draw/", Session(player));
        ASSERT_EQ(draw["code"], 0);
        const auto& args = draw["args"];
        const int id = args["id"];
        ASSERT_TRUE(fortunes.count(id)) << id;
        EXPECT_EQ(args["grade"], fortunes[id].first);
        EXPECT_EQ(args["description"], fortunes[id].second);
        EXPECT_EQ(args["point"], points.at(args["grade"]));
        EXPECT_EQ(args["ticket"], 19 - i);
        total += args["point"].get<int>();
    }
    EXPECT_EQ(Points(player), total);
    EXPECT_EQ(Post("fortune/draw/", Session(player))["code"], 1);
    const Json after = Post("fortune/isDraw/", Session(player));
    EXPECT_EQ(after["args"]["drawNum"], 20);
    EXPECT_EQ(after["args"]["remaining"], 0);
}

}  // namespace
}  // namespace shrine::test
