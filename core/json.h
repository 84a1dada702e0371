#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pw::json {

/// A JSON value as the project file needs it: numbers are whole (64-bit), and
/// an object keeps its members in the order they were read or added, so that
/// what is written back keeps a stable order and diffs well.
struct Member;

struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::int64_t number = 0;
    std::string string;
    std::vector<Value> items;
    std::vector<Member> members;
    /// The line (from 1) the value starts on, for messages about it.
    int line = 0;

    static Value makeString(std::string text);
    static Value makeNumber(std::int64_t n);
    static Value makeArray();
    static Value makeObject();

    /// The member named key of an object; nullptr when absent or not an object.
    const Value* find(std::string_view key) const;
    Value& add(std::string key, Value value);
};

/// Where reading stopped and why.
struct ParseProblem {
    enum class Kind {
        None,
        /// Not JSON at this line: a bad token, an unterminated string, text after the value.
        Syntax,
        /// Arrays and objects nested deeper than any project file needs.
        TooDeep,
        /// A number with a fraction, an exponent, or beyond 64 bits.
        NotWholeNumber,
    };
    Kind kind = Kind::None;
    int line = 0;
};

/// Reads one JSON value that makes up the whole text.
std::optional<Value> Parse(std::string_view text, ParseProblem* problem = nullptr);

/// The value as text: objects and arrays one member per line, indented by two
/// spaces, except arrays of numbers and strings that fit on one line.
std::string Format(const Value& value);

/// A member of an object: its key and its value.
struct Member {
    std::string key;
    Value value;
};

} // namespace pw::json
