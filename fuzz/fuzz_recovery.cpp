// The input is the text of a recovery file, as a crash, a full disk or another
// program may have left it; also the bytes of a file name, of unsaved work and
// of unsaved arrangements.
#include "fuzzcheck.h"
#include "recovery.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace pw;

// Work built straight from the input: the name and the arrangements' text hold
// every byte (line breaks, NULs and bytes that are not UTF-8 included), the
// tiles and boxes repeat it.
RecoveryData workFrom(std::string_view input)
{
    RecoveryData data;
    data.path = "/" + std::string(input);
    data.fileSize = static_cast<std::int64_t>(input.size());
    data.fileHash = ContentHash(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    data.regionStart = input.empty() ? -1 : static_cast<unsigned char>(input.front());
    TileBytes pixels{};
    std::memcpy(pixels.data(), input.data(), std::min(input.size(), pixels.size()));
    for (std::size_t i = 0; i < std::min<std::size_t>(input.size(), 4); ++i)
        data.tiles.emplace_back(static_cast<unsigned char>(input[i]) + 1, pixels);
    for (std::size_t i = 0; i < data.boxes.size(); ++i)
        data.boxes[i] = {static_cast<std::int32_t>(i * 7), pixels};
    if (!input.empty() && input.front() % 2 == 0)
        data.project = std::string(input);
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Whatever was read is written back the same and read back the same.
    if (const std::optional<RecoveryData> read = ParseRecovery(text)) {
        const std::string again = FormatRecovery(*read);
        PW_FUZZ_CHECK(ParseRecovery(again) == read);
    }

    // Any work, whatever its file's name holds, survives being kept; cut short
    // anywhere, what is kept is refused rather than read as other work.
    const RecoveryData work = workFrom(text);
    const std::string kept = FormatRecovery(work);
    PW_FUZZ_CHECK(ParseRecovery(kept) == work);
    const std::size_t cut = size == 0 ? 0 : data[0] % kept.size();
    PW_FUZZ_CHECK(!ParseRecovery(std::string_view(kept).substr(0, cut)).has_value());
    return 0;
}
