/*
 * Reads a stored exception's message by rethrowing and catching it.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"

namespace engine {

std::string ErrorMessage(const std::exception_ptr& error) {
    // A null pointer must not be rethrown, so it yields an empty string.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

namespace detail {
void LogUnobservedTaskError(std::exception_ptr error) {
    Log::Error("task failed and nobody awaited it: " + ErrorMessage(error));
}
}  // namespace detail

}  // namespace engine
