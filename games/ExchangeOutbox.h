#pragma once
// Jump-game coins on their way to the server's exchange. They stay in the store, with
// the idempotency key they travel under, until the server has answered for them: a
// failed exchange loses nothing, and the coins of the next run join the waiting ones
// under the same key. The server counts the coins sent under one key once, so a reply
// lost after the server applied the exchange does not count them twice.

#include <cstdint>
#include <string>

class ExchangeOutbox {
  public:
    struct Parcel {
        int32_t coin = 0;
        std::string key;
    };

    // Adds a run's coins to the waiting ones and saves the store; returns what to send.
    static Parcel Add(int32_t coins);
    // The server has answered for `sent`. Coins that joined after it was sent stay.
    static void Delivered(const Parcel& sent);
    static Parcel Waiting();

  private:
    static std::string NewKey();
};
