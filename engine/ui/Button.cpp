#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) clicks_.OnNext();
}

}  // namespace engine
