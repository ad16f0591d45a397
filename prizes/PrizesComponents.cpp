/*
 * Registers the component classes of the prize and lottery-result screens under fixed text names,
 * one call for each class.
 */
#include "prizes/PrizesComponents.h"

#include "engine/core/LayoutFields.h"
#include "prizes/LotteryChusenPointText.h"
#include "prizes/LotteryResult/EntryView.h"
#include "prizes/LotteryResult/PrizeView.h"
#include "prizes/LotteryResultList/LotteryResultListView.h"
#include "prizes/Prize/ApplyView.h"
#include "prizes/Prize/PrizeView.h"
#include "prizes/PrizeList/PrizeListView.h"
#include "prizes/PrizeListManager.h"

void RegisterPrizesComponents() {
    using engine::ComponentRegistry;
    // Each name repeats the C++ namespace and class. The namespace part is what keeps
    // Prize.PrizeView and LotteryResult.PrizeView apart, so a renamed string here no longer
    // matches a layout that uses the old one.
    ComponentRegistry::Register<PrizeList::PrizeListView>("PrizeList.PrizeListView");
    ComponentRegistry::Register<Prize::PrizeView>("Prize.PrizeView");
    ComponentRegistry::Register<Prize::ApplyView>("Prize.ApplyView");
    ComponentRegistry::Register<Script::Manager::PrizeListManager>(
        "Script.Manager.PrizeListManager");
    ComponentRegistry::Register<LotteryResultList::LotteryResultListView>(
        "LotteryResultList.LotteryResultListView");
    ComponentRegistry::Register<LotteryResult::PrizeView>("LotteryResult.PrizeView");
    ComponentRegistry::Register<LotteryResult::EntryView>("LotteryResult.EntryView");
    ComponentRegistry::Register<Other::LotteryChusenPointText>("Other.LotteryChusenPointText");
}
