#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

/// What the picking games (hide-and-find, sharing, the video lesson) read the same way: the
/// stage keys, split texts and the shuffle of their draws.
namespace picking {

/// The five stage keys. A key that is missing reads as 0 and is named in `missing`.
struct StageKeys {
    int playType = 0;           // "GTpIdx"
    int questionIndex = 0;      // "GQuestIdx" as a leading integer
    std::string questionText;   // "GQuestIdx" as it stands ("" when missing)
    int stageCount = 0;         // "StageNum"
    int pictureSet = 0;         // "RId"
    bool teach = false;         // "Teach" other than 0
    std::vector<std::string> missing;
};

/// The leading decimal integer of a text (0 without digits).
int leadingInt(const std::string& text);

/// Reads the five keys with leading-integer conversion; missing keys read as 0.
StageKeys readStageKeys(const std::map<std::string, std::string>& stage);

/// The pieces between the delimiters, in order: "a" gives {"a"}, "a__b" gives {"a", "", "b"}.
std::vector<std::string> split(const std::string& text, char delimiter);

/// The standard shuffle: for k from 1 to the last index, swap entry k with entry draw(k + 1).
/// A draw outside 0..k is clamped into it.
void shuffle(std::vector<int>& list, const std::function<int(int)>& draw);

/// printf into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace picking
