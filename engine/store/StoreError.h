#pragma once
// The store could not be opened, read or saved. The message names the file and what
// SQLite (or the file system) said.

#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
  public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
