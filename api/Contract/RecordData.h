/*
 * Plain data read from JSON: a result code beside args, which carries one record value, zero until
 * parsed.
 */
#pragma once
// Reply of "game/record".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct RecordData {
    struct Args {
        int32_t record = 0;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(record, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
