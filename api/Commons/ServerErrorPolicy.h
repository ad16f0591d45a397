#pragma once
// The one reaction to a server reply and to a failed call, shared by every call component
// and the draw: maintenance before the result code, one dialog per kind of failure.

#include <cstdint>
#include <exception>
#include <string>

namespace Commons {

class ServerErrorPolicy {
  public:
    // Raises the refusal a reply stands for; returns for a success.
    static void CheckReply(bool mainteFlg, int32_t code);
    // Hides the busy indicator, logs what failed in `caller` and shows the failure's dialog.
    static void ReportFailure(const std::string& caller, const std::exception_ptr& failure);
};

}  // namespace Commons
