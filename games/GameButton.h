#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Game {

// Home buttons bound in the layout: the side menu and the maiden's animation.
class GameButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Image;
    engine::Ref<engine::GameObject> Image2;
    engine::Ref<engine::GameObject> Dialog;
    engine::Ref<engine::GameObject> MenuPanel;  // layout

    void Start() override;
    void SwitchPanel();
    void SwitchAnimatorComponent();
    void MoveScene() {}

    static void Fields(engine::FieldList<GameButton>& fields);
};

}  // namespace Game
