// The prize screen: the list, the point total it takes from the server, the first-visit
// terms panel and the application dialog.

#include <string>
#include <vector>

#include "engine/core/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ChildText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "prizes/Prize/PrizeView.h"
#include "prizes/PrizeList/PrizeListView.h"
#include "shell/DialogManager.h"
#include "shell/store/PrefKeys.h"
#include "tests/screens/ScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

// Builds one prize as a JSON object for a scripted list reply. The name goes in unescaped, so a
// quote or backslash in it would break the reply.
std::string Prize(int id, const std::string& name, int unit, int price) {
    return R"({"prizeId":)" + std::to_string(id) + R"(,"prizeName":")" + name + R"(","unit":)" +
           std::to_string(unit) + R"(,"prizePrice":)" + std::to_string(price) +
           R"(,"deadline":1767225599})";
}

class Prizes : public ScreenTest {
  protected:
    // Joins the prizes with commas, so no prizes gives a valid empty array. The point total
    // travels in the same reply, which is why a list load also updates the points.
    void ReplyList(const Lines& prizes, int omikujiPoint) {
        std::string list;
        for (const auto& p : prizes)
            list += (list.empty() ? "" : ",") + p;
        Reply(R"("prizeList":[)" + list + R"(],"omikujiPoint":)" + std::to_string(omikujiPoint));
    }
    // An accepted application, and the list asked for after it.
    void ReplyApplied(const Lines& prizesAfter, int omikujiPoint) {
        // The screen sends prize/apply and then prize/list, so the two replies have to be queued
        // in that order.
        Reply(R"("omikujiPoint":)" + std::to_string(omikujiPoint));
        ReplyList(prizesAfter, omikujiPoint);
    }
    // The body of the first application sent.
    std::string ApplicationBody() {
        // Searches the server's full record, which TakeRequests() doesn't shorten; it only moves
        // an index. A test can therefore still read the body after taking the paths.
        for (const auto& request : server.Requests()) {
            if (request.path.ends_with("prize/apply"))
                return request.body;
        }
        // With no application sent, the empty string makes a test's find() return npos, so its
        // EXPECT_NE fails.
        return {};
    }
    // The prize screen with this list and the server's point total.
    void Open(const Lines& prizes, int omikujiPoint) {
        // Queued before the scene loads, because loading is what requests the list.
        ReplyList(prizes, omikujiPoint);
        Engine().LoadSceneNow("PrizeScene");
        Run(0.5f);
        // The prize terms panel of the first visit, out of the way.
        if (Active("DialogCanvas/TermsPanel")) {
            Manager::DialogManager::Instance()->TermsPanelSwitch();
            Run(0.5f);
        }
    }
    // The live cards in list order. A card queued for destruction can still be among the children,
    // so it is skipped. The scene owns the objects: call this again after the list is rebuilt
    // instead of keeping the pointers.
    std::vector<engine::GameObject*> Cards() {
        std::vector<engine::GameObject*> cards;
        for (const auto& card : Object("PrizeListContent").Children()) {
            if (!card->DestroyQueued())
                cards.push_back(card.get());
        }
        return cards;
    }
    std::vector<engine::GameObject*> Dialogs() {
        // Unlike Cards(), this also returns dialogs that are queued for destruction, so a test has
        // to run some frames after closing one before it counts them.
        std::vector<engine::GameObject*> dialogs;
        for (const auto& dialog : Object("Canvas/BackGroungPanel").Children())
            dialogs.push_back(dialog.get());
        return dialogs;
    }
    // Taps a card, then a control of the dialog it opened (the newest).
    engine::GameObject& OpenDialog(size_t card) {
        // at() throws if there is no such card, so a short list ends the test here instead of
        // reading past the end.
        Tap(*Cards().at(card));
        Run(0.4f);
        return *Dialogs().back();
    }
    void Press(engine::GameObject& dialog, const char* control, int times = 1) {
        // Looks the control up inside the given dialog, so with two open dialogs the intended one
        // is pressed. Each tap gets 0.1 s of frames to take effect.
        for (int i = 0; i < times; ++i) {
            Tap(*dialog.FindChild(control));
            Run(0.1f);
        }
    }
    static std::string Count(const engine::GameObject& dialog) {
        return dialog.FindChild("InputField")->GetComponent<engine::InputField>()->GetText();
    }
    // The total stored on the device, which can differ from the server's until a reply brings the
    // new figure.
    static int Points() { return PrefKeys::Read(PrefKeys::AllOmikujiPoint); }
};

TEST_F(Prizes, TheListShowsTheServersPrizesAndTakesItsPointTotal) {
    // A stale device total that differs from the reply's 40, so the check on Points() shows that
    // it was overwritten.
    PrefKeys::Write(PrefKeys::AllOmikujiPoint, 999);
    Open({Prize(1, "御守りセット", 3, 10), Prize(2, "特製おみくじ筒", 0, 50),
          Prize(3, "招き猫", 12, 120)},
         40);
    EXPECT_EQ(TakeRequests(), Lines{"prize/list"});
    // ASSERT, since the lines below index the cards and would read out of bounds on a shorter
    // list.
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_EQ(engine::ChildText(*Cards()[0], 0).text, "御守りセット");
    EXPECT_EQ(engine::ChildText(*Cards()[0], 1).text, "応募口数:3");
    EXPECT_EQ(engine::ChildText(*Cards()[2], "PriceText").text, "120ポイント");
    EXPECT_EQ(Points(), 40) << "the server's figure wins";
    auto icon = [&](size_t card) {
        return Cards()[card]->FindChild("Picture/Icon")->GetComponent<engine::Image>()->sprite.path;
    };
    EXPECT_EQ(icon(0), "Image/prize_omamori") << "each card its own kind of picture";
    EXPECT_EQ(icon(2), "Image/icon_prize");
    Screenshot("prizes.png");
}

// IconFor needs neither the app nor a server, so this is a plain TEST without the fixture. The
// last name contains おみくじ like the second one but gets the general picture, so that word alone
// doesn't choose the badge.
TEST(PrizeIcons, APrizesNameSaysWhichPictureItGets) {
    const std::pair<const char*, const char*> cases[] = {
        {"神社オリジナル御守り", "Image/prize_omamori"},
        {"開運おみくじ缶バッジ", "Image/prize_badge"},
        {"巫女さんアクリルスタンド", "Image/prize_stand"},
        {"特製おみくじ筒", "Image/icon_prize"}};
    for (auto [name, icon] : cases)
        EXPECT_EQ(PrizeList::PrizeListView::IconFor(name), icon) << name;
}

TEST_F(Prizes, TheTermsPanelOpensByItselfOnTheFirstVisitOnly) {
    // Loads the scene by hand because Open() would put the terms panel away before it could be
    // checked.
    Reply(R"("prizeList":[],"omikujiPoint":0)");
    Engine().LoadSceneNow("PrizeScene");
    Run(0.5f);
    EXPECT_TRUE(Active("DialogCanvas/TermsPanel"));
    Screenshot("prizes_terms.png");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::TermsFirstFlg), "false");
    Manager::DialogManager::Instance()->TermsPanelSwitch();
    Run(0.5f);
    Engine().LoadSceneNow("GameScene");
    Run(0.1f);
    Open({}, 0);
    EXPECT_FALSE(Active("DialogCanvas/TermsPanel"));
    // Its button still opens it.
    Tap("TermsButton");
    Run(0.5f);
    EXPECT_TRUE(Active("DialogCanvas/TermsPanel"));
}

TEST_F(Prizes, AnEmptyListRemovesTheOldItemsAndStillStoresTheServersTotal) {
    Open({Prize(1, "御守り", 1, 10)}, 20);
    ASSERT_EQ(Cards().size(), 1u);
    Contract::PrizeListData empty;
    empty.args.omikujiPoint = 7;
    // Hands the view an empty list directly, with no request. The check below needs no Run()
    // because Cards() already leaves out cards queued for destruction.
    Object("PrizeScreen").GetComponent<PrizeList::PrizeListView>()->CreatePrizeItems(empty);
    EXPECT_TRUE(Cards().empty());
    // And through a load: nothing listed, the total taken.
    Engine().LoadSceneNow("GameScene");
    Open({}, 7);
    EXPECT_TRUE(Cards().empty());
    EXPECT_EQ(Points(), 7);
}

TEST_F(Prizes, TheCountStaysAtOneOrMoreAndApplyingChecksPriceTimesUnits) {
    Open({Prize(5, "御守り", 0, 10)}, 30);
    engine::GameObject& dialog = OpenDialog(0);
    EXPECT_EQ(engine::ChildText(dialog, 0).text, "御守り");
    EXPECT_EQ(
        engine::ChildText(dialog, "Image/TermText").text,
        "何口応募しますか？\n10おみくじポイントを1口として応募できます。\n※抽選結果は毎週日曜日\n"
        "午後12時以降にご確認いただけます。");
    EXPECT_EQ(Count(dialog), "1");
    Press(dialog, "minus");
    EXPECT_EQ(Count(dialog), "1");
    Press(dialog, "plus", 3);
    EXPECT_EQ(Count(dialog), "4");
    // Drops the load's prize/list, so the next check sees only what the apply button sends.
    TakeRequests();

    // 4 units of 10 from 30 points: the server still says 30, so nothing is applied for.
    ReplyList({Prize(5, "御守り", 0, 10)}, 30);
    // 4 × 10 = 40 is more than the 30 on the device, so the list is fetched again. The server's 30
    // doesn't cover it either, and no prize/apply follows.
    Press(dialog, "ApplyButton");
    Run(0.4f);
    EXPECT_TRUE(InfoSays("必要おみくじポイントが足りません。"));
    EXPECT_EQ(TakeRequests(), Lines{"prize/list"});
    Screenshot("prizes_too_few.png");
    Tap("InfoCloseButton");
    Run(0.4f);

    // 3 units: sent, and the device's total drops by 30.
    Press(dialog, "minus");
    Run(3.0f);  // past the apply button's throttle
    ReplyApplied({Prize(5, "御守り", 3, 10)}, 0);
    Press(dialog, "ApplyButton");
    Run(0.4f);
    EXPECT_EQ(TakeRequests(), (Lines{"prize/apply", "prize/list"}));
    // The match stops at the idempotency key's name, so the test doesn't depend on its value.
    EXPECT_NE(ApplicationBody().find("&prizeId=5&unit=3&idempotencyKey="), std::string::npos)
        << ApplicationBody();
    EXPECT_TRUE(InfoSays("応募完了しました。"));
    EXPECT_EQ(Points(), 0);
}

TEST_F(Prizes, AfterAnApplicationTheDialogClosesAndTheListShowsTheServersUnits) {
    Open({Prize(5, "御守り", 1, 10)}, 50);
    engine::GameObject& dialog = OpenDialog(0);
    Press(dialog, "plus");
    TakeRequests();
    // One press of plus makes 2 units: 2 × 10 leaves 30 of the 50 points, and the prize goes from
    // 1 unit to 3.
    ReplyApplied({Prize(5, "御守り", 3, 10)}, 30);
    Press(dialog, "ApplyButton");
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), (Lines{"prize/apply", "prize/list"}));
    EXPECT_TRUE(InfoSays("応募完了しました。"));
    // Dialogs() doesn't filter out queued objects, so the dialog must really be gone by now, not
    // just marked for removal.
    EXPECT_TRUE(Dialogs().empty()) << "the application is done";
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(engine::ChildText(*Cards()[0], 1).text, "応募口数:3");
    EXPECT_EQ(TextOf("PointText"), "所持ポイント\n抽選ポイント:0\nおみくじポイント30");
    Screenshot("prizes_applied.png");
}

// Points granted while the screen is up: the device's copy is behind, the server's is not.
TEST_F(Prizes, ACountTheDevicesTotalCannotPayIsCheckedAgainstTheServersTotal) {
    Open({Prize(5, "御守り", 0, 50)}, 10);
    engine::GameObject& dialog = OpenDialog(0);
    TakeRequests();
    // The unit costs 50 and the device holds 10, so the first reply used is the list with 100
    // points. That covers the price, and the application and its closing list follow, leaving 100
    // - 50 = 50.
    ReplyList({Prize(5, "御守り", 0, 50)}, 100);
    ReplyApplied({Prize(5, "御守り", 1, 50)}, 50);
    Press(dialog, "ApplyButton");
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), (Lines{"prize/list", "prize/apply", "prize/list"}));
    EXPECT_TRUE(InfoSays("応募完了しました。"));
    EXPECT_EQ(Points(), 50);
    EXPECT_EQ(engine::ChildText(*Cards()[0], 1).text, "応募口数:1");
}

// The server takes at most 100 units an application; the count stops there, greyed.
TEST_F(Prizes, TheCountStopsAtTheServersLimitOfAHundredUnits) {
    Open({Prize(5, "御守り", 0, 1)}, 500);
    engine::GameObject& dialog = OpenDialog(0);
    auto& plus = *dialog.FindChild("plus")->GetComponent<engine::Button>();
    auto& minus = *dialog.FindChild("minus")->GetComponent<engine::Button>();
    EXPECT_FALSE(minus.interactable) << "at 1";
    // Direct clicks need no frames in between, where Press() would run 0.1 s for each. From 1, 98
    // clicks reach 99, one below the limit.
    for (int i = 0; i < 98; ++i)
        plus.Click();
    EXPECT_EQ(Count(dialog), "99");
    EXPECT_TRUE(plus.interactable);
    // The first tap reaches 100 and the second must change nothing. The direct Click() further
    // down checks that the greyed button ignores that route too.
    Press(dialog, "plus", 2);
    EXPECT_EQ(Count(dialog), "100");
    EXPECT_FALSE(plus.interactable);
    plus.Click();
    EXPECT_EQ(Count(dialog), "100");
    Screenshot("prizes_most_units.png");
    TakeRequests();
    ReplyApplied({Prize(5, "御守り", 100, 1)}, 400);
    Press(dialog, "ApplyButton");
    Run(0.4f);
    EXPECT_EQ(TakeRequests(), (Lines{"prize/apply", "prize/list"}));
    EXPECT_NE(ApplicationBody().find("&prizeId=5&unit=100&idempotencyKey="), std::string::npos)
        << ApplicationBody();
    EXPECT_TRUE(InfoSays("応募完了しました。"));
}

TEST_F(Prizes, TwoApplyTapsASecondApartSendOneApplication) {
    Open({Prize(5, "御守り", 0, 10)}, 50);
    engine::GameObject& dialog = OpenDialog(0);
    Press(dialog, "plus");
    // Replies for a single application: 2 units at 10 from 50 points leave 30. A second
    // application would show up as extra paths in the request check.
    ReplyApplied({Prize(5, "御守り", 2, 10)}, 30);
    TakeRequests();
    auto& apply = *dialog.FindChild("ApplyButton")->GetComponent<engine::Button>();
    apply.Click();
    Run(0.1f);
    // The dialog fades out over the next 0.3 s; the second tap comes while it is there.
    apply.Click();
    Run(0.5f);
    EXPECT_EQ(TakeRequests(), (Lines{"prize/apply", "prize/list"}));
    EXPECT_EQ(Points(), 30) << "2 units at 10 from 50";
}

TEST_F(Prizes, EachOpenDialogUsesItsOwnControls) {
    Open({Prize(1, "御守り", 0, 10), Prize(2, "招き猫", 0, 20)}, 100);
    engine::GameObject& first = OpenDialog(0);
    // Opens the second card's dialog by calling its view instead of tapping, while the first
    // dialog stays open.
    Cards()[1]->GetComponent<Prize::PrizeView>()->CreateApplyDialog();
    Run(0.4f);
    ASSERT_EQ(Dialogs().size(), 2u);
    engine::GameObject& second = *Dialogs().back();
    EXPECT_EQ(engine::ChildText(second, 0).text, "招き猫");
    Press(second, "plus", 2);
    EXPECT_EQ(Count(second), "3");
    EXPECT_EQ(Count(first), "1");
    Screenshot("prizes_apply.png");
    Press(second, "CloseApplyViewButton");
    Run(0.4f);
    EXPECT_EQ(Dialogs().size(), 1u);
    // Compares addresses, so it is the first dialog itself that survived and not merely a dialog.
    EXPECT_EQ(Dialogs().front(), &first);
}

TEST_F(Prizes, ARefusedApplicationSpendsNothing) {
    Open({Prize(1, "御守り", 0, 10)}, 100);
    engine::GameObject& dialog = OpenDialog(0);
    shrine::test::ScriptedReply refused;
    // Written by hand because Reply() always sends code 0. The 100 points cover the price of 10,
    // so prize/apply is the first request and receives this refusal.
    refused.body = R"({"code":1,"args":{"omikujiPoint":100,"version":"0.0.0","mainteFlg":false}})";
    server.QueueReply(refused);
    Press(dialog, "ApplyButton");
    Run(0.4f);
    EXPECT_TRUE(Active("DialogCanvas/ErrorLog"));
    EXPECT_FALSE(Active("DialogCanvas/InfoDialog"));
    EXPECT_EQ(Points(), 100);
}

TEST_F(Prizes, TheHeldPointsTextFollowsTheTotalThisScreenStores) {
    // The stale 5 must not appear in the text: it shows 25 after the load, then 25 - 10 = 15 after
    // the application, without the scene being loaded again.
    PrefKeys::Write(PrefKeys::AllOmikujiPoint, 5);
    Open({Prize(1, "御守り", 0, 10)}, 25);
    EXPECT_EQ(TextOf("PointText"), "所持ポイント\n抽選ポイント:0\nおみくじポイント25");
    engine::GameObject& dialog = OpenDialog(0);
    ReplyApplied({Prize(1, "御守り", 1, 10)}, 15);
    Press(dialog, "ApplyButton");
    Run(0.4f);
    EXPECT_EQ(TextOf("PointText"), "所持ポイント\n抽選ポイント:0\nおみくじポイント15");
}

}  // namespace
