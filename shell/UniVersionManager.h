#pragma once

#include <string>

// The client version, shown at start-up and sent with every request.
class UniVersionManager {
  public:
    static inline const std::string version = "1.0.0";
    static std::string GetBuildVersion() { return version; }
};
