// The input is a patch and the file it is applied to, as Apply Patch and
// `pixelwren patch apply` read them from outside. Byte 0 chooses the options,
// bytes 1-2 give the length of the file, which follows; the rest is the patch.
// Also makes a patch from the file to the patch's bytes and applies it back.
#include "fuzzcheck.h"
#include "patch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace pw;

/// Small enough that a patch claiming a huge file is refused, not allocated.
constexpr std::uint64_t kFuzzMaxTarget = 1 << 20;

void checkApply(Bytes patch, Bytes source, std::uint8_t flags)
{
    PatchOptions options;
    options.skipHeader = (flags & 1u) != 0;
    options.ignoreSourceCrc = (flags & 2u) != 0;
    options.maxTarget = kFuzzMaxTarget;
    const Result<std::vector<std::uint8_t>> result = ApplyPatch(patch, source, options);
    const std::vector<std::uint8_t>& target = result.value;
    if (!result) {
        // Refused: nothing made, and a reason that is not "done".
        PW_FUZZ_CHECK(target.empty());
        return;
    }
    PW_FUZZ_CHECK(target.size() <= kFuzzMaxTarget + kPatchHeaderBytes);
    // A header skipped stays as the file had it.
    if (options.skipHeader && HasInesHeader(source))
        PW_FUZZ_CHECK(std::equal(source.begin(), source.begin() + kPatchHeaderBytes, target.begin()));
}

void checkRoundTrip(Bytes original, Bytes modified)
{
    for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        const Result<std::vector<std::uint8_t>> patch = CreatePatch(format, original, modified);
        PW_FUZZ_CHECK(patch);
        const Result<std::vector<std::uint8_t>> back = ApplyPatch(patch.value, original);
        PW_FUZZ_CHECK(back);
        PW_FUZZ_CHECK(std::equal(back.value.begin(), back.value.end(), modified.begin(), modified.end()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t rest = size - 3;
    const std::size_t sourceLength = std::min<std::size_t>(std::size_t(data[1]) << 8 | data[2], rest);
    const Bytes source(data + 3, sourceLength);
    const Bytes patch(data + 3 + sourceLength, rest - sourceLength);
    checkApply(patch, source, flags);
    checkRoundTrip(source, patch);
    return 0;
}
