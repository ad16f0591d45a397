#pragma once

#include <utility>
#include <vector>

namespace engine {

// Stable in place by `sortingOrder`, so equals keep their scene order. Insertion sort: these
// lists hold a handful of canvases or overlays, and it needs no buffer each frame.
template <class T>
void SortBySortingOrder(std::vector<T*>& items) {
    for (size_t i = 1; i < items.size(); ++i) {
        for (size_t j = i; j > 0 && items[j - 1]->sortingOrder > items[j]->sortingOrder; --j) {
            std::swap(items[j - 1], items[j]);
        }
    }
}

}  // namespace engine
