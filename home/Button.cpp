/*
 * Passes button presses from the layouts on to whatever does the work, and keeps no state of its
 * own. Handlers aimed at a singleton look it up at the moment of the press and do nothing when it
 * is absent. Most go to the dialog hub, a few to the maiden or the info menu, while the plain
 * scene moves go straight to the engine.
 */
#include "home/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "fortune/Miko.h"
#include "home/InfoMenu.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

namespace Other {

namespace {

// Looked up anew for each press, and the result can be null, so callers test it before use.
Manager::DialogManager* Dialogs() {
    return Manager::DialogManager::Instance();
}

}  // namespace

void Button::SwitchAnimatorComponent() {
    if (Chara::Miko* miko = Chara::Miko::Instance())
        miko->SwitchAnimatorComponent();
}

void Button::SwitchFreeMode() {
    if (Chara::Miko* miko = Chara::Miko::Instance())
        miko->SwitchFreeMode();
}

// InfoMenu keeps its page number in range itself, so repeated presses need no check here or in the
// handler for the next page.
void Button::InfoMenuButtonPrev() {
    if (InfoMenu* menu = InfoMenu::Instance())
        menu->Prev();
}

void Button::InfoMenuButtonNext() {
    if (InfoMenu* menu = InfoMenu::Instance())
        menu->Next();
}

void Button::SwitchInfoMenu() {
    if (auto* dialogs = Dialogs())
        dialogs->SwitchInfoMenuCanvas();
}

// Has the same effect as CloseAdDialog. Both names are registered in Fields, so a layout can bind
// either one.
void Button::NextAdDialog() {
    CloseAdDialog();
}

void Button::CloseAdDialog() {
    if (auto* dialogs = Dialogs())
        dialogs->CloseAdDialog();
}

void Button::CloseNewsDialog() {
    if (auto* dialogs = Dialogs())
        dialogs->SwitchNewsDialog();
}

void Button::SwitchInfoDialog() {
    if (auto* dialogs = Dialogs())
        dialogs->SwitchInfoDialog();
}

void Button::ReturnLoginScene() {
    // The hub outlives the scene, so panels have to be closed before leaving or they could still
    // be up after the move. This happens even when there is no FadeManager, in which case the
    // scene stays.
    if (auto* dialogs = Dialogs())
        dialogs->CloseAllPanels();
    if (FadeManager* fade = FadeManager::Instance())
        fade->LoadScene(SceneNames::LoginScene, FadeManager::kSceneFade);
}

void Button::SwitchOmikujiPanel() {
    if (auto* dialogs = Dialogs())
        dialogs->SwitchOmikujiPanel();
}

void Button::SwitchTermsPanel() {
    if (auto* dialogs = Dialogs())
        dialogs->TermsPanelSwitch();
}

void Button::ClosePointPanel() {
    if (auto* dialogs = Dialogs())
        dialogs->ClosePointPanel();
}

void Button::CloseStatusPanel() {
    if (auto* dialogs = Dialogs())
        dialogs->CloseStatusPanel();
}

void Button::OpenStatusPanel() {
    if (auto* dialogs = Dialogs())
        dialogs->SwitchStatusPanel();
}

// This and the next two handlers all load the same scene; they differ only in the name a layout
// binds.
void Button::MoveScene() {
    LoadMoveScene();
}

void Button::MoveScene2() {
    LoadMoveScene();
}

void Button::MoveSceneHome() {
    LoadMoveScene();
}

// The three info buttons share one dialog and differ only in the text they hand to ShowInfo.
void Button::CoinButton() {
    ShowInfo(kCoinInfo);
}

void Button::TicketButton() {
    ShowInfo(kTicketInfo);
}

void Button::LotteryPointButton() {
    ShowInfo(kLotteryPointInfo);
}

// The text changes even when the dialog is open, and then the toggle closes it.
void Button::ShowInfo(const std::string& text) {
    if (auto* dialogs = Dialogs()) {
        // Set before the switch, so a dialog that opens already carries the new text.
        dialogs->SetInfoDialogText(text);
        dialogs->SwitchInfoDialog();
    }
}

void Button::LoadMoveScene() {
    // Loads directly, with no fade and without closing panels, unlike ReturnLoginScene.
    engine::Engine::Current().LoadScene(SceneNames::MoveScene);
}

// Layouts refer to the handlers by these strings. A method can be renamed in the code as long as
// its string here stays the same; changing a string also means changing the layouts that use it.
void Button::Fields(engine::FieldList<Button>& fields) {
    fields.Method("SwitchAnimatorComponent", &Button::SwitchAnimatorComponent)
        .Method("SwitchFreeMode", &Button::SwitchFreeMode)
        .Method("InfoMenuButtonPrev", &Button::InfoMenuButtonPrev)
        .Method("InfoMenuButtonNext", &Button::InfoMenuButtonNext)
        .Method("SwitchInfoMenu", &Button::SwitchInfoMenu)
        .Method("NextAdDialog", &Button::NextAdDialog)
        .Method("CloseAdDialog", &Button::CloseAdDialog)
        .Method("CloseNewsDialog", &Button::CloseNewsDialog)
        .Method("SwitchInfoDialog", &Button::SwitchInfoDialog)
        .Method("ReturnLoginScene", &Button::ReturnLoginScene)
        .Method("SwitchOmikujiPanel", &Button::SwitchOmikujiPanel)
        .Method("SwitchTermsPanel", &Button::SwitchTermsPanel)
        .Method("ClosePointPanel", &Button::ClosePointPanel)
        .Method("CloseStatusPanel", &Button::CloseStatusPanel)
        .Method("OpenStatusPanel", &Button::OpenStatusPanel)
        .Method("MoveScene", &Button::MoveScene)
        .Method("MoveScene2", &Button::MoveScene2)
        .Method("MoveSceneHome", &Button::MoveSceneHome)
        .Method("CoinButton", &Button::CoinButton)
        .Method("TicketButton", &Button::TicketButton)
        .Method("LotteryPointButton", &Button::LotteryPointButton);
}

}  // namespace Other
