#pragma once
// The one mail address check, the game's and the server's: the HTML standard's "valid e-mail
// address" (what a browser's type=email field accepts), within the 254 characters a mail
// path may hold.

#include <string_view>

namespace engine {

class MailAddress {
  public:
    static constexpr size_t kMaxLength = 254;

    static bool IsValid(std::string_view mail);
};

}  // namespace engine
