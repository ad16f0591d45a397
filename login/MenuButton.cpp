#include "login/MenuButton.h"

#include "engine/core/LayoutFields.h"

namespace Login {

void MenuButton::Awake() {
    MenuPanel->SetActive(false);
    OpenButton->OnClickAsObservable().Subscribe([this] { Switch(); }).AddTo(*this);
}

void MenuButton::Start() {
    // The menu view builds its items when it wakes; by the first frame they are all there.
    for (auto& child : MenuPanel->Children())
        SubscribeItems(*child);
}

void MenuButton::SubscribeItems(engine::GameObject& object) {
    if (auto* item = object.GetComponent<engine::Button>()) {
        item->OnClickAsObservable().Subscribe([this] { MenuPanel->SetActive(false); }).AddTo(*this);
    }
    for (auto& child : object.Children())
        SubscribeItems(*child);
}

void MenuButton::Switch() {
    MenuPanel->SetActive(!MenuPanel->ActiveSelf());
}

void MenuButton::Fields(engine::FieldList<MenuButton>& fields) {
    fields.Add("OpenButton", &MenuButton::OpenButton).Add("MenuPanel", &MenuButton::MenuPanel);
}

}  // namespace Login
