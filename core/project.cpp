#include "project.h"

#include "json.h"

#include <algorithm>
#include <set>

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

std::vector<std::string_view> words(std::string_view row)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < row.size()) {
        const std::size_t end = std::min(row.find(' ', at), row.size());
        if (end > at)
            out.push_back(row.substr(at, end - at));
        at = end + 1;
    }
    return out;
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

/// A value missing or wrong at line: its key, and the arrangement's name where
/// it lies in one.
Status badValue(int line, std::string key, std::string arrangement = {})
{
    Status status = Status::failure(Status::Code::ProjectBadValue, {line});
    status.quoted = {std::move(key), std::move(arrangement)};
    return status;
}

class ArrangementReader {
public:
    ArrangementReader(const json::Value& value, Status& problem) : m_value(value), m_problem(problem) { }

    std::optional<Arrangement> read()
    {
        if (m_value.type != json::Value::Type::Object)
            return bad(m_value, "arrangements");
        const json::Value* name = m_value.find("name");
        if (!name || name->type != json::Value::Type::String || name->string.empty())
            return bad(name ? *name : m_value, "name");
        m_name = name->string;
        const json::Value* kind = m_value.find("kind");
        if (!kind || kind->type != json::Value::Type::String)
            return bad(kind ? *kind : m_value, "kind");
        if (kind->string == "free")
            return readFree();
        if (kind->string == "nametable")
            return readNametable();
        return bad(*kind, "kind");
    }

private:
    std::nullopt_t bad(const json::Value& at, std::string key)
    {
        m_problem = badValue(at.line, std::move(key), m_name);
        return std::nullopt;
    }

    const json::Value* rowsOf(std::string_view key, int count)
    {
        const json::Value* rows = m_value.find(key);
        if (!rows || rows->type != json::Value::Type::Array || int(rows->items.size()) != count) {
            bad(rows ? *rows : m_value, std::string(key));
            return nullptr;
        }
        for (const json::Value& row : rows->items) {
            if (row.type != json::Value::Type::String) {
                bad(row, std::string(key));
                return nullptr;
            }
        }
        return rows;
    }

    std::optional<int> side(std::string_view key)
    {
        const json::Value* v = m_value.find(key);
        if (!v || v->type != json::Value::Type::Number || v->number < 1 || v->number > kMaxArrangementSide) {
            bad(v ? *v : m_value, std::string(key));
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
        const json::Value* rows = rowsOf("cells", *height);
        if (!rows)
            return std::nullopt;
        Arrangement a = MakeFreeArrangement(m_name, *width, *height);
        for (int y = 0; y < *height; ++y) {
            const json::Value& row = rows->items[std::size_t(y)];
            const std::vector<std::string_view> cells = words(row.string);
            if (int(cells.size()) != *width)
                return bad(row, "cells");
            for (int x = 0; x < *width; ++x) {
                const std::optional<ArrangementCell> cell = freeCell(cells[std::size_t(x)]);
                if (!cell)
                    return bad(row, "cells");
                a.cell(x, y) = *cell;
            }
        }
        return a;
    }

    std::optional<Arrangement> readNametable()
    {
        const json::Value* base = m_value.find("patternBase");
        std::optional<std::int64_t> baseTile;
        if (base && base->type == json::Value::Type::String && base->string.starts_with('$'))
            baseTile = hexValue(std::string_view(base->string).substr(1));
        if (!baseTile || *baseTile % kPatternTableTiles != 0)
            return bad(base ? *base : m_value, "patternBase");
        const json::Value* rows = rowsOf("cells", kNametableHeight);
        if (!rows)
            return std::nullopt;
        const json::Value* sets = rowsOf("palettes", kAttributeAreaHeight);
        if (!sets)
            return std::nullopt;
        Arrangement a = MakeNametable(m_name, std::int32_t(*baseTile));
        for (int y = 0; y < kNametableHeight; ++y) {
            const json::Value& row = rows->items[std::size_t(y)];
            const std::vector<std::string_view> cells = words(row.string);
            if (int(cells.size()) != kNametableWidth)
                return bad(row, "cells");
            for (int x = 0; x < kNametableWidth; ++x) {
                const std::optional<std::int64_t> tile = hexValue(cells[std::size_t(x)]);
                if (!tile || cells[std::size_t(x)].size() != 2)
                    return bad(row, "cells");
                a.cell(x, y).tile = std::int32_t(*tile);
            }
        }
        for (int ay = 0; ay < kAttributeAreaHeight; ++ay) {
            const json::Value& row = sets->items[std::size_t(ay)];
            if (int(row.string.size()) != kAttributeAreaWidth)
                return bad(row, "palettes");
            for (int ax = 0; ax < kAttributeAreaWidth; ++ax) {
                const char c = row.string[std::size_t(ax)];
                if (c < '0' || c > '3')
                    return bad(row, "palettes");
                a.areaPalettes[std::size_t(ay) * kAttributeAreaWidth + ax] = std::uint8_t(c - '0');
            }
        }
        return a;
    }

    const json::Value& m_value;
    Status& m_problem;
    std::string m_name;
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
    using Code = Status::Code;
    Result<Project> read;
    Status& p = read.status;
    json::ParseProblem syntax;
    const std::optional<json::Value> root = json::Parse(text, &syntax);
    if (!root) {
        p = Status::failure(Code::ProjectNotJson, {syntax.line});
        return read;
    }
    const json::Value* format = root->find("format");
    if (!format || format->type != json::Value::Type::String || format->string != kFormatName) {
        p = Status::failure(Code::NotAProject);
        return read;
    }
    const json::Value* version = root->find("version");
    if (!version || version->type != json::Value::Type::Number || version->number < 1) {
        p = badValue(version ? version->line : root->line, "version");
        return read;
    }
    if (version->number > kProjectVersion) {
        p = Status::failure(Code::ProjectNewerVersion, {version->number});
        return read;
    }
    const json::Value* list = root->find("arrangements");
    if (!list || list->type != json::Value::Type::Array) {
        p = badValue(list ? list->line : root->line, "arrangements");
        return read;
    }
    std::set<std::string> names;
    for (const json::Value& item : list->items) {
        std::optional<Arrangement> a = ArrangementReader(item, p).read();
        if (!a)
            break;
        if (!names.insert(a->name).second) {
            p = Status::failure(Code::ProjectDuplicateName, {item.line});
            p.quoted = {a->name};
            break;
        }
        read.value.arrangements.push_back(std::move(*a));
    }
    // Never half taken: a failure holds no arrangements.
    if (!p)
        read.value = {};
    return read;
}

} // namespace pw
