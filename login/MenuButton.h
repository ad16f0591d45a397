#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Login {

// Opens and closes the menu panel; a tap on any of its items closes it too, so the
// persistent menu never arrives open on the next page.
class MenuButton : public engine::Component {
  public:
    engine::Ref<engine::Button> OpenButton;
    engine::Ref<engine::GameObject> MenuPanel;

    void Awake() override;
    void Start() override;
    void Switch();
    static void Fields(engine::FieldList<MenuButton>& fields);

  private:
    void SubscribeItems(engine::GameObject& object);
};

}  // namespace Login
