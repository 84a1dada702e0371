/*
 * Holds a small JSON layer. Value is a tree of null, bool, 64-bit integer, string, array and
 * object nodes, built with the make functions and add, and Format writes it back out, two spaces
 * deeper per level. Reading goes through Scanner, a pull parser over a view of the text: a caller
 * peeks at the next value's type, then reads it, or enters an object or array and loops on
 * nextMember or nextItem until they return false, and finish checks that nothing follows. Only the
 * first problem is recorded, with its line, and every later peek fails, so one check at the end is
 * enough. Numbers must be whole: fractions and exponents are refused.
 */
#include "json.h"

#include <limits>

namespace pw::json {

Value Value::makeString(std::string text)
{
    Value v;
    v.type = Type::String;
    v.string = std::move(text);
    return v;
}

Value Value::makeNumber(std::int64_t n)
{
    Value v;
    v.type = Type::Number;
    v.number = n;
    return v;
}

Value Value::makeArray()
{
    Value v;
    v.type = Type::Array;
    return v;
}

Value Value::makeObject()
{
    Value v;
    v.type = Type::Object;
    return v;
}

// Searches in insertion order, so with duplicate keys the first one wins; anything but an object
// yields nullptr.
const Value* Value::find(std::string_view key) const
{
    if (type != Type::Object)
        return nullptr;
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

// Does not look for an existing key, so a duplicate sits after the first and find keeps returning
// the first.
Value& Value::add(std::string key, Value value)
{
    members.push_back({std::move(key), std::move(value)});
    return members.back().value;
}

namespace {

// Far deeper than a project file goes, and shallow enough that hostile nesting
// cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Encodes a code point as one to four UTF-8 bytes. For 0xE9 the two-byte branch gives 0xC0 | 3 =
// 0xC3, then 0x80 | 0x29 = 0xA9. The scanner hands it nothing above 0x10FFFF and no lone
// surrogates, because string() refuses them.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | code >> 18);
        out += char(0x80 | (code >> 12 & 0x3F));
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

void writeString(std::string& out, const std::string& s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// An array of nulls, bools and numbers only prints on one line, like [1, 2, 3]; a single string or
// nested container spreads it one item per line.
bool isFlat(const Value& v)
{
    for (const Value& item : v.items)
        if (item.type == Value::Type::Array || item.type == Value::Type::Object || item.type == Value::Type::String)
            return false;
    return true;
}

// indent is the column of the value's own closing bracket, and items and members sit two columns
// deeper.
void write(std::string& out, const Value& v, int indent)
{
    const std::string inner(std::size_t(indent + 2), ' ');
    switch (v.type) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += v.boolean ? "true" : "false"; break;
    case Value::Type::Number: out += std::to_string(v.number); break;
    case Value::Type::String: writeString(out, v.string); break;
    case Value::Type::Array:
        if (v.items.empty() || isFlat(v)) {
            out += '[';
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0)
                    out += ", ";
                write(out, v.items[i], indent);
            }
            out += ']';
            break;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            out += inner;
            write(out, v.items[i], indent + 2);
            out += i + 1 < v.items.size() ? ",\n" : "\n";
        }
        out += std::string(std::size_t(indent), ' ') + ']';
        break;
    case Value::Type::Object:
        if (v.members.empty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        for (std::size_t i = 0; i < v.members.size(); ++i) {
            out += inner;
            writeString(out, v.members[i].key);
            out += ": ";
            write(out, v.members[i].value, indent + 2);
            out += i + 1 < v.members.size() ? ",\n" : "\n";
        }
        out += std::string(std::size_t(indent), ' ') + '}';
        break;
    }
}

} // namespace

// Returns false so that callers can end with return fail(...); a later problem never replaces the
// first.
bool Scanner::fail(ParseProblem::Kind kind)
{
    if (m_problem.kind == ParseProblem::Kind::None)
        m_problem = {kind, m_line};
    return false;
}

// Counts each newline it passes, so m_line is the line where a problem is found; a carriage return
// counts as space, so CRLF text counts once per line.
void Scanner::skipSpace()
{
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (c == '\n')
            ++m_line;
        else if (c != ' ' && c != '\t' && c != '\r')
            return;
        ++m_at;
    }
}

bool Scanner::take(char c)
{
    skipSpace();
    if (m_at < m_text.size() && m_text[m_at] == c) {
        ++m_at;
        return true;
    }
    return false;
}

bool Scanner::word(std::string_view w)
{
    if (m_text.substr(m_at, w.size()) != w)
        return false;
    m_at += w.size();
    return true;
}

// Judges only by the next character and consumes nothing, leaving m_at on the value for the read
// that follows. enterObject and enterArray raise m_depth after their own peek, so the check trips
// at the first peek inside a container nested more than kMaxDepth deep. End of text or an unknown
// character is a syntax error.
std::optional<Value::Type> Scanner::peek()
{
    if (failed())
        return std::nullopt;
    if (m_depth > kMaxDepth) {
        fail(ParseProblem::Kind::TooDeep);
        return std::nullopt;
    }
    skipSpace();
    if (m_at < m_text.size()) {
        const char c = m_text[m_at];
        const std::string_view rest = m_text.substr(m_at);
        if (c == '{')
            return Value::Type::Object;
        if (c == '[')
            return Value::Type::Array;
        if (c == '"')
            return Value::Type::String;
        if (c == '-' || (c >= '0' && c <= '9'))
            return Value::Type::Number;
        if (rest.starts_with("true") || rest.starts_with("false"))
            return Value::Type::Bool;
        if (rest.starts_with("null"))
            return Value::Type::Null;
    }
    fail(ParseProblem::Kind::Syntax);
    return std::nullopt;
}

bool Scanner::readBool(bool& value)
{
    if (peek() != Value::Type::Bool)
        return fail(ParseProblem::Kind::Syntax);
    // After peek the text starts with true or false, so the first character decides and 4 or 5
    // characters are skipped.
    value = m_text[m_at] == 't';
    m_at += value ? 4 : 5;
    return true;
}

bool Scanner::readNull()
{
    if (peek() != Value::Type::Null)
        return fail(ParseProblem::Kind::Syntax);
    m_at += 4;
    return true;
}

// Gathers the magnitude in 64 unsigned bits and goes on past an overflow, so the whole digit run
// is consumed. The limit is one greater for a negative number, so -9223372036854775808 is
// accepted: 0 - magnitude wraps to that value in unsigned arithmetic.
bool Scanner::readNumber(std::int64_t& number)
{
    if (peek() != Value::Type::Number)
        return fail(ParseProblem::Kind::Syntax);
    const bool negative = m_text[m_at] == '-';
    if (negative)
        ++m_at;
    const std::size_t start = m_at;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
        const unsigned digit = unsigned(m_text[m_at] - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
        ++m_at;
    }
    // A sign with no digits fails, as does a leading zero: 0 passes, 007 fails.
    if (m_at == start || (m_text[start] == '0' && m_at - start > 1))
        return fail(ParseProblem::Kind::Syntax);
    if (m_at < m_text.size() && (m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E'))
        return fail(ParseProblem::Kind::NotWholeNumber);
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (overflow || magnitude > limit)
        return fail(ParseProblem::Kind::NotWholeNumber);
    number = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
    return true;
}

bool Scanner::readString(std::string_view& string, std::string& scratch)
{
    if (peek() != Value::Type::String || !this->string(string, scratch))
        return fail(ParseProblem::Kind::Syntax);
    return true;
}

// Exactly four hex digits in either case: 00e9 gives 0xE9. Fewer than four left, or any other
// character, gives nullopt.
std::optional<std::uint32_t> Scanner::hex4()
{
    if (m_text.size() - m_at < 4)
        return std::nullopt;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        const char h = m_text[m_at++];
        code <<= 4;
        if (h >= '0' && h <= '9')
            code |= std::uint32_t(h - '0');
        else if (h >= 'a' && h <= 'f')
            code |= std::uint32_t(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F')
            code |= std::uint32_t(h - 'A' + 10);
        else
            return std::nullopt;
    }
    return code;
}

// Expects m_at on the opening quote. Without a backslash, out is a view into the text itself and
// nothing is copied. At the first backslash, what came before is copied into scratch and decoding
// continues there, so out views scratch and stays valid only while scratch is unchanged. Raw
// control characters below 0x20 are refused on both paths.
bool Scanner::string(std::string_view& out, std::string& scratch)
{
    if (m_at >= m_text.size() || m_text[m_at] != '"')
        return false;
    ++m_at;
    // Most strings hold no escapes: they are handed out as views of the text.
    const std::size_t first = m_at;
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (c == '"') {
            out = m_text.substr(first, m_at - first);
            ++m_at;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c == '\\')
            break;
        ++m_at;
    }
    scratch.assign(m_text.substr(first, m_at - first));
    while (m_at < m_text.size()) {
        const char c = m_text[m_at++];
        if (c == '"') {
            out = scratch;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c != '\\') {
            scratch += c;
            continue;
        }
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at++]) {
        case '"': scratch += '"'; break;
        case '\\': scratch += '\\'; break;
        case '/': scratch += '/'; break;
        case 'b': scratch += '\b'; break;
        case 'f': scratch += '\f'; break;
        case 'n': scratch += '\n'; break;
        case 'r': scratch += '\r'; break;
        case 't': scratch += '\t'; break;
        case 'u': {
            std::optional<std::uint32_t> code = hex4();
            if (!code)
                return false;
            if (*code >= 0xD800 && *code < 0xDC00) {
                // A pair of escapes makes one character beyond the first 65,536.
                if (!word("\\u"))
                    return false;
                const std::optional<std::uint32_t> low = hex4();
                if (!low || *low < 0xDC00 || *low >= 0xE000)
                    return false;
                *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
            } else if (*code >= 0xDC00 && *code < 0xE000) {
                // A low surrogate with no high one before it is refused.
                return false;
            }
            appendUtf8(scratch, *code);
            break;
        }
        default: return false;
        }
    }
    // The text ended before a closing quote.
    return false;
}

// Reads any value and drops it, using the same enter and next loops a caller would, which also
// read and drop each member key. Returns whether the scanner has not failed.
bool Scanner::skipValue()
{
    const std::optional<Value::Type> type = peek();
    if (!type)
        return false;
    switch (*type) {
    case Value::Type::Object:
        for (bool more = enterObject(); more; more = nextMember())
            skipValue();
        break;
    case Value::Type::Array:
        for (bool more = enterArray(); more; more = nextItem())
            skipValue();
        break;
    case Value::Type::String: {
        std::string_view ignored;
        std::string scratch;
        readString(ignored, scratch);
        break;
    }
    case Value::Type::Number: {
        std::int64_t ignored = 0;
        readNumber(ignored);
        break;
    }
    case Value::Type::Bool: {
        bool ignored = false;
        readBool(ignored);
        break;
    }
    case Value::Type::Null: readNull(); break;
    }
    return !failed();
}

// The key goes to m_key, by way of m_keyScratch when it has escapes, so it stays valid only until
// the next key is read.
bool Scanner::memberKey()
{
    skipSpace();
    if (!string(m_key, m_keyScratch) || !take(':'))
        return fail(ParseProblem::Kind::Syntax);
    return true;
}

// Returns false even on success, so that it ends a caller's loop; the depth drops only when the
// closing bracket is found.
bool Scanner::leave(char close)
{
    if (!take(close))
        return fail(ParseProblem::Kind::Syntax);
    --m_depth;
    return false;
}

// True once the first member's key is read and the scanner sits before its value. False both for
// {} and on failure, which callers tell apart with failed().
bool Scanner::enterObject()
{
    if (peek() != Value::Type::Object)
        return fail(ParseProblem::Kind::Syntax);
    ++m_at;
    ++m_depth;
    if (take('}')) {
        --m_depth;
        return false;
    }
    return memberKey();
}

bool Scanner::nextMember()
{
    if (failed())
        return false;
    // A comma must lead to another key, so a trailing comma before the brace fails.
    if (take(','))
        return memberKey();
    return leave('}');
}

bool Scanner::enterArray()
{
    if (peek() != Value::Type::Array)
        return fail(ParseProblem::Kind::Syntax);
    ++m_at;
    ++m_depth;
    if (take(']')) {
        --m_depth;
        return false;
    }
    return true;
}

bool Scanner::nextItem()
{
    if (failed())
        return false;
    // After a comma an item must follow: in [1,] the next peek meets ] and fails.
    if (take(','))
        return true;
    return leave(']');
}

// Only whitespace may follow the top-level value.
bool Scanner::finish()
{
    if (failed())
        return false;
    skipSpace();
    if (m_at != m_text.size())
        return fail(ParseProblem::Kind::Syntax);
    return true;
}

std::string Format(const Value& value)
{
    std::string out;
    write(out, value, 0);
    // The text ends with a newline after the closing bracket or value.
    out += '\n';
    return out;
}

} // namespace pw::json
