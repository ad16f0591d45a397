/*
 * Chooses what the title shows from the stored account. The user id alone decides between new and
 * returning, and the name only selects the wording for a returning player. Refresh reads both
 * again on each call, so nothing is cached between openings.
 */
#include "login/PlayerGreeting.h"

#include "engine/core/LayoutFields.h"
#include "login/LoginModel.h"
#include "shell/store/PrefKeys.h"

namespace Login {

void PlayerGreeting::Refresh() {
    const bool returning = !PrefKeys::Read(PrefKeys::UserId).empty();
    if (engine::GameObject* entry = NewPlayerOnly.Get())
        entry->SetActive(!returning);
    if (engine::GameObject* shown = ReturningOnly.Get())
        shown->SetActive(returning);
    engine::Text* greeting = Greeting.Get();
    if (!greeting)
        return;
    const std::string name = LoginModel::StoredUserName();
    // A stored name without an id still gets the new player's text.
    if (!returning) {
        greeting->text = newPlayerText;
    } else if (name.empty()) {
        greeting->text = namelessText;
    } else {
        // Works on a copy, so returningText keeps its marker for the next refresh.
        std::string text = returningText;
        // Replaces the first marker only, 6 being its length: "Hi {name}!" with "Aki" becomes "Hi
        // Aki!".
        if (size_t at = text.find("{name}"); at != std::string::npos)
            text.replace(at, 6, name);
        greeting->text = text;
    }
}

void PlayerGreeting::Fields(engine::FieldList<PlayerGreeting>& fields) {
    fields.Add("Greeting", &PlayerGreeting::Greeting)
        .Add("NewPlayerOnly", &PlayerGreeting::NewPlayerOnly)
        .Add("ReturningOnly", &PlayerGreeting::ReturningOnly)
        .Add("newPlayerText", &PlayerGreeting::newPlayerText)
        .Add("returningText", &PlayerGreeting::returningText)
        .Add("namelessText", &PlayerGreeting::namelessText);
}

}  // namespace Login
