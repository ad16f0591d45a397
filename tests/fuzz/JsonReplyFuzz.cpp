// libFuzzer target for the mapping of server replies, which come from the network: whatever
// the bytes, a reply either fills its record or fails with JsonError, in both mappings.

#include <cstdint>
#include <string_view>

#include "api/Contract/Authentication.h"
#include "api/Contract/LotteryResultListData.h"
#include "api/Contract/NewsData.h"
#include "api/Contract/PrizeListData.h"
#include "api/Contract/RankingData.h"
#include "engine/json/JsonMapper.h"

namespace {

template <class Record>
void Map(std::string_view text) {
    for (auto mapping : {engine::json::Mapping::Lenient, engine::json::Mapping::Strict}) {
        try {
            engine::json::FromJson<Record>(text, mapping);
        } catch (const engine::json::JsonError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Scalars of each type, nested records and arrays of records between them.
    Map<Contract::Authentication>(text);
    Map<Contract::RankingData>(text);
    Map<Contract::PrizeListData>(text);
    Map<Contract::LotteryResultListData>(text);
    Map<Contract::NewsData>(text);
    return 0;
}
