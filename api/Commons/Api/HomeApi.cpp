/*
 * Awaits the home call, keeps its reply and turns a failure into a fixed error, with the real
 * cause in the log only.
 */
#include "api/Commons/Api/HomeApi.h"

#include <stdexcept>

#include "api/Defines.h"
#include "engine/core/Log.h"

namespace Commons::Api {

engine::Task<Contract::Home> HomeApi::Execute() {
    std::exception_ptr failure;
    try {
        engine::Task<Contract::Home> sent = ExecuteHome();
        Contract::Home reply = co_await sent;
        Data = std::move(reply);
        if (Data.code != Defines::ResultSuccess) {
            // Caught by the handler below, so a refused code is logged like a failed call. Data
            // already holds the refusing reply by then.
            throw std::runtime_error("Array is empty, or not valid.");
        }
        co_return Data;
    } catch (...) {
        failure = std::current_exception();
    }
    engine::Log::Error(TypeName() + " failed: " + engine::ErrorMessage(failure));
    throw std::runtime_error("string");
}

}  // namespace Commons::Api
