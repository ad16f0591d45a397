// The server's screens against the real reference server: a prize applied for, won and
// claimed; the ranking of several players' jump records; the news. Each screen is
// photographed into the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "api/Commons/Api/RecordApi.h"
#include "engine/store/SecurePrefs.h"
#include "engine/ui/ChildText.h"
#include "engine/ui/Image.h"
#include "shell/DialogManager.h"
#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

using Lines = std::vector<std::string>;

// The helpers find objects by name in the running game and let frames pass after a tap, so a
// request the tap causes can be answered and drawn before the test reads the screen.
class ServerScreens : public E2eTest {
  protected:
    // A new player at home, logged in under `name`.
    void NewPlayer(const std::string& name) {
        // The player gets a device of its own, so nothing an earlier player saved carries over,
        // and from here Game() is this player's session. The ranking test depends on that: it
        // opens the ranking as the last player it made.
        Start(NewDevice());
        Game().ConsentAs(name);
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
    }
    // Taps a button that changes the scene and gives the change one second. The ASSERT returns
    // from this helper alone on a mismatch, so the calling test runs on to its next line.
    void Go(const std::string& button, const std::string& scene) {
        Game().Tap(button);
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), scene);
    }
    void Shot(const std::string& name) {
        const std::filesystem::path folder = SHRINE_E2E_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        Game().App().Screenshot((folder / name).string());
    }
    std::string Info() { return Game().TextOf("InfoDialog/Frame/InfoDialogText"); }
    void CloseInfo() {
        Game().Tap("InfoCloseButton");
        Game().Run(0.4f);
    }
    // The rows of a list container, as "child 0 text / child 1 text".
    Lines Rows(const std::string& container) {
        // A row queued for destruction can still be among the children, so it is passed over;
        // otherwise a list just refilled would show its old rows beside the new ones.
        Lines rows;
        for (const auto& row : Game().Find(container)->Children()) {
            if (!row->DestroyQueued())
                rows.push_back(engine::ChildText(*row, 0).text + " / " +
                               engine::ChildText(*row, 1).text);
        }
        return rows;
    }
    // Picks a row by its first text, so a tap does not depend on the order of the list. With equal
    // texts the first row wins, and with none the throw ends the test naming the row and the
    // container. The reference is to a row the list holds, so use it before the list is filled
    // again.
    engine::GameObject& Row(const std::string& container, const std::string& first) {
        for (const auto& row : Game().Find(container)->Children()) {
            if (engine::ChildText(*row, 0).text == first)
                return *row;
        }
        throw std::runtime_error("no row '" + first + "' in " + container);
    }
};

// Every screen shows what the server has just answered: points granted while the prize
// screen is up, the units applied for, the win in the news and the claim in the list.
TEST_F(ServerScreens, APlayerAppliesWinsTheLotteryClaimsWithAMailAndSeesItClaimed) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The server's clock starts at the present in seconds, which gives the advance further down a
    // known point to count from.
    Server().Admin({"clock", "set", std::to_string(now)});
    NewPlayer("景品の巫女");

    Go("PrizeButton", "PrizeScene");
    // The first visit explains the weekly timetable.
    EXPECT_TRUE(Game().Active("DialogCanvas/TermsPanel"));
    Manager::DialogManager::Instance()->TermsPanelSwitch();
    Game().Run(0.5f);
    EXPECT_EQ(Game().TextOf("PointText"), "所持ポイント\n抽選ポイント:0\nおみくじポイント0");
    // The expected Lines stand in parentheses because the macro would take the commas between the
    // braces for separators of its own arguments.
    EXPECT_EQ(Rows("PrizeListContent"),
              (Lines{"巫女さんアクリルスタンド / 応募口数:0", "開運おみくじ缶バッジ / 応募口数:0",
                     "神社オリジナル御守り / 応募口数:0"}));
    Shot("e2e_prizes.png");

    // Granted while the screen is up: the application goes by the server's total.
    Server().Admin({"player", "grant", "景品の巫女", "--points", "120"});
    Game().Tap(Row("PrizeListContent", "神社オリジナル御守り"));
    Game().Run(0.4f);
    // One tap on plus brings the application to two units, on which the later numbers rest: 2 x 50
    // = 100 points spent, 120 - 100 = 20 left.
    Game().Tap("ApplyDialog/plus");
    Game().Run(0.1f);
    Shot("e2e_prize_apply.png");
    Game().Tap("ApplyDialog/ApplyButton");
    Game().Run(0.5f);
    EXPECT_EQ(Info(), "応募完了しました。");
    // The screen opened with 0 points, so a saved total of 20 shows that the game took over the
    // server's figure instead of counting down from its own.
    EXPECT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), 20) << "2 units at 50 from 120";
    EXPECT_FALSE(Game().Active("ApplyDialog"));
    EXPECT_EQ(Rows("PrizeListContent")[2], "神社オリジナル御守り / 応募口数:2");
    EXPECT_EQ(Game().TextOf("PointText"), "所持ポイント\n抽選ポイント:0\nおみくじポイント20");
    CloseInfo();
    Shot("e2e_prize_applied.png");

    // A week on, the week's lottery is drawn; the only entrant wins and is told in the news.
    Server().Admin({"clock", "advance", "604800"});
    // The draw has to follow the advance: 604800 seconds are 7 x 24 x 3600, which moves the clock
    // out of the week in which the units were applied for.
    Server().Admin({"lottery", "run"});
    Go("BackButton", "GameScene");
    Game().Tap("NewsButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("DialogCanvas/NewsDialog"));
    // The notice of the win is expected at the front of the news. Its title is compared whole, its
    // body just searched for the prize's name, so the wording around the name may change.
    const auto& news = *Game().Find("NewsContentObj")->Children().front();
    EXPECT_EQ(engine::ChildText(news, 0).text, "当選のお知らせ");
    EXPECT_NE(engine::ChildText(news, 1).text.find("神社オリジナル御守り"), std::string::npos);
    Shot("e2e_news_win.png");
    Game().Tap("NewsCloseButton");
    Game().Run(0.5f);

    Go("LotteryResultButton", "LotteryResultScene");
    ASSERT_TRUE(Game().Active("Canvas/Panel"));
    EXPECT_FALSE(Game().Active("NoWinText"));
    EXPECT_EQ(Rows("Panel/EntryList/Content"), Lines{"神社オリジナル御守り / 未申請"});
    Shot("e2e_lottery_results.png");

    Game().Tap(Row("Panel/EntryList/Content", "神社オリジナル御守り"));
    Game().Run(0.2f);
    // The address mixes upper and lower case, and the claim must go through with it typed that
    // way.
    Game().Type("EntryDialog/MailInputField", "Miko.Winner@Example.JP");
    Shot("e2e_receipt.png");
    Game().Tap("EntryDialog/EntryButton");
    Game().Run(0.5f);
    EXPECT_EQ(Info(), "申請完了しました。");
    EXPECT_FALSE(Game().Active("EntryDialog"));
    // The same single row must now read as claimed, where it read 未申請 before, so the list has to
    // follow the claim without leaving the scene.
    EXPECT_EQ(Rows("Panel/EntryList/Content"), Lines{"神社オリジナル御守り / 申請済み"});
    CloseInfo();
    Shot("e2e_lottery_claimed.png");
}

TEST_F(ServerScreens, TheRankingShowsSeveralPlayersJumpRecordsInTheServersOrder) {
    // The two records of 150 test a tie: both take rank 2 and the next player takes rank 4, not 3.
    // Within the tie the one sent first stands first.
    const struct {
        const char* name;
        int record;
    } players[] = {{"いちばん", 320}, {"にばん", 150}, {"さんばん", 150}, {"よんばん", 40}};
    for (const auto& player : players) {
        NewPlayer(player.name);
        auto& api = Game().Find("Home")->AddComponent<Commons::Api::RecordApi>();
        auto sent = api.Execute(player.record);
        Game().Run(0.2f);
        // The call must be over before the next player starts, so the records reach the server in
        // the order of the array.
        ASSERT_TRUE(sent.IsCompleted()) << player.name;
    }
    // Takes away the requests the logins and records left behind, so the next take holds just what
    // the ranking button causes: one request.
    Server().TakeRequests();
    Game().Tap("RankingButton");
    Game().Run(0.5f);
    EXPECT_EQ(Server().TakeRequests(), Requests{"game/ranking"});
    Lines shown;
    for (const auto& row : Game().Find("RankingContent/Rows")->Children()) {
        // A row with a badge shows its rank as a picture, so the sprite's path stands for the
        // rank; a row without one gives its rank as text. Here the first three have badges and the
        // fourth reads 4.
        engine::GameObject* badge = row->FindChild("RankImage");
        shown.push_back((badge ? badge->GetComponent<engine::Image>()->sprite.path
                               : engine::ChildText(*row, "RankText").text) +
                        " " + engine::ChildText(*row, "UserNameText").text + " " +
                        engine::ChildText(*row, "PointText").text);
    }
    EXPECT_EQ(shown, (Lines{"Image/rank_1 いちばん きょり:320", "Image/rank_2 にばん きょり:150",
                            "Image/rank_2 さんばん きょり:150", "4 よんばん きょり:40"}));
    Shot("e2e_ranking.png");
}

TEST_F(ServerScreens, TheNewsListShowsTheServersItems) {
    Server().Admin({"news", "add", "年末のお知らせ", "大晦日は夜通し開いています。"});
    NewPlayer("ニュースの人");
    Game().Tap("NewsButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("DialogCanvas/NewsDialog"));
    Lines titles;
    for (const auto& item : Game().Find("NewsContentObj")->Children())
        titles.push_back(engine::ChildText(*item, 0).text);
    // The item added above and three that this test did not add. The titles are then looked up by
    // value, so their order is left open.
    EXPECT_EQ(titles.size(), 4u);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "年末のお知らせ"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "おみくじ神社へようこそ"), titles.end());
    Shot("e2e_news.png");
}

}  // namespace
}  // namespace shrine::test
