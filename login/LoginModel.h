#pragma once

#include <cstdint>
#include <string>

namespace Login {

// What the login keeps on the device. Every write is saved at once, so a crash right
// after a step never makes the next start repeat it.
class LoginModel {
  public:
    static void SaveRegisterLoginToken(const std::string& Token);
    static void SaveUserId(const std::string& UserId);
    // The account's name, kept with its id (one save makes both durable).
    static void SaveUser(const std::string& UserId, const std::string& name);
    // Empty for a new player, or for an account made before names were kept.
    static std::string StoredUserName();
    static void SaveSessionToken(const std::string& SessionToken);
    static void SetTicket(int32_t Ticket);
    static void SaveLastScene();
};

}  // namespace Login
