/*
 * Gives tests an engine and an event system that raycasts over a plain list of boxes. Box adds to
 * the list, the raycast callback reads it back, and Tap posts events and runs the frames that
 * deliver them.
 */
#pragma once
// An engine with an event system whose raycast sees the boxes a test makes: screen pixels
// equal canvas units, later boxes lie on top. Shared by the input and the UI tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace shrine::test {
using namespace engine;

class Events : public ::testing::Test {
  protected:
    Events()
        : events(
              engine,
              [this](Vector2 p) {
                  std::vector<Graphic*> hits;
                  // Walking backwards puts the latest box first, giving the topmost-first order.
                  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
                      Graphic* g = it->Get();
                      // The list keeps entries for graphics that are gone, so a null must be
                      // skipped before the other checks.
                      if (g && g->gameObject().ActiveInHierarchy() && g->CatchesTouches() &&
                          g->gameObject().WorldRect().Contains(p)) {
                          hits.push_back(g);
                      }
                  }
                  return hits;
              },
              [](Vector2 screen) { return screen; }) {
        Input::Reset();
    }

    GameObject& Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = CreateObject(name, parent);
        // With the first three pairs zero, the rectangle's corner and size alone decide where the
        // box lies.
        o.EditLayout() = {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}};
        graphics.emplace_back(&o.AddComponent<Image>());
        return o;
    }
    // The subscription keeps the pointer, so the counter must outlive the button.
    Button& MakeButton(const std::string& name, Rect r, int* clicks) {
        auto& button = Box(name, r).AddComponent<Button>();
        button.OnClickAsObservable().Subscribe([clicks] { (*clicks)++; });
        return button;
    }
    // Press and release get a frame each; a different release point lets a test slide off the
    // target.
    void Tap(Vector2 at, Vector2 releaseAt) {
        Input::Post({PointerAction::Down, at});
        engine.Frame(1.0f / 60);
        Input::Post({PointerAction::Up, releaseAt});
        engine.Frame(1.0f / 60);
    }
    void Tap(Vector2 at) { Tap(at, at); }

    // The order matters: the event system takes the engine when built and its callback reads the
    // list, so it is declared last and destroyed first.
    Engine engine;
    std::vector<Ref<Graphic>> graphics;
    EventSystem events;
};

}  // namespace shrine::test
