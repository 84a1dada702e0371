#include "largepages.h"

#include "chr.h"

#include <sys/mman.h>

namespace pw {

void UseLargePages()
{
#ifdef MADV_HUGEPAGE
    // Only a hint: where the system has no large pages to give, or gives them
    // to every block anyway, the call fails or changes nothing, and the block
    // is used as it is.
    SetLargeBlockAdvice([](void* block, std::size_t bytes) { ::madvise(block, bytes, MADV_HUGEPAGE); });
#endif
}

} // namespace pw
