#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Script::Manager {

// The point panel's button: the stored coins, tickets and omikuji points, then the panel.
class PointPanelManager : public engine::Component {
  public:
    void SwitchPointPanel();

    static void Fields(engine::FieldList<PointPanelManager>& fields);
};

}  // namespace Script::Manager
