/*
 * Builds the menu when it wakes: one list pairs each scene with its label, and every entry becomes
 * an instance of the same prefab under MenuContent. The entry's position in the list also picks
 * its icon and its place in the column. The work is done in Awake because MenuButton::Start walks
 * the finished items to subscribe to their buttons.
 */
#include "login/MenuView.h"

#include "engine/core/LayoutFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "shell/SceneMove.h"
#include "shell/SceneNames.h"

namespace Login {

void MenuView::Awake() {
    // Reordering entries means reordering itemIcons in the layout too, as the two are matched by
    // index alone.
    MenuList = {{SceneNames::OmikujiListScene, "おみくじ図鑑"},
                {SceneNames::SettingScene, "設定"},
                {SceneNames::TermsScene, "規約"},
                {SceneNames::PrivacyPolicyScene, "プライバシーポリシー"}};
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/MenuItem");
    for (size_t i = 0; i < MenuList.size(); ++i) {
        AddItem(*prefab, MenuList[i].first, MenuList[i].second, static_cast<int>(i));
    }
}

void MenuView::AddItem(const engine::Prefab& prefab, const std::string& key,
                       const std::string& label, int index) {
    engine::GameObject& item = engine::LayoutLoader::Instantiate(prefab, MenuContent.Get());
    // Named after its page, so scripts and tests can tap each one.
    item.SetName(key);
    item.AddComponent<Lib::SceneMove>().SetSceneName(key);
    // The label goes to the first child; if that has no Text, the prefab's own wording stays.
    const auto& children = item.Children();
    if (!children.empty()) {
        if (auto* text = children.front()->GetComponent<engine::Text>())
            text->text = label;
    }
    // An entry beyond the end of itemIcons keeps the prefab's picture.
    if (index < static_cast<int>(itemIcons.size())) {
        if (engine::GameObject* icon = item.FindChild("Icon")) {
            if (auto* image = icon->GetComponent<engine::Image>())
                image->sprite = itemIcons[static_cast<size_t>(index)];
        }
    }
    // The container has no layout of its own: items stack downwards by their own height.
    engine::RectLayout& layout = item.EditLayout();
    // Offsets count from the prefab's own position: at height 100, index 0 stays put and index 2
    // sits 200 lower.
    layout.anchoredPosition.y -= static_cast<float>(index) * layout.sizeDelta.y;
}

void MenuView::Fields(engine::FieldList<MenuView>& fields) {
    fields.Add("MenuContent", &MenuView::MenuContent).Add("itemIcons", &MenuView::itemIcons);
}

}  // namespace Login
