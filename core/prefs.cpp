/*
 * Reads and writes the five-line preferences text. ParsePrefs takes one line at a time through
 * nextLine, which also consumes each line ending. Keys that IsStorableKey accepts survive
 * FormatPrefs followed by ParsePrefs unchanged.
 */
#include "prefs.h"

#include <algorithm>

namespace pw {

namespace {

// Takes the next line off text, without its ending; an exhausted text gives "".
std::string_view nextLine(std::string_view& text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        const std::string_view line = text;
        text = {};
        return line;
    }
    const std::string_view line = text.substr(0, end);
    std::size_t next = end + 1;
    // CR LF counts as one ending and a lone CR as another, so "a\r\nb" gives "a" and leaves "b".
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    text.remove_prefix(next);
    return line;
}

} // namespace

PrefsData ParsePrefs(std::string_view text)
{
    PrefsData prefs;
    prefs.grid = nextLine(text) == "1";
    // Once the text runs out, nextLine gives "", so the remaining keys are empty.
    for (std::string& key : prefs.keys)
        key = std::string(nextLine(text));
    return prefs;
}

std::string FormatPrefs(const PrefsData& prefs)
{
    std::string text = prefs.grid ? "1\n" : "0\n";
    for (const std::string& key : prefs.keys)
        text += key + "\n";
    return text;
}

bool IsStorableKey(std::string_view key)
{
    return !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Below 0x20 covers LF, CR, Tab and Escape, and 0x7F is Delete. Bytes from 0x80 up are
        // accepted.
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace pw
