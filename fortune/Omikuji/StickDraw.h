#pragma once
// What the box does between the fourth tap and the glow: it is shaken hard, sticks rattling
// inside, and one numbered stick slides up out of its hole; the hint plate reads the number.
// The box drives it and glows once the stick is out (Done).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Omikuji {

class StickDraw : public engine::Component {
  public:
    // The fourth tap's rock ends first, then the heavy shake, the rise and a still moment
    // to read the number.
    static constexpr float kRockEnd = 0.3f;
    static constexpr float kShakeEnd = 0.95f;
    static constexpr float kRiseEnd = 1.45f;
    static constexpr float kDoneAt = 2.25f;

    // layout: the box that is shaken, the stick inside its hole, the stick's number and the
    // hint plate's text.
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> stick;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Text> hint;
    // layout: how far the stick rises out of the hole, canvas units.
    float rise = 170;

    // The box's frame step while its stick comes out: the first call starts the draw for
    // the current fortune.
    void Advance(float deltaTime);
    bool Started() const { return elapsed_ >= 0; }
    bool Done() const { return elapsed_ >= kDoneAt; }

    void Start() override;
    static void Fields(engine::FieldList<StickDraw>& fields);

    // The stick's number as written on it: 1 is 一, 23 二十三, 70 七十.
    static std::string KanjiNumber(int n);
    // Text to be read top to bottom: one character a line.
    static std::string Vertical(const std::string& text);

  private:
    void Pose(float t);
    float elapsed_ = -1;
    float stickHome_ = 0;
};

}  // namespace Omikuji
