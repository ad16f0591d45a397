#pragma once
// A stored collection that cannot be read back: bad Base64, a damaged stream or a
// stream of another type. The stored text is left as it is.

#include <stdexcept>
#include <string>

class PrefsFormatError : public std::runtime_error {
  public:
    explicit PrefsFormatError(const std::string& what) : std::runtime_error(what) {}
};
