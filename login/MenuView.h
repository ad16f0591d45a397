#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LayoutLoader.h"
#include "engine/ui/Sprite.h"

namespace Login {

// The menu of static pages, built from one item template.
class MenuView : public engine::Component {
  public:
    // Key (the scene an item moves to) and label, in menu order.
    std::vector<std::pair<std::string, std::string>> MenuList;
    engine::Ref<engine::GameObject> MenuContent;
    // Layout: one icon per entry, in menu order, shown in the item's "Icon" child.
    std::vector<engine::SpriteRef> itemIcons;

    void Awake() override;
    static void Fields(engine::FieldList<MenuView>& fields);

  private:
    void AddItem(const engine::Prefab& prefab, const std::string& key, const std::string& label,
                 int index);
};

}  // namespace Login
