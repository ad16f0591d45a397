#pragma once
// Player-name checks, in the order the game reports them.

#include <string>
#include <string_view>
#include <vector>

namespace shrine_server {

enum NameError : int {
    kNameOk = 0,
    kNameTooLong = 1,
    kNameBadCharacter = 2,
    kNameNgWord = 3,
    kNameEmpty = 4,
    kNameTaken = 5,
};

class NameRules {
  public:
    static constexpr int kMaxLength = 10;

    // Everything but the uniqueness check, which needs the database.
    static NameError Check(std::string_view name, const std::vector<std::string>& ngWords);
    // What a name looks like, in small letters and in capitals: names that look alike in
    // either pass for each other, so only one of them may be taken.
    struct Looks {
        std::string small;
        std::string capitals;
    };
    static Looks Key(std::string_view name);
};

}  // namespace shrine_server
