/*
 * Registers the ranking manager and the ranking button under the dotted names that layouts use for
 * them.
 */
#include "ranking/RankingComponents.h"

#include "engine/core/LayoutFields.h"
#include "ranking/RankingButton.h"
#include "ranking/RankingManager.h"

void RegisterRankingComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Script::Manager::RankingManager>("Script.Manager.RankingManager");
    ComponentRegistry::Register<Lib::RankingButton>("Lib.RankingButton");
}
