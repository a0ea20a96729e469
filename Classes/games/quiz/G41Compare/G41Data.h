#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"

/// The comparing game's rules without a scene: the stage keys, the draw of the questions and
/// characters, the picture layout and the judgement.
namespace g41 {

using StageDataDic = std::map<std::string, std::string>;
/// `randomBelow`: a number from 0 to n - 1.
using RandomBelow = std::function<int(int n)>;

constexpr int kQuestionCount = 6;
constexpr int kCharacterCount = 3;
constexpr int kStartScore = 40;
constexpr int kRightScore = 20;

struct StageKeys {
    int playType = 0;
    int questionGroup = 0;
    int roundTotal = 0;
    int pictureSet = 0;
    bool teaching = false;
    /// Why the stage cannot be played, or empty.
    std::string fault;
};

/// Reads the five keys as leading decimal integers (a key that is missing reads as 0 and is
/// logged once); a question group outside 1..3 or a round total outside 1..3 (past the three
/// questions and characters of a set) is a fault.
StageKeys readStageKeys(const StageDataDic& stage);

/// The questions of a set: group 1 shuffles 1..3, group 2 shuffles 4..6, group 3 keeps three
/// different questions of all six (three times: shuffle the list and drop its last entry).
std::vector<int> questionList(int group, const RandomBelow& random);
/// The characters 1..3 in a shuffled order.
std::vector<int> characterOrder(const RandomBelow& random);

/// Pictures of a question: 3 for questions 1..3, 4 for 4..6.
int pictureCount(int question);

struct PictureLayout {
    engine::Vec2 anchor;
    std::vector<engine::Vec2> positions;  // picture 1 first
};
/// Where the pictures of a question stand in the play area.
const PictureLayout& pictureLayout(int question);

struct CharacterPlace {
    float scale = 1.f;
    engine::Vec2 position;
};
/// Scale and place of character 1..3 in a play area `width` wide.
CharacterPlace characterPlace(int character, float width);

/// A tap on picture `tag` of question `question` when the voice asked for picture `right`: the
/// picture itself, or, for a three-picture question asked for picture 4, picture 2.
bool isRightPicture(int question, int tag, int right);

}  // namespace g41
