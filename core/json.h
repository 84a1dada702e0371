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

/// Reads a JSON text a value at a time, in the order it is written, building
/// nothing: the reader of a file takes what it needs into its own structures
/// and skips the rest. Strings are views of the text where they hold no
/// escapes. The first problem met stops the reading; every later call fails.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) { }

    /// The kind of the next value, space skipped; nullopt when there is no
    /// value there (a problem then).
    std::optional<Value::Type> peek();
    /// The line (from 1) reading has reached: after peek(), the next value's.
    int line() const { return m_line; }

    bool readBool(bool& value);
    bool readNull();
    bool readNumber(std::int64_t& number);
    /// A view of the string's characters: of the text, or of scratch when the
    /// string holds escapes.
    bool readString(std::string_view& string, std::string& scratch);
    /// Reads over the next value, whatever it holds, checking that it is JSON.
    bool skipValue();

    /// Steps into an object: true when a member follows, its key in key();
    /// the member's value is to be read next.
    bool enterObject();
    /// After a member's value: true when another member follows.
    bool nextMember();
    /// The key of the member whose value is next.
    std::string_view key() const { return m_key; }
    /// Steps into an array: true when an item follows.
    bool enterArray();
    /// After an item: true when another follows.
    bool nextItem();

    /// Checks that nothing but space follows the value read.
    bool finish();
    bool failed() const { return m_problem.kind != ParseProblem::Kind::None; }
    const ParseProblem& problem() const { return m_problem; }

private:
    bool fail(ParseProblem::Kind kind);
    void skipSpace();
    bool take(char c);
    bool word(std::string_view w);
    bool memberKey();
    bool leave(char close);
    std::optional<std::uint32_t> hex4();
    bool string(std::string_view& out, std::string& scratch);

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    /// Arrays and objects entered and not yet left.
    int m_depth = 0;
    std::string_view m_key;
    std::string m_keyScratch;
    ParseProblem m_problem;
};

/// The value as text: objects and arrays one member per line, indented by two
/// spaces, except arrays of numbers and strings that fit on one line.
std::string Format(const Value& value);

/// A member of an object: its key and its value.
struct Member {
    std::string key;
    Value value;
};

} // namespace pw::json
