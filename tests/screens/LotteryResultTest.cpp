// The lottery results: the panel that opens on a win, the claim labels, the receipt
// dialog and its mail check.

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ChildText.h"
#include "prizes/LotteryResult/EntryView.h"
#include "tests/screens/ScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

// One row of the check's answer. The name is pasted in unescaped, so a quote or backslash in it
// would break the JSON.
std::string Result(int id, const std::string& name, bool won, bool claimed) {
    return R"({"prizeId":)" + std::to_string(id) + R"(,"prizeName":")" + name +
           R"(","winnerFlg":)" + (won ? "true" : "false") + R"(,"entryFlg":)" +
           (claimed ? "true" : "false") + R"(,"preferFlg":false})";
}

// Loading the scene sends lottery/check, so Open scripts the answer first and then runs 0.3 s for
// the reply to reach the panel. The helpers read the rows back from the live scene objects.
class LotteryResults : public ScreenTest {
  protected:
    void ReplyResults(const Lines& results) {
        std::string list;
        for (const auto& r : results)
            list += (list.empty() ? "" : ",") + r;
        Reply(R"("lotteryResultList":[)" + list + "]");
    }
    void Open(const Lines& results) {
        ReplyResults(results);
        Engine().LoadSceneNow("LotteryResultScene");
        Run(0.3f);
    }
    std::vector<engine::GameObject*> Entries() {
        std::vector<engine::GameObject*> entries;
        for (const auto& entry : Object("Panel/EntryList/Content").Children()) {
            // A replaced list can leave old rows among the children until their destruction takes
            // effect; counting them would mix two answers.
            if (!entry->DestroyQueued())
                entries.push_back(entry.get());
        }
        return entries;
    }
    Lines Labels() {
        Lines labels;
        for (engine::GameObject* entry : Entries()) {
            // Name, win mark, claim state: a won, unclaimed row reads 招き猫 当選 未申請.
            labels.push_back(engine::ChildText(*entry, 0).text + " " +
                             engine::ChildText(*entry, "WinMark").text + " " +
                             engine::ChildText(*entry, 1).text);
        }
        return labels;
    }
    engine::GameObject& OpenReceipt(size_t entry) {
        // at() throws when the list has no such row. The dialog is taken as the panel's last
        // child, and the reference holds just until the dialog closes.
        Tap(*Entries().at(entry));
        Run(0.1f);
        return *Object("Canvas/BackGroungPanel").Children().back();
    }
    // Both values decide: the form is accepted with entryFlg true and errorCode 0, while true with
    // 5 and false with 0 both bring the error message.
    void ReplyReceipt(bool entryFlg, int errorCode) {
        Reply(std::string(R"("entryFlg":)") + (entryFlg ? "true" : "false") + R"(,"errorCode":)" +
              std::to_string(errorCode));
    }
};

TEST_F(LotteryResults, WithoutAWinThePanelStaysHiddenAndListsNothing) {
    Open({Result(1, "御守り", false, false), Result(2, "招き猫", false, false)});
    EXPECT_EQ(TakeRequests(), Lines{"lottery/check"});
    EXPECT_FALSE(Active("Canvas/Panel"));
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Active("NoWinText"));
    Screenshot("lottery_no_win.png");
}

// "No win" is the server's answer: not said while asking, nor when the asking failed.
TEST_F(LotteryResults, TheNoWinNoteWaitsForTheServersAnswer) {
    ReplyResults({Result(1, "御守り", false, false)});
    Engine().LoadSceneNow("LotteryResultScene");
    // No frame has been run since the load, so the scripted answer cannot be on screen yet.
    EXPECT_FALSE(Active("NoWinText")) << "asked, not yet answered";
    Run(0.3f);
    EXPECT_TRUE(Active("NoWinText"));

    // A 503 carries no result list, which must show as an error and not as a lost lottery.
    shrine::test::ScriptedReply refused;
    refused.status = 503;
    server.QueueReply(refused);
    Engine().LoadSceneNow("LotteryResultScene");
    Run(0.3f);
    EXPECT_TRUE(Active("DialogCanvas/ErrorLog"));
    EXPECT_FALSE(Active("NoWinText"));
    EXPECT_FALSE(Active("Canvas/Panel"));
    Screenshot("lottery_not_answered.png");
}

TEST_F(LotteryResults, OneWinAmongThreeListsAllThreeWithTheirClaimLabels) {
    // One win opens the panel, yet the lost rows are listed too. The third row is lost but
    // claimed, showing that the two labels follow their flags independently.
    Open({Result(1, "御守り", false, false), Result(2, "招き猫", true, false),
          Result(3, "特製おみくじ筒", false, true)});
    EXPECT_TRUE(Active("Canvas/Panel"));
    EXPECT_FALSE(Active("NoWinText"));
    EXPECT_EQ(Labels(),
              (Lines{"御守り 落選 未申請", "招き猫 当選 未申請", "特製おみくじ筒 落選 申請済み"}));
    Screenshot("lottery_results.png");
}

TEST_F(LotteryResults, AReceiptIsSentWithTheTypedMailAndItsAnswerShown) {
    Open({Result(2, "招き猫", true, false)});
    engine::GameObject& dialog = OpenReceipt(0);
    EXPECT_EQ(engine::ChildText(dialog, 1).text, "招き猫");
    EXPECT_EQ(engine::ChildText(dialog, 4).text, "※受け取り申請期間は当選から１週間となります");
    // Drops the lottery/check sent on opening, so the emptiness check below sees just what the tap
    // caused.
    TakeRequests();

    // Never edited: nothing to send.
    Tap(*dialog.Children()[2]);
    Run(0.4f);
    EXPECT_TRUE(InfoSays("正しいメールアドレスを入力してください。"));
    Tap("InfoCloseButton");
    Run(0.4f);
    EXPECT_TRUE(TakeRequests().empty());

    Type("EntryDialog/MailInputField", "miko@example.jp");
    Screenshot("lottery_receipt.png");
    ReplyReceipt(true, 5);
    Tap(*dialog.Children()[2]);
    Run(0.4f);
    EXPECT_EQ(TakeRequests(), Lines{"receive/entry"});
    // The at sign must arrive as %40. The match stops after idempotencyKey=, leaving the key's
    // value open.
    EXPECT_NE(server.LastRequest().body.find("&prizeId=2&mail=miko%40example.jp&idempotencyKey="),
              std::string::npos);
    EXPECT_TRUE(InfoSays("エラーが発生しました\n再度申請してください。"));
    Tap("InfoCloseButton");
    Run(0.4f);

    ReplyReceipt(false, 0);
    Tap(*dialog.Children()[2]);
    Run(0.4f);
    EXPECT_TRUE(InfoSays("エラーが発生しました\n再度申請してください。"));
    Tap("InfoCloseButton");
    Run(0.4f);

    // Accepted: the form closes and the list shows the claim the server now holds.
    ReplyReceipt(true, 0);
    // Replies are used in the order they were scripted: the receipt takes the first, the renewed
    // lottery/check the second.
    ReplyResults({Result(2, "招き猫", true, true)});
    Tap(*dialog.Children()[2]);
    Run(0.4f);
    // Two receipts, because the refused one just before was not taken from the log yet; the one
    // answered with code 5 was.
    EXPECT_EQ(TakeRequests(), (Lines{"receive/entry", "receive/entry", "lottery/check"}));
    EXPECT_TRUE(InfoSays("申請完了しました。"));
    EXPECT_TRUE(Object("Canvas/BackGroungPanel").Children().empty());
    EXPECT_EQ(Labels(), Lines{"招き猫 当選 申請済み"});
    Screenshot("lottery_claimed.png");
}

TEST_F(LotteryResults, BackClosesTheReceiptDialogAtOnce) {
    Open({Result(2, "招き猫", true, false)});
    engine::GameObject& dialog = OpenReceipt(0);
    Tap(*dialog.Children()[3]);
    Run(0.1f);
    EXPECT_TRUE(Object("Canvas/BackGroungPanel").Children().empty());
}

// The field holds what was typed, or nothing before the first edit; the rule itself is
// the engine's (MailAddressTest), the one the server keeps too.
TEST(MailAddress, TheFormTakesWhatTheServerTakes) {
    struct Case {
        std::optional<std::string> input;
        bool valid;
    };
    // Upper case passes; an empty label between dots, a space inside or at the end and a missing
    // at sign do not. Empty text and no text at all are both refused.
    const Case cases[] = {
        {"miko@example.jp", true},     {"MIKO@EXAMPLE.JP", true}, {"a@b.tokyo", true},
        {"miko@example.museum", true}, {"a@b..jp", false},        {"mi ko@example.jp", false},
        {"miko@example.jp ", false},   {"mikoexample.jp", false}, {"", false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LotteryResult::EntryView::IsMailAddress(c.input), c.valid)
            << (c.input ? *c.input : "(none)");
    }
}

}  // namespace
