#pragma once
// Read access to the lottery points. Nothing writes them yet, so they read 0.

#include <cstdint>

namespace Base {

class UserData {
  public:
    static constexpr int32_t kLotteryThreshold = 100;

    static int32_t GetLotteryPoint();
    // The lottery points once they reach the threshold, else 0.
    static int32_t GetCanLotteryPoint();
};

}  // namespace Base
