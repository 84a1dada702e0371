// The input is the text of the preferences file, as any editor may have left
// it; the same text read as the remembered view file and as a sheet's record.
#include "fuzzcheck.h"
#include "prefs.h"
#include "sheetrecord.h"
#include "viewstate.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace pw;

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}
bool hasControl(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Settings built straight from the input: the grid from its first byte, then
// four keys split at the byte 0x1F, line breaks and empty keys included.
PrefsData settingsFrom(std::string_view input)
{
    PrefsData prefs;
    prefs.grid = !input.empty() && (input.front() & 1);
    if (!input.empty())
        input.remove_prefix(1);
    for (std::string& key : prefs.keys) {
        const std::size_t end = std::min(input.find('\x1f'), input.size());
        key = std::string(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return prefs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Whatever the file holds, what is read can be written and read back unchanged.
    const PrefsData read = ParsePrefs(text);
    PW_FUZZ_CHECK(std::none_of(read.keys.begin(), read.keys.end(), hasLineBreak));
    PW_FUZZ_CHECK(ParsePrefs(FormatPrefs(read)) == read);

    // The view file and a sheet's record: what is read is written back the same.
    const ViewState view = ParseViewState(text);
    PW_FUZZ_CHECK(ParseViewState(FormatViewState(view)) == view);
    if (const std::optional<SheetRecord> record = ParseSheetRecord(text)) {
        PW_FUZZ_CHECK(record->first >= 1 && record->count >= 1);
        PW_FUZZ_CHECK(ParseSheetRecord(FormatSheetRecord(*record)) == record);
    }

    // Any settings whose keys can be stored survive being written and read back.
    const PrefsData settings = settingsFrom(text);
    for (const std::string& key : settings.keys)
        PW_FUZZ_CHECK(IsStorableKey(key) == (!key.empty() && !hasControl(key)));
    const auto storable = [](const std::string& key) { return IsStorableKey(key); };
    if (std::all_of(settings.keys.begin(), settings.keys.end(), storable)) {
        const std::string file = FormatPrefs(settings);
        PW_FUZZ_CHECK(std::count(file.begin(), file.end(), '\n') == 5 && file.back() == '\n');
        PW_FUZZ_CHECK(ParsePrefs(file) == settings);
    }
    return 0;
}
