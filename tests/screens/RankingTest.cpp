// The ranking panel: the button, the two tabs, the rows and their badges.

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ChildText.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "tests/screens/ScreenTest.h"

namespace {

// One ranking row as JSON. As in the prize tests, the name is not escaped.
std::string Entry(int rank, const std::string& name, int record) {
    return R"({"rank":)" + std::to_string(rank) + R"(,"name":")" + name + R"(","record":)" +
           std::to_string(record) + "}";
}

std::string Entries(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries)
        list += (list.empty() ? "" : ",") + e;
    return "[" + list + "]";
}

class Ranking : public ScreenTest {
  protected:
    // The base constructor has already started the app and stored the login, so the scene loads as
    // a logged-in player. Loading it sends no request, so the tests find only game/ranking.
    Ranking() {
        Engine().LoadSceneNow("GameScene");
        Run(0.1f);
    }
    // One reply carries both tabs' lists, which is why switching tabs needs no further request.
    // Queue it before Open(), whose tap starts the fetch.
    void ReplyRanking(const std::vector<std::string>& top, const std::vector<std::string>& mine) {
        Reply(R"("topRanking":)" + Entries(top) + R"(,"userRanking":)" + Entries(mine));
    }
    void Open() {
        Tap("RankingButton");
        Run(0.5f);
    }
    std::vector<engine::GameObject*> Rows() {
        std::vector<engine::GameObject*> rows;
        // Rows of the previous list may still be children while they wait for destruction, so they
        // are left out. Without this, a tab switch could show old and new rows together.
        for (const auto& row : Object("RankingContent/Rows").Children()) {
            if (!row->DestroyQueued())
                rows.push_back(row.get());
        }
        return rows;
    }
    // What each row shows: its badge picture or rank, name and record.
    std::vector<std::string> RowTexts() {
        std::vector<std::string> shown;
        for (engine::GameObject* row : Rows()) {
            // A row with a RankImage child is described by its picture, any other by its rank
            // text: "Image/rank_1 みこ きょり:420" against "4 からす きょり:0".
            std::string mark =
                row->FindChild("RankImage")
                    ? row->FindChild("RankImage")->GetComponent<engine::Image>()->sprite.path
                    : engine::ChildText(*row, "RankText").text;
            shown.push_back(mark + " " + engine::ChildText(*row, "UserNameText").text + " " +
                            engine::ChildText(*row, "PointText").text);
        }
        return shown;
    }
    // The top tab's picture comes first, then the player's own tab; the two constants below rely
    // on this order.
    std::string TabPictures() {
        return Object("Top10RankingButton").GetComponent<engine::Image>()->sprite.path + " " +
               Object("MyRankingButton").GetComponent<engine::Image>()->sprite.path;
    }
};

using Lines = std::vector<std::string>;
const std::string kTopSelected = "Image/tab_active Image/tab_inactive";
const std::string kMineSelected = "Image/tab_inactive Image/tab_active";

TEST_F(Ranking, BadgesMarkRanksOneToThreeEqualRanksAlikeAndNumbersTheRest) {
    // The tie shows that the badge follows the rank and not the row's position: the third row
    // still gets rank_2, and the fourth row, with rank 3, gets rank_3.
    ReplyRanking({Entry(1, "みこ", 420), Entry(2, "ねこ", 300), Entry(2, "きつね", 300),
                  Entry(3, "たぬき", 120), Entry(4, "からす", 0)},
                 {Entry(4, "からす", 0)});
    Open();
    EXPECT_EQ(TakeRequests(), Lines{"game/ranking"});
    EXPECT_TRUE(Active("DialogCanvas/RankingPanel"));
    EXPECT_EQ(RowTexts(), (Lines{"Image/rank_1 みこ きょり:420", "Image/rank_2 ねこ きょり:300",
                                 "Image/rank_2 きつね きょり:300", "Image/rank_3 たぬき きょり:120",
                                 "4 からす きょり:0"}));
    EXPECT_EQ(TabPictures(), kTopSelected);
    Screenshot("ranking_top.png");

    // The tabs rebuild from the lists of the fetch; the server hears nothing more.
    Tap("MyRankingButton");
    Run(0.1f);
    EXPECT_EQ(RowTexts(), Lines{"4 からす きょり:0"});
    EXPECT_EQ(TabPictures(), kMineSelected);
    Screenshot("ranking_mine.png");
    Tap("Top10RankingButton");
    Run(0.1f);
    EXPECT_EQ(RowTexts().size(), 5u);
    EXPECT_EQ(TabPictures(), kTopSelected);
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(Ranking, AnEmptyTopListShowsNoRowsWithTheTopTabSelected) {
    ReplyRanking({}, {});
    Open();
    // Leaves the player's own tab selected, so the second opening has something to reset.
    Tap("MyRankingButton");
    Run(0.1f);
    EXPECT_EQ(TabPictures(), kMineSelected);
    // A second fetch (close, open again) comes back on the top tab.
    Tap("RankingCloseButton");
    Run(0.5f);
    EXPECT_FALSE(Active("DialogCanvas/RankingPanel"));
    // Only the player's own list has an entry, so an empty panel proves that the top list is the
    // one shown.
    ReplyRanking({}, {Entry(9, "みこ", 5)});
    Open();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(TabPictures(), kTopSelected);
}

TEST_F(Ranking, TheButtonWhileThePanelIsOpenClosesItAndStillFetches) {
    ReplyRanking({Entry(1, "みこ", 1)}, {});
    Open();
    ReplyRanking({Entry(1, "ねこ", 2)}, {});
    // With the 0.5 s that Open() ran, 1.1 s have passed since the first press.
    Run(0.6f);  // past the button's one-second throttle
    // The veil covers the button now; its click stream still takes a press.
    Object("RankingButton").GetComponent<engine::Button>()->Click();
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), (Lines{"game/ranking", "game/ranking"}));
    EXPECT_FALSE(Active("DialogCanvas/RankingPanel"));
    // The rows are rebuilt from the second reply even though the same press closed the panel.
    EXPECT_EQ(RowTexts(), Lines{"Image/rank_1 ねこ きょり:2"}) << "the last fetch wins";
}

TEST_F(Ranking, TheInfoButtonExplainsTheUpdateTimes) {
    ReplyRanking({}, {});
    Open();
    Tap("RankingInfoButton");
    Run(0.5f);
    EXPECT_TRUE(InfoSays("ランキングの更新は\n下記の時間帯に行われます\n10:00\n13:00\n20:00"));
}

TEST_F(Ranking, AFailedFetchLeavesTheListEmptyAndKeepsTheLastLists) {
    ReplyRanking({Entry(1, "みこ", 10)}, {Entry(1, "みこ", 10)});
    Open();
    Tap("RankingCloseButton");
    Run(0.5f);
    shrine::test::ScriptedReply refused;
    // The refusal carries no lists at all, so whatever a tab shows afterwards comes from the first
    // fetch.
    refused.body = R"({"code":1,"args":{"version":"0.0.0","mainteFlg":false}})";
    server.QueueReply(refused);
    Open();
    EXPECT_TRUE(Active("DialogCanvas/ErrorLog"));
    EXPECT_TRUE(Rows().empty());
    Tap("ErrorCloseButton");
    Run(0.5f);
    // The failed fetch cleared the rows on screen but not the stored lists, so choosing a tab
    // builds the first fetch's row again.
    Tap("MyRankingButton");
    Run(0.1f);
    EXPECT_EQ(RowTexts(), Lines{"Image/rank_1 みこ きょり:10"});
}

TEST_F(Ranking, AHundredRowsScrollByDragAndWheelBetweenTheirEnds) {
    std::vector<std::string> top;
    for (int rank = 1; rank <= 100; ++rank)
        top.push_back(Entry(rank, "プレイヤー" + std::to_string(rank), 1000 - rank));
    ReplyRanking(top, {});
    Open();
    ASSERT_EQ(Rows().size(), 100u);
    auto* list = Object("RankingContent").GetComponent<engine::ScrollList>();
    // The furthest the list can scroll. Asking the list for it keeps the checks below independent
    // of the exact row height.
    const float end = list->MaxOffset();
    EXPECT_GT(end, 7000);

    Drag("RankingContent", {0, 300});
    EXPECT_NEAR(list->Offset(), 300, 1);
    Screenshot("ranking_scrolled.png");
    EXPECT_EQ(TakeRequests(), Lines{"game/ranking"});
    // Far more wheel steps than the list is long, so the offset must stop exactly at the end.
    // Negative steps scroll towards the end, and the positive ones below come back by wheelStep
    // each.
    Wheel("RankingContent", -1000);
    EXPECT_FLOAT_EQ(list->Offset(), end);
    Wheel("RankingContent", 2);
    EXPECT_NEAR(list->Offset(), end - 2 * list->wheelStep, 0.01);
    Screenshot("ranking_end.png");
}

}  // namespace
