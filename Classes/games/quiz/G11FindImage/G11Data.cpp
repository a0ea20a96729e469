/*
 * Holds the fixed tables and the random draw behind six play types: where items and answers go,
 * how many there are, and which ones a question uses. countsFor checks the type and question
 * number and gives the amounts that drawQuestion then works with, so it comes first. Types 1 to 3
 * draw pictures, 4 and 5 clocks, and 6 shapes. The answers are always taken from the items shown,
 * and slotOrder holds indices into the points of itemSlots for the same type.
 */
#include "games/quiz/G11FindImage/G11Data.h"

#include <algorithm>
#include <cstdio>

#include "BaseLayer.h"
#include "games/quiz/QuizFrame/QuizFrame.h"

using engine::Vec2;

namespace {

// Indices 0 to 11 are the full hours 1 to 12, 12 to 23 the half hours, and 24 to 27 four odd
// times. Index 14 gives 14 - 11 = 3, so 3:30. Nothing above 27 is valid.
constexpr G11ClockTime makeTime(int index) {
    if (index < 12) return {static_cast<float>(index + 1), 0.f};
    if (index < 24) return {static_cast<float>(index - 11), 30.f};
    constexpr G11ClockTime odd[4] = {{1.f, 20.f}, {7.f, 50.f}, {9.f, 5.f}, {11.f, 15.f}};
    return odd[index - 24];
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Drops the last entry `times` times, shuffling before a drop on heads.
void trim(std::vector<int>& list, int times) {
    // An empty list ends the loop early, and a count of zero or less drops nothing.
    for (int i = 0; i < times && !list.empty(); ++i) {
        if (quizframe::coin()) BaseLayer::shuffleC(list);
        list.pop_back();
    }
}

std::vector<int> range(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
}

}  // namespace

const G11ClockTime G11ClockTimes[28] = {
    makeTime(0),  makeTime(1),  makeTime(2),  makeTime(3),  makeTime(4),  makeTime(5),  makeTime(6),
    makeTime(7),  makeTime(8),  makeTime(9),  makeTime(10), makeTime(11), makeTime(12), makeTime(13),
    makeTime(14), makeTime(15), makeTime(16), makeTime(17), makeTime(18), makeTime(19), makeTime(20),
    makeTime(21), makeTime(22), makeTime(23), makeTime(24), makeTime(25), makeTime(26), makeTime(27)};

namespace g11 {

// The number of points per type must agree with the draws below: ten for types 1 to 3, eight for 4
// and 5, twelve for 6.
std::vector<Vec2> itemSlots(int playType) {
    switch (playType) {
        case 1:
            return {{182, 590}, {343, 590}, {510, 590}, {673, 590}, {834, 590},
                    {181, 408}, {343, 409}, {510, 410}, {672, 409}, {834, 409}};
        case 2:
            return {{153, 251}, {281, 394}, {435, 424}, {579, 406}, {719, 417},
                    {354, 264}, {487, 249}, {631, 262}, {760, 249}, {915, 261}};
        case 3:
            return {{65, 280},  {190, 433}, {272, 303}, {391, 412}, {459, 261},
                    {589, 450}, {618, 336}, {789, 429}, {789, 269}, {941, 360}};
        case 4:
        case 5:
            return {{119, 552}, {415, 521}, {660, 563}, {899, 504},
                    {173, 337}, {374, 297}, {592, 367}, {799, 322}};
        case 6: {
            std::vector<Vec2> slots;
            // Two rows of six: k = 7 is column 1 of the lower row, x = 85 + 170 = 255 and y = 30.
            for (int k = 0; k < 12; ++k)
                slots.emplace_back(85.f + 170.f * static_cast<float>(k % 6), k < 6 ? 210.f : 30.f);
            return slots;
        }
        default:
            return {};
    }
}

bool countsFor(int playType, int questIdx, bool teaching, G11Counts& out) {
    // Cleared first, so a refused type or question number leaves no old counts behind.
    out = G11Counts{};
    if (playType >= 1 && playType <= 3) {
        // Indexed by playType - 1. The number of points equals the number of answers, one or
        // three.
        static const std::vector<Vec2> one[3] = {{{640, 210}}, {{650, 63}}, {{650, 112}}};
        static const std::vector<Vec2> three[3] = {{{460, 180}, {640, 210}, {810, 190}},
                                                   {{456, 51}, {650, 63}, {809, 49}},
                                                   {{456, 120}, {650, 130}, {830, 120}}};
        if (questIdx == 1)
            out = {5, 1, one[playType - 1]};
        else if (questIdx == 2)
            out = {10, 3, three[playType - 1]};
        else
            return false;
        return true;
    }
    if (playType == 4 || playType == 5) {
        if (questIdx < 1 || questIdx > 6) return false;
        // Teaching overrides the question number. Otherwise 1 and 4, 2 and 5, and 3 and 6 share
        // their counts, as the remainder by 3 is the same.
        if (teaching)
            out = {1, 1, {{645, 70}}};
        else if (questIdx % 3 == 1)
            out = {3, 1, {{645, 70}}};
        else if (questIdx % 3 == 2)
            out = {6, 2, {{500, 70}, {800, 70}}};
        else
            out = {8, 4, {{360, 70}, {550, 70}, {740, 70}, {930, 70}}};
        return true;
    }
    if (playType == 6) {
        if (questIdx == 1)
            out = {6, 2, {}};
        else if (questIdx == 2)
            out = {12, 3, {}};
        else
            return false;
        return true;
    }
    return false;
}

namespace {

void drawPictures(const G11Counts& counts, G11Question& q) {
    q.itemIds = range(10);
    q.slotOrder = range(10);
    BaseLayer::shuffleC(q.itemIds);
    BaseLayer::shuffleC(q.slotOrder);
    // Each pass drops one id and one slot, so both lists end at the item count; 5 items mean five
    // passes.
    for (int i = 0; i < 10 - counts.items; ++i) {
        if (quizframe::coin()) {
            BaseLayer::shuffleC(q.itemIds);
            BaseLayer::shuffleC(q.slotOrder);
        }
        q.itemIds.pop_back();
        q.slotOrder.pop_back();
    }
    // Starting from a copy of the items ensures that each answer is on show. With 10 items and 3
    // answers, seven entries are dropped.
    q.answerIds = q.itemIds;
    BaseLayer::shuffleC(q.answerIds);
    trim(q.answerIds, counts.items - counts.answers);
}

void drawClocks(int questIdx, bool teaching, const G11Counts& counts, G11Question& q) {
    q.slotOrder = range(8);
    BaseLayer::shuffleC(q.slotOrder);
    trim(q.slotOrder, 8 - counts.items);
    // Teaching shows one clock, and it always takes slot 6, the point (592, 367), in place of the
    // random one.
    if (teaching) q.slotOrder = {6};
    q.itemIds = range(8);
    BaseLayer::shuffleC(q.itemIds);
    trim(q.itemIds, 8 - counts.items);
    q.answerIds = q.itemIds;
    BaseLayer::shuffleC(q.answerIds);
    trim(q.answerIds, counts.items - counts.answers);
    bool whole = asksWholeHours(questIdx);
    // Adds one time per item in the same order, so clockTimeIdx[i] belongs to itemIds[i].
    for (int id : q.itemIds) {
        bool answer = contains(q.answerIds, id);
        int index = 0;
        // Answers come from the asked group and the other clocks from outside it. When half hours
        // are asked, a wrong clock's draw of 15 moves to 3, a full hour, while 25 stays an odd
        // time. Repeats are drawn again; at least 12 times are open to at most 8 clocks, so a free
        // one remains.
        do {
            if (whole) {
                index = answer ? quizframe::uniform(1, 12) - 1 : quizframe::uniform(12, 27);
            } else if (answer) {
                index = quizframe::uniform(12, 23);
            } else {
                int v = quizframe::uniform(12, 27);
                index = v <= 23 ? v - 12 : v;
            }
        } while (contains(q.clockTimeIdx, index));
        q.clockTimeIdx.push_back(index);
    }
}

void drawShapes(int questIdx, const G11Counts& counts, G11Question& q) {
    int highest = questIdx == 1 ? 3 : 5;
    q.askedShape = quizframe::uniform(0, highest);
    for (int variant = 0; variant < 3; ++variant) {
        // An id is the shape times ten plus its variant: shape 2 gives 20, 21 and 22.
        q.answerIds.push_back(q.askedShape * 10 + variant);
        BaseLayer::shuffleC(q.answerIds);
    }
    while (static_cast<int>(q.answerIds.size()) > counts.answers) {
        q.answerIds.pop_back();
        BaseLayer::shuffleC(q.answerIds);
    }
    q.itemIds = q.answerIds;
    // Fills up with other shapes, skipping ids already in the list. Question 1 needs 4 from 9
    // possible ids and question 2 needs 9 from 15, so the loop can finish.
    while (static_cast<int>(q.itemIds.size()) < counts.items) {
        int kind = 0;
        do {
            kind = quizframe::uniform(0, highest);
        } while (kind == q.askedShape);
        int id = kind * 10 + quizframe::uniform(0, 2);
        if (contains(q.itemIds, id)) continue;
        q.itemIds.push_back(id);
        BaseLayer::shuffleC(q.itemIds);
    }
    q.slotOrder = range(12);
    BaseLayer::shuffleC(q.slotOrder);
    trim(q.slotOrder, 12 - counts.items);
}

}  // namespace

// A play type outside 1 to 6 gives back an empty question.
G11Question drawQuestion(int playType, int questIdx, bool teaching, const G11Counts& counts) {
    G11Question q;
    if (playType >= 1 && playType <= 3)
        drawPictures(counts, q);
    else if (playType == 4 || playType == 5)
        drawClocks(questIdx, teaching, counts, q);
    else if (playType == 6)
        drawShapes(questIdx, counts, q);
    return q;
}

float hourHandRotation(const G11ClockTime& time) {
    // The hour hand turns 30 degrees an hour and half a degree a minute, with 0 at three o'clock:
    // 3:30 gives 90 + 15 - 90 = 15.
    return 30.f * time.hour + time.minute / 2.f - 90.f;
}

float minuteHandRotation(const G11ClockTime& time) {
    // Six degrees a minute, again with 0 at the three: 30 minutes give 180 - 90 = 90.
    return 6.f * time.minute - 90.f;
}

std::string clockText(const G11ClockTime& time) {
    char text[16];
    // Both parts are padded to two digits, so 7:50 becomes "07 50".
    std::snprintf(text, sizeof text, "%02d %02d", static_cast<int>(time.hour), static_cast<int>(time.minute));
    return text;
}

}  // namespace g11
