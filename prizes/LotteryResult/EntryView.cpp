/*
 * Runs a dialog that takes a mail address and sends it with a prize id to claim the prize. Awake
 * finds the controls by child position and subscribes to them; the end of each edit stores the
 * text in MailAddress, and the entry button starts Entry, which checks that text, sends it and
 * reports the answer. An accepted claim destroys the dialog and reloads the result list, while a
 * refused one leaves it open.
 */
#include "prizes/LotteryResult/EntryView.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/mail/MailAddress.h"
#include "engine/ui/ChildText.h"
#include "prizes/InfoDialog.h"
#include "prizes/LotteryResultList/LotteryResultListView.h"
#include "shell/ActivityIndicator.h"

namespace LotteryResult {

namespace {

// Position is the only link to the layout, so a missing child and a child of another type both
// throw here, at start-up, instead of failing on a later tap.
template <class T>
T& ChildWith(const engine::GameObject& dialog, size_t index) {
    const auto& children = dialog.Children();
    T* component = index < children.size() ? children[index]->GetComponent<T>() : nullptr;
    if (!component) {
        throw std::runtime_error("'" + dialog.Path() + "' child " + std::to_string(index) +
                                 " is not the control it should be");
    }
    return *component;
}

}  // namespace

// PrizeName is read here, so it must be set before Awake runs. The child order is 0 mail field, 1
// prize name, 2 entry button, 3 return button, 4 note.
void EntryView::Awake() {
    ReceiveEntryApi = GetComponent<Commons::Api::ReceiveEntryApi>();
    const engine::GameObject& dialog = gameObject();
    MailInputField = engine::Ref(&ChildWith<engine::InputField>(dialog, 0));
    engine::ChildText(dialog, 1).text = PrizeName;
    EntryButton = engine::Ref(&ChildWith<engine::Button>(dialog, 2));
    ReturnButton = engine::Ref(&ChildWith<engine::Button>(dialog, 3));
    engine::ChildText(dialog, 4).text = "※受け取り申請期間は当選から１週間となります";

    ReturnButton->OnClickAsObservable()
        .Subscribe([this] { engine::Destroy(gameObject()); })
        .AddTo(*this);
    MailInputField->OnEndEditAsObservable()
        .Subscribe([this](const std::string& text) { MailAddress = text; })
        .AddTo(*this);
    EntryButton->OnClickAsObservable().Subscribe([this] { Entry().Forget(); }).AddTo(*this);
}

bool EntryView::IsMailAddress(const std::optional<std::string>& input) {
    // The server's own rule, so an address taken here is never refused there.
    return input && engine::MailAddress::IsValid(*input);
}

engine::Task<void> EntryView::Entry() {
    if (!IsMailAddress(MailAddress)) {
        Prizes::ShowInfo("正しいメールアドレスを入力してください。");
        co_return;
    }
    Other::ActivityIndicator::ShowIfPresent();
    // The dialog can be destroyed while the call is out, so the code after the await uses locals
    // and this reference, not members.
    const engine::Ref<EntryView> self(this);
    std::exception_ptr failure;
    Contract::ReceiveEntryData reply;
    try {
        auto call = ReceiveEntryApi->Execute(PrizeId, *MailAddress);
        reply = co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    // The call has told the player and hidden the indicator.
    if (failure) {
        engine::Log::Info("receipt not sent: " + engine::ErrorMessage(failure));
        co_return;
    }
    // Both conditions are needed: a reply with entryFlg true and errorCode 1 still counts as
    // refused.
    const bool accepted = reply.args.entryFlg && reply.args.errorCode == 0;
    Prizes::ShowInfo(accepted ? "申請完了しました。"
                              : "エラーが発生しました\n再度申請してください。");
    engine::Log::Info("receipt answered");
    Other::ActivityIndicator::HideIfPresent();
    if (!accepted)
        co_return;  // the player corrects the address and sends again
    // Claimed: the form has done its work, and the list shows the claim the server now holds.
    if (EntryView* shown = self.Get())
        engine::Destroy(shown->gameObject());
    LotteryResultList::LotteryResultListView::ReloadShown().Forget();
}

}  // namespace LotteryResult
