#pragma once
// A value that is empty, a number or a text: what a value-list field or a slot value holds.
#include <string>

namespace ostrelic {

struct Entry {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0.0;
    std::string text;

    static Entry empty() { return {}; }
    static Entry of(double v) { return {Kind::Number, v, {}}; }
    static Entry of(std::string t) { return {Kind::Text, 0.0, std::move(t)}; }

    bool isEmpty() const { return kind == Kind::Empty; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isText() const { return kind == Kind::Text; }
    bool operator==(const Entry&) const = default;
};

}  // namespace ostrelic
