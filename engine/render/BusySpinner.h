#pragma once
// The "please wait" ring shown while a server call runs: a circle of short bars whose bright
// head goes round once a second, drawn at the canvas centre over everything else.

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace engine::render {

class BusySpinner {
  public:
    static constexpr int kBars = 12;
    static constexpr float kTurnsPerSecond = 1;

    Color color{1, 1, 1, 1};

    void Start();
    void Stop();
    bool IsSpinning() const { return spinning_; }
    void Update(float dt);
    // Nothing while stopped.
    void Draw(Painter& painter) const;
    // Which bar is brightest now, 0 at the top, counting clockwise.
    int HeadBar() const;

  private:
    bool spinning_ = false;
    float phase_ = 0;  // turns, 0..1
};

}  // namespace engine::render
