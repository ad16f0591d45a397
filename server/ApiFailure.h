#pragma once
// A request the server refuses with a result code; what is wrong goes to the request
// log (never a field's value).

#include <stdexcept>
#include <string>

namespace shrine_server {

enum ResultCode : int {
    kResultSuccess = 0,
    kResultDisplay = 1,
    kResultErrorReload = 2,
    kResultVersionError = 3,
};

class ApiFailure : public std::runtime_error {
  public:
    ApiFailure(int code, const std::string& reason) : std::runtime_error(reason), code_(code) {}
    int Code() const { return code_; }

  private:
    int code_;
};

}  // namespace shrine_server
