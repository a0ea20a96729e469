/*
 * Holds one value of a tagged type: nothing, boolean, integer, real, text, vector or map. The
 * constructors set the tag and the matching storage, and the as... methods switch on the tag to
 * convert, falling back to zero, false or something empty where no conversion exists. Vectors and
 * maps are owned through pointers, so copies are deep and moves leave the source as NONE.
 */
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
// Handed out by the non-const accessors when the type does not match. They are shared by every
// Value and emptied on each such call, so what is written there is not kept, and a reference to
// one sees the next caller's changes.
ValueVector gScratchVector;
ValueMap gScratchMap;

std::string doubleToString(double d) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 0.1 gives 0.1 and 2.0 gives 2. It adds no terminator, so the end comes from result.ptr.
    auto result = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, result.ptr);
}

long long textToInt(const std::string& s) {
    // atoi semantics: blanks, an optional sign, the leading digits.
    return std::strtoll(s.c_str(), nullptr, 10);
}

double textToDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// A real truncated toward zero and held to the range of long long (NaN reads as 0): casting a
// real outside that range is undefined.
long long realToInt64(double d) {
    if (std::isnan(d)) return 0;
    // The literal rounds to 2^63 as a double, one past the largest long long, so the comparison
    // must include equality.
    if (d >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(d);
}
}  // namespace

Value::Value() = default;
Value::Value(bool v) : _type(Type::BOOLEAN) { _num.b = v; }
Value::Value(int v) : _type(Type::INTEGER) { _num.i = v; }
// Widened to long long, so 4294967295 stays positive.
Value::Value(unsigned int v) : _type(Type::INTEGER) { _num.i = v; }
Value::Value(long v) : _type(Type::INTEGER) { _num.i = v; }
Value::Value(long long v) : _type(Type::INTEGER) { _num.i = v; }
Value::Value(float v) : _type(Type::DOUBLE) { _num.d = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _num.d = v; }
// A null pointer becomes an empty STRING, not NONE.
Value::Value(const char* v) : _type(Type::STRING), _str(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _str(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept
    : _type(other._type), _num(other._num), _str(std::move(other._str)), _vec(std::move(other._vec)),
      _map(std::move(other._map)) {
    // The vector and map pointers were moved out and are null now. A tag left at VECTOR or MAP
    // would make the accessors dereference null.
    other._type = Type::NONE;
}
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copied in full before anything here is replaced: other may be an element of this value's
        // own vector or map, which the assignment destroys. It also leaves this value unchanged if
        // copying throws.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}
Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _num = other._num;
        _str = std::move(other._str);
        _vec = std::move(other._vec);
        _map = std::move(other._map);
        other._type = Type::NONE;
    }
    return *this;
}
Value::~Value() = default;

void Value::copyFrom(const Value& other) {
    _type = other._type;
    _num = other._num;
    _str = other._str;
    // Copies the whole container, and each nested Value in turn through its copy constructor, so
    // the two trees share nothing.
    _vec = other._vec ? std::make_unique<ValueVector>(*other._vec) : nullptr;
    _map = other._map ? std::make_unique<ValueMap>(*other._map) : nullptr;
}

std::string Value::asString() const {
    switch (_type) {
        case Type::STRING: return _str;
        case Type::INTEGER: return std::to_string(_num.i);
        case Type::DOUBLE: return doubleToString(_num.d);
        case Type::BOOLEAN: return _num.b ? "true" : "false";
        // NONE, VECTOR and MAP give empty text; getDescription is the one that spells out
        // containers.
        default: return "";
    }
}

long long Value::asInt64() const {
    switch (_type) {
        // Text without leading digits reads as 0, so 12abc gives 12 and abc gives 0. Text with a
        // fraction stops at the point: 3.9 gives 3.
        case Type::STRING: return textToInt(_str);
        case Type::INTEGER: return _num.i;
        case Type::DOUBLE: return realToInt64(_num.d);
        case Type::BOOLEAN: return _num.b ? 1 : 0;
        default: return 0;
    }
}

int Value::asInt() const {
    // Held to the range of int: a wider number reads as the nearest end, never as its low bits.
    long long v = asInt64();
    // For example, 3000000000 reads as 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// Unlike asInt, this keeps the low 32 bits, so -1 reads as 4294967295.
unsigned int Value::asUnsignedInt() const { return static_cast<unsigned int>(asInt64()); }

double Value::asDouble() const {
    switch (_type) {
        case Type::STRING: return textToDouble(_str);
        // Integers beyond 2^53 may be rounded to a nearby double.
        case Type::INTEGER: return static_cast<double>(_num.i);
        case Type::DOUBLE: return _num.d;
        case Type::BOOLEAN: return _num.b ? 1.0 : 0.0;
        default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (_type) {
        case Type::STRING:
            // Only these four spellings count as true words. Other text is judged as a number: 0.5
            // is true, while 0, no and True are false.
            if (_str == "true" || _str == "yes" || _str == "YES" || _str == "TRUE") return true;
            return textToDouble(_str) != 0.0;
        case Type::INTEGER: return _num.i != 0;
        case Type::DOUBLE: return _num.d != 0.0;
        case Type::BOOLEAN: return _num.b;
        default: return false;
    }
}

const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_vec : kEmptyVector; }
ValueVector& Value::asValueVector() {
    if (_type == Type::VECTOR) return *_vec;
    gScratchVector.clear();
    return gScratchVector;
}
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_map : kEmptyMap; }
ValueMap& Value::asValueMap() {
    if (_type == Type::MAP) return *_map;
    gScratchMap.clear();
    return gScratchMap;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place, so integer 1 and real 1.0 are unequal. The check also guarantees
    // that both sides have the storage dereferenced below.
    if (_type != o._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::BOOLEAN: return _num.b == o._num.b;
        case Type::INTEGER: return _num.i == o._num.i;
        case Type::DOUBLE: return _num.d == o._num.d;
        case Type::STRING: return _str == o._str;
        case Type::VECTOR: return *_vec == *o._vec;
        case Type::MAP: return *_map == *o._map;
    }
    return false;
}

std::string Value::getDescription() const {
    std::ostringstream out;
    switch (_type) {
        case Type::NONE: out << "null"; break;
        case Type::STRING: out << '"' << _str << '"'; break;
        case Type::VECTOR: {
            out << '[';
            bool first = true;
            for (const Value& v : *_vec) {
                // Recursion prints nested containers: a vector of the text a and the integer 1
                // gives ["a", 1]. Quotes inside strings are not escaped.
                out << (first ? "" : ", ") << v.getDescription();
                first = false;
            }
            out << ']';
            break;
        }
        case Type::MAP: {
            out << '{';
            bool first = true;
            for (const auto& [k, v] : *_map) {
                out << (first ? "" : ", ") << k << ": " << v.getDescription();
                first = false;
            }
            out << '}';
            break;
        }
        // Booleans, integers and reals print as asString gives them.
        default: out << asString();
    }
    return out.str();
}

}  // namespace engine
