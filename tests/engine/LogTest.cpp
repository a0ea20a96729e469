#include <gtest/gtest.h>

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

TEST_F(LogTest, LongerMessagesAreCutWithTheNumberOfBytesLeftOut) {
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
        const std::string suffix = " ... (" + std::to_string(c.message.size() - c.kept) + " bytes left out)";
        EXPECT_EQ(lines[0], c.message.substr(0, c.kept) + suffix);
    }
}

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
