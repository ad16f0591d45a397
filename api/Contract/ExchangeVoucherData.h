/*
 * Carries the coin and ticket numbers after an exchange. The version is not acted on, since the
 * exchange uses Redirect::Never.
 */
#pragma once
// Reply of "fortune/exchange".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct ExchangeVoucherData {
    struct Args {
        int32_t coin = 0;
        int32_t ticket = 0;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(coin, ticket, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
