/*
 * Finds and labels the page's close button, then destroys the whole page on a tap.
 */
#include "login/TermClose.h"

#include <stdexcept>

#include "login/PanelLabels.h"

namespace Lib {

void TermClose::Start() {
    const auto& children = gameObject().Children();
    // A page without children and a first child without a button both end in the error below.
    auto* button = children.empty() ? nullptr : children.front()->GetComponent<engine::Button>();
    if (!button) {
        throw std::runtime_error("the full-terms page '" + gameObject().Path() +
                                 "' has no button as its first child");
    }
    TermCloseButton = button;
    Manager::PanelLabels::SetLabel(*button, Manager::PanelLabels::kClose);
    TermCloseButton->ThrottledClicks(1.0f)
        .Subscribe([this] { engine::Destroy(gameObject()); })
        .AddTo(*this);
}

}  // namespace Lib
