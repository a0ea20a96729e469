#pragma once

#include <cstdint>
#include <string>

/// One usage statistic as the log service expects it: a JSON array holding one object, written
/// key by key with the separator each record kind fixes ("," ", " " ," or " , " before a key).
/// String values are escaped by the JSON rules; numbers are bare decimal integers.
class StatisticsRecord {
public:
    /// Separators between a value and the next key.
    static constexpr const char* kComma = ",";
    static constexpr const char* kCommaSpace = ", ";
    static constexpr const char* kSpaceComma = " ,";
    static constexpr const char* kSpaceCommaSpace = " , ";

    /// The first key (no separator before it).
    StatisticsRecord& first(const char* key, const std::string& value);
    /// A string value after the separator.
    StatisticsRecord& text(const char* separator, const char* key, const std::string& value);
    /// A bare integer after the separator.
    StatisticsRecord& number(const char* separator, const char* key, int64_t value);
    /// The finished text; `spaceBeforeEnd` puts a blank before the closing brace (the download
    /// step records end that way).
    std::string finish(bool spaceBeforeEnd = false) const;

    /// The common value of "module".
    static constexpr const char* kModule = "pm-tarvo-child-app";

private:
    void key(const char* key);
    std::string _text = "[{";
};
