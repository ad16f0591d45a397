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
    static void SaveSessionToken(const std::string& SessionToken);
    static void SetTicket(int32_t Ticket);
    static void SaveLastScene();
};

}  // namespace Login
