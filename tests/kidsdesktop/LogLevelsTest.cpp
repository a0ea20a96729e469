// Which of the app's log lines go to debug: matched by the formats that print them.
#include <gtest/gtest.h>

#include "LogLevels.h"

namespace {

using engine::LogLevel;

struct LineCase {
    const char* line;
    LogLevel level;
};

class LogLineLevelTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineLevelTest, IsSortedByTheFormatThatPrintedIt) {
    EXPECT_EQ(desktop::levelOfLine(GetParam().line), GetParam().level) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineLevelTest,
    ::testing::Values(
        LineCase{"用户数据保存本地222 = {\"user\":{\"userid\":\"10001\"}}", LogLevel::Debug},
        LineCase{"用户日志数据保存本地3 = [{\"op\":\"sign-in\"}]", LogLevel::Debug},
        LineCase{"statistics response header = HTTP/1.1 200 OK\nContent-Length: 15\n", LogLevel::Debug},
        LineCase{"buffStr = [{\"op\":\"loginCount\"}]", LogLevel::Debug},
        LineCase{"已经开始的时间 12", LogLevel::Debug},
        LineCase{"outPostName = 1011", LogLevel::Debug},
        LineCase{"year = ", LogLevel::Debug},
        LineCase{"-1 *****   4", LogLevel::Debug},
        LineCase{"TouchTest onTouchesMoved", LogLevel::Debug},
        LineCase{"bubble row: block touch phase 2", LogLevel::Debug},
        LineCase{"star elimination: block touch phase 3", LogLevel::Debug},
        // Close to a debug format but not printed by it.
        LineCase{"x *****   4", LogLevel::Info},
        LineCase{"4 *****   ", LogLevel::Info},
        LineCase{"已经开始的时间 12 s", LogLevel::Info},
        LineCase{"TouchTest onTouchesMoved twice", LogLevel::Info},
        LineCase{"bubble row: a data fault, block touch phase", LogLevel::Info},
        LineCase{"statistics url = https://127.0.0.1:4000/api/v1.0/data", LogLevel::Info},
        LineCase{"writable path = /tmp/kids/", LogLevel::Info},
        LineCase{"login: signed in; on to the after-login screen", LogLevel::Info},
        LineCase{"", LogLevel::Info}));

struct FormatCase {
    const char* format;
    const char* line;
    bool matches;
};

class LogFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LogFormatTest, MatchesWhatTheFormatPrints) {
    EXPECT_EQ(desktop::lineMatchesFormat(GetParam().line, GetParam().format), GetParam().matches)
        << GetParam().format << " / " << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Formats, LogFormatTest,
                         ::testing::Values(FormatCase{"gain %f now", "gain 1.500000 now", true},
                                           FormatCase{"gain %f now", "gain -2 now", true},
                                           FormatCase{"gain %f now", "gain 1. now", false},
                                           FormatCase{"%ld left", "123 left", true},
                                           FormatCase{"%zu left", "-3 left", false},
                                           FormatCase{"100%% of %s", "100% of it all", true},
                                           FormatCase{"%s = %s", "a = b = c", true},
                                           FormatCase{"%s!", "no mark", false},
                                           FormatCase{"%d", "", false}));

}  // namespace
