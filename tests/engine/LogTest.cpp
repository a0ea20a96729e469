/*
 * Checks that log lines reach a sink whole, formatted like snprintf, cut at a byte limit, and
 * shown on standard error according to a level. The fixture replaces the process-wide sink with
 * one that collects lines in a vector and turns standard error off, then puts both back. Tests
 * send messages through the log functions and compare the vector, or the captured standard error,
 * with the expected text. Settings that the fixture doesn't restore, the level and the classifier,
 * are put back by the test that changes them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/Log.h"

using engine::kMaxLogLineBytes;

namespace {

// Captures the lines of the log, with standard error off, for one test.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
        // destroyed. The sink that was set before is kept for TearDown.
        previous = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previous);
        engine::setLogToStderr(true);
    }
    engine::LogSink previous;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(LogTest, LinesUpToTheBoundArriveWhole) {
    // A message of exactly the limit is still delivered whole; the cut starts one byte later. An
    // empty message counts as a line too, and both newlines at the end of the third message are
    // dropped.
    const std::string longest(kMaxLogLineBytes, 'x');
    engine::log("%s", "");
    engine::log("user %d: %s", 7, "signed in");
    engine::log("trailing line ends\n\n");
    engine::log("%s", longest.c_str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "user 7: signed in");
    EXPECT_EQ(lines[2], "trailing line ends");
    EXPECT_EQ(lines[3], longest);
}

// Every conversion the C library knows comes out as snprintf writes it.
TEST_F(LogTest, ConversionsAreFormattedAsByTheCLibrary) {
    std::vector<std::string> expected;
    // Passes the same arguments to snprintf and to the log, so the expected text comes from the C
    // library itself. That also covers output which differs between platforms, such as %p.
    // Expected texts must fit the 512 bytes, or snprintf would cut them.
    auto both = [&](auto... args) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, args...);
        expected.push_back(buffer);
        engine::log(args...);
    };
    int count = 0;
    both("plain text");
    both("%d %i %u %x %X %o", -42, 7, 3000000000u, 255, 255, 8);
    both("%+d % d %05d %-5d| %#x %#o", 5, 5, 42, 42, 255, 8);
    // The first two values don't fit their types on purpose: with 8-bit char and 16-bit short, 300
    // prints as 44 and 70000 as 4464.
    both("%hhd %hd %ld %lld %zu %jd %td", 300, 70000, -5L, 1LL << 40, std::size_t(12), intmax_t(-9),
         std::ptrdiff_t(-3));
    both("%c%c %lc", 'o', 'k', wint_t(L'x'));
    // A star takes the width or the precision from the arguments, so a formatter has to consume an
    // extra int there: width 6 pads "ab" with four spaces, and precision 2 cuts "abcdef" to "ab".
    both("%s|%8s|%-8s|%.3s|%*s|%.*s", "abc", "abc", "abc", "abcdef", 6, "ab", 2, "abcdef");
    both("%f %.3f %10.4f %e %E %g %G %a %Lf", 3.14159, 2.0 / 3, -1.5, 12345.678, 0.00012, 1e-10, 1e20, 1.0,
         static_cast<long double>(0.25));
    both("%s %ls", "wide:", L"text");
    both("%p %p", static_cast<void*>(&count), static_cast<void*>(nullptr));
    both("100%% sure, %d%%", 99);
    // %n prints nothing and stores the number of characters so far through the pointer. The second
    // "%n" is part of an argument, so it must come out as plain text.
    both("%d %n%s", 1, &count, "after %n");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
}

TEST_F(LogTest, LongerMessagesAreCutWithTheNumberOfBytesLeftOut) {
    // `kept` is the number of message bytes expected before the suffix. It is the limit itself
    // unless the cut would split a character.
    const struct {
        const char* what;
        std::string message;
        std::size_t kept;
    } cases[] = {
        {"one byte over", std::string(kMaxLogLineBytes + 1, 'a'), kMaxLogLineBytes},
        {"twenty megabytes", std::string(20 << 20, 'b'), kMaxLogLineBytes},
        // The cut falls inside a three-byte character: the whole character goes.
        {"cut inside a character", std::string(kMaxLogLineBytes - 1, 'c') + "网" + std::string(10, 'd'),
         kMaxLogLineBytes - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        engine::log("%s", c.message.c_str());
        ASSERT_EQ(lines.size(), 1u);
        // In the third case the message is 12 bytes over the limit, but one byte less than the
        // limit is kept, so the suffix says 13. The suffix comes on top of the kept bytes, so a
        // cut line is longer than the limit.
        const std::string suffix = " ... (" + std::to_string(c.message.size() - c.kept) + " bytes left out)";
        EXPECT_EQ(lines[0], c.message.substr(0, c.kept) + suffix);
    }
}

// SetUp has left the sink as the one receiver, so taking it away turns the log off. Either
// receiver alone turns it on again. The line logged in between must not turn up once the sink is
// back.
TEST_F(LogTest, IsOnOnlyWhileSomethingTakesTheLines) {
    EXPECT_TRUE(engine::isLogOn());
    auto sink = engine::setLogSink({});
    EXPECT_FALSE(engine::isLogOn());
    engine::log("nobody hears this");
    engine::setLogToStderr(true);
    EXPECT_TRUE(engine::isLogOn());
    engine::setLogToStderr(false);
    engine::setLogSink(sink);
    EXPECT_TRUE(engine::isLogOn());
    EXPECT_TRUE(lines.empty());
}

// Standard error shows the lines up to the level set, the classifier deciding for plain `log`
// lines; the sink gets every line whatever its level.
TEST_F(LogTest, TheLevelChoosesWhatStandardErrorShowsAndTheSinkGetsEverything) {
    engine::setLogToStderr(true);
    auto previousClassifier = engine::setLogClassifier([](const std::string& line) {
        // rfind with position 0 tests for a prefix: it can match only at the start of the line.
        // "tick 1" is thus classed as Debug and "ready" as Info.
        return line.rfind("tick", 0) == 0 ? engine::LogLevel::Debug : engine::LogLevel::Info;
    });
    struct Case {
        engine::LogLevel level;
        const char* shown;
    };
    // Each level shows its own lines and those of the levels before it, in the order Quiet, Info,
    // Debug. The same four lines are logged in each round, so only the captured text changes and
    // the sink's list stays the same.
    for (const Case& c : {Case{engine::LogLevel::Quiet, "failed\n"},
                          Case{engine::LogLevel::Info, "failed\nready\n"},
                          Case{engine::LogLevel::Debug, "failed\nready\ntick 1\ndetail\n"}}) {
        lines.clear();
        engine::setLogLevel(c.level);
        ::testing::internal::CaptureStderr();
        engine::logAt(engine::LogLevel::Quiet, "failed");
        engine::log("ready");
        engine::log("tick %d", 1);
        engine::logAt(engine::LogLevel::Debug, "detail");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.shown) << static_cast<int>(c.level);
        EXPECT_EQ(lines, (std::vector<std::string>{"failed", "ready", "tick 1", "detail"}));
    }
    // Level and classifier outlive the test, and TearDown doesn't touch them, so they are put back
    // here for the tests that follow.
    engine::setLogLevel(engine::LogLevel::Info);
    engine::setLogClassifier(previousClassifier);
}
