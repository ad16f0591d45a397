// libFuzzer target for the server's form parser, the first code every request body meets:
// whatever the bytes, a form either parses into fields that each read back, or fails with
// ApiFailure and code 1.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/ApiFailure.h"
#include "server/Form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        const shrine_server::Form form = shrine_server::Form::Parse(body);
        for (const auto& [name, value] : form.Fields()) {
            if (form.Find(name) == nullptr || *form.Find(name) != value)
                std::abort();
            try {
                form.Number(name, -1000, 1000);
            } catch (const shrine_server::ApiFailure& e) {
                if (e.Code() != shrine_server::kResultDisplay)
                    std::abort();
            }
        }
    } catch (const shrine_server::ApiFailure& e) {
        if (e.Code() != shrine_server::kResultDisplay)
            std::abort();
    }
    return 0;
}
