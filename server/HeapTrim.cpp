#include "server/HeapTrim.h"

#include <malloc.h>

namespace shrine_server {

bool HeapTrim::IfMuchFree(size_t threshold) {
    // Summed over every arena; cheap next to the trim itself.
    if (mallinfo2().fordblks <= threshold) {
        return false;
    }
    malloc_trim(0);
    return true;
}

}  // namespace shrine_server
