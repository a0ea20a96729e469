#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/Geometry.h"

/// Splits at every whole occurrence of the separator: each separator closes one piece, empty
/// pieces stay, a trailing separator gives an empty last piece, "" gives one empty piece. An
/// empty separator gives the whole text as one piece.
std::vector<std::string> split(std::string text, const std::string& separator);

/// Appends to `out` the pieces between runs of any of the separator characters: a leading
/// separator gives one empty first piece, trailing ones give none, "" gives one empty piece.
void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);

/// The time of the call in microseconds since the epoch, as decimal text.
std::string createUserIdForTime();

/// The local calendar time of now, in a buffer of the calling thread that the next call on the
/// same thread overwrites. Safe from any thread.
struct tm* getCurSystemTime();

/// Even-odd crossing test of `p` against the polygon of the first n points: 1 inside, 0 outside.
/// Horizontal edges never count. Gives 0 (and logs) when n < 1 or the list holds fewer than n.
int insidepolygon(const std::vector<engine::Vec2>& points, int n, const engine::Vec2& p);

/// Direction of b seen from a in degrees, counter-clockwise from +x, in (-180, 180]; nearly
/// horizontal leftward directions (0 <= dy < 1) give exactly 180; equal points give 0.
float getAngleForTwoDot(const engine::Vec2& a, const engine::Vec2& b);

/// True when the whole text is an eleven-digit mainland mobile number of a known prefix.
bool isMobileNumberFormatRight(const std::string& text);
