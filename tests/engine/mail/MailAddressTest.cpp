#include "engine/mail/MailAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace engine {
namespace {

// The game checks a typed address before it sends it and the server again when it stores
// it; both ask this, so an address the one takes the other never refuses.
TEST(MailAddressTest, TheHtmlStandardsValidAddressesOnly) {
    const std::string label63(63, 'a');
    const std::string longDomain = label63 + "." + label63 + "." + std::string(58, 'b') + ".jp";
    const std::pair<std::string, bool> cases[] = {
        {"miko@example.jp", true},
        {"a@b.tokyo", true},
        {"MIKO@Example.JP", true},
        {"o'hara+shrine/x=y@mail.example-shrine.co.jp", true},
        {"a@localhost", true},
        {"a@" + label63 + ".jp", true},
        {"a@" + label63 + "a.jp", false},
        {"", false},
        {"@example.jp", false},
        {"a@", false},
        {"a@b@example.jp", false},
        {"a b@example.jp", false},
        {"a\"b@example.jp", false},
        {"a@-example.jp", false},
        {"a@example-.jp", false},
        {"a@example..jp", false},
        {"a@example.jp.", false},
        {"a@exam_ple.jp", false},
        {"巫女@example.jp", false},
        {"a@例え.jp", false},
        {std::string(64, 'a') + "@" + longDomain, true},  // 254 in all
        {std::string(65, 'a') + "@" + longDomain, false},
    };
    for (const auto& [mail, valid] : cases) {
        EXPECT_EQ(MailAddress::IsValid(mail), valid) << mail;
    }
}

}  // namespace
}  // namespace engine
