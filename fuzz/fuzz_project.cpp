// The input is a project file as another program, a merge or a damaged disk
// may have left it beside a ROM.
#include "fuzzcheck.h"
#include "project.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pw;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A project that is read holds only what its limits allow, and survives
    // being saved and read again unchanged.
    const Result<Project> project = ParseProject(text);
    // A damaged project is never half taken.
    PW_FUZZ_CHECK(project || project.value.arrangements.empty());
    if (project) {
        for (const Arrangement& a : project.value.arrangements) {
            PW_FUZZ_CHECK(a.width >= 1 && a.width <= kMaxArrangementSide);
            PW_FUZZ_CHECK(a.height >= 1 && a.height <= kMaxArrangementSide);
            PW_FUZZ_CHECK(a.cells.size() == std::size_t(a.width) * std::size_t(a.height));
        }
        const Result<Project> again = ParseProject(FormatProject(project.value));
        PW_FUZZ_CHECK(again && again.value == project.value);
    }
    return 0;
}
