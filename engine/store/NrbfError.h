#pragma once
// A binary-formatter stream that cannot be read as what was asked for.

#include <stdexcept>
#include <string>

namespace engine {

class NrbfError : public std::runtime_error {
  public:
    explicit NrbfError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
