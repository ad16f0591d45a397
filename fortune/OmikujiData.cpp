/*
 * Keeps the current fortune in static members, so it outlives the scene that drew it, translates
 * grade codes into words, and reads and writes the point total in the store.
 */
#include "fortune/OmikujiData.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "shell/store/PrefKeys.h"

namespace Base {
namespace {

struct GradeRow {
    std::string_view code;
    std::string_view word;
};

// Best to worst.
constexpr std::array<GradeRow, 7> kGrades{{
    {"DAIKICHI", OmikujiData::DAIKICHI},
    {"KICHI", OmikujiData::KICHI},
    {"CHUKICHI", OmikujiData::CHUKICHI},
    {"SHOKICHI", OmikujiData::SHOKICHI},
    {"SUEKICHI", OmikujiData::SUEKICHI},
    {"KYOU", OmikujiData::KYOU},
    {"DAIKYOU", OmikujiData::DAIKYOU},
}};

}  // namespace

void OmikujiData::OmikujiData_d(int32_t Id, std::string Grade, std::string Description,
                                int32_t Point) {
    id = Id;
    grade = std::move(Grade);
    description = std::move(Description);
    point = Point;
    // Logs the members, since the string parameters have been moved from.
    engine::Log::Info(std::to_string(id));
    engine::Log::Info(grade);
    engine::Log::Info(description);
}

// Codes must match in full and in case, so "KICHI" does not hit "DAIKICHI".
std::string_view OmikujiData::GradeText(std::string_view code) {
    for (const GradeRow& row : kGrades) {
        if (row.code == code)
            return row.word;
    }
    return UnknownGradeText;
}

int32_t OmikujiData::GetOmikujiPoint() {
    // Refreshed from the store on each call; SaveData does not update this member.
    AllOmikujiPoint = PrefKeys::Read(PrefKeys::AllOmikujiPoint);
    return AllOmikujiPoint;
}

// Takes the new total, not the points to add.
void OmikujiData::SaveData(int32_t OmikujiPoint) {
    PrefKeys::Write(PrefKeys::AllOmikujiPoint, OmikujiPoint);
    engine::Prefs::Save();
}

}  // namespace Base
