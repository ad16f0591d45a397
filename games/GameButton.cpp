/*
 * Forwards home button presses to two shared instances: the layout binds a button to a method by
 * the name registered in Fields, and the method passes the press on to the sliding panel or the
 * miko. If the instance does not exist, the press does nothing.
 */
#include "games/GameButton.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "fortune/Miko.h"
#include "home/PanelSlider.h"

namespace Game {

void GameButton::Start() {
    engine::Engine& engine = engine::Engine::Current();
    // Found by object name, so these strings must match the names used in the layout.
    Dialog = engine::Ref(engine.Find("DialogCanvas"));
    Image = engine::Ref(engine.Find("Image"));
    Image2 = engine::Ref(engine.Find("Image2"));
}

void GameButton::SwitchPanel() {
    if (PanelSlider* slider = PanelSlider::Instance())
        slider->Slide();
}

void GameButton::SwitchAnimatorComponent() {
    if (Chara::Miko* miko = Chara::Miko::Instance())
        miko->SwitchAnimatorComponent();
}

void GameButton::Fields(engine::FieldList<GameButton>& fields) {
    fields.Add("MenuPanel", &GameButton::MenuPanel)
        .Method("SwitchPanel", &GameButton::SwitchPanel)
        .Method("SwitchAnimatorComponent", &GameButton::SwitchAnimatorComponent)
        .Method("MoveScene", &GameButton::MoveScene);
}

}  // namespace Game
