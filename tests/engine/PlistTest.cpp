/*
 * Checks how property lists are turned into Value trees and written back. Text goes through a
 * parser that reports damage by flag or error string and logs nothing; the file readers return an
 * empty container and log one line naming the file when reading fails. A failed read gives no
 * partial result. The fixture builds a fresh FileUtils singleton for each test and points both its
 * resource root and its writable path at one temporary directory.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/FileUtils.h"
#include "support/TestFiles.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testsupport::ScopedLogCapture;
using testsupport::TempDir;

namespace {

const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>\n"; }

// Repeats the tags around core: "<array>", "</array>", 2 levels and "x" give
// "<array><array>x</array></array>".
std::string nested(const std::string& open, const std::string& close, int levels, const std::string& core) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += core;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops an instance left by earlier code, so that its paths don't carry over into this
        // test.
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setResourceRoot(dir.path());
        files->setWritablePath(dir.path());
    }
    // Runs before the dir member is destroyed, so the singleton never outlives the directory it
    // points to.
    void TearDown() override { FileUtils::destroyInstance(); }

    // Returns the full path; tests may use that or the bare name, which is looked up under the
    // resource root.
    std::string write(const std::string& name, const std::string& text) {
        testsupport::writeFile(dir.file(name), text);
        return dir.file(name);
    }

    TempDir dir{"plist"};
    FileUtils* files = nullptr;
};

}  // namespace

TEST_F(PlistTest, ThreeLevelPlistReadsEveryValueKind) {
    write("game.plist", plist(R"(
<dict>
  <key>title</key><string>小猫 &amp; dog</string>
  <key>count</key><integer>-42</integer>
  <key>big</key><integer>8589934592</integer>
  <key>speed</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2021-04-02T08:00:00Z</date>
  <key>blob</key><data>aGVs
    bG8=</data>
  <key>blank</key><string> </string>
  <key>empty</key><string/>
  <key>levels</key>
  <array>
    <dict>
      <key>x</key><real>10.5</real>
      <key>names</key><array><string>a</string><string>b</string></array>
    </dict>
    <integer>7</integer>
  </array>
</dict>)"));

    ScopedLogCapture log;
    ValueMap map = files->getValueMapFromFile("game.plist");
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    EXPECT_EQ(map.at("title").asString(), "小猫 & dog");
    EXPECT_EQ(map.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(map.at("count").asInt(), -42);
    // 8589934592 is 2 to the 33rd, too large for a 32-bit int, so it has to be read through
    // asInt64.
    EXPECT_EQ(map.at("big").asInt64(), 8589934592LL);
    EXPECT_EQ(map.at("speed").getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(map.at("speed").asDouble(), 2.5);
    EXPECT_EQ(map.at("on"), Value(true));
    EXPECT_EQ(map.at("off"), Value(false));
    EXPECT_EQ(map.at("when").asString(), "2021-04-02T08:00:00Z");
    // The base64 text is split over two lines in the file; the line break and indent are skipped
    // and "aGVsbG8=" decodes to "hello".
    EXPECT_EQ(map.at("blob").asString(), "hello");
    // Whitespace inside a string element is content and must not be trimmed, unlike the layout
    // whitespace between elements.
    EXPECT_EQ(map.at("blank").asString(), " ");
    EXPECT_EQ(map.at("empty"), Value(""));

    const ValueVector& levels = map.at("levels").asValueVector();
    ASSERT_EQ(levels.size(), 2u);
    const ValueMap& first = levels[0].asValueMap();
    EXPECT_FLOAT_EQ(first.at("x").asFloat(), 10.5f);
    // asInt on a real drops the fraction: 10.5 gives 10.
    EXPECT_EQ(first.at("x").asInt(), 10);
    EXPECT_EQ(first.at("names"), Value(ValueVector{Value("a"), Value("b")}));
    EXPECT_EQ(levels[1], Value(7));
}

TEST_F(PlistTest, AnIntegerPastSixtyFourBitsIsClampedToItsEnd) {
    write("wide.plist", plist("<dict><key>up</key><integer>99999999999999999999999</integer>"
                              "<key>down</key><integer>-99999999999999999999999</integer></dict>"));
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile("wide.plist");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map["up"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(map["up"].asInt64(), std::numeric_limits<long long>::max());
    EXPECT_EQ(map["down"].asInt64(), std::numeric_limits<long long>::min());
    // asInt clamps a second time instead of cutting off the high bits. Truncating the 64-bit
    // maximum to 32 bits would give -1, and the minimum would give 0.
    EXPECT_EQ(map["up"].asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(map["down"].asInt(), std::numeric_limits<int>::min());
}

TEST_F(PlistTest, ArrayRootReadsAsAList) {
    write("list.plist", plist("<array><string>one</string><dict><key>k</key><integer>2</integer></dict></array>"));
    ValueVector list = files->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asString(), "one");
    EXPECT_EQ(list[1].asValueMap().at("k").asInt(), 2);
}

TEST_F(PlistTest, DamagedPlistGivesEmptyMapAndOneLogLine) {
    const std::string good = plist("<dict><key>a</key><integer>1</integer></dict>");
    struct Case {
        const char* name;
        std::string text;
    };
    // Several cases hold a good pair or a whole root before the damage, so what was already read
    // must be thrown away. Cutting 20 characters off the good text ends it inside "</integer>".
    // The binary case passes its length, 8 + 1 + 2 = 11 bytes, because a plain C string would stop
    // at the zero byte. The very deep case has to end in an error at the depth limit, not in
    // exhausted stack.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut-in-body", good.substr(0, good.size() - 20)},
        {"wrong-root", plist("<array><integer>1</integer></array>")},
        {"not-xml", "just some words, { not: xml }"},
        {"binary", std::string("bplist00\0\x01\x02", 11)},
        {"unknown-tag", plist("<dict><key>a</key><banana>1</banana></dict>")},
        {"key-without-value", plist("<dict><key>a</key></dict>")},
        {"value-without-key", plist("<dict><integer>1</integer></dict>")},
        {"text-in-dict", plist("<dict>stray<key>a</key><true/></dict>")},
        {"element-in-string", plist("<dict><key>a</key><string>x<b/></string></dict>")},
        {"bad-integer", plist("<dict><key>a</key><integer>twelve</integer></dict>")},
        {"bad-data", plist("<dict><key>a</key><data>!!!</data></dict>")},
        {"two-roots", plist("<dict/><dict/>")},
        {"empty-plist", plist("")},
        {"very-deep", plist("<dict><key>a</key>" + nested("<array>", "</array>", 100000, "") + "</dict>")},
        {"empty-file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(std::string(c.name) + ".plist", c.text);
        ScopedLogCapture log;
        EXPECT_TRUE(files->getValueMapFromFile(path).empty());
        EXPECT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_EQ(log.count(path), 1u) << log.dump();

        // Starts as true so that the parser has to clear it; a flag left alone would fail the
        // check.
        bool ok = true;
        FileUtils::valueMapFromPlistText(c.text, &ok);
        EXPECT_FALSE(ok);
    }
}

TEST_F(PlistTest, DamagedOrMissingListGivesEmptyVectorAndOneLogLine) {
    // The first 60 characters end inside the DOCTYPE line, before any element, and the absent file
    // is never written. Wrong root, cut text and missing file must all look the same to the
    // caller.
    const std::string cases[] = {
        write("dict-root.plist", plist("<dict/>")),
        write("cut.plist", plist("<array><string>a</string></array>").substr(0, 60)),
        dir.file("absent.plist"),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        ScopedLogCapture log;
        EXPECT_TRUE(files->getValueVectorFromFile(path).empty());
        EXPECT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_EQ(log.count(path), 1u) << log.dump();
    }
}

TEST_F(PlistTest, MissingPlistGivesEmptyMapAndALogLineNamingIt) {
    ScopedLogCapture log;
    EXPECT_TRUE(files->getValueMapFromFile("levels/none.plist").empty());
    EXPECT_EQ(log.lines().size(), 1u);
    // The message quotes the name as the caller gave it, not a path completed with the resource
    // root.
    EXPECT_EQ(log.count("\"levels/none.plist\" not found"), 1u) << log.dump();
}

TEST_F(PlistTest, NestingIsReadUpToTheDepthLimit) {
    // The root dict counts as one level and the innermost true element as none. With a limit of 3,
    // the dict plus two arrays is still read, and a third array is refused.
    const int limit = FileUtils::kMaxPlistDepth;
    // The root dict is the first level.
    std::string atLimit = plist("<dict><key>a</key>" + nested("<array>", "</array>", limit - 1, "<true/>") + "</dict>");
    std::string overLimit = plist("<dict><key>a</key>" + nested("<array>", "</array>", limit, "<true/>") + "</dict>");
    bool ok = false;
    ValueMap map = FileUtils::valueMapFromPlistText(atLimit, &ok);
    EXPECT_TRUE(ok);
    // Starts at the outermost array and steps inward once per array, limit - 1 times, which ends
    // at the true element. The pointer refers into map, so map must stay alive and unchanged
    // during the walk.
    const Value* v = &map.at("a");
    for (int i = 0; i < limit - 1; ++i) {
        ASSERT_EQ(v->getType(), Value::Type::VECTOR) << "level " << i;
        v = &v->asValueVector().at(0);
    }
    EXPECT_EQ(*v, Value(true));

    std::string error;
    EXPECT_TRUE(FileUtils::valueMapFromPlistText(overLimit, error).empty());
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
}

TEST_F(PlistTest, WrittenDictReadsBackTheSameValues) {
    // 0.1 has no exact binary form and 1e-300 vanishes in fixed-point output with few decimals, so
    // the writer must emit enough digits for the same double to come back.
    ValueMap inner{{"x", Value(0.1)}, {"tiny", Value(1e-300)}, {"names", Value(ValueVector{Value("a"), Value(3)})}};
    // The text needs escaping, the padded string must keep its spaces, and 1 << 40 needs 64 bits.
    // The empty list inside "list" must come back as an empty list and not disappear.
    ValueMap map{
        {"text", Value("<tag> & \"quotes\" 中文")},
        {"spaces", Value("  padded  ")},
        {"empty", Value("")},
        {"int", Value(-7)},
        {"int64", Value(1LL << 40)},
        {"real", Value(3.25)},
        {"float", Value(0.3f)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"list", Value(ValueVector{Value(ValueMap(inner)), Value(ValueVector{})})},
        {"map", Value(inner)},
    };
    const std::string path = dir.file("out.plist");
    ASSERT_TRUE(files->writeValueMapToFile(map, path));
    ScopedLogCapture log;
    EXPECT_EQ(files->getValueMapFromFile(path), map);
    EXPECT_TRUE(log.lines().empty()) << log.dump();

    // Values of kind none have no plist form and are left out.
    ASSERT_TRUE(files->writeValueMapToFile({{"keep", Value(1)}, {"drop", Value()}}, path));
    EXPECT_EQ(files->getValueMapFromFile(path), (ValueMap{{"keep", Value(1)}}));

    ValueVector list{Value("a"), Value(ValueMap{{"k", Value(2.5)}})};
    // Reuses the path that held a dict, so the write has to replace the old content; a leftover
    // dict root would make the list read fail.
    ASSERT_TRUE(files->writeValueVectorToFile(list, path));
    EXPECT_EQ(files->getValueVectorFromFile(path), list);
}

TEST_F(PlistTest, TextParserReportsDamageWithoutLogging) {
    ScopedLogCapture log;
    // An empty map is also the result of a failed parse, so only the flag tells a valid empty dict
    // from damage. It starts as false so that the parser has to set it.
    bool ok = false;
    EXPECT_TRUE(FileUtils::valueMapFromPlistText(plist("<dict/>"), &ok).empty());
    EXPECT_TRUE(ok);
    // A bare root without the plist element is accepted too.
    EXPECT_EQ(FileUtils::valueMapFromPlistText("<dict><key>a</key><integer>1</integer></dict>", &ok).size(), 1u);
    EXPECT_TRUE(ok);
    std::string error;
    FileUtils::valueVectorFromPlistText(plist("<dict/>"), error);
    EXPECT_EQ(error, "root is <dict>, expected <array>");
    // The error string still holds the previous message; the exact match below requires the parser
    // to replace it, not append to it.
    FileUtils::valueMapFromPlistText("<dict><key>a</key><foo/></dict>", error);
    EXPECT_EQ(error, "unknown element <foo>");
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}
