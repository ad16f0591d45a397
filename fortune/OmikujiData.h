#pragma once
// The current result that a draw fills and the reveal, result and collection screens read,
// the seven grade words, and the omikuji point total kept on the device. One record for the
// whole process, in memory only.

#include <cstdint>
#include <string>
#include <string_view>

namespace Base {

class OmikujiData {
  public:
    static constexpr std::string_view DAIKICHI = "大吉";
    static constexpr std::string_view KICHI = "吉";
    static constexpr std::string_view CHUKICHI = "中吉";
    static constexpr std::string_view SHOKICHI = "小吉";
    static constexpr std::string_view SUEKICHI = "末吉";
    static constexpr std::string_view KYOU = "凶";
    static constexpr std::string_view DAIKYOU = "大凶";
    // Shown for a grade code that is none of the seven.
    static constexpr std::string_view UnknownGradeText = "結果";

    static inline int32_t id = 0;
    static inline std::string grade;
    static inline std::string description;
    static inline int32_t point = 0;
    // The stored total as the last GetOmikujiPoint read it.
    static inline int32_t AllOmikujiPoint = 0;

    static void OmikujiData_d(int32_t Id, std::string Grade, std::string Description,
                              int32_t Point);
    static int32_t GetId() { return id; }
    static const std::string& getGrade() { return grade; }
    static const std::string& getDescription() { return description; }
    static int32_t getPoint() { return point; }

    static std::string_view GetGradeText() { return GradeText(grade); }
    // The word of a grade code; exact, case-sensitive match, else "結果".
    static std::string_view GradeText(std::string_view code);

    static int32_t GetOmikujiPoint();
    // Stores the total as given and saves at once.
    static void SaveData(int32_t OmikujiPoint);
};

}  // namespace Base
