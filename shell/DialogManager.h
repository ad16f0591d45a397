/*
 * Holds the references to the pop-up panels and their labels, together with the calls that fill,
 * toggle and close them. The short wrappers lead to FadePanel, which toggles, or to
 * CloseFadePanel, which only closes; both run the private fades, which share the one blocker. Text
 * is set through separate calls or as part of the call that shows the panel.
 */
#pragma once

#include <array>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/SingletonComponent.h"

namespace Manager {

// Owner of every pop-up panel. Panels open and close with 0.3 s fades behind one
// full-screen touch blocker.
class DialogManager : public SingletonComponent<DialogManager> {
  public:
    using Panel = engine::Ref<engine::GameObject>;

    // Fades along with the panels and is hidden once the last of them has closed.
    Panel DialogTouchBan;
    engine::Ref<engine::Text> ErrorLogText;
    Panel ErrorLog;
    engine::Ref<engine::Text> ReturnText;
    engine::Ref<engine::Text> KekkaText;
    engine::Ref<engine::Text> GradeText;
    // Keeps the flag from the latest ShowErrorDiaLog call; the dialog code itself only stores it.
    bool MoveFlg = false;
    // Switched at once without the blocker, so it is not among FadedPanels and CloseAllPanels
    // hides it separately.
    Panel InfoMenu;
    Panel InfoDialog;
    engine::Ref<engine::Text> InfoDialogText;
    Panel AdDialog;
    Panel NewsDialog;
    // Not a panel of its own: Awake and the fades leave it alone, and it is handed out through
    // GetNewsContentObj.
    Panel NewsContentObj;
    Panel TermPanel;
    Panel ReturnLoginPanel;
    Panel StartPanel;
    Panel OmikujiPanel;
    Panel RetryiPanel;
    Panel TermsPanel;
    Panel PointPanel;
    Panel RankingPanel;
    Panel StatusPanel;
    // Filled by SwitchPointPanel just before it toggles the point panel.
    engine::Ref<engine::Text> CoinText, TicketText, lotteryPointText;
    // Filled from the stored preferences each time SwitchStatusPanel runs, whether it opens or
    // closes the panel.
    engine::Ref<engine::Text> LevelText, StatusCoinText, ProgressText;

    void Awake() override;

    // A toggle, and so are the wrappers built on it: what they do depends on whether the panel is
    // active at the call. The panel must be set.
    void FadePanel(const Panel& panel);
    void CloseFadePanel(const Panel& panel);
    void Switch(const Panel& panel);

    void ShowErrorDiaLog(const std::string& text, bool flg);
    void ExecuteErrorDiaLogText(const std::string& text);
    void CloseErrorDiaLog() { FadePanel(ErrorLog); }
    void ShowReturnLoginPanel(const std::string& text);
    void CloseReturnLoginPanel() { FadePanel(ReturnLoginPanel); }
    // Every open pop-up fades out: the return to the title leaves none of the old
    // screens' panels over it.
    void CloseAllPanels();
    void SetInfoDialogText(const std::string& InfoText);
    void SwitchInfoDialog() { FadePanel(InfoDialog); }
    void SwitchAdDialog() { FadePanel(AdDialog); }
    // Does nothing when the dialog is already closed, so it can be called without knowing its
    // state, as long as the layout has set it.
    void CloseAdDialog() { CloseFadePanel(AdDialog); }
    engine::GameObject* GetAdDiaLog() const { return AdDialog.Get(); }
    void SwitchNewsDialog() { FadePanel(NewsDialog); }
    engine::GameObject* GetNewsContentObj() const { return NewsContentObj.Get(); }
    void SwitchTermPanel() { FadePanel(TermPanel); }
    void StartPanelSwitch() { FadePanel(StartPanel); }
    void TermsPanelSwitch() { FadePanel(TermsPanel); }
    void SwitchOmikujiPanel() { FadePanel(OmikujiPanel); }
    void SetKekkaText(const std::string& text);
    void SetGradetext(const std::string& text);
    void SwitchRetryPanel() { FadePanel(RetryiPanel); }
    void SwitchPointPanel(int Coin, int Ticket, int AllOmikujiPoint);
    void ClosePointPanel() { CloseFadePanel(PointPanel); }
    void SwitchStatusPanel();
    void CloseStatusPanel() { CloseFadePanel(StatusPanel); }
    void OpenRankingPanel() { FadePanel(RankingPanel); }
    void CloseRankingPanel() { CloseFadePanel(RankingPanel); }
    void SwitchInfoMenuCanvas();
    void OnDialogTouchBan();
    void OffDialogTouchBan();
    void SwitchTouchBan() {}
    static int GetNowUnixTime();

    static void Fields(engine::FieldList<DialogManager>& fields);

  private:
    // The panels that open and close with fades behind the touch blocker.
    std::array<const Panel*, 13> FadedPanels() const;
    bool AnyPanelShownBut(const engine::GameObject* except) const;
    void FadeOut(engine::GameObject& panel);
    void FadeIn(engine::GameObject& panel);
};

}  // namespace Manager
