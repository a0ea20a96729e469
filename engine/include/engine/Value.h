#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
/// String-keyed map; keys iterate in sorted order so that reads are reproducible.
using ValueMap = std::map<std::string, Value>;

/// A property-list value: none, bool, integer, real, string, list or map, with conversions.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    Value();
    Value(bool v);
    Value(int v);
    Value(unsigned int v);
    Value(long v);
    Value(long long v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    /// Integers in decimal, reals in their shortest round-trip form, bools "true"/"false";
    /// lists and maps give "".
    std::string asString() const;
    /// Text reads blanks, an optional sign and the leading digits; other text gives 0.
    int asInt() const;
    long long asInt64() const;
    unsigned int asUnsignedInt() const;
    /// Text reads a leading decimal number; other text gives 0.
    float asFloat() const;
    double asDouble() const;
    /// Text "true"/"yes"/non-zero numbers give true.
    bool asBool() const;
    /// The list, or an empty one for other kinds.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    /// The map, or an empty one for other kinds.
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    /// A readable dump for logs and test messages.
    std::string getDescription() const;

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);

    Type _type = Type::NONE;
    union {
        bool b;
        long long i;
        double d;
    } _num{};
    std::string _str;
    std::unique_ptr<ValueVector> _vec;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine
