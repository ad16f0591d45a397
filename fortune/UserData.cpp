/*
 * Reads the stored lottery points and reports them as usable only from the threshold: 99 gives 0,
 * 100 gives 100.
 */
#include "fortune/UserData.h"

#include "shell/store/PrefKeys.h"

namespace Base {

int32_t UserData::GetLotteryPoint() {
    return PrefKeys::Read(PrefKeys::lotteryPoint);
}

int32_t UserData::GetCanLotteryPoint() {
    const int32_t points = GetLotteryPoint();
    return points >= kLotteryThreshold ? points : 0;
}

}  // namespace Base
