#pragma once
// Plays the real game headless for the script runner, the tests and the benchmarks: finds
// objects by the end of their path of names ("TermPanel/ConsentButton"), presses them
// through the pointer as a player would, reads what they show, and runs the manual clock.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

class GameApp;
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class HeadlessDriver {
  public:
    // A find or read that did not hold; the message says what was there instead.
    class Failure : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Frames a press takes to travel to its end.
    static constexpr int kSwipeMoves = 10;

    explicit HeadlessDriver(GameApp& app) : app_(&app) {}

    GameApp& App() const { return *app_; }
    engine::Engine& Engine() const;
    std::string Scene() const;

    // An active object with this path if there is one, else the first inactive one: a
    // later scene's put-away copy of a persistent canvas holds the same names.
    engine::GameObject* Find(std::string_view path) const;
    // The same; throws when there is none.
    engine::GameObject& Object(std::string_view path) const;
    // An active one; throws when there is none or none is active.
    engine::GameObject& ActiveObject(std::string_view path) const;
    // False when there is none.
    bool Active(std::string_view path) const;

    // The text an object shows, its own or a child's (of a hidden object, what it would
    // show); throws when it has none.
    std::string TextOf(std::string_view path) const;
    static std::string TextOf(const engine::GameObject& object);
    // A character's parameter as this frame's pose has it.
    float Param(std::string_view path, const std::string& name) const;

    // A press and release at an active object's centre, a frame each.
    void Tap(std::string_view path);
    void Tap(const engine::GameObject& object);
    // The same at a point in screen pixels (origin bottom-left).
    void TapAt(engine::Vector2 screen);
    // Taps the field, replaces its text with `text` and ends the edit.
    void Type(std::string_view path, const std::string& text);
    // A press at `from`, `moves` moves a frame apart to `to`, and the release there.
    void Swipe(engine::Vector2 from, engine::Vector2 to, int moves = kSwipeMoves);
    // A swipe from an active object's centre by `by` screen pixels.
    void Drag(std::string_view path, engine::Vector2 by);
    void Wheel(std::string_view path, float notches);

    void Frames(int count);
    // Whole frames until `seconds` have passed on the manual clock.
    void Run(double seconds);
    // Frames until `done` holds, asked before each; false when `maxFrames` passed without.
    bool Until(const std::function<bool()>& done, int maxFrames);

  protected:
    // For a fixture that makes its game after the driver: it hands the game over with Drive.
    HeadlessDriver() = default;
    void Drive(GameApp& app) { app_ = &app; }

  private:
    GameApp* app_ = nullptr;
};
