/*
 * Opens and closes the pop-up panels by fading the panel's canvas group side by side with that of
 * the shared touch blocker. A panel counts as open while its object is active, and the toggles,
 * the closing calls and the choice to keep the blocker all read that flag. The flag changes in the
 * callback of a fade rather than at the request, so a closing panel still counts as open until its
 * fade ends. Labels are filled before their panel is toggled, and the information menu switches at
 * once, outside the fades.
 */
#include "shell/DialogManager.h"

#include "engine/core/Clock.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UiTweens.h"
#include "shell/store/PrefKeys.h"
#include "shell/store/PrefsFormatError.h"

namespace Manager {
namespace {

constexpr float kFade = 0.3f;

// Fades need a canvas group, so a panel whose layout has none gets one the first time it is faded.
engine::CanvasGroup& GroupOf(engine::GameObject& panel) {
    if (auto* group = panel.GetComponent<engine::CanvasGroup>())
        return *group;
    return panel.AddComponent<engine::CanvasGroup>();
}

// A panel the layout left unset is skipped here, whereas FadePanel, CloseFadePanel and Switch
// dereference theirs and need it set.
void Hide(const DialogManager::Panel& panel) {
    if (engine::GameObject* object = panel.Get())
        object->SetActive(false);
}

}  // namespace

void DialogManager::Awake() {
    Hide(DialogTouchBan);
    Hide(InfoMenu);
    for (const Panel* panel : FadedPanels()) {
        // The ranking panel keeps whatever active state its layout gave it.
        if (panel != &RankingPanel)
            Hide(*panel);
    }
    // The duplicate check comes last in Awake, so a duplicate also hides its own panels and stores
    // the start time anew before it is put away.
    PrefKeys::Write(PrefKeys::StartUnixTime, GetNowUnixTime());
    engine::Prefs::Save();
    engine::Log::Info("StartUnixTime " + std::to_string(PrefKeys::Read(PrefKeys::StartUnixTime)));
    KeepSingleInstance();
}

// A new fading panel must be added here, or the blocker could vanish while it is open and
// CloseAllPanels would miss it. The array size has to match the list: a larger size would leave
// null pointers that the loops dereference.
std::array<const DialogManager::Panel*, 13> DialogManager::FadedPanels() const {
    return {&ErrorLog,         &InfoDialog,   &AdDialog,     &NewsDialog,  &TermPanel,
            &ReturnLoginPanel, &StartPanel,   &OmikujiPanel, &RetryiPanel, &TermsPanel,
            &PointPanel,       &RankingPanel, &StatusPanel};
}

// Passing null leaves no panel out; panels the layout did not set count as closed.
bool DialogManager::AnyPanelShownBut(const engine::GameObject* except) const {
    for (const Panel* panel : FadedPanels()) {
        if (const engine::GameObject* object = panel->Get();
            object && object != except && object->ActiveSelf())
            return true;
    }
    return false;
}

// Each open panel gets its own fade. With two open, both fades keep the blocker at full opacity,
// since each sees the other still active; the callback that runs last finds none left and hides
// it.
void DialogManager::CloseAllPanels() {
    for (const Panel* panel : FadedPanels()) {
        if (panel->Get())
            CloseFadePanel(*panel);
    }
    Hide(InfoMenu);
}

int DialogManager::GetNowUnixTime() {
    return static_cast<int>(engine::Clock::UtcEpochSeconds());
}

void DialogManager::FadePanel(const Panel& panel) {
    engine::GameObject& object = *panel;
    // A second call while the panel is still fading out finds it active and starts another
    // fade-out instead of reopening it.
    if (object.ActiveSelf()) {
        FadeOut(object);
    } else {
        FadeIn(object);
    }
}

// Unlike FadePanel this never opens anything: a panel that is already inactive is left alone.
void DialogManager::CloseFadePanel(const Panel& panel) {
    engine::GameObject& object = *panel;
    if (object.ActiveSelf())
        FadeOut(object);
}

void DialogManager::FadeOut(engine::GameObject& panel) {
    // The callback runs after the fade, when the panel may be gone, so it holds a reference it can
    // test rather than the bare object.
    engine::Ref<engine::GameObject> target(&panel);
    // A panel still open (the terms under an error dialog, the ranking under its
    // explanation) keeps the veil, dimmed, and the taps off the scene below.
    const float veil = AnyPanelShownBut(&panel) ? 1 : 0;
    engine::Sequence::Create()
        .Append(engine::DOFade(GroupOf(*DialogTouchBan), veil, kFade))
        .Join(engine::DOFade(GroupOf(panel), 0, kFade).OnComplete([this, target] {
            if (target)
                target->SetActive(false);
            // Asked again here because another panel may have opened during the fade. The closing
            // panel has to be inactive by now, or it would count itself and keep the blocker up.
            if (!AnyPanelShownBut(nullptr))
                Hide(DialogTouchBan);
            engine::Log::Info("DiaLogTauchBan閉じる");
        }));
}

void DialogManager::FadeIn(engine::GameObject& panel) {
    engine::Ref<engine::GameObject> target(&panel);
    // The zero-length fade makes the panel fully transparent before its callback activates it, so
    // it does not flash up at its old opacity. The visible 0.3 s fade starts from that callback,
    // as a tween outside this sequence.
    engine::Sequence::Create()
        .Append(engine::DOFade(GroupOf(*DialogTouchBan), 1, kFade))
        .Join(engine::DOFade(GroupOf(panel), 0, 0).OnComplete([this, target] {
            if (!target)
                return;
            // Over whatever is already open: the ranking's explanation over the ranking.
            target->SetAsLastSibling();
            target->SetActive(true);
            engine::DOFade(GroupOf(*target), 1, kFade);
            if (engine::GameObject* ban = DialogTouchBan.Get())
                ban->SetActive(true);
            engine::Log::Info("DiaLogTauchBan起動");
        }));
}

// Toggles at once, without fade or blocker, and brings the panel to the front only when it is
// opening.
void DialogManager::Switch(const Panel& panel) {
    engine::GameObject& object = *panel;
    if (!object.ActiveSelf())
        object.SetAsLastSibling();
    object.SetActive(!object.ActiveSelf());
}

void DialogManager::ShowErrorDiaLog(const std::string& text, bool flg) {
    MoveFlg = flg;
    // Set before the toggle so the dialog fades in with the new message.
    ErrorLogText->text = text;
    FadePanel(ErrorLog);
}

void DialogManager::ExecuteErrorDiaLogText(const std::string& text) {
    // Changes the message only and leaves the dialog open or closed as it was, where
    // ShowErrorDiaLog also toggles it.
    ErrorLogText->text = text;
}

void DialogManager::ShowReturnLoginPanel(const std::string& text) {
    // Logs the state before the toggle below, so a panel about to open is reported as hidden.
    engine::Log::Info(std::string("ReturnLoginPanel ") +
                      (ReturnLoginPanel->ActiveSelf() ? "shown" : "hidden"));
    ReturnText->text = text;
    FadePanel(ReturnLoginPanel);
}

void DialogManager::SetInfoDialogText(const std::string& InfoText) {
    InfoDialogText->text = InfoText;
}

void DialogManager::SetKekkaText(const std::string& text) {
    KekkaText->text = text;
}

void DialogManager::SetGradetext(const std::string& text) {
    GradeText->text = text;
}

void DialogManager::SwitchPointPanel(int Coin, int Ticket, int AllOmikujiPoint) {
    // With 120, 3 and 45 the labels read 120枚, 3枚 and 45ポイント.
    CoinText->text = std::to_string(Coin) + "枚";
    TicketText->text = std::to_string(Ticket) + "枚";
    lotteryPointText->text = std::to_string(AllOmikujiPoint) + "ポイント";
    FadePanel(PointPanel);
}

// What the player has done so far: the best jump, the coins, the fortunes collected. (The
// stored level never changes, so it is not shown.)
void DialogManager::SwitchStatusPanel() {
    LevelText->text = std::to_string(PrefKeys::Read(PrefKeys::MaxRunPoint));
    StatusCoinText->text = std::to_string(PrefKeys::Read(PrefKeys::Coin)) + "枚";
    // Stays zero if the read below throws, so the label then shows 0種類 and the panel still opens.
    size_t collected = 0;
    try {
        collected = PrefKeys::Read(PrefKeys::chara).Count();
    } catch (const PrefsFormatError&) {
        // The collection screen moves an unreadable one aside; until then it holds nothing.
    }
    ProgressText->text = std::to_string(collected) + "種類";
    FadePanel(StatusPanel);
}

void DialogManager::SwitchInfoMenuCanvas() {
    Switch(InfoMenu);
}

void DialogManager::OnDialogTouchBan() {
    // The blocker appears at whatever opacity its last fade left. It does not count as a panel, so
    // the end of the last panel's fade-out switches it off again.
    DialogTouchBan->SetActive(true);
}

void DialogManager::OffDialogTouchBan() {
    DialogTouchBan->SetActive(false);
}

void DialogManager::Fields(engine::FieldList<DialogManager>& f) {
    // The strings are the names layouts use, so they must stay as they are even if a member is
    // renamed.
    f.Add("DialogTouchBan", &DialogManager::DialogTouchBan)
        .Add("ErrorLogText", &DialogManager::ErrorLogText)
        .Add("ErrorLog", &DialogManager::ErrorLog)
        .Add("ReturnText", &DialogManager::ReturnText)
        .Add("KekkaText", &DialogManager::KekkaText)
        .Add("GradeText", &DialogManager::GradeText)
        .Add("InfoMenu", &DialogManager::InfoMenu)
        .Add("InfoDialog", &DialogManager::InfoDialog)
        .Add("InfoDialogText", &DialogManager::InfoDialogText)
        .Add("AdDialog", &DialogManager::AdDialog)
        .Add("NewsDialog", &DialogManager::NewsDialog)
        .Add("NewsContentObj", &DialogManager::NewsContentObj)
        .Add("TermPanel", &DialogManager::TermPanel)
        .Add("ReturnLoginPanel", &DialogManager::ReturnLoginPanel)
        .Add("StartPanel", &DialogManager::StartPanel)
        .Add("OmikujiPanel", &DialogManager::OmikujiPanel)
        .Add("RetryiPanel", &DialogManager::RetryiPanel)
        .Add("TermsPanel", &DialogManager::TermsPanel)
        .Add("PointPanel", &DialogManager::PointPanel)
        .Add("RankingPanel", &DialogManager::RankingPanel)
        .Add("StatusPanel", &DialogManager::StatusPanel)
        .Add("CoinText", &DialogManager::CoinText)
        .Add("TicketText", &DialogManager::TicketText)
        .Add("lotteryPointText", &DialogManager::lotteryPointText)
        .Add("LevelText", &DialogManager::LevelText)
        .Add("StatusCoinText", &DialogManager::StatusCoinText)
        .Add("ProgressText", &DialogManager::ProgressText);
    // Only calls without arguments are listed; those that take text or numbers are made from code.
    f.Method("CloseErrorDiaLog", &DialogManager::CloseErrorDiaLog)
        .Method("CloseReturnLoginPanel", &DialogManager::CloseReturnLoginPanel)
        .Method("CloseAllPanels", &DialogManager::CloseAllPanels)
        .Method("SwitchInfoDialog", &DialogManager::SwitchInfoDialog)
        .Method("SwitchAdDialog", &DialogManager::SwitchAdDialog)
        .Method("CloseAdDialog", &DialogManager::CloseAdDialog)
        .Method("SwitchNewsDialog", &DialogManager::SwitchNewsDialog)
        .Method("SwitchTermPanel", &DialogManager::SwitchTermPanel)
        .Method("StartPanelSwitch", &DialogManager::StartPanelSwitch)
        .Method("TermsPanelSwitch", &DialogManager::TermsPanelSwitch)
        .Method("SwitchOmikujiPanel", &DialogManager::SwitchOmikujiPanel)
        .Method("SwitchRetryPanel", &DialogManager::SwitchRetryPanel)
        .Method("ClosePointPanel", &DialogManager::ClosePointPanel)
        .Method("SwitchStatusPanel", &DialogManager::SwitchStatusPanel)
        .Method("CloseStatusPanel", &DialogManager::CloseStatusPanel)
        .Method("OpenRankingPanel", &DialogManager::OpenRankingPanel)
        .Method("CloseRankingPanel", &DialogManager::CloseRankingPanel)
        .Method("SwitchInfoMenuCanvas", &DialogManager::SwitchInfoMenuCanvas)
        .Method("OnDialogTouchBan", &DialogManager::OnDialogTouchBan)
        .Method("OffDialogTouchBan", &DialogManager::OffDialogTouchBan);
}

}  // namespace Manager
