#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Other {

// The home screen's strip: the player's name and the counters (coins, tickets, omikuji
// points) as stored, read again now and then because the games and the prize screens
// change them.
class StatusStrip : public engine::Component {
  public:
    static constexpr float kRefreshSeconds = 0.5f;

    engine::Ref<engine::Text> CoinText;    // layout
    engine::Ref<engine::Text> TicketText;  // layout
    engine::Ref<engine::Text> PointText;   // layout
    engine::Ref<engine::Text> NameText;    // layout

    void Start() override;
    void Update() override;

    static void Fields(engine::FieldList<StatusStrip>& fields);

  private:
    void Refresh();
    float sinceRefresh_ = 0;
};

}  // namespace Other
