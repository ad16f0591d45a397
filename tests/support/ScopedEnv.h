/*
 * Remembers the variable's old state, changes it, and restores it on destruction, so nested
 * instances unwind in reverse order.
 */
#pragma once
// Sets an environment variable (null: unsets it) for a test's length.

#include <cstdlib>
#include <optional>
#include <string>

namespace shrine::test {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied, because a later setenv may invalidate the text getenv points to.
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }
    // Not copied: the caller's text must outlive this object.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace shrine::test
