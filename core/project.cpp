#include "project.h"

#include "json.h"

#include <algorithm>
#include <deque>
#include <set>
#include <span>

namespace pw {

namespace {

constexpr std::string_view kFormatName = "pixelwren-project";
// Room for the largest banks (a 4 MiB CHR file has 262,144 tiles) and no more,
// so that a number in a hostile file cannot overflow anything later.
constexpr std::size_t kMaxTileDigits = 6;

std::string hexText(std::int64_t value, int digits)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    value = std::max<std::int64_t>(value, 0);
    do {
        text.insert(text.begin(), kHex[value & 15]);
        value >>= 4;
    } while (value > 0 || int(text.size()) < digits);
    return text;
}

std::optional<std::int64_t> hexValue(std::string_view text)
{
    if (text.empty() || text.size() > kMaxTileDigits)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= c - '0';
        else if (c >= 'a' && c <= 'f')
            value |= c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value |= c - 'A' + 10;
        else
            return std::nullopt;
    }
    return value;
}

std::string freeCellText(const ArrangementCell& cell)
{
    // Free cells number tiles from 1: anything below names no tile.
    if (cell.tile < 1)
        return ".";
    std::string text = hexText(cell.tile - 1, 2);
    if (cell.flipH)
        text += 'h';
    if (cell.flipV)
        text += 'v';
    if (cell.palette != 0)
        text += ':' + std::to_string(cell.palette);
    return text;
}

std::optional<ArrangementCell> freeCell(std::string_view text)
{
    ArrangementCell cell;
    if (text == ".")
        return cell;
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view set = text.substr(colon + 1);
        if (set.size() != 1 || set[0] < '0' || set[0] >= '0' + kPaletteSetCount)
            return std::nullopt;
        cell.palette = std::uint8_t(set[0] - '0');
        text = text.substr(0, colon);
    }
    if (!text.empty() && text.back() == 'v') {
        cell.flipV = true;
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == 'h') {
        cell.flipH = true;
        text.remove_suffix(1);
    }
    const std::optional<std::int64_t> tile = hexValue(text);
    if (!tile)
        return std::nullopt;
    cell.tile = std::int32_t(*tile) + 1;
    return cell;
}

/// The word of row that starts at or after at, spaces skipped; empty when
/// there is none. at moves past it.
std::string_view nextWord(std::string_view row, std::size_t& at)
{
    while (at < row.size() && row[at] == ' ')
        ++at;
    const std::size_t end = std::min(row.find(' ', at), row.size());
    const std::string_view word = row.substr(at, end - at);
    at = end;
    return word;
}

json::Value arrangementValue(const Arrangement& a)
{
    using json::Value;
    Value v = Value::makeObject();
    v.add("name", Value::makeString(a.name));
    const bool nametable = a.kind == ArrangementKind::Nametable;
    v.add("kind", Value::makeString(nametable ? "nametable" : "free"));
    if (nametable) {
        v.add("patternBase", Value::makeString("$" + hexText(a.patternBase, 2)));
    } else {
        v.add("width", Value::makeNumber(a.width));
        v.add("height", Value::makeNumber(a.height));
    }
    Value& rows = v.add("cells", Value::makeArray());
    for (int y = 0; y < a.height; ++y) {
        std::string row;
        for (int x = 0; x < a.width; ++x) {
            if (x > 0)
                row += ' ';
            const ArrangementCell& cell = a.cell(x, y);
            row += nametable ? hexText(cell.empty() ? 0 : cell.tile, 2) : freeCellText(cell);
        }
        rows.items.push_back(Value::makeString(std::move(row)));
    }
    if (nametable) {
        Value& sets = v.add("palettes", Value::makeArray());
        for (int ay = 0; ay < kAttributeAreaHeight; ++ay) {
            std::string row;
            for (int ax = 0; ax < kAttributeAreaWidth; ++ax)
                row += char('0' + (a.areaPalettes[std::size_t(ay) * kAttributeAreaWidth + ax] & 3));
            sets.items.push_back(Value::makeString(std::move(row)));
        }
    }
    return v;
}

using Type = json::Value::Type;

/// A value missing or wrong at line: its key, and the arrangement's name where
/// it lies in one.
Status badValue(int line, std::string key, std::string arrangement = {})
{
    Status status = Status::failure(Status::Code::ProjectBadValue, {line});
    status.quoted = {std::move(key), std::move(arrangement)};
    return status;
}

/// A value as the checks of a project need it: its kind, where it starts,
/// and a number or the characters of a string.
struct Field {
    Type type = Type::Null;
    int line = 0;
    std::int64_t number = 0;
    std::string_view text;
    /// An array's items: these many fields from first of the object's items.
    std::size_t first = 0;
    std::size_t count = 0;
};

/// The members of one arrangement's object that a reader looks at, each as
/// first written, read straight from the text with no tree of values: a
/// project file is read while its ROM opens, and should not crowd it out of
/// the processor's caches. Strings are views of the text, or of copies kept
/// here when they hold escapes.
class ArrangementFields {
public:
    explicit ArrangementFields(std::string_view text) : m_text(text) { }

    /// Reads the object the scanner is at; false when the text is not JSON.
    bool read(json::Scanner& scanner)
    {
        m_members.clear();
        m_items.clear();
        m_copies.clear();
        m_line = scanner.line();
        for (bool more = scanner.enterObject(); more; more = scanner.nextMember()) {
            const std::string_view key = scanner.key();
            if (!isWanted(key) || find(key)) {
                scanner.skipValue();
                continue;
            }
            const std::string_view kept = keep(key);
            std::optional<Field> field = value(scanner, true);
            if (!field)
                return false;
            if (field->type == Type::Array) {
                field->first = m_items.size();
                for (bool item = scanner.enterArray(); item; item = scanner.nextItem()) {
                    const std::optional<Field> one = value(scanner, false);
                    if (!one)
                        return false;
                    m_items.push_back(*one);
                }
                field->count = m_items.size() - field->first;
            }
            m_members.emplace_back(kept, *field);
        }
        return !scanner.failed();
    }

    /// The line the object starts on.
    int line() const { return m_line; }
    const Field* find(std::string_view key) const
    {
        for (const auto& [name, field] : m_members)
            if (name == key)
                return &field;
        return nullptr;
    }
    std::span<const Field> items(const Field& array) const { return {m_items.data() + array.first, array.count}; }

private:
    static bool isWanted(std::string_view key)
    {
        for (const std::string_view wanted : {"name", "kind", "width", "height", "patternBase", "cells", "palettes"})
            if (key == wanted)
                return true;
        return false;
    }

    /// A view that outlives the scanner's next string.
    std::string_view keep(std::string_view s)
    {
        if (s.data() >= m_text.data() && s.data() + s.size() <= m_text.data() + m_text.size())
            return s;
        return m_copies.emplace_back(s);
    }

    /// One value: a string or number is read, an array is left to the caller
    /// when arrayItemsFollow, and anything else is read over with only its
    /// kind kept.
    std::optional<Field> value(json::Scanner& scanner, bool arrayItemsFollow)
    {
        const std::optional<Type> type = scanner.peek();
        if (!type)
            return std::nullopt;
        Field field;
        field.type = *type;
        field.line = scanner.line();
        bool read = true;
        if (*type == Type::String) {
            read = scanner.readString(field.text, m_scratch);
            field.text = keep(field.text);
        } else if (*type == Type::Number) {
            read = scanner.readNumber(field.number);
        } else if (*type != Type::Array || !arrayItemsFollow) {
            read = scanner.skipValue();
        }
        return read ? std::optional<Field>(field) : std::nullopt;
    }

    std::string_view m_text;
    int m_line = 0;
    std::vector<std::pair<std::string_view, Field>> m_members;
    std::vector<Field> m_items;
    std::deque<std::string> m_copies;
    std::string m_scratch;
};

class ArrangementReader {
public:
    ArrangementReader(const ArrangementFields& fields, Status& problem) : m_fields(fields), m_problem(problem) { }

    std::optional<Arrangement> read()
    {
        const Field* name = m_fields.find("name");
        if (!name || name->type != Type::String || name->text.empty())
            return bad(name, "name");
        m_name = name->text;
        const Field* kind = m_fields.find("kind");
        if (!kind || kind->type != Type::String)
            return bad(kind, "kind");
        if (kind->text == "free")
            return readFree();
        if (kind->text == "nametable")
            return readNametable();
        return bad(kind, "kind");
    }

private:
    /// A problem with the value at, or with the whole object when it is missing.
    std::nullopt_t bad(const Field* at, std::string key)
    {
        m_problem = badValue(at ? at->line : m_fields.line(), std::move(key), m_name);
        return std::nullopt;
    }

    std::optional<std::span<const Field>> rowsOf(std::string_view key, int count)
    {
        const Field* rows = m_fields.find(key);
        if (!rows || rows->type != Type::Array || int(rows->count) != count) {
            bad(rows, std::string(key));
            return std::nullopt;
        }
        const std::span<const Field> items = m_fields.items(*rows);
        for (const Field& row : items) {
            if (row.type != Type::String) {
                bad(&row, std::string(key));
                return std::nullopt;
            }
        }
        return items;
    }

    std::optional<int> side(std::string_view key)
    {
        const Field* v = m_fields.find(key);
        if (!v || v->type != Type::Number || v->number < 1 || v->number > kMaxArrangementSide) {
            bad(v, std::string(key));
            return std::nullopt;
        }
        return int(v->number);
    }

    std::optional<Arrangement> readFree()
    {
        const std::optional<int> width = side("width");
        if (!width)
            return std::nullopt;
        const std::optional<int> height = side("height");
        if (!height)
            return std::nullopt;
        const std::optional<std::span<const Field>> rows = rowsOf("cells", *height);
        if (!rows)
            return std::nullopt;
        Arrangement a = MakeFreeArrangement(m_name, *width, *height);
        for (int y = 0; y < *height; ++y) {
            const Field& row = (*rows)[std::size_t(y)];
            std::size_t at = 0;
            for (int x = 0; x < *width; ++x) {
                const std::optional<ArrangementCell> cell = freeCell(nextWord(row.text, at));
                if (!cell)
                    return bad(&row, "cells");
                a.cell(x, y) = *cell;
            }
            if (!nextWord(row.text, at).empty())
                return bad(&row, "cells");
        }
        return a;
    }

    std::optional<Arrangement> readNametable()
    {
        const Field* base = m_fields.find("patternBase");
        std::optional<std::int64_t> baseTile;
        if (base && base->type == Type::String && base->text.starts_with('$'))
            baseTile = hexValue(base->text.substr(1));
        if (!baseTile || *baseTile % kPatternTableTiles != 0)
            return bad(base, "patternBase");
        const std::optional<std::span<const Field>> rows = rowsOf("cells", kNametableHeight);
        if (!rows)
            return std::nullopt;
        const std::optional<std::span<const Field>> sets = rowsOf("palettes", kAttributeAreaHeight);
        if (!sets)
            return std::nullopt;
        Arrangement a = MakeNametable(m_name, std::int32_t(*baseTile));
        for (int y = 0; y < kNametableHeight; ++y) {
            const Field& row = (*rows)[std::size_t(y)];
            std::size_t at = 0;
            for (int x = 0; x < kNametableWidth; ++x) {
                const std::string_view word = nextWord(row.text, at);
                const std::optional<std::int64_t> tile = hexValue(word);
                if (!tile || word.size() != 2)
                    return bad(&row, "cells");
                a.cell(x, y).tile = std::int32_t(*tile);
            }
            if (!nextWord(row.text, at).empty())
                return bad(&row, "cells");
        }
        for (int ay = 0; ay < kAttributeAreaHeight; ++ay) {
            const Field& row = (*sets)[std::size_t(ay)];
            if (int(row.text.size()) != kAttributeAreaWidth)
                return bad(&row, "palettes");
            for (int ax = 0; ax < kAttributeAreaWidth; ++ax) {
                const char c = row.text[std::size_t(ax)];
                if (c < '0' || c > '3')
                    return bad(&row, "palettes");
                a.areaPalettes[std::size_t(ay) * kAttributeAreaWidth + ax] = std::uint8_t(c - '0');
            }
        }
        return a;
    }

    const ArrangementFields& m_fields;
    Status& m_problem;
    std::string m_name;
};

/// A project's top-level values, read in one pass over the text. Problems are
/// told in the same order however the members are written: the text's syntax
/// first, then what it is, its version, and its arrangements one by one.
class ProjectReader {
public:
    explicit ProjectReader(std::string_view text) : m_scanner(text), m_fields(text) { }

    Result<Project> read()
    {
        using Code = Status::Code;
        Result<Project> read;
        const std::optional<Type> root = m_scanner.peek();
        const int rootLine = m_scanner.line();
        if (root == Type::Object) {
            for (bool more = m_scanner.enterObject(); more; more = m_scanner.nextMember())
                member();
        } else if (root) {
            m_scanner.skipValue();
        }
        if (!m_scanner.finish())
            read.status = Status::failure(Code::ProjectNotJson, {m_scanner.problem().line});
        else if (!m_format || m_format->type != Type::String || m_formatName != kFormatName)
            read.status = Status::failure(Code::NotAProject);
        else if (!m_version || m_version->type != Type::Number || m_version->number < 1)
            read.status = badValue(m_version ? m_version->line : rootLine, "version");
        else if (m_version->number > kProjectVersion)
            read.status = Status::failure(Code::ProjectNewerVersion, {m_version->number});
        else if (!m_list || m_list->type != Type::Array)
            read.status = badValue(m_list ? m_list->line : rootLine, "arrangements");
        else if (!m_itemProblem)
            read.status = m_itemProblem;
        // Never half taken: a failure holds no arrangements.
        if (read)
            read.value = std::move(m_project);
        return read;
    }

private:
    void member()
    {
        const std::string_view key = m_scanner.key();
        if (key == "format" && !m_format) {
            m_format = scalar(&m_formatName);
        } else if (key == "version" && !m_version) {
            m_version = scalar(nullptr);
        } else if (key == "arrangements" && !m_list) {
            m_list = startOfValue();
            if (m_list->type == Type::Array)
                arrangements();
            else
                m_scanner.skipValue();
        } else {
            m_scanner.skipValue();
        }
    }

    /// The kind and line of the value to be read next.
    Field startOfValue()
    {
        Field field;
        field.type = m_scanner.peek().value_or(Type::Null);
        field.line = m_scanner.line();
        return field;
    }

    /// A value that is a string (kept in text, when given) or a number.
    Field scalar(std::string* text)
    {
        Field field = startOfValue();
        if (field.type == Type::String) {
            std::string_view read;
            if (m_scanner.readString(read, m_scratch) && text)
                *text = read;
        } else if (field.type == Type::Number) {
            m_scanner.readNumber(field.number);
        } else {
            m_scanner.skipValue();
        }
        return field;
    }

    void arrangements()
    {
        for (bool more = m_scanner.enterArray(); more; more = m_scanner.nextItem()) {
            const std::optional<Type> type = m_scanner.peek();
            const int line = m_scanner.line();
            // After the first problem the rest is only read for its syntax,
            // which is told first.
            if (!m_itemProblem || type != Type::Object) {
                if (m_itemProblem && type)
                    m_itemProblem = badValue(line, "arrangements");
                m_scanner.skipValue();
                continue;
            }
            if (!m_fields.read(m_scanner))
                return;
            std::optional<Arrangement> a = ArrangementReader(m_fields, m_itemProblem).read();
            if (!a)
                continue;
            if (!m_names.insert(a->name).second) {
                m_itemProblem = Status::failure(Status::Code::ProjectDuplicateName, {line});
                m_itemProblem.quoted = {a->name};
                continue;
            }
            m_project.arrangements.push_back(std::move(*a));
        }
    }

    json::Scanner m_scanner;
    ArrangementFields m_fields;
    std::string m_scratch;
    std::optional<Field> m_format;
    std::string m_formatName;
    std::optional<Field> m_version;
    std::optional<Field> m_list;
    Project m_project;
    std::set<std::string> m_names;
    /// The first arrangement that cannot be taken, and why.
    Status m_itemProblem;
};

} // namespace

const Arrangement* Project::find(std::string_view name) const
{
    const auto it = std::find_if(arrangements.begin(), arrangements.end(),
                                 [name](const Arrangement& a) { return a.name == name; });
    return it == arrangements.end() ? nullptr : &*it;
}

std::string FormatProject(const Project& project)
{
    using json::Value;
    Value root = Value::makeObject();
    root.add("format", Value::makeString(std::string(kFormatName)));
    root.add("version", Value::makeNumber(kProjectVersion));
    Value& list = root.add("arrangements", Value::makeArray());
    for (const Arrangement& a : project.arrangements)
        list.items.push_back(arrangementValue(a));
    return json::Format(root);
}

Result<Project> ParseProject(std::string_view text)
{
    return ProjectReader(text).read();
}

} // namespace pw
