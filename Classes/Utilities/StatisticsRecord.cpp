/*
 * Builds the record by appending to one string that already holds the opening brackets: first,
 * then text and number in any order, then finish. For example, first("a", "x") and number(",",
 * "n", 3) finish as [{"a":"x","n":3}].
 */
#include "Utilities/StatisticsRecord.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// The value as a quoted, escaped JSON string.
std::string quoted(const std::string& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The explicit length keeps any zero byte inside the value, which the writer then escapes.
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

void StatisticsRecord::key(const char* name) {
    _text += quoted(name);
    _text += ':';
}

StatisticsRecord& StatisticsRecord::first(const char* name, const std::string& value) {
    key(name);
    _text += quoted(value);
    return *this;
}

StatisticsRecord& StatisticsRecord::text(const char* separator, const char* name, const std::string& value) {
    _text += separator;
    key(name);
    _text += quoted(value);
    return *this;
}

StatisticsRecord& StatisticsRecord::number(const char* separator, const char* name, int64_t value) {
    _text += separator;
    key(name);
    _text += std::to_string(value);
    return *this;
}

// Closes a copy, so the record itself stays open and can take more keys.
std::string StatisticsRecord::finish(bool spaceBeforeEnd) const {
    return _text + (spaceBeforeEnd ? " }]" : "}]");
}
