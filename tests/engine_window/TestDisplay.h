#pragma once

#include <string>

namespace testsupport {

/// An X display for window tests. The first call starts a private Xvfb (it picks a free display
/// number itself, so parallel test processes never collide) and points DISPLAY at it; it is
/// stopped when the process ends. $KIDS_TEST_DISPLAY names a display to use instead; without
/// Xvfb installed the caller's $DISPLAY is used. Returns the display name, or "" with the reason
/// in `why` when none can be had.
std::string ensureTestDisplay(std::string* why);

/// True when a missing display must fail the test instead of skipping it ($KIDS_REQUIRE_DISPLAY=1,
/// set by CI).
bool displayRequired();

}  // namespace testsupport
