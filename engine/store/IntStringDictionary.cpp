/*
 * Keeps Int32 keys with nullable strings in insertion order and imitates the runtime's version and
 * bucket counters without having real buckets. Lookups binary-search a separate key-sorted index
 * that holds positions in the entry list, so the constructor and Add must keep the two in step.
 * Entries are never removed here, which keeps stored positions valid.
 */
#include "engine/store/IntStringDictionary.h"

#include <algorithm>

#include <array>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// The runtime's bucket sizes: its growth picks the first of these at or above the
// wanted size, and only past the end of the table computes a prime.
constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool IsPrime(int64_t n) {
    if (n < 2)
        return false;
    if (n % 2 == 0)
        return n == 2;
    // d is 64-bit, so d * d cannot overflow for the candidates BucketsFor tries.
    for (int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0)
            return false;
    }
    return true;
}

// Gives 3 for a wanted size of 0 and 17 for 14. If no candidate qualifies, the largest int32_t is
// the answer.
int32_t BucketsFor(int64_t wanted) {
    for (int32_t p : kPrimes) {
        if (p >= wanted)
            return p;
    }
    // Past the table: the next prime that is not 1 modulo the runtime's hash prime 101.
    for (int64_t n = wanted | 1; n < std::numeric_limits<int32_t>::max(); n += 2) {
        if (IsPrime(n) && (n - 1) % 101 != 0)
            return static_cast<int32_t>(n);
    }
    return std::numeric_limits<int32_t>::max();
}

}  // namespace

IntStringDictionary::IntStringDictionary(std::vector<Entry> entries, int32_t version,
                                         int32_t hashSize)
    : entries_(std::move(entries)), version_(version), hashSize_(hashSize) {
    index_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        index_.emplace_back(entries_[i].key, i);
    // Pairs order by key and then by position, so repeated keys end up side by side for
    // adjacent_find.
    std::sort(index_.begin(), index_.end());
    auto repeated =
        std::adjacent_find(index_.begin(), index_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; });
    if (repeated != index_.end()) {
        throw std::invalid_argument("key " + std::to_string(repeated->first) +
                                    " appears more than once");
    }
}

const size_t* IntStringDictionary::Position(int32_t key) const {
    // Position 0 is the smallest there is, so the search lands on the key's own pair whatever
    // position it holds.
    auto it = std::lower_bound(index_.begin(), index_.end(), std::pair<int32_t, size_t>(key, 0));
    return it != index_.end() && it->first == key ? &it->second : nullptr;
}

bool IntStringDictionary::Add(int32_t key, std::optional<std::string> value) {
    if (Contains(key))
        return false;
    const auto count = static_cast<int64_t>(entries_.size());
    // The size changes only when an add finds it used up: with 3 entries in 3 buckets, the fourth
    // add asks for 6 and gets 7.
    if (hashSize_ == 0) {
        hashSize_ = BucketsFor(0);
    } else if (count >= hashSize_) {
        hashSize_ = BucketsFor(2 * count);
    }
    // Has to come before the push_back: the old size of entries_ is the new entry's position.
    index_.insert(
        std::lower_bound(index_.begin(), index_.end(), std::pair<int32_t, size_t>(key, 0)),
        {key, entries_.size()});
    entries_.push_back({key, std::move(value)});
    // The runtime's counter is a plain int that wraps.
    version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u);
    return true;
}

const std::optional<std::string>* IntStringDictionary::Find(int32_t key) const {
    // The result points into entries_, so a later Add may invalidate it.
    const size_t* at = Position(key);
    return at ? &entries_[*at].value : nullptr;
}

bool IntStringDictionary::operator==(const IntStringDictionary& other) const {
    // index_ follows from entries_ and needs no comparing. The same pairs added in another order
    // compare unequal.
    return entries_ == other.entries_ && version_ == other.version_ && hashSize_ == other.hashSize_;
}

}  // namespace engine
