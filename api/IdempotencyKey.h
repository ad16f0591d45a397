#pragma once
// Keys that let the server tell a repeat of a value-moving call from a new one: every
// sending of one call carries the same key (curl's own resend included), a new call a new
// key. The server answers a repeated key with its first reply.

#include <string>
#include <string_view>

namespace IdempotencyKey {

// The form field, sent last.
inline constexpr std::string_view kField = "idempotencyKey";

// 128 random bits from libsodium as 32 lowercase hex digits.
std::string New();

}  // namespace IdempotencyKey
