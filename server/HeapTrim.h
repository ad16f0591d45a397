#pragma once
// Hands memory that the allocator keeps free back to the system. After a flood of
// connections the heap stays at its peak: glibc returns only the top of each arena by
// itself, and the free pieces below stay counted against the process.

#include <cstddef>

namespace shrine_server {

class HeapTrim {
  public:
    // Trims when more than threshold bytes lie free in the allocator; true when it did.
    static bool IfMuchFree(size_t threshold);
};

}  // namespace shrine_server
