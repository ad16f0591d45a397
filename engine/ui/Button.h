#pragma once

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A click is a press and a release on the same button.
struct PersistentCall;

class Button : public Selectable {
  public:
    Button();
    ~Button() override;

    Observable<> OnClickAsObservable() { return clicks_.AsObservable(); }
    // The clicks with a first-click-wins window (ThrottleFirst): after a taken click the
    // button looks pressed until the window ends, so a tap it drops is seen to be too soon.
    Observable<> ThrottledClicks(float seconds);
    bool LooksPressed() const override;
    // Raised by the event system; tests and the script runner press through it too.
    void Click();

    static void Fields(FieldList<Button>& fields);

  private:
    Subject<> clicks_;
    double restsUntil_ = 0;                // engine time the last taken window ends
    std::vector<PersistentCall> onClick_;  // bound in the layout
};

}  // namespace engine
