/*
 * Steps through a fixed run of pages and redraws the label and the two arrows after each step.
 * Start finds the parts by name under this object, and Next and Prev move currenthoge within 0 to
 * kLastPage before calling ViewExec. ViewExec leaves out parts that were not found.
 */
#include "home/InfoMenu.h"

#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace Other {

namespace {

// Anywhere under the menu, however its frame is laid out.
engine::GameObject* FindByName(const engine::GameObject& root, std::string_view name) {
    // Searches depth first: a child's whole subtree is tried before its next sibling, so with
    // duplicate names the first in that order wins.
    for (const auto& child : root.Children()) {
        if (child->Name() == name)
            return child.get();
        if (engine::GameObject* found = FindByName(*child, name))
            return found;
    }
    return nullptr;
}

engine::Button* ButtonNamed(const engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = FindByName(root, name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// The menu lives on in the dialog hub across scenes: each opening begins again.
void InfoMenu::OnEnable() {
    // If this runs before Start has found the parts, ViewExec skips the empty references, and
    // Start draws the page again.
    currenthoge = 0;
    ViewExec();
}

void InfoMenu::Start() {
    InfoMenuText = engine::Ref(FindByName(gameObject(), "InfoMenuText"));
    CloseButton = engine::Ref(FindByName(gameObject(), "CloseButton"));
    PrevButton = engine::Ref(ButtonNamed(gameObject(), "PrevButton"));
    NextButton = engine::Ref(ButtonNamed(gameObject(), "NextButton"));
    if (engine::GameObject* close = CloseButton.Get())
        close->SetActive(false);
    currenthoge = 0;
    ViewExec();
}

void InfoMenu::Next() {
    if (currenthoge <= kLastPage - 1) {
        ++currenthoge;
        ViewExec();
    }
    // Tested after the step, so the press that moves from page 1 to 2 also reveals the button.
    // Prev does not hide it again.
    if (currenthoge == kLastPage) {
        if (engine::GameObject* close = CloseButton.Get())
            close->SetActive(true);
        engine::Log::Info("クローズボタンだすぜ！");
    }
}

void InfoMenu::Prev() {
    engine::Log::Info(std::to_string(currenthoge));
    if (currenthoge > 0) {
        --currenthoge;
        ViewExec();
    }
}

std::string InfoMenu::Current() const {
    const auto page = static_cast<size_t>(currenthoge);
    // A layout may supply fewer texts than there are pages; a page without one shows empty.
    return page < hoge.size() ? hoge[page] : std::string();
}

void InfoMenu::ViewExec() {
    engine::GameObject* label = InfoMenuText.Get();
    if (auto* text = label ? label->GetComponentInChildren<engine::Text>(true) : nullptr)
        text->text = Current();
    if (engine::Button* prev = PrevButton.Get())
        prev->interactable = currenthoge > 0;
    if (engine::Button* next = NextButton.Get())
        next->interactable = currenthoge < kLastPage;
}

void InfoMenu::Fields(engine::FieldList<InfoMenu>& fields) {
    fields.Add("hoge", &InfoMenu::hoge)
        .Method("Next", &InfoMenu::Next)
        .Method("Prev", &InfoMenu::Prev);
}

}  // namespace Other
