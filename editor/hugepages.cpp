#include "hugepages.h"

#include "chr.h"

#include <sys/mman.h>

namespace pw {

namespace {

void adviseHugePages(void* memory, std::size_t bytes)
{
    // Only advice: where huge pages are off or short, the kernel uses small ones.
    ::madvise(memory, bytes, MADV_HUGEPAGE);
}

} // namespace

void UseHugePagesForBank()
{
    SetLargeBlockAdvice(&adviseHugePages);
}

} // namespace pw
