/*
 * Checks an address by splitting it at the first '@', then testing the part before it character by
 * character and the rest label by label between dots, without copying any text.
 */
#include "engine/mail/MailAddress.h"

namespace engine {

namespace {

bool AsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool LocalChar(char c) {
    return AsciiLetterOrDigit(c) ||
           std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
}

// One to 63 letters, digits and hyphens, neither first nor last a hyphen.
bool Label(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
        return false;
    }
    for (const char c : label) {
        if (!AsciiLetterOrDigit(c) && c != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool MailAddress::IsValid(std::string_view mail) {
    const size_t at = mail.find('@');
    if (mail.size() > kMaxLength || at == std::string_view::npos || at == 0) {
        return false;
    }
    for (const char c : mail.substr(0, at)) {
        if (!LocalChar(c)) {
            return false;
        }
    }
    std::string_view domain = mail.substr(at + 1);
    for (;;) {
        // With no dot left, npos makes substr take the whole rest, so the single label of a@b
        // passes. In a@b..c, "b" passes and the empty label after it fails; a trailing dot fails
        // the same way, and a second '@' fails inside its label.
        const size_t dot = domain.find('.');
        if (!Label(domain.substr(0, dot))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        domain.remove_prefix(dot + 1);
    }
}

}  // namespace engine
