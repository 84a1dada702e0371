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

const Value* Value::find(std::string_view key) const
{
    if (type != Type::Object)
        return nullptr;
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

Value& Value::add(std::string key, Value value)
{
    members.push_back({std::move(key), std::move(value)});
    return members.back().value;
}

namespace {

// Far deeper than a project file goes, and shallow enough that hostile nesting
// cannot exhaust the stack.
constexpr int kMaxDepth = 64;

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) { }

    std::optional<Value> document(ParseProblem& problem)
    {
        std::optional<Value> value = parse(0);
        if (value) {
            skipSpace();
            if (m_at != m_text.size())
                fail(ParseProblem::Kind::Syntax);
        }
        problem = m_problem;
        if (m_problem.kind != ParseProblem::Kind::None)
            return std::nullopt;
        return value;
    }

private:
    std::optional<Value> fail(ParseProblem::Kind kind)
    {
        if (m_problem.kind == ParseProblem::Kind::None)
            m_problem = {kind, m_line};
        return std::nullopt;
    }

    void skipSpace()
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

    bool take(char c)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool word(std::string_view w)
    {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    std::optional<Value> parse(int depth)
    {
        if (depth > kMaxDepth)
            return fail(ParseProblem::Kind::TooDeep);
        skipSpace();
        if (m_at >= m_text.size())
            return fail(ParseProblem::Kind::Syntax);
        Value v;
        v.line = m_line;
        const char c = m_text[m_at];
        if (c == '{') {
            ++m_at;
            v.type = Value::Type::Object;
            if (take('}'))
                return v;
            do {
                skipSpace();
                std::optional<std::string> key = string();
                if (!key || !take(':'))
                    return fail(ParseProblem::Kind::Syntax);
                std::optional<Value> member = parse(depth + 1);
                if (!member)
                    return std::nullopt;
                v.members.push_back({std::move(*key), std::move(*member)});
            } while (take(','));
            if (!take('}'))
                return fail(ParseProblem::Kind::Syntax);
            return v;
        }
        if (c == '[') {
            ++m_at;
            v.type = Value::Type::Array;
            if (take(']'))
                return v;
            do {
                std::optional<Value> item = parse(depth + 1);
                if (!item)
                    return std::nullopt;
                v.items.push_back(std::move(*item));
            } while (take(','));
            if (!take(']'))
                return fail(ParseProblem::Kind::Syntax);
            return v;
        }
        if (c == '"') {
            std::optional<std::string> s = string();
            if (!s)
                return fail(ParseProblem::Kind::Syntax);
            v.type = Value::Type::String;
            v.string = std::move(*s);
            return v;
        }
        if (word("true") || word("false")) {
            v.type = Value::Type::Bool;
            v.boolean = c == 't';
            return v;
        }
        if (word("null"))
            return v;
        if (c == '-' || (c >= '0' && c <= '9'))
            return number(v);
        return fail(ParseProblem::Kind::Syntax);
    }

    std::optional<Value> number(Value v)
    {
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
        if (m_at == start || (m_text[start] == '0' && m_at - start > 1))
            return fail(ParseProblem::Kind::Syntax);
        if (m_at < m_text.size() && (m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E'))
            return fail(ParseProblem::Kind::NotWholeNumber);
        const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
        if (overflow || magnitude > limit)
            return fail(ParseProblem::Kind::NotWholeNumber);
        v.type = Value::Type::Number;
        v.number = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
        return v;
    }

    static void appendUtf8(std::string& out, std::uint32_t code)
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

    std::optional<std::uint32_t> hex4()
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

    std::optional<std::string> string()
    {
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return std::nullopt;
        ++m_at;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            switch (m_text[m_at++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::optional<std::uint32_t> code = hex4();
                if (!code)
                    return std::nullopt;
                if (*code >= 0xD800 && *code < 0xDC00) {
                    // A pair of escapes makes one character beyond the first 65,536.
                    if (!word("\\u"))
                        return std::nullopt;
                    const std::optional<std::uint32_t> low = hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return std::nullopt;
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code < 0xE000) {
                    return std::nullopt;
                }
                appendUtf8(out, *code);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    ParseProblem m_problem;
};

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

bool isFlat(const Value& v)
{
    for (const Value& item : v.items)
        if (item.type == Value::Type::Array || item.type == Value::Type::Object || item.type == Value::Type::String)
            return false;
    return true;
}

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

std::optional<Value> Parse(std::string_view text, ParseProblem* problem)
{
    ParseProblem local;
    std::optional<Value> value = Reader(text).document(local);
    if (problem)
        *problem = local;
    return value;
}

std::string Format(const Value& value)
{
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}

} // namespace pw::json
