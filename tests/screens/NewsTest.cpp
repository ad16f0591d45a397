// The news button and the news dialog's list.

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ChildText.h"
#include "tests/screens/ScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

class NewsList : public ScreenTest {
  protected:
    NewsList() {
        Engine().LoadSceneNow("GameScene");
        Run(0.1f);
    }
    static std::string Items(const Lines& titles) {
        std::string items;
        for (const auto& title : titles) {
            items += (items.empty() ? "" : ",") + std::string(R"({"title":")") + title +
                     R"(","text":"本文 )" + title + R"(","created_at":"2026-12-24 10:00:00"})";
        }
        return items;
    }
    // The news for everyone, and the player's own.
    void ReplyNews(const Lines& titles, const Lines& own = {}) {
        Reply(R"("allUserNewsList":[)" + Items(titles) + R"(],"userNewsList":[)" + Items(own) +
              "]");
    }
    // The news button's click stream, as the player's press reaches it (also under the veil).
    void Press() { Object("NewsButton").GetComponent<engine::Button>()->Click(); }
    Lines Titles() {
        Lines titles;
        for (const auto& item : Object("NewsContentObj").Children()) {
            if (!item->DestroyQueued())
                titles.push_back(engine::ChildText(*item, 0).text);
        }
        return titles;
    }
    bool DialogOpen() { return Active("DialogCanvas/NewsDialog"); }
};

TEST_F(NewsList, TheServersItemsAreListedInOrderEmptyOnesIncluded) {
    ReplyNews({"神社からのお知らせ", "", "年末年始の景品"});
    Tap("NewsButton");
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), Lines{"news/list"});
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(Titles(), (Lines{"神社からのお知らせ", "", "年末年始の景品"}));
    const auto& first = *Object("NewsContentObj").Children().front();
    EXPECT_EQ(engine::ChildText(first, 1).text, "本文 神社からのお知らせ");
    EXPECT_EQ(engine::ChildText(first, 2).text, "2026-12-24 10:00:00");
    Screenshot("news.png");
}

// A lottery win is news for its winner alone: it comes first.
TEST_F(NewsList, ThePlayersOwnNewsIsListedBeforeTheNewsForEveryone) {
    ReplyNews({"神社からのお知らせ"}, {"当選のお知らせ", "二通目"});
    Press();
    Run(0.5f);
    EXPECT_EQ(Titles(), (Lines{"当選のお知らせ", "二通目", "神社からのお知らせ"}));
    EXPECT_EQ(engine::ChildText(*Object("NewsContentObj").Children().front(), 1).text,
              "本文 当選のお知らせ");
}

// The first press is at 0 s and the second at 1.0 s, inside the three seconds, so a single request
// goes out.
TEST_F(NewsList, TapsWithinThreeSecondsOfATakenOneFetchNothing) {
    ReplyNews({"一"});
    Press();
    Run(1.0f);
    Press();
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), Lines{"news/list"});

    // Four seconds after the first: a second fetch, whose list replaces the first one.
    ReplyNews({"二", "三"});
    // 1.0 + 0.5 + 2.5 puts this press at 4.0 s after the first.
    Run(2.5f);
    Press();
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), Lines{"news/list"});
    EXPECT_EQ(Titles(), (Lines{"二", "三"}));
    // It arrived while the dialog was open: the hub's toggle closed it.
    EXPECT_FALSE(DialogOpen());
}

TEST_F(NewsList, AFailedFetchLeavesTheListAndTheDialogAsTheyWere) {
    ReplyNews({"前の一覧"});
    Press();
    Run(0.5f);
    Tap("NewsCloseButton");
    Run(0.5f);
    shrine::test::ScriptedReply refused;
    refused.status = 503;
    server.QueueReply(refused);
    Run(3.0f);
    Press();
    Run(0.5f);
    EXPECT_TRUE(Active("DialogCanvas/ErrorLog"));
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Titles(), Lines{"前の一覧"});
}

TEST_F(NewsList, AnEmptyListOpensAnEmptyDialog) {
    // An empty list is still a successful answer, so the dialog opens, unlike after a failed
    // fetch.
    ReplyNews({});
    Press();
    Run(0.5f);
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(Titles().empty());
}

}  // namespace
