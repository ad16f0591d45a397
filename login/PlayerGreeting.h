#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Login {

// Tells a new player from a returning one by the stored account. A returning player sees
// their name (`returningText`, "{name}" replaced) instead of the name entry, which would
// only be thrown away: the account exists, so no account call is made.
class PlayerGreeting : public engine::Component {
  public:
    engine::Ref<engine::Text> Greeting;
    engine::Ref<engine::GameObject> NewPlayerOnly;  // optional: the name entry
    engine::Ref<engine::GameObject> ReturningOnly;  // optional: where the name shows
    std::string newPlayerText;
    std::string returningText;  // "{name}" is the stored name
    std::string namelessText;   // an account made before names were kept

    // On every opening, so a panel kept across scenes follows the account made meanwhile.
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
    static void Fields(engine::FieldList<PlayerGreeting>& fields);

  private:
    void Refresh();
};

}  // namespace Login
