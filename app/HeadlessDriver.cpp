/*
 * Plays the game by posting pointer and text events and then stepping headless frames, so that the
 * game has handled an action by the time the call returns. Objects are looked up anew by path on
 * each call, and the strict lookups throw Failure where Find gives null. Pointer actions aim at
 * the pixel GameApp computes for the object, so whatever lies on top there gets the press. The
 * driver only points to the game, which must outlive it.
 */
#include "app/HeadlessDriver.h"

#include "app/GameApp.h"
#include "engine/character/CharacterModel.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

engine::Engine& HeadlessDriver::Engine() const {
    return app_->GetEngine();
}

std::string HeadlessDriver::Scene() const {
    return Engine().ActiveScene().Name();
}

engine::GameObject* HeadlessDriver::Find(std::string_view path) const {
    return Engine().FindByPathEndActiveFirst(path);
}

engine::GameObject& HeadlessDriver::Object(std::string_view path) const {
    if (engine::GameObject* found = Find(path))
        return *found;
    throw Failure("no object '" + std::string(path) + "'");
}

engine::GameObject& HeadlessDriver::ActiveObject(std::string_view path) const {
    engine::GameObject& found = Object(path);
    if (!found.ActiveInHierarchy())
        throw Failure("object '" + std::string(path) + "' is not active");
    return found;
}

bool HeadlessDriver::Active(std::string_view path) const {
    const engine::GameObject* found = Find(path);
    return found && found->ActiveInHierarchy();
}

std::string HeadlessDriver::TextOf(std::string_view path) const {
    return TextOf(Object(path));
}

std::string HeadlessDriver::TextOf(const engine::GameObject& object) {
    // A shown object reads from what is shown of it; a hidden one from all of it.
    const auto* text = object.GetComponentInChildren<engine::Text>(!object.ActiveInHierarchy());
    if (!text)
        throw Failure("'" + object.Path() + "' has no text");
    return text->text;
}

float HeadlessDriver::Param(std::string_view path, const std::string& name) const {
    engine::GameObject& object = ActiveObject(path);
    auto* model = object.GetComponent<engine::CharacterModel>();
    if (!model)
        throw Failure("'" + object.Path() + "' is no character");
    // A negative index means the pose has no such parameter; checking first makes a misspelt name
    // fail instead of reading as a value.
    if (model->Pose().IndexOf(name) < 0)
        throw Failure("'" + object.Path() + "' has no parameter '" + name + "'");
    return model->Pose().Get(name);
}

void HeadlessDriver::Tap(std::string_view path) {
    Tap(ActiveObject(path));
}

void HeadlessDriver::Tap(const engine::GameObject& object) {
    TapAt(app_->ScreenPointOf(object));
}

void HeadlessDriver::TapAt(engine::Vector2 screen) {
    // Press and release each get their own frame, so the game sees the pointer held down before it
    // goes up. A tap therefore takes two frames.
    engine::Input::Post({engine::PointerAction::Down, screen});
    Frames(1);
    engine::Input::Post({engine::PointerAction::Up, screen});
    Frames(1);
}

void HeadlessDriver::Type(std::string_view path, const std::string& text) {
    const engine::GameObject& field = ActiveObject(path);
    Tap(field);
    engine::EventSystem& events = app_->Events();
    engine::InputField* focused = events.FocusedField();
    if (!focused)
        throw Failure("'" + field.Path() + "' took no focus");
    focused->SetText("");  // the whole text is typed, as a player correcting it would
    // Text and submit go in separate frames, so the field has taken the text before the edit ends.
    // With the tap, typing takes four frames.
    events.PostText(text);
    Frames(1);
    events.PostSubmit();
    Frames(1);
}

void HeadlessDriver::Swipe(engine::Vector2 from, engine::Vector2 to, int moves) {
    engine::Input::Post({engine::PointerAction::Down, from});
    Frames(1);
    for (int i = 1; i <= moves; ++i) {
        // With 10 moves from y 200 to y 400, the first move lands at 220 and the tenth at exactly
        // 400. With 0 moves the loop is skipped, so nothing is divided by zero.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        engine::Input::Post({engine::PointerAction::Move, from + (to - from) * t});
        Frames(1);
    }
    engine::Input::Post({engine::PointerAction::Up, to});
    Frames(1);
}

void HeadlessDriver::Drag(std::string_view path, engine::Vector2 by) {
    // The start is read once, before the press, so an object that follows the pointer does not
    // shift the path.
    const engine::Vector2 from = app_->ScreenPointOf(ActiveObject(path));
    Swipe(from, from + by);
}

void HeadlessDriver::Wheel(std::string_view path, float notches) {
    engine::Input::Post(
        {engine::PointerAction::Wheel, app_->ScreenPointOf(ActiveObject(path)), notches});
    Frames(1);
}

void HeadlessDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        app_->StepHeadless();
}

void HeadlessDriver::Run(double seconds) {
    app_->RunHeadless(seconds);
}

bool HeadlessDriver::Until(const std::function<bool()>& done, int maxFrames) {
    // The condition is asked once more than frames are stepped: a limit of 3 allows 3 frames and 4
    // checks, and a limit of 0 or less still allows one check.
    for (int frame = 0;; ++frame) {
        if (done())
            return true;
        if (frame >= maxFrames)
            return false;
        Frames(1);
    }
}
