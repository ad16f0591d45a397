/*
 * Plain data read from JSON: the reply's own code sits outside args, while args carries a separate
 * errorCode beside the entry flag.
 */
#pragma once
// Reply of "receive/entry".

#include <cstdint>
#include <string>

#include "engine/json/JsonFields.h"

namespace Contract {

struct ReceiveEntryData {
    struct Args {
        bool entryFlg = false;
        int32_t errorCode = 0;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(entryFlg, errorCode, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
