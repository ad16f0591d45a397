#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "shell/SingletonComponent.h"

namespace Manager {

// An on-screen log that was never wired up: Log takes the text and drops it.
class LogManager : public SingletonComponent<LogManager> {
  public:
    void Log(const std::string& text);
};

}  // namespace Manager
