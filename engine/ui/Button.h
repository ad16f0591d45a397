#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A click is a press and a release on the same button.
class Button : public Selectable {
public:
    Observable<> OnClickAsObservable() { return clicks_.AsObservable(); }
    // Raised by the event system; tests and the script runner press through it too.
    void Click();

    static void Fields(FieldList<Button>& fields);

private:
    Subject<> clicks_;
};

}  // namespace engine
