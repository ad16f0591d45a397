#pragma once
// A loopback port that refuses connections for as long as this object lives: its socket is
// bound but never listens, so no other test can take the port meanwhile.

#include <string>

namespace shrine::test {

class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return port_; }
    // "https://127.0.0.1:PORT/"
    std::string BaseUrl() const;

  private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace shrine::test
