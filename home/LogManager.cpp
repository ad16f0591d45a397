#include "home/LogManager.h"

namespace Manager {

void LogManager::Log(const std::string& /*text*/) {}

}  // namespace Manager
