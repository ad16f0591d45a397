/*
 * Keeps one drawn fortune in the preference store as an id, its texts and a shown flag, where id 0
 * means that nothing is pending. Draw fills this slot with the flag at 0, MarkShown sets it to 1,
 * and FileIfShown then moves the fortune to the collection and empties the slot. RestoreUnrevealed
 * serves a run that begins between the first two steps.
 */
#include "fortune/PendingFortune.h"

#include <utility>

#include "engine/store/Prefs.h"
#include "fortune/FortuneCollection.h"
#include "fortune/OmikujiData.h"
#include "shell/store/PrefKeys.h"

namespace Game {

void PendingFortune::Draw(int32_t id, std::string grade, std::string description, int32_t point) {
    Base::OmikujiData::OmikujiData_d(id, std::move(grade), std::move(description), point);
    // Read back from the current result, because the strings were moved into it above.
    PrefKeys::Write(PrefKeys::PendingFortuneId, Base::OmikujiData::GetId());
    PrefKeys::Write(PrefKeys::PendingFortuneGrade, Base::OmikujiData::getGrade());
    PrefKeys::Write(PrefKeys::PendingFortuneDescription, Base::OmikujiData::getDescription());
    PrefKeys::Write(PrefKeys::PendingFortuneShown, 0);
    engine::Prefs::Save();
}

void PendingFortune::MarkShown() {
    if (PrefKeys::Read(PrefKeys::PendingFortuneId) == 0)
        return;
    PrefKeys::Write(PrefKeys::PendingFortuneShown, 1);
    engine::Prefs::Save();
}

bool PendingFortune::RestoreUnrevealed() {
    const int32_t id = PrefKeys::Read(PrefKeys::PendingFortuneId);
    if (id == 0 || PrefKeys::Read(PrefKeys::PendingFortuneShown) != 0)
        return false;
    // Points are not stored with the fortune, so the current value is passed back in.
    Base::OmikujiData::OmikujiData_d(id, PrefKeys::Read(PrefKeys::PendingFortuneGrade),
                                     PrefKeys::Read(PrefKeys::PendingFortuneDescription),
                                     Base::OmikujiData::getPoint());
    return true;
}

void PendingFortune::FileIfShown() {
    const int32_t id = PrefKeys::Read(PrefKeys::PendingFortuneId);
    if (id == 0 || PrefKeys::Read(PrefKeys::PendingFortuneShown) == 0)
        return;
    FortuneCollection::Add(id, PrefKeys::Read(PrefKeys::PendingFortuneDescription));
    PrefKeys::Write(PrefKeys::PendingFortuneId, 0);
    PrefKeys::Write(PrefKeys::PendingFortuneShown, 0);
    engine::Prefs::Save();
}

}  // namespace Game
