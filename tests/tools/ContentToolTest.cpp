// Runs kids-content on small manifests and reads what it wrote with the real decoders.
#include <gtest/gtest.h>
#include <png.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <sstream>
#include <string>
#include <vector>

#ifdef KIDS_TOOLS_TEST_SDL_MIXER
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, so tests running side by side do not overwrite each other's
// manifests or output. Everything in it goes away with the object, so results must be read while
// it lives.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kids-content-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // Errors go to ec rather than being thrown, because an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A status of -1 means that the program did not start or did not exit by itself. The tests compare
// with 0, 1 or 2, so it cannot be taken for an expected result.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Makes one shell word of any text, blanks and dollar signs included. Inside single quotes only
// the quote itself is special, so it is written as close, escaped quote, reopen: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the tool through the shell and waits for it. KIDS_CONTENT_TOOL has to expand to the path of
// the program; it is quoted like the arguments, so a path with blanks works.
ToolRun runTool(const std::vector<std::string>& args) {
    std::string command = quoted(KIDS_CONTENT_TOOL);
    for (const auto& a : args) command += " " + quoted(a);
    // Error messages go to stderr, which popen does not read, so it is joined to stdout here. The
    // redirection must stay outside the quoted words, or the tool would get it as an argument.
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    // The loop above reads until the tool closes its end, so the tool cannot hang on a full pipe
    // while pclose waits for it.
    const int raw = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit. Without the check, a process ended by a
    // signal could look like one that returned 0.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The entry names `unzip -Z1` lists, one a line.
ToolRun zipListing(const fs::path& zip) {
    ToolRun listing;
    std::string command = "unzip -Z1 " + quoted(zip.string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The text takes the place of a listing, so a test that prints the output on failure says what
    // went wrong.
    if (!pipe) return {-1, "popen failed"};
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) listing.output.append(buffer.data(), n);
    // When the shell finds no unzip it returns 127, and its message is in the output because
    // stderr is joined in. Tests that check for status 0 then fail with that reason shown.
    listing.status = WEXITSTATUS(pclose(pipe));
    return listing;
}

// A file that cannot be opened reads as an empty string, with no error. Tests that go on to index
// into the bytes therefore check the size first or compare the content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the tool started next sees
// the whole text. Folders that cannot be made throw, which fails the test at once.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes the manifest into its own folder and builds it into dir/out.
struct Built {
    // Declared first, so that the folder exists before the constructor body uses its path. A Built
    // has to stay in scope for as long as the test reads files from out.
    TempDir dir;
    fs::path out;
    ToolRun run;
    // The exit status is kept but not checked here, because many tests build a faulty manifest on
    // purpose and look at run themselves.
    explicit Built(const std::string& manifest) {
        writeFile(dir.path / "m.manifest", manifest);
        // The folder is only named, not created. Tests of bad manifests rely on this when they
        // check that out does not exist afterwards.
        out = dir.path / "out";
        run = runTool({(dir.path / "m.manifest").string(), out.string()});
    }
};

// Reads four bytes, highest first, as PNG, MP4 and MP3 headers store them: 00 00 01 2C gives 300.
// Each char goes through uint8_t because a signed char such as 0x89 would otherwise spread its
// sign over the upper bits. The caller makes sure that at + 3 is inside the string.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Lowest byte first, the order in which RIFF files store their numbers: the bytes 2C 01 00 00 give
// 300. The same bounds rule holds as for be32.
uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
           (uint32_t(uint8_t(s[at + 3])) << 24);
}

// The two bytes are joined as int, to which C++ widens small types, and the outer cast brings the
// result back to 16 bits.
uint16_t le16(const std::string& s, size_t at) {
    return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8));
}

// A decoded picture, rows from the top down with four bytes to a pixel. Both decoders fill it in
// the same layout, so the checks below work alike on PNG and JPEG.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha
    // Pixel (3, 2) of a picture 100 wide starts at byte (2 * 100 + 3) * 4 = 812. Nothing checks
    // the range, so tests assert the size, or rely on the one they asked for, before looking at
    // points.
    std::array<int, 4> at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The size as the PNG's IHDR chunk states it, read from the raw bytes.
bool ihdrSize(const std::string& bytes, uint32_t& w, uint32_t& h) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // The signature takes bytes 0 to 7, the chunk length 8 to 11, the chunk name 12 to 15, then
    // width and height four bytes each, hence the 24. On false, w and h keep their old values.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    w = be32(bytes, 16);
    h = be32(bytes, 20);
    return true;
}

bool decodePng(const fs::path& path, Image& image) {
    png_image png{};
    // libpng's simplified reader refuses a png_image whose version is not set, so this has to come
    // before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Asks libpng to turn whatever the file holds, grey and palette pictures too, into four bytes
    // a pixel. PNG_IMAGE_SIZE below is worked out from this format, so the buffer would have the
    // wrong size if the order changed.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // The stride of 0 means rows packed without gaps, which Image::at counts on. No background is
    // needed because the alpha channel is kept.
    const bool ok = png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// A false result means only that the file could not be opened. Damaged data goes to libjpeg's
// standard error handler, which prints its message and exits the process.
bool decodeJpeg(const fs::path& path, Image& image) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header fills in the default output space, so the choice of RGB must follow it, and
    // jpeg_start_decompress fixes the output, so it must come before that.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    // JPEG has no alpha. Filling with 255 makes each pixel opaque, and the loop below writes only
    // the first three bytes of four.
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c] = row[x * 3 + c];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

// Each channel is compared by itself, alpha included, so a clear pixel is not near an opaque one
// of the same colour. With a tolerance of 2 a red of 217 passes for 219 and 216 does not.
bool near(const std::array<int, 4>& a, const std::array<int, 4>& b, int tolerance) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

std::string show(const std::array<int, 4>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

// A plist value in a compact form: {k=v,...} [a,b] "s" 3 1.5r true false.
std::string compact(const pugi::xml_node& node) {
    const std::string name = node.name();
    if (name == "dict") {
        std::string s = "{";
        bool first = true;
        // A plist dict is a flat run of key, value, key, value. Each round takes two siblings:
        // child is moved to the value at the end, and the loop step then goes on to the next key.
        for (auto child = node.first_child(); child; child = child.next_sibling()) {
            // Gives up on the whole dict rather than skipping the element, so that a misplaced
            // value cannot go unnoticed in the comparison.
            if (std::string(child.name()) != "key") return "<value without key>";
            // For a last key with no value this is pugixml's null node, whose name is empty. It
            // shows up as "<>" in the text, and the loop then ends, since the null node has no
            // next sibling.
            auto value = child.next_sibling();
            if (!first) s += ",";
            first = false;
            s += std::string(child.text().get()) + "=" + compact(value);
            child = value;
        }
        return s + "}";
    }
    if (name == "array") {
        std::string s = "[";
        for (auto child = node.first_child(); child; child = child.next_sibling()) {
            if (child != node.first_child()) s += ",";
            s += compact(child);
        }
        return s + "]";
    }
    // The text is put between quotes without escaping, so a value of say "hi" reads "say "hi"" in
    // the expected strings below.
    if (name == "string") return "\"" + std::string(node.text().get()) + "\"";
    if (name == "integer") return node.text().get();
    // The trailing r keeps a real apart from an integer of the same digits: 2 written as a real
    // gives 2r, as an integer 2.
    if (name == "real") return std::string(node.text().get()) + "r";
    if (name == "true" || name == "false") return name;
    // An element of any other kind shows its name in angle brackets, which makes the comparison
    // fail with the culprit visible.
    return "<" + name + ">";
}

// Parses the file and returns the compact form of its root value, or a reason it is no plist.
std::string plistFile(const fs::path& path) {
    pugi::xml_document doc;
    // pugixml drops the doctype under its default options, so it has to be asked for, or the check
    // further down would find none in any file.
    auto result = doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration);
    if (!result) return std::string("<xml error: ") + result.description() + ">";
    auto plist = doc.child("plist");
    // The chained calls need no null checks: a missing element or attribute gives an empty value
    // in pugixml, which is not "1.0".
    if (!plist || std::string(plist.attribute("version").value()) != "1.0") return "<no plist element>";
    bool doctype = false;
    for (auto n : doc.children()) doctype = doctype || n.type() == pugi::node_doctype;
    if (!doctype) return "<no doctype>";
    return compact(plist.first_child());
}

// A final newline adds no empty line, so "a\n" and "a" both give one element. Blank lines in the
// middle are kept as empty strings.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

// Checks a picture in three parts: its size from the raw header, its border, and its inside, which
// must be one flat colour unless it has a label.
TEST(ContentTool, PicturesHaveTheirSizeFillAndDarkerBorder) {
    struct Case {
        const char* line;
        const char* path;
        int width, height;
        std::array<int, 4> fill;  // -1: any opaque colour
        bool labelled;
    };
    // Between them the cases cover colour names, three, six and eight digit hex, no colour at all,
    // folders made on the way, and labels with and without quotes. The alpha of 0x80 is 128.
    const Case cases[] = {
        {"a.png 100x50 red", "a.png", 100, 50, {219, 41, 41, 255}, false},
        {"deep/b.png 3x7 #336699", "deep/b.png", 3, 7, {0x33, 0x66, 0x99, 255}, false},
        {"c.png 40x40 #00ff0080", "c.png", 40, 40, {0, 255, 0, 128}, false},
        {"d.png 16x16 transparent", "d.png", 16, 16, {0, 0, 0, 0}, false},
        {"e.png 20x10", "e.png", 20, 10, {-1, -1, -1, 255}, false},
        {"f.png 120x40 white \"Two words\"", "f.png", 120, 40, {255, 255, 255, 255}, true},
        {"g.png 90x30 Hello there", "g.png", 90, 30, {-1, -1, -1, 255}, true},
        {"h.png 1x1 #fff", "h.png", 1, 1, {153, 153, 153, 255}, false},
    };
    // All cases share one manifest and so one run of the tool. A single faulty line would stop
    // them all, which the status check reports before any picture is read.
    std::string manifest;
    for (const auto& c : cases) manifest += std::string(c.line) + "\n";
    Built built(manifest);
    ASSERT_EQ(built.run.status, 0) << built.run.output;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(ihdrSize(readFile(built.out / c.path), w, h));
        EXPECT_EQ(w, uint32_t(c.width));
        EXPECT_EQ(h, uint32_t(c.height));
        Image image;
        ASSERT_TRUE(decodePng(built.out / c.path, image));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        // A picture less than 3 wide has no inside pixel to take the fill from. For the 1x1 white
        // one the expected value is 255 * 0.6 = 153.
        if (c.width < 3) {
            // All border: the 1x1 white picture is a darker white.
            EXPECT_TRUE(near(image.at(0, 0), c.fill, 2)) << show(image.at(0, 0));
            continue;
        }
        // With a border one pixel wide, (1, 1) is the first pixel inside it. The border is then
        // judged against this measured value, so the check also works where the test does not know
        // the colour.
        auto fill = image.at(1, 1);
        if (c.fill[0] >= 0) {
            EXPECT_TRUE(near(fill, c.fill, 2)) << show(fill);
        }
        // Also runs for the cases marked -1, whose colour is left open but which must be opaque
        // all the same.
        EXPECT_EQ(fill[3], c.fill[3]);
        // The border is the fill at 60% brightness, same alpha, on all four sides.
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, c.height / 2}, {c.width / 2, c.height - 1}, {0, c.height - 1}}) {
            auto border = image.at(x, y);
            // The colour of a fully clear pixel cannot be seen, and straight alpha leaves it
            // without meaning, so only the alpha counts.
            if (fill[3] == 0) {
                EXPECT_EQ(border[3], 0);
                continue;
            }
            // For the red fill, 219 gives 131 and 41 gives 25 after rounding. The tolerance of 3
            // leaves room for the fill being a rounded value itself.
            std::array<int, 4> darker = {int(std::lround(fill[0] * 0.6)), int(std::lround(fill[1] * 0.6)),
                                         int(std::lround(fill[2] * 0.6)), fill[3]};
            EXPECT_TRUE(near(border, darker, 3)) << x << "," << y << ": " << show(border) << " want " << show(darker);
        }
        // Counts inside pixels that leave the fill colour. A plain picture must have none, and a
        // label must change more than 20, which a few stray pixels would not reach.
        int differing = 0;
        for (int y = 1; y < c.height - 1; ++y)
            for (int x = 1; x < c.width - 1; ++x) differing += near(image.at(x, y), fill, 2) ? 0 : 1;
        if (c.labelled) {
            EXPECT_GT(differing, 20) << "label not drawn";
        } else {
            EXPECT_EQ(differing, 0);
        }
    }
}

// Words followed by at:X,Y are drawn about that place only; the rest stays centred.
TEST(ContentTool, PlacedWordsAreDrawnWhereTheySay) {
    // Places are parts of the width and height: 0.15 of 200 puts the title about row 30, and
    // 0.25,0.8 puts the quoted words about column 75, row 160. A third number is the height of the
    // words, where 0.05 of 200 makes 10 pixels.
    Built built("top.png 300x200 white Title at:0.5,0.15\n"
                "both.png 300x200 white \"Left words\" at:0.25,0.8 Middle\n"
                "small.png 300x200 white Wide at:0.5,0.5,0.05\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    // Inked pixels in the rows [y0, y1) and columns [x0, x1).
    auto inked = [](const Image& image, int x0, int x1, int y0, int y1) {
        // Words on white are dark, so a red value under 128 counts as ink. The border of a white
        // picture is 153 and does not count, and the ranges leave it out as well.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += image.at(x, y)[0] < 128 ? 1 : 0;
        return n;
    };
    Image top, both;
    ASSERT_TRUE(decodePng(built.out / "top.png", top));
    ASSERT_TRUE(decodePng(built.out / "both.png", both));
    // Row 30 lies well inside the first band, and the empty second band shows that the title was
    // not drawn in the centre too.
    EXPECT_GT(inked(top, 1, 299, 1, 60), 20);
    EXPECT_EQ(inked(top, 1, 299, 60, 199), 0);
    EXPECT_GT(inked(both, 1, 150, 130, 199), 20) << "the placed words, lower left";
    EXPECT_EQ(inked(both, 150, 299, 130, 199), 0);
    EXPECT_GT(inked(both, 1, 299, 60, 130), 20) << "the centred word";
    Image small;
    ASSERT_TRUE(decodePng(built.out / "small.png", small));
    // Words 10 high about row 100 cover rows 95 to 105. The band from 90 to 109 holds them, and
    // the next line wants the rest of the picture bare.
    EXPECT_GT(inked(small, 1, 299, 90, 110), 10) << "words ten pixels high about the middle";
    EXPECT_EQ(inked(small, 1, 299, 1, 90) + inked(small, 1, 299, 110, 199), 0);
}

TEST(ContentTool, StripsDrawOneCharacterACell) {
    // Three characters, the blank being one of them, at 20 pixels a cell make a picture 60 wide.
    // The height stays that of one cell.
    Built b("num.png strip 20x30 \"0 2\" #ff0000\n");
    ASSERT_EQ(b.run.status, 0) << b.run.output;
    Image image;
    ASSERT_TRUE(decodePng(b.out / "num.png", image));
    ASSERT_EQ(image.width, 60);
    ASSERT_EQ(image.height, 30);
    auto inked = [&](int cell) {
        // Looks only at the columns of one cell, so ink spilling over from a neighbour would show
        // up as ink in the blank cell.
        for (int y = 0; y < 30; ++y)
            for (int x = cell * 20; x < cell * 20 + 20; ++x)
                if (image.at(x, y)[3] > 128) return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(1)) << "a blank leaves its cell empty";
    EXPECT_TRUE(inked(2));
    EXPECT_EQ(image.at(0, 0)[3], 0) << "the ground is transparent";
    // Neighbouring cells read as one number: the ink of "1" and "0" side by side nearly meets.
    Built count("count.png strip 25x30 0123456789\n");
    ASSERT_EQ(count.run.status, 0) << count.run.output;
    Image digits;
    ASSERT_TRUE(decodePng(count.out / "count.png", digits));
    // The digits run from 0, so "0" is in columns 0 to 24 and "1" in columns 25 to 49. Half opaque
    // counts as ink, which ignores the faint edge of smoothed letters.
    auto inkedColumn = [&](int x) {
        for (int y = 0; y < 30; ++y)
            if (digits.at(x, y)[3] > 128) return true;
        return false;
    };
    // Both start at 25 so that a digit without ink gives a wide gap and fails, instead of passing
    // unseen. If "1" ends at column 46 and "0" begins at 2, the gap is (2 + 25) - (46 - 25) - 1 =
    // 5 columns.
    int oneRight = 25, zeroLeft = 25;
    for (int x = 25; x < 50; ++x)
        if (inkedColumn(x)) oneRight = x;  // the last inked column of "1"
    for (int x = 24; x >= 0; --x)
        if (inkedColumn(x)) zeroLeft = x;  // the first inked column of "0"
    // In "10" the 0 is drawn 25 to the right of the 1: the blank columns between their ink.
    EXPECT_LE((zeroLeft + 25) - (oneRight - 25) - 1, 6) << "the gap from a 1 to a 0 after it";
    // The size alone is not enough for a strip, because its width is the number of characters
    // times the cell width.
    Built bad("num.png strip 20x30\n");
    EXPECT_EQ(bad.run.status, 1);
    EXPECT_NE(bad.run.output.find("strip wants"), std::string::npos) << bad.run.output;
}

// Single characters set apart by blanks are taken for a row of cells, and the tool refuses them as
// a centred label. The accepted cases mark the limits: two characters only, characters joined by a
// slash, whole words, and the word strip standing after the size, where it is no keyword.
TEST(ContentTool, APictureLabelledAsACharacterRowMustBeAStrip) {
    struct Case {
        const char* line;
        bool refused;
    } cases[] = {
        {"num.png 1000x139 #5d4037 \"0 1 2 3 4 5 6 7 8 9\"\n", true},
        {"num.png 300x50 A B C\n", true},
        {"num.png 1000x139 strip\n", false},
        {"num.png 100x20 #5d4037 \"1 2\"\n", false},
        {"num.png 70x40 0/1\n", false},
        {"num.png 300x50 \"Two words\"\n", false},
        {"num.png strip 100x139 0123456789 #5d4037\n", false},
    };
    for (const Case& c : cases) {
        Built b(c.line);
        // The exit code and the message are checked separately, so a line refused for some other
        // reason does not count as this refusal.
        EXPECT_EQ(b.run.status, c.refused ? 1 : 0) << c.line << b.run.output;
        EXPECT_EQ(b.run.output.find("must be a strip of its cells") != std::string::npos, c.refused) << c.line;
    }
}

// Two separate builds give one.png the same colour although their manifests differ, so the colour
// can depend neither on the line's neighbours nor on chance. A second path in the first build has
// to get another.
TEST(ContentTool, PictureColourComesFromThePathWhenNotGiven) {
    Built built("one.png 8x8\none_again.png 8x8\ncopy_of_one/one.png 8x8\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    Built again("one.png 8x8\n");
    ASSERT_EQ(again.run.status, 0) << again.run.output;
    Image a, b, c;
    ASSERT_TRUE(decodePng(built.out / "one.png", a));
    ASSERT_TRUE(decodePng(again.out / "one.png", b));
    ASSERT_TRUE(decodePng(built.out / "one_again.png", c));
    EXPECT_EQ(a.at(3, 3), b.at(3, 3)) << "same path, same colour";
    EXPECT_NE(a.at(3, 3), c.at(3, 3)) << "other path, other colour";
}

TEST(ContentTool, JpegPicturesDecodeWithTheirSizeAndColour) {
    Built built("photos/p.jpg 80x60 #2050c0\nphotos/q.jpeg 33x17 yellow Q\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    Image p, q;
    ASSERT_TRUE(decodeJpeg(built.out / "photos/p.jpg", p));
    EXPECT_EQ(p.width, 80);
    EXPECT_EQ(p.height, 60);
    // JPEG loses a little colour, so the tolerance is 8 where the PNG tests use 2 or 3. The point
    // is the centre, far from the darker border, whose edge the compression smears.
    EXPECT_TRUE(near(p.at(40, 30), {0x20, 0x50, 0xc0, 255}, 8)) << show(p.at(40, 30));
    ASSERT_TRUE(decodeJpeg(built.out / "photos/q.jpeg", q));
    EXPECT_EQ(q.width, 33);
    EXPECT_EQ(q.height, 17);
}

// Each case is a manifest and the compact text of the plist it must give. The comparison covers
// the whole tree, so an extra, missing or reordered key fails as surely as a wrong value.
TEST(ContentTool, PlistFormsWriteTheirStructure) {
    struct Case {
        const char* name;
        const char* manifest;
        const char* path;
        const char* expected;
    };
    // There are two ways to write a plist: a block closed by end, where the indentation makes the
    // nesting, and a single line of key=value pairs. In a block the type is named; on one line and
    // in an inline array it follows from the text, so 3 is an integer, "3" in quotes a string and
    // 4.5 a real.
    const Case cases[] = {
        {"three levels",
         "plist UILayer/gameList.plist\n"
         "  dict\n"
         "    key  string value\n"
         "    key2 integer 3\n"
         "    list array\n"
         "      string a\n"
         "      dict\n"
         "        x real 1.5\n"
         "        deeper array 1 two \"3\" 4.5 true\n"
         "end\n",
         "UILayer/gameList.plist", "{key=\"value\",key2=3,list=[\"a\",{x=1.5r,deeper=[1,\"two\",\"3\",4.5r,true]}]}"},
        {"implied root dict, comments and blank lines",
         "plist p.plist\n"
         "# about the game\n"
         "name string Tom and Jerry\n"
         "\n"
         "   # indented comment\n"
         "spaced string \"a  b\"\n"
         "empty string\n"
         "\"key with blanks\" bool false\n"
         "on true\n"
         "n int -12\n"
         "end\n",
         "p.plist", "{name=\"Tom and Jerry\",spaced=\"a  b\",empty=\"\",key with blanks=false,on=true,n=-12}"},
        {"root array",
         "plist list.plist\n"
         "array\n"
         "  string first\n"
         "  array\n"
         "    integer 1\n"
         "  dict\n"
         "end\n",
         "list.plist", "[\"first\",[1],{}]"},
        {"closing back out of nested containers",
         "plist back.plist\n"
         "  a dict\n"
         "    b dict\n"
         "      c integer 1\n"
         "  d integer 2\n"
         "end\n",
         "back.plist", "{a={b={c=1}},d=2}"},
        {"one line", "flat.plist plist name=Tom age=7 score=99.5 shy=false code=\"007\" id:string=12 n:real=2\n",
         "flat.plist", "{name=\"Tom\",age=7,score=99.5r,shy=false,code=\"007\",id=\"12\",n=2r}"},
        {"one line, empty", "empty.plist plist\n", "empty.plist", "{}"},
        {"only decimal numbers are numbers", "n.plist plist a=0x1e b=inf c=1e3 d=-0.5 e=+4\n", "n.plist",
         "{a=\"0x1e\",b=\"inf\",c=1e3r,d=-0.5r,e=4}"},
        {"escapes in strings", "plist e.plist\n  t string \"say \\\"hi\\\"\"\n  amp string <&>\nend\n", "e.plist",
         "{t=\"say \"hi\"\",amp=\"<&>\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Built built(c.manifest);
        ASSERT_EQ(built.run.status, 0) << built.run.output;
        // compact keeps the order of the document, so the keys must be written in the order of the
        // manifest.
        EXPECT_EQ(plistFile(built.out / c.path), c.expected);
    }
}

TEST(ContentTool, SheetPacksFramesIntoTheTextureInRows) {
    // The ball takes columns 0 to 31 and the turned star 32 to 71, which leaves 128 - 72 = 56
    // columns, too few for the 60 of the bar. The bar starts a new row below the tallest frame so
    // far, at 32.
    Built built("ui/sheet.plist sheet textures/sheet.png 128x64 ball.png 32x32 star.png 30x40 rotated bar 60x16\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    // ball at the left, star turned to 40x30 beside it, bar too wide for the rest of the row.
    EXPECT_EQ(plistFile(built.out / "ui/sheet.plist"),
              "{frames={"
              "ball.png={frame=\"{{0,0},{32,32}}\",offset=\"{0,0}\",rotated=false,"
              "sourceColorRect=\"{{0,0},{32,32}}\",sourceSize=\"{32,32}\"},"
              "star.png={frame=\"{{32,0},{30,40}}\",offset=\"{0,0}\",rotated=true,"
              "sourceColorRect=\"{{0,0},{30,40}}\",sourceSize=\"{30,40}\"},"
              "bar={frame=\"{{0,32},{60,16}}\",offset=\"{0,0}\",rotated=false,"
              "sourceColorRect=\"{{0,0},{60,16}}\",sourceSize=\"{60,16}\"}},"
              "metadata={format=2,realTextureFileName=\"../textures/sheet.png\",size=\"{128,64}\","
              "textureFileName=\"../textures/sheet.png\"}}");
    // The plist and the texture are checked apart, since frames at the right numbers are of no use
    // if the pixels lie elsewhere.
    Image texture;
    ASSERT_TRUE(decodePng(built.out / "textures/sheet.png", texture));
    EXPECT_EQ(texture.width, 128);
    EXPECT_EQ(texture.height, 64);
    auto opaque = [&](int x, int y) { return texture.at(x, y)[3] == 255; };
    // The points are the first and last pixels of each frame: the star begins at 32 and ends at 32
    // + 40 - 1 = 71, and the bar ends at row 32 + 16 - 1 = 47. The points wanted clear lie just
    // outside the frames, apart from one in the far corner.
    EXPECT_TRUE(opaque(0, 0) && opaque(31, 31));
    EXPECT_TRUE(opaque(32, 0) && opaque(71, 29)) << "the turned star spans 40 wide, 30 high";
    EXPECT_FALSE(opaque(71, 30) || opaque(72, 0));
    EXPECT_TRUE(opaque(0, 32) && opaque(59, 47));
    EXPECT_FALSE(opaque(60, 32) || opaque(0, 48) || opaque(127, 63));
}

TEST(ContentTool, SkeletonJsonHasTheAnimationsSkinsAndRegion) {
    // One line has to give three files: the skeleton's JSON, its atlas text and the page picture.
    // The size goes into all three, so the test looks for 80 and 120 in each.
    Built built("spine/hero.json skeleton spine/hero.atlas.txt std:1.0 walk:1.2 \"jump\":0.75 skins:default,red "
                "size:80x120\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    rapidjson::Document doc;
    const std::string json = readFile(built.out / "spine/hero.json");
    // The parse is asserted because looking up members in a failed document would trip rapidjson's
    // own assertions and end the program.
    ASSERT_FALSE(doc.Parse(json.c_str()).HasParseError());
    ASSERT_TRUE(doc.IsObject());
    const auto& skeleton = doc["skeleton"];
    EXPECT_STREQ(skeleton["spine"].GetString(), "3.8.99");
    EXPECT_EQ(skeleton["width"].GetDouble(), 80);
    EXPECT_EQ(skeleton["height"].GetDouble(), 120);

    const auto& bones = doc["bones"];
    // The parent stands before its child in the list, and the first bone has none.
    ASSERT_EQ(bones.Size(), 2u);
    EXPECT_STREQ(bones[0]["name"].GetString(), "root");
    EXPECT_FALSE(bones[0].HasMember("parent"));
    EXPECT_STREQ(bones[1]["parent"].GetString(), "root");
    // The child's name is read from the file instead of being fixed here. What matters is that the
    // slot and the animations refer to the same bone.
    const std::string child = bones[1]["name"].GetString();

    ASSERT_EQ(doc["slots"].Size(), 1u);
    const auto& slot = doc["slots"][0];
    EXPECT_EQ(slot["bone"].GetString(), child);
    EXPECT_STREQ(slot["attachment"].GetString(), "hero");

    const auto& skins = doc["skins"];
    ASSERT_TRUE(skins.IsObject());
    EXPECT_EQ(skins.MemberCount(), 2u);
    for (const char* skin : {"default", "red"}) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(skins.HasMember(skin));
        // The path runs skin, slot, attachment. The attachment has the name of the skeleton file
        // without its ending, and each skin must hold it.
        const auto& region = skins[skin][slot["name"].GetString()]["hero"];
        EXPECT_EQ(region["width"].GetDouble(), 80);
        EXPECT_EQ(region["height"].GetDouble(), 120);
    }

    const auto& animations = doc["animations"];
    EXPECT_EQ(animations.MemberCount(), 3u);
    // The length of an animation is the time of its last key, so the seconds from the manifest
    // must turn up there, with a first key at 0.
    for (auto [name, seconds] : {std::pair{"std", 1.0}, {"walk", 1.2}, {"jump", 0.75}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(animations.HasMember(name));
        const auto& keys = animations[name]["bones"][child.c_str()]["rotate"];
        ASSERT_GE(keys.Size(), 2u);
        EXPECT_EQ(keys[0]["time"].GetDouble(), 0.0);
        EXPECT_DOUBLE_EQ(keys[keys.Size() - 1]["time"].GetDouble(), seconds);
    }

    // Compared line by line, blanks at the start included, as the indentation tells a region's
    // properties from its name. The page is named without a folder because it lies beside the
    // atlas.
    EXPECT_EQ(lines(readFile(built.out / "spine/hero.atlas.txt")),
              (std::vector<std::string>{"hero.png", "size: 80,120", "format: RGBA8888", "filter: Linear,Linear",
                                        "repeat: none", "hero", "  rotate: false", "  xy: 0, 0", "  size: 80, 120",
                                        "  orig: 80, 120", "  offset: 0, 0", "  index: -1"}));
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(ihdrSize(readFile(built.out / "spine/hero.png"), w, h));
    EXPECT_EQ(w, 80u);
    EXPECT_EQ(h, 120u);
}

// The atlas page shows the words given, never the skeleton's file name.
TEST(ContentTool, ASkeletonPageShowsItsLabelOrNoWords) {
    // A label is told by its pixels: page is the picture to look at, and labelled says whether
    // words are expected in it.
    struct Case {
        const char* line;
        const char* page;
        bool labelled;
    };
    // The label with a blank in it is quoted as a whole, prefix included. The third skeleton has a
    // long file name and no label, so any words on its page could only come from that name.
    const Case cases[] = {
        {"s/skip.json skeleton s/skip.atlas.txt std:1 size:120x60 label:Skip", "s/skip.png", true},
        {"s/gift.json skeleton s/gift.atlas.txt \"label:A gift\" open:1 size:120x60", "s/gift.png", true},
        {"s/sys_ani_lock.json skeleton s/sys_ani_lock.atlas.txt std:1 size:120x60", "s/sys_ani_lock.png", false},
    };
    std::string manifest;
    for (const auto& c : cases) manifest += std::string(c.line) + "\n";
    Built built(manifest);
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Image image;
        ASSERT_TRUE(decodePng(built.out / c.page, image));
        // The regions here fill the whole page, so (1, 1) lies inside the border and gives the
        // ground colour, as in the picture test.
        auto fill = image.at(1, 1);
        int differing = 0;
        for (int y = 1; y < image.height - 1; ++y)
            for (int x = 1; x < image.width - 1; ++x) differing += near(image.at(x, y), fill, 2) ? 0 : 1;
        EXPECT_EQ(differing > 20, c.labelled) << differing;
    }
    rapidjson::Document doc;
    // The temporary string lives until the end of the statement. That is long enough, since this
    // form of Parse copies the text it keeps.
    ASSERT_FALSE(doc.Parse(readFile(built.out / "s/gift.json").c_str()).HasParseError());
    EXPECT_FALSE(doc["animations"].HasMember("label")) << "the label is no animation";
}

// A head showing its animal, and another look while it is picked; an effect that leaves nothing
// behind once played; a pointing hand whose fingertip a bone marks.
TEST(ContentTool, SkeletonLooksVanishingEndsAndPointers) {
    // Looks are numbered as they come: the plain picture is head, the Rabbit look head_1 and the
    // Picked look head_2, which both light animations share. 2_std has no look of its own and so
    // shows head.
    Built built(
        "s/head.json skeleton s/head.atlas.txt 1_std:1 1_light:1 2_std:1 2_light:1 size:40x30 label:Who colour:blue "
        "\"look:1_std=#ff0000 Rabbit\" \"look:1_light 2_light=#00ff00 Picked\"\n"
        "s/burst.json skeleton s/burst.atlas.txt star0:0.8 loop:1 size:20x20 vanish:star0\n"
        "s/hand.json skeleton s/hand.atlas.txt click:0.5 size:60x100 pointer:-20,150\n"
        "s/npc.json skeleton s/npc.atlas.txt std:1 size:60x100 offset:5,50\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    rapidjson::Document head;
    ASSERT_FALSE(head.Parse(readFile(built.out / "s/head.json").c_str()).HasParseError());
    // Each animation keeps to its picture from its first key to its last.
    for (auto [animation, region] : {std::pair{"1_std", "head_1"}, {"1_light", "head_2"}, {"2_std", "head"},
                                     {"2_light", "head_2"}}) {
        SCOPED_TRACE(animation);
        const auto& keys = head["animations"][animation]["slots"]["body"]["attachment"];
        // A loop over no keys would pass without checking anything, so the list has to hold at
        // least one.
        ASSERT_GT(keys.Size(), 0u);
        for (const auto& key : keys.GetArray()) EXPECT_STREQ(key["name"].GetString(), region);
        EXPECT_TRUE(head["skins"]["default"]["body"].HasMember(region));
    }
    // Three pictures of 40x30 side by side make a page of 120x30, with the regions at x 0, 40 and
    // 80.
    EXPECT_EQ(lines(readFile(built.out / "s/head.atlas.txt")),
              (std::vector<std::string>{"head.png", "size: 120,30", "format: RGBA8888", "filter: Linear,Linear",
                                        "repeat: none", "head", "  rotate: false", "  xy: 0, 0", "  size: 40, 30",
                                        "  orig: 40, 30", "  offset: 0, 0", "  index: -1", "head_1",
                                        "  rotate: false", "  xy: 40, 0", "  size: 40, 30", "  orig: 40, 30",
                                        "  offset: 0, 0", "  index: -1", "head_2", "  rotate: false",
                                        "  xy: 80, 0", "  size: 40, 30", "  orig: 40, 30", "  offset: 0, 0",
                                        "  index: -1"}));
    Image page;
    ASSERT_TRUE(decodePng(built.out / "s/head.png", page));
    // One point in each region, two pixels in from its corner: 2, 42 and 82. It must show the
    // colour given for that look, which ties the numbers in the atlas to the pixels.
    EXPECT_TRUE(near(page.at(2, 2), {46, 102, 219, 255}, 2)) << show(page.at(2, 2));
    EXPECT_TRUE(near(page.at(42, 2), {255, 0, 0, 255}, 2)) << show(page.at(42, 2));
    EXPECT_TRUE(near(page.at(82, 2), {0, 255, 0, 255}, 2)) << show(page.at(82, 2));

    rapidjson::Document burst;
    ASSERT_FALSE(burst.Parse(readFile(built.out / "s/burst.json").c_str()).HasParseError());
    const auto& played = burst["animations"]["star0"]["slots"]["body"]["attachment"];
    EXPECT_STREQ(played[0]["name"].GetString(), "burst");
    // A key with a null name takes the attachment away, so nothing stays on screen after the last
    // moment. Only star0 is listed under vanish, and loop must end with its picture still there.
    EXPECT_TRUE(played[played.Size() - 1]["name"].IsNull());
    const auto& looped = burst["animations"]["loop"]["slots"]["body"]["attachment"];
    EXPECT_STREQ(looped[looped.Size() - 1]["name"].GetString(), "burst");

    rapidjson::Document hand;
    ASSERT_FALSE(hand.Parse(readFile(built.out / "s/hand.json").c_str()).HasParseError());
    // Index 2 is the bone after the root and the body, and it exists for the sake of the pointer
    // option.
    const auto& tip = hand["bones"][2];
    EXPECT_STREQ(tip["name"].GetString(), "tip");
    EXPECT_EQ(tip["x"].GetDouble(), -20);
    EXPECT_EQ(tip["y"].GetDouble(), 150);
    // The picture's top centre is the fingertip, and the press turns nothing.
    const auto& region = hand["skins"]["default"]["body"]["hand"];
    // The tip lies at y 150 and the picture is 100 high. For its top edge to meet the tip, its
    // centre has to be at 150 - 50 = 100, with the same x as the tip.
    EXPECT_EQ(region["x"].GetDouble(), -20);
    EXPECT_EQ(region["y"].GetDouble(), 100);
    for (const auto& key : hand["animations"]["click"]["bones"]["body"]["rotate"].GetArray())
        EXPECT_EQ(key["angle"].GetDouble(), 0);
    rapidjson::Document npc;
    ASSERT_FALSE(npc.Parse(readFile(built.out / "s/npc.json").c_str()).HasParseError());
    EXPECT_STREQ(npc["bones"][1]["name"].GetString(), "body");
    // An offset moves the bone and not the region. The region therefore has no x of its own, which
    // the check on "x" below makes sure of; a shift there would make the picture swing round a
    // point outside its middle.
    EXPECT_EQ(npc["bones"][1]["x"].GetDouble(), 5) << "the picture turns about its own middle";
    EXPECT_EQ(npc["bones"][1]["y"].GetDouble(), 50);
    EXPECT_FALSE(npc["skins"]["default"]["body"]["npc"].HasMember("x"));
    Image picture;
    ASSERT_TRUE(decodePng(built.out / "s/hand.png", picture));
    // Column 30 is the middle of the 60 wide picture and row 3 is just below its top, where the
    // pointer places the fingertip.
    EXPECT_GT(picture.at(30, 3)[3], 200) << "the fingertip is drawn at the top centre";
    EXPECT_EQ(picture.at(2, 3)[3], 0) << "beside the finger is clear";
}

// A dial and a drawn thing are pictures; a maze's background carries its walls, start and end.
TEST(ContentTool, DrawingsAndMazesAreDrawnIntoPictures) {
    // The maze picture names a plist of the same manifest, whose block stands above it. Its points
    // are x_y texts, and the last two numbers of the start and end entries give the places of the
    // rings.
    Built built(
        "plist maze/G03_1.plist\n"
        "  lines array\n"
        "    dict\n"
        "      linewidth string 8\n"
        "      points array 100_300 1036_300\n"
        "  start2Pt string 0_0_150_400\n"
        "  end2Pt string 850_330_950_400\n"
        "end\n"
        "maze/bg.png 1136x768 #ffffff maze:maze/G03_1.plist\n"
        "clock.png 100x100 #ff0000 draw:dial\n"
        "dot.png 100x100 #ffffff draw:dot\n"
        "ring.png 100x100 transparent draw:ring\n"
        "tray.png 200x100 #ff0000 draw:tray\n"
        "plate.png 400x400 transparent Title at:0.5,0.035,0.04 draw:titleplate\n"
        "apple.png 100x100 #ffffff draw:apple\n"
        "odd.png 200x100 #ffffff draw:apple@0.25,0.5,0.8 draw:fish@0.75,0.5,0.8\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    Image maze;
    ASSERT_TRUE(decodePng(built.out / "maze/bg.png", maze));
    // The wall from (100, 300) to (1036, 300) of the maze's points, y up: pixel row 768 - 300.
    const auto wall = maze.at(500, 468);
    EXPECT_LT(wall[0], 150) << show(wall);
    // This point is 28 rows above the wall, whose line is only 8 wide, so the ground must still be
    // plain white.
    EXPECT_TRUE(near(maze.at(500, 440), {255, 255, 255, 255}, 2)) << "off the wall";
    // A y of 400 counted from the bottom is row 768 - 400 = 368. The column is the point's x moved
    // right by 46, so 150 gives 196.
    EXPECT_FALSE(near(maze.at(150 + 46, 368), {255, 255, 255, 255}, 10)) << "the start ring";
    EXPECT_FALSE(near(maze.at(950 + 46, 368), {255, 255, 255, 255}, 10)) << "the end ring";
    Image clock;
    ASSERT_TRUE(decodePng(built.out / "clock.png", clock));
    EXPECT_EQ(clock.at(2, 2)[3], 0) << "a round face: clear corners";
    // The wide tolerance lets the face be shaded towards its rim. Only the general colour is
    // checked here.
    EXPECT_TRUE(near(clock.at(50, 6), {255, 0, 0, 255}, 60)) << show(clock.at(50, 6));
    Image dot;
    ASSERT_TRUE(decodePng(built.out / "dot.png", dot));
    EXPECT_EQ(dot.at(5, 5)[3], 0) << "a round dot: clear corners";
    EXPECT_TRUE(near(dot.at(50, 50), {255, 255, 255, 255}, 2)) << "in its colour: " << show(dot.at(50, 50));
    Image ring;
    ASSERT_TRUE(decodePng(built.out / "ring.png", ring));
    EXPECT_EQ(ring.at(50, 50)[3], 0) << "a ring: hollow";
    EXPECT_EQ(ring.at(3, 3)[3], 0) << "a ring: clear corners";
    // Column 91 lies on the bright band and 96 on its dark edge, so the two points together fix
    // the band's place to within a few pixels.
    EXPECT_TRUE(near(ring.at(91, 50), {255, 219, 26, 255}, 4)) << "bright on the ring: " << show(ring.at(91, 50));
    EXPECT_LT(ring.at(96, 50)[0], 90) << "edged in dark: " << show(ring.at(96, 50));
    Image tray;
    ASSERT_TRUE(decodePng(built.out / "tray.png", tray));
    // The middle of the top edge and of the right edge are checked, since clear corners alone
    // would also fit a shape that touches the sides.
    EXPECT_EQ(tray.at(100, 0)[3], 0) << "a tray: a clear margin at its picture's edges";
    EXPECT_EQ(tray.at(199, 50)[3], 0) << "a tray: a clear margin at its picture's edges";
    EXPECT_TRUE(near(tray.at(100, 50), {255, 0, 0, 255}, 2)) << "in its colour: " << show(tray.at(100, 50));
    Image plate;
    ASSERT_TRUE(decodePng(built.out / "plate.png", plate));
    // The title is centred at 0.035 * 400 = row 14 and is 0.04 * 400 = 16 high, so the plate
    // belongs at the top and the middle of the picture stays clear.
    EXPECT_EQ(plate.at(200, 200)[3], 0) << "see-through below its title";
    EXPECT_EQ(plate.at(150, 6)[3], 255) << "an opaque plate under the title";
    Image apple;
    ASSERT_TRUE(decodePng(built.out / "apple.png", apple));
    // The ground is white, which has plenty of red too. The low green on the next line is what
    // tells the apple from it.
    EXPECT_GT(apple.at(50, 60)[0], 180);
    EXPECT_LT(apple.at(50, 60)[1], 80) << "red in the middle: " << show(apple.at(50, 60));
    Image odd;
    ASSERT_TRUE(decodePng(built.out / "odd.png", odd));
    // The numbers after @ are centre and height in parts of the picture. On 200x100 the apple is
    // centred on column 50 and the fish on column 150, both 80 high, so they do not meet.
    EXPECT_GT(odd.at(50, 55)[0], 180) << "an apple on the left: " << show(odd.at(50, 55));
    EXPECT_GT(odd.at(140, 50)[2], 180) << "a fish on the right: " << show(odd.at(140, 50));
}

// The shapes and things a puzzle's pieces and a story's steps show, and the marks, draw on their
// tiles and leave the corners be; a shadow of one is its shape alone in grey, the silhouette of the spot its
// piece goes to.
TEST(ContentTool, ShapesAndTheirShadowsAreDrawn) {
    // The point differs from shape to shape because it must fall on a part that is drawn: the ring
    // is hollow in the middle, and the moon's body lies to the left.
    const struct {
        const char* name;
        int x, y;  // a point of the 100 x 100 drawing
    } cases[] = {{"circle", 50, 50}, {"square", 50, 50}, {"triangle", 50, 60}, {"star", 50, 53},
                 {"moon", 25, 50},   {"cup", 40, 55},    {"leaf", 50, 50},     {"cloud", 50, 50},
                 {"house", 50, 50},  {"boat", 30, 70},     {"seed", 50, 60},     {"sprout", 38, 60},
                 {"bud", 50, 26},    {"flower", 50, 30},   {"egg", 50, 54},      {"crack", 50, 70},
                 {"chick", 50, 58},  {"hen", 50, 58},      {"snowflakes", 50, 50}, {"snowball", 60, 60},
                 {"snowman", 50, 70}, {"melted", 50, 78},  {"book", 30, 52},       {"tick", 40, 74},
                 {"cross", 50, 50},   {"ring", 91, 50}};
    std::string manifest;
    for (const auto& c : cases) {
        // Drawings go on black and shadows on white, so that each stands out from its ground. The
        // shadow is given the centre and the full height, so the same point can be used for both.
        manifest += std::string(c.name) + ".png 100x100 #000000 draw:" + c.name + "\n";
        manifest += std::string(c.name) + "-shadow.png 100x100 #ffffff shadow:" + c.name + "@0.5,0.5,1\n";
    }
    Built built(manifest);
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    for (const auto& c : cases) {
        Image drawn, shadow;
        ASSERT_TRUE(decodePng(built.out / (std::string(c.name) + ".png"), drawn)) << c.name;
        ASSERT_TRUE(decodePng(built.out / (std::string(c.name) + "-shadow.png"), shadow)) << c.name;
        const auto inked = drawn.at(c.x, c.y);
        // The brightest channel is enough, as a coloured shape may be dark in the other two. The
        // ground is 0 in all three.
        EXPECT_GT(std::max({inked[0], inked[1], inked[2]}), 100) << c.name << " drawn: " << show(inked);
        EXPECT_TRUE(near(drawn.at(3, 3), {0, 0, 0, 255}, 2)) << c.name << " leaves its corner";
        const auto grey = shadow.at(c.x, c.y);
        // The range from 121 to 199 leaves out the white ground and any dark outline. Red and
        // green less than 12 apart mean a grey rather than the colour of the shape.
        EXPECT_TRUE(grey[0] > 120 && grey[0] < 200 && std::abs(grey[0] - grey[1]) < 12)
            << c.name << " shadow: " << show(grey);
        EXPECT_TRUE(near(shadow.at(3, 3), {255, 255, 255, 255}, 2)) << c.name << " shadow leaves its corner";
    }
}

// A figure the game shows mirrored carries its words mirrored, so that on screen they read right.
TEST(ContentTool, MirroredWordsAreTheWordsTurnedOver) {
    // Both skeletons are alike but for the option, so any difference between the pages beyond the
    // turning comes from it.
    Built built("s/plain.json skeleton s/plain.atlas.txt std:1 size:200x80 colour:white label:Baker\n"
                "s/turned.json skeleton s/turned.atlas.txt std:1 size:200x80 colour:white label:Baker words:mirrored\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    Image plain, turned;
    ASSERT_TRUE(decodePng(built.out / "s/plain.png", plain));
    ASSERT_TRUE(decodePng(built.out / "s/turned.png", turned));
    int differing = 0, inked = 0;
    for (int y = 2; y < 78; ++y)
        for (int x = 2; x < 198; ++x) {
            // In a picture 200 wide, column x turned over is column 199 - x. Reading ink as yes or
            // no leaves out small differences in the smoothing.
            const bool ink = plain.at(x, y)[0] < 128;
            inked += ink ? 1 : 0;
            differing += ink != (turned.at(199 - x, y)[0] < 128) ? 1 : 0;
        }
    EXPECT_GT(inked, 100);
    // A few edge pixels may fall otherwise when words are drawn the other way round, so under a
    // twentieth may differ: with 400 inked pixels, fewer than 20.
    EXPECT_LT(differing, inked / 20) << "the mirrored page is the plain one turned over";
}

// Words on top stand in the picture's upper part, the lower half left to a hand on the figure.
TEST(ContentTool, TopWordsStandInThePicturesUpperPart) {
    // The page is 120 high and row 48 is the limit, so words must keep to the top 40 percent. The
    // loops start at 3 to stay clear of the border.
    Built built("s/top.json skeleton s/top.atlas.txt std:1 size:80x120 colour:white label:Mole words:top\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    Image page;
    ASSERT_TRUE(decodePng(built.out / "s/top.png", page));
    int upper = 0, lower = 0;
    for (int y = 3; y < 117; ++y)
        for (int x = 3; x < 77; ++x)
            if (page.at(x, y)[0] < 128) ++(y < 48 ? upper : lower);
    EXPECT_GT(upper, 50);
    EXPECT_EQ(lower, 0) << "no words below the upper part";
}

// The JSON and the atlas are put in different folders on purpose. The page must follow the atlas,
// both in its folder and in its name, since the atlas is what names it.
TEST(ContentTool, SkeletonWithoutOptionsHasDefaultSkinAndSize) {
    Built built("a/pet.json skeleton b/pet.atlas.txt idle:2\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(readFile(built.out / "a/pet.json").c_str()).HasParseError());
    ASSERT_EQ(doc["skins"].MemberCount(), 1u);
    EXPECT_TRUE(doc["skins"].HasMember("default"));
    EXPECT_EQ(doc["skeleton"]["width"].GetDouble(), 100);
    EXPECT_TRUE(fs::exists(built.out / "b/pet.png"));
    EXPECT_EQ(lines(readFile(built.out / "b/pet.atlas.txt")).at(0), "pet.png");
}

TEST(ContentTool, WavHeaderDescribesTheSilence) {
    // The second sound has no length in its line and must come out as 0.5 seconds.
    Built built("s/a.wav sound 0.2\ns/b.wav sound\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    for (auto [path, seconds] : {std::pair{"s/a.wav", 0.2}, {"s/b.wav", 0.5}}) {
        SCOPED_TRACE(path);
        const std::string wav = readFile(built.out / path);
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // RIFF counts what follows its first 8 bytes, so the number is the file size less 8. In
        // the same way the data chunk counts only the bytes after the 44 of the header.
        EXPECT_EQ(le32(wav, 4), wav.size() - 8);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(wav, 16), 16u);
        EXPECT_EQ(le16(wav, 20), 1u);  // PCM
        // Channels, bits and rate are read from the file, not fixed. What is checked is that the
        // derived fields agree with them and that the length comes out right.
        const uint16_t channels = le16(wav, 22), bits = le16(wav, 34);
        const uint32_t rate = le32(wav, 24);
        EXPECT_EQ(le32(wav, 28), rate * channels * bits / 8);
        EXPECT_EQ(le16(wav, 32), channels * bits / 8);
        EXPECT_EQ(wav.substr(36, 4), "data");
        const uint32_t data = le32(wav, 40);
        EXPECT_EQ(data, wav.size() - 44);
        // The divisor is the bytes for one second. At 44100 Hz, mono and 16 bits that would be
        // 88200, so 0.2 seconds would take 17640 bytes.
        EXPECT_NEAR(double(data) / (rate * channels * bits / 8), seconds, 1e-3);
        EXPECT_EQ(wav.find_first_not_of('\0', 44), std::string::npos) << "silence";
    }
}

// Walks the file from frame header to frame header. There is no table of frames in an MP3, so one
// wrong length makes the next sync check fail.
TEST(ContentTool, Mp3IsAChainOfLayerThreeFrames) {
    Built built("m.mp3 sound 1.0\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    const std::string mp3 = readFile(built.out / "m.mp3");
    // Both tables are indexed by bits of the header. An entry of 0 or -1 gives no usable frame
    // length, and the assertions in the loop refuse it before it goes into the arithmetic.
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static const int rates[] = {44100, 48000, 32000, -1};
    size_t at = 0;
    int frames = 0;
    while (at + 4 <= mp3.size()) {
        const uint32_t header = be32(mp3, at);
        // A header begins with eleven set bits, and the next fields give the version, the layer,
        // the bitrate, the rate and one padding bit.
        ASSERT_EQ(header >> 21, 0x7ffu) << "sync lost at byte " << at;
        ASSERT_EQ((header >> 19) & 3, 3u) << "MPEG-1";
        ASSERT_EQ((header >> 17) & 3, 1u) << "Layer III";
        const int bitrate = kbps[(header >> 12) & 15], rate = rates[(header >> 10) & 3];
        ASSERT_GT(bitrate, 0);
        ASSERT_GT(rate, 0);
        if (frames == 0) {
            // MPEG-1 mono: 4 header bytes and 17 of side information, then the tag.
            EXPECT_EQ(mp3.substr(21, 4), "Info") << "the length frame comes first";
        }
        // At 128 kbit/s and 44100 Hz this is 144 * 128000 / 44100 = 417 bytes, the fraction
        // dropped, or 418 with the padding bit set. The 144 is 1152 samples divided by 8 bits.
        at += 144 * bitrate * 1000 / rate + ((header >> 9) & 1);
        ++frames;
    }
    // The loop also ends when a frame claims more bytes than are left, so the end has to be met
    // exactly.
    EXPECT_EQ(at, mp3.size()) << "a frame runs past the end";
    // 1152 samples a frame, less the Info frame and the encoder's padding at both ends.
    EXPECT_NEAR((frames - 1) * 1152.0 / 44100, 1.0, 0.1);
}

TEST(ContentTool, SizedVideoIsARealMovieOfPicturesAndSound) {
    Built built("v/lesson.mp4 video 1.0 64x48 red \"Lesson one\"\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    const std::string mp4 = readFile(built.out / "v/lesson.mp4");
    ASSERT_GE(mp4.size(), 16u);
    EXPECT_EQ(mp4.substr(4, 4), "ftyp");
    // Top-level boxes: the media and the movie box, which names both tracks' sample kinds.
    std::string top;
    std::size_t moov = 0, moovSize = 0;
    // An MP4 is a row of boxes, each beginning with its own length and a four letter name. The
    // length counts these 8 bytes, so adding it leads to the next box.
    for (std::size_t at = 0; at + 8 <= mp4.size();) {
        const std::size_t size = be32(mp4, at);
        // A length under 8 could not even hold the box's own header, and a length of 0 would keep
        // the loop at the same place for ever.
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + size, mp4.size()) << "a box runs past the end";
        const std::string type = mp4.substr(at + 4, 4);
        top += type + " ";
        if (type == "moov") moov = at, moovSize = size;
        at += size;
    }
    EXPECT_NE(top.find("mdat"), std::string::npos) << top;
    // Stays 0 when no moov box was found, and the message then lists the boxes that were there.
    ASSERT_GT(moovSize, 0u) << top;
    const std::string movie = mp4.substr(moov, moovSize);
    // The names of the sample kinds lie several boxes deep. Searching the bytes of the movie box
    // finds them without a walk through each level.
    EXPECT_NE(movie.find("mp4v"), std::string::npos) << "an MPEG-4 picture track";
    EXPECT_NE(movie.find("mp4a"), std::string::npos) << "an AAC sound track";
    // The pictures carry data: 25 of them are far more than a header.
    EXPECT_GT(mp4.size(), 2000u);
}

TEST(ContentTool, OggAndMp4HeadersAreWellFormed) {
    Built built("o.ogg sound 0.5\nv/intro.mp4 video 3.5\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    const std::string ogg = readFile(built.out / "o.ogg");
    // The first Ogg page has 27 bytes of header, one byte for its single segment and the 30 byte
    // identification packet of Vorbis, 58 in all. That packet therefore begins at byte 28.
    ASSERT_GT(ogg.size(), 58u);
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    // The length is given because the text begins with a byte that is no letter: 1 marks the
    // identification packet, and the six letters follow.
    EXPECT_EQ(ogg.substr(28, 7), std::string("\x01vorbis", 7));

    const std::string mp4 = readFile(built.out / "v/intro.mp4");
    ASSERT_GE(mp4.size(), 16u);
    EXPECT_EQ(mp4.substr(4, 4), "ftyp");
    // The length of the first box is also where the second one starts. A video line without a size
    // gives just these two boxes, so moov must end at the end of the file.
    size_t at = be32(mp4, 0);
    ASSERT_EQ(mp4.substr(at + 4, 4), "moov");
    EXPECT_EQ(at + be32(mp4, at), mp4.size());
    // Skips the 8 byte header of moov to reach the first box inside it.
    const size_t mvhd = at + 8;
    ASSERT_EQ(mp4.substr(mvhd + 4, 4), "mvhd");
    EXPECT_EQ(be32(mp4, mvhd), 108u);
    // After the box header come version and flags, then the creation and the modification time,
    // four bytes each, which puts the timescale at 20 and the duration at 24. With a timescale of
    // 1000, 3.5 seconds would be 3500.
    const uint32_t timescale = be32(mp4, mvhd + 20), duration = be32(mp4, mvhd + 24);
    ASSERT_GT(timescale, 0u);
    EXPECT_DOUBLE_EQ(double(duration) / timescale, 3.5);
}

#ifdef KIDS_TOOLS_TEST_SDL_MIXER
TEST(ContentTool, SoundsPlayThroughTheMixerWithTheirLength) {
    Built built("a.wav sound 0.4\nb.ogg sound 0.6\nc.mp3 sound 0.8\n");
    ASSERT_EQ(built.run.status, 0) << built.run.output;
    // Lets the test run on machines without a sound device. SDL picks its driver while it starts
    // up, so the variable has to be set before SDL_Init.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may have been opened with other values than those asked for. Chunks are converted
    // to what it really uses, so their length has to be worked out from that.
    Mix_QuerySpec(&frequency, &format, &channels);
    for (auto [path, seconds] : {std::pair{"a.wav", 0.4}, {"b.ogg", 0.6}, {"c.mp3", 0.8}}) {
        SCOPED_TRACE(path);
        const std::string full = (built.out / path).string();
        // Each file is loaded in two ways: as music, where the mixer tells the length, and as a
        // chunk, which it decodes in full. A wrong length in a header would show in the first and
        // missing data in the second.
        Mix_Music* music = Mix_LoadMUS(full.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_NEAR(Mix_MusicDuration(music), seconds, 0.06);
        Mix_FreeMusic(music);
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // For 44100 Hz, mono and 16 bits a second has 88200 bytes, so 0.4 seconds come to 35280.
        // The margin of 0.06 allows for the whole frames and the padding of the packed formats.
        const double chunkSeconds = double(chunk->alen) / (frequency * channels * SDL_AUDIO_BITSIZE(format) / 8);
        EXPECT_NEAR(chunkSeconds, seconds, 0.06);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();
}
#endif

TEST(ContentTool, TextAndCopiesLandInTheTreeAndInTheDepfile) {
    TempDir dir;
    writeFile(dir.path / "src/data/readme.txt", "from the source tree\n");
    writeFile(dir.path / "src/fonts/a.ttf", "A");
    writeFile(dir.path / "src/fonts/sub/b.ttf", "B");
    // The three copy lines stand for the three forms: a file under a new name, a file into a
    // folder, marked by the final slash, where it keeps its name, and a folder with all that is
    // below it.
    writeFile(dir.path / "m.manifest",
              "t/hello.txt text \"hello\\n  world\"\n"
              "t/words.txt text plain words here\n"
              "copy data/readme.txt docs/readme.txt\n"
              "copy data/readme.txt kept/\n"
              "copy fonts assets/fonts\n");
    const fs::path out = dir.path / "out", deps = dir.path / "tree.d";
    // Copy sources are looked up under the folder given with --source, which here is not the
    // manifest's own folder.
    ToolRun run = runTool({"--source", (dir.path / "src").string(), "--depfile", deps.string(),
                       (dir.path / "m.manifest").string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    // In quotes, \n becomes a line break and the two blanks after it are kept. No newline is added
    // at the end of the file.
    EXPECT_EQ(readFile(out / "t/hello.txt"), "hello\n  world");
    EXPECT_EQ(readFile(out / "t/words.txt"), "plain words here");
    EXPECT_EQ(readFile(out / "docs/readme.txt"), "from the source tree\n");
    EXPECT_EQ(readFile(out / "kept/readme.txt"), "from the source tree\n");
    EXPECT_EQ(readFile(out / "assets/fonts/a.ttf"), "A");
    EXPECT_EQ(readFile(out / "assets/fonts/sub/b.ttf"), "B");
    const std::string depfile = readFile(deps);
    // rfind with a start of 0 can match only at the very beginning, so this asks whether the
    // depfile opens with the stamp file as its target.
    EXPECT_EQ(depfile.rfind((out / ".kids-content-tree").string() + ":", 0), 0u) << depfile;
    // Each file of a copied folder must be listed by itself, or a change in one of them would not
    // lead to a new build.
    for (const char* input : {"m.manifest", "src/data/readme.txt", "src/fonts/a.ttf", "src/fonts/sub/b.ttf"})
        EXPECT_NE(depfile.find((dir.path / input).string()), std::string::npos) << input << " in " << depfile;
}

// An include is looked up from the folder of the manifest that holds it: deeper/more.manifest,
// named in parts/game.manifest, is found in parts/deeper.
TEST(ContentTool, IncludedManifestsAddTheirEntriesAndDependencies) {
    TempDir dir;
    writeFile(dir.path / "m.manifest", "a.txt text top\ninclude parts/game.manifest\n");
    writeFile(dir.path / "parts/game.manifest", "b.txt text middle\ninclude deeper/more.manifest\n");
    writeFile(dir.path / "parts/deeper/more.manifest", "c.txt text bottom\n");
    const fs::path out = dir.path / "out", deps = dir.path / "tree.d";
    ToolRun run = runTool({"--depfile", deps.string(), (dir.path / "m.manifest").string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(out / "a.txt"), "top");
    EXPECT_EQ(readFile(out / "b.txt"), "middle");
    EXPECT_EQ(readFile(out / "c.txt"), "bottom");
    // Only included files are looked for here. Without them in the depfile, an edit to a part
    // would leave the old tree in place.
    const std::string depfile = readFile(deps);
    for (const char* input : {"parts/game.manifest", "parts/deeper/more.manifest"})
        EXPECT_NE(depfile.find((dir.path / input).string()), std::string::npos) << input << " in " << depfile;
}

// Include and stage-line mistakes; a stage declared twice names both places.
TEST(ContentTool, IncludeAndStageMistakesNameTheirFileAndLine) {
    // top and part are the texts of the two manifests. Since a clash involves two lines, message
    // holds the place where it was noticed and alsoNamed the place of the earlier line, or null
    // where one place is enough.
    struct Case {
        const char* top;
        const char* part;
        const char* message;
        const char* alsoNamed = nullptr;
    } cases[] = {
        {"include missing.manifest\n", "", "m.manifest:1: cannot read included manifest 'missing.manifest'"},
        {"include\n", "", "m.manifest:1: include wants: include path.manifest"},
        {"x.txt text one\ninclude part.manifest\n", "\nx.txt text two\n",
         "part.manifest:2: 'x.txt' is already written by "},
        {"include part.manifest\n", "bad.png 10\n", "part.manifest:1: "},
        {"include part.manifest\n", "include part.manifest\n", "includes nest deeper than"},
        {"stage September W1 1 GUUID=1001\ninclude part.manifest\n", "stage October W1 1 GUUID=1001\n",
         "part.manifest:1: stage 1001 is already declared at ", "m.manifest:1"},
        {"stage September W1 1 GUUID=1001\ninclude part.manifest\n", "\nstage September W1 1 GUUID=1002\n",
         "part.manifest:2: September W1 place 1 is already taken by stage 1001 at ", "m.manifest:1"},
        {"stage Smarch W1 1 GUUID=1\n", "", "m.manifest:1: stage: 'Smarch' is no month"},
        {"stage May W5 1 GUUID=1\n", "", "m.manifest:1: stage: 'W5' is no week"},
        {"stage May W1 0 GUUID=1\n", "", "m.manifest:1: stage: '0' is no place in the week"},
        {"stage May W1 1 GId=3\n", "", "m.manifest:1: stage: GUUID=... is missing"},
        {"stage May W1 1 GUUID=1 GUUID=2\n", "", "m.manifest:1: stage: duplicate key 'GUUID'"},
        {"stage May W1\n", "", "m.manifest:1: stage wants"},
        {"stagetable a.plist\ninclude part.manifest\n", "stagetable b.plist\n", "a second stagetable line"},
        {"plist t.plist\n  May dict\nend\nstagetable t.plist\nstage May W1 1 GUUID=1\n", "",
         "'t.plist' holds May itself and stage rows fill it too"},
    };
    // part.manifest is written for each case, even when empty, so only a name such as
    // missing.manifest is truly not there. One case has the part include itself, which must end
    // with an error about the depth rather than run on.
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.path / "m.manifest", c.top);
        writeFile(dir.path / "part.manifest", c.part);
        ToolRun run = runTool({(dir.path / "m.manifest").string(), (dir.path / "out").string()});
        EXPECT_EQ(run.status, 1) << c.top;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.top << " gave: " << run.output;
        if (c.alsoNamed) { EXPECT_NE(run.output.find(c.alsoNamed), std::string::npos) << run.output; }
        // One case has a correct line for x.txt in its top manifest. That file must not appear
        // either, since one error stops the whole build.
        EXPECT_FALSE(fs::exists(dir.path / "out" / "x.txt"));
    }
}

TEST(ContentTool, BadLinesAreReportedWithTheirLineNumber) {
    // Each case is one faulty line with a part of the message it must give. The pieces leave out
    // the end where the tool goes on to list what it would have taken.
    struct Case {
        const char* badLine;
        const char* message;
    };
    const Case cases[] = {
        {"pics/a.png 10xq", "bad picture size '10xq'"},
        {"pics/a.png 0x10", "bad picture size '0x10'"},
        {"pics/a.png 99999x10", "bad picture size"},
        {"pics/a.gif 10x10", "must end in .png, .jpg or .jpeg"},
        {"pics/a.png 10x10 #12345", "bad colour '#12345'"},
        {"pics/a.png 10x10 red Top at:0.5", "bad place 'at:0.5'"},
        {"pics/a.png 10x10 red Top at:1.5,0.2", "bad place 'at:1.5,0.2'"},
        {"pics/a.png 10x10 red at:0.5,0.2 Top", "'at:0.5,0.2' places no words"},
        {"pics/a.png 10x10 red Top at:0.5,0.2,0", "bad place 'at:0.5,0.2,0'"},
        {"pics/a.png", "needs a kind"},
        {"pics/a.png picture", "unknown kind 'picture'"},
        {"../outside.txt text hi", "leaves the output root"},
        {"/abs.txt text hi", "must be relative"},
        {"a.txt text \"open quote", "unterminated quote"},
        {"a.plist plist novalue", "key=value"},
        {"a.plist plist n:int=abc", "bad integer 'abc'"},
        {"a.plist sheet t.png 10x10 f 20x20", "frame 'f' does not fit"},
        {"a.plist sheet t.png 64x64 f 8x8 g", "frame 'g' needs a size"},
        {"a.plist sheet t.png 64x64 f 8x8 f 8x8", "duplicate frame 'f'"},
        {"a.plist sheet t.jpg 64x64 f 8x8", "must end in .png"},
        {"a.json skeleton a.atlas.txt std:abc", "bad duration 'abc' for animation 'std'"},
        {"a.json skeleton a.atlas.txt std", "want name:seconds"},
        {"a.json skeleton a.atlas.txt std:1 size:0x5", "bad attachment size"},
        {"a.json skeleton a.atlas.txt std:1 \"look:walk=red Hi\"", "the animation 'walk', which the skeleton"},
        {"a.json skeleton a.atlas.txt std:1 \"look:std Hi\"", "look wants"},
        {"a.json skeleton a.atlas.txt std:1 vanish:gone", "vanish names the animation 'gone'"},
        {"a.json skeleton a.atlas.txt std:1 pointer:1", "bad fingertip '1'"},
        {"a.json skeleton a.atlas.txt std:1 colour:#12", "bad colour '#12'"},
        {"a.json skeleton a.atlas.txt std:1 offset:3", "bad offset '3'"},
        {"pics/a.png 10x10 draw:unicorn", "no drawing 'unicorn' (draw: takes dial, apple"},
        {"pics/a.png 10x10 draw:apple@0.5,0.5", "bad place '0.5,0.5' of a drawing"},
        {"pics/a.png 10x10 shadow:apple", "bad place '' of a drawing (want shadow:NAME@X,Y,H"},
        {"pics/a.png 10x10 maze:no/maze.plist", "maze 'no/maze.plist' is no plist of this build"},
        {"a.aiff sound 1", "must end in .wav, .ogg or .mp3"},
        {"a.wav sound -1", "bad sound length '-1'"},
        {"a.mp4 video", "video wants its length"},
        {"a.mp4 video 1 65x48", "bad movie size '65x48'"},
        {"a.mp4 video 1 4000x3000", "bad movie size '4000x3000'"},
        {"a.mp4 video 1 64x48 #12", "bad colour '#12'"},
        {"copy nothing/here.png x.png", "copy source 'nothing/here.png' not found"},
        {"end", "'end' without a plist block"},
        {"ok.txt text again", "'ok.txt' is already written by line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badLine);
        Built built(std::string("# fixtures\nok.txt text fine\n") + c.badLine + "\nlater.txt text fine\n");
        EXPECT_EQ(built.run.status, 1);
        EXPECT_NE(built.run.output.find("m.manifest:3: "), std::string::npos) << built.run.output;
        EXPECT_NE(built.run.output.find(c.message), std::string::npos) << built.run.output;
        // The good lines before and after the fault leave no trace, so the manifest has to be
        // checked to its end before the first file is written.
        EXPECT_FALSE(fs::exists(built.out)) << "nothing is written for a bad manifest";
    }
}

TEST(ContentTool, BadPlistBlockLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* block;  // lines 2.. of the manifest; the faulty line is line 4
        const char* message;
    };
    // The indented lines are what matters here. A deeper line is allowed only below a container,
    // and a line that comes back must meet an indentation already in use.
    const Case cases[] = {
        {"plist p.plist\n  a integer 1\n  b integer x\nend\n", "bad integer 'x'"},
        {"plist p.plist\n  a integer 1\n    b integer 2\nend\n", "indentation does not match"},
        {"plist p.plist\n  a dict\n      b integer 2\n    c integer 3\nend\n", "indentation does not match"},
        {"plist p.plist\n  a integer 1\n  a integer 2\nend\n", "duplicate key 'a'"},
        {"plist p.plist\n  a integer 1\n  b colour red\nend\n", "unknown plist type 'colour'"},
        {"plist p.plist\n  a integer 1\n  lonely\nend\n", "needs a type"},
        {"plist p.plist\n  a integer 1\n  d dict x\nend\n", "takes no value"},
        {"plist p.plist\n  list array\n    key string v\nend\n", "array items take no key"},
        {"plist p.plist\n  dict\n  a integer 1\nend\n", "outside the root dict"},
        {"plist p.plist\n  a integer 1\n\tb integer 2\nend\n", "tab in indentation"},
        {"plist p.plist\n  a integer 1\n  b real 1.5.2\nend\n", "bad real '1.5.2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Built built(std::string("# plist\n") + c.block);
        EXPECT_EQ(built.run.status, 1);
        const int line = std::string(c.message) == "indentation does not match" &&
                                 std::string(c.block).find("c integer") != std::string::npos
                             ? 5
                             : 4;
        EXPECT_NE(built.run.output.find("m.manifest:" + std::to_string(line) + ": "), std::string::npos)
            << built.run.output;
        EXPECT_NE(built.run.output.find(c.message), std::string::npos) << built.run.output;
    }
}

TEST(ContentTool, UnclosedPlistBlockPointsAtItsStart) {
    Built built("a.txt text x\nplist p.plist\n  a integer 1\n");
    EXPECT_EQ(built.run.status, 1);
    EXPECT_NE(built.run.output.find("m.manifest:2: plist block for 'p.plist' is not closed with 'end'"),
              std::string::npos)
        << built.run.output;
}

TEST(ContentTool, EveryBadLineIsReportedNotJustTheFirst) {
    Built built("a.png 1x\nfine.txt text ok\nb.wav sound x\n");
    EXPECT_EQ(built.run.status, 1);
    EXPECT_NE(built.run.output.find("m.manifest:1: "), std::string::npos) << built.run.output;
    EXPECT_NE(built.run.output.find("m.manifest:3: "), std::string::npos) << built.run.output;
    EXPECT_NE(built.run.output.find("2 error(s)"), std::string::npos) << built.run.output;
}

// A second run into the same folder must leave just what the new manifest names. The stamp file
// tells the tool's own tree from any other folder, and only a folder with it may be replaced.
TEST(ContentTool, RebuildReplacesItsOwnTreeButRefusesAForeignFolder) {
    TempDir dir;
    const fs::path manifest = dir.path / "m.manifest", out = dir.path / "out";
    writeFile(manifest, "old.txt text old\nkeep.txt text v1\n");
    ASSERT_EQ(runTool({manifest.string(), out.string()}).status, 0);
    writeFile(manifest, "keep.txt text v2\n");
    ASSERT_EQ(runTool({manifest.string(), out.string()}).status, 0);
    EXPECT_FALSE(fs::exists(out / "old.txt")) << "files dropped from the manifest go away";
    EXPECT_EQ(readFile(out / "keep.txt"), "v2");
    EXPECT_TRUE(fs::exists(out / ".kids-content-tree"));
    // The name with .partial must be gone once a run has succeeded, so that nothing half made is
    // left beside the stamp.
    EXPECT_FALSE(fs::exists(out / ".kids-content-tree.partial"));

    const fs::path foreign = dir.path / "mine";
    writeFile(foreign / "precious.txt", "do not touch");
    ToolRun run = runTool({manifest.string(), foreign.string()});
    // The folder holds a file and no stamp, so the tool has to stop before it writes or deletes.
    // Both the message and the untouched content are checked.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("refusing to overwrite"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(foreign / "precious.txt"), "do not touch");
}

TEST(ContentTool, CommandLineMistakesGiveUsageOrAClearMessage) {
    // Exit code 2 is for a command line that makes no sense, and 1 for a manifest that cannot be
    // read or holds errors.
    EXPECT_EQ(runTool({}).status, 2);
    EXPECT_EQ(runTool({"--bogus", "a", "b"}).status, 2);
    ToolRun missing = runTool({"/nonexistent/m.manifest", "/tmp/never"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot read manifest /nonexistent/m.manifest"), std::string::npos);
    TempDir dir;
    writeFile(dir.path / "m.manifest", "a.png 3x3\n");
    // With --check the manifest is the only argument and no output folder is given. The code tells
    // good from bad just as a build would.
    EXPECT_EQ(runTool({"--check", (dir.path / "m.manifest").string()}).status, 0);
    writeFile(dir.path / "bad.manifest", "a.png 3\n");
    EXPECT_EQ(runTool({"--check", (dir.path / "bad.manifest").string()}).status, 1);
}

TEST(ContentTool, IncludeWithRenameMovesTheFoldersItNames) {
    // The part is included as it is and again with its month folder moved into a package.
    const char* part =
        "September/G1/bg.png 20x10 red\n"
        "September/G1/a.json skeleton September/G1/a.atlas.txt std:1.0\n"
        "September/top.txt text top\n"
        "Septembers/other.txt text kept\n"
        "shared.txt text shared\n";
    // A case with a message must fail with it, and files is then not looked at. A null message
    // means that the build has to pass and leave each of the files behind.
    struct Case {
        const char* name;
        const char* top;
        std::vector<const char*> files;  // written when the build passes
        const char* message;             // the error when it does not
    } cases[] = {
        {"renamed", "include part.manifest rename September=pkg/October\n",
         {"pkg/October/G1/bg.png", "pkg/October/G1/a.json", "pkg/October/G1/a.atlas.txt", "pkg/October/G1/a.png",
          "Septembers/other.txt", "shared.txt"},
         nullptr},
        {"the first matching pair wins", "include part.manifest rename September/G1=one September=two Septembers=three/\n",
         {"one/bg.png", "one/a.atlas.txt", "two/top.txt", "three/other.txt", "shared.txt"}, nullptr},
        {"paths outside the folder clash with the plain include",
         "include part.manifest\ninclude part.manifest rename September=pkg/October\n", {},
         "part.manifest:4: 'Septembers/other.txt' is already written by line 4; this one comes through the rename at "},
        {"renamed onto a path written above", "pkg/October/G1/bg.png 4x4\ninclude part.manifest rename September=pkg/October\n",
         {}, "'pkg/October/G1/bg.png' is already written by "},
        {"a pair matching nothing", "include part.manifest rename Octobre=pkg/October\n", {},
         "m.manifest:1: rename 'Octobre' matches no path of 'part.manifest'"},
        {"a pair leaving the tree", "include part.manifest rename September=../October\n", {}, "m.manifest:1: bad rename"},
        {"no pair", "include part.manifest rename\n", {}, "m.manifest:1: include wants: include path.manifest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path / "m.manifest", c.top);
        writeFile(dir.path / "part.manifest", part);
        ToolRun run = runTool({(dir.path / "m.manifest").string(), (dir.path / "out").string()});
        if (c.message) {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.output;
        for (const char* file : c.files) EXPECT_TRUE(fs::exists(dir.path / "out" / file)) << file;
        // Each passing case moves September, so the old name must be gone entirely. Whole path
        // parts are compared: September=two does not touch Septembers, and the pair for
        // September/G1 is tried first because it stands first.
        EXPECT_FALSE(fs::exists(dir.path / "out/September"));
    }
}

TEST(ContentTool, ZipsAFolderWrittenAboveWithFolderEntriesAndStableBytes) {
    // The files to be packed are ordinary entries of the same manifest and stand above the zip
    // line that gathers them.
    const std::string manifest =
        "pkg/src/October/SceneUI/sys_main_bg_1.png 40x30 orange\n"
        "pkg/src/October/Data/info.txt text hello\n"
        "pkg/October.zip zip pkg/src\n";
    Built first(manifest);
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    fs::path zip = first.out / "pkg/October.zip";
    ASSERT_TRUE(fs::exists(zip));
    // unzip lists the entries, folders first as sorted, names relative to the zipped folder.
    ToolRun listing = zipListing(zip);
    ASSERT_EQ(listing.status, 0) << listing.output;
    // Folders have entries of their own, ending in a slash, each before its content. The names
    // leave out pkg/src, so unpacking gives October/ at the top.
    EXPECT_EQ(listing.output,
              "October/\nOctober/Data/\nOctober/Data/info.txt\nOctober/SceneUI/\nOctober/SceneUI/sys_main_bg_1.png\n");
    // The same manifest gives the same bytes, so the package digest is stable.
    Built second(manifest);
    // The two builds run in different temporary folders, so equal bytes also mean that no path of
    // the build folder got into the package.
    EXPECT_EQ(readFile(zip), readFile(second.out / "pkg/October.zip"));
    // With a subfolder, only that month goes in, its names still relative to the zipped folder.
    Built two(manifest + "pkg/src/November/Data/info.txt text other\npkg/November.zip zip pkg/src November\n");
    ASSERT_EQ(two.run.status, 0) << two.run.output;
    EXPECT_FALSE(readFile(two.out / "pkg/October.zip").empty());
    // The folder to pack is still pkg/src and November only narrows the choice, which is why the
    // names begin with November/ and October is not in the list.
    EXPECT_EQ(zipListing(two.out / "pkg/November.zip").output, "November/\nNovember/Data/\nNovember/Data/info.txt\n");
    // A zip of a folder nothing wrote fails the build; a bad line is refused by the check.
    Built missing("pkg/October.zip zip pkg/none\n");
    EXPECT_EQ(missing.run.status, 1);
    Built bad("pkg/October.zip zip\n");
    EXPECT_EQ(bad.run.status, 1);
    EXPECT_NE(bad.run.output.find("zip wants"), std::string::npos) << bad.run.output;
}

TEST(ContentTool, StageLinesOfEveryManifestFillTheStageTableInPlaceOrder) {
    TempDir dir;
    // The stage table is named once in the top manifest, while its rows come from the parts. One
    // part is included a second time under a rename, to see that its rows are not added again.
    writeFile(dir.path / "m.manifest",
              "stagetable UILayer/gameList.plist\n"
              "include games/b.manifest\n"
              "include games/a.manifest\n"
              "include games/a.manifest rename September=pkg/October\n");
    writeFile(dir.path / "games/a.manifest",
              "September/A/bg.png 4x4\n"
              "stage September W1 2 GId=7 GName=A GChName=\"a b\" GUUID=1002 WEnd=1 extra=x\n"
              "stage October W2 1 GUUID=1011 GId=7\n");
    // The keys are written out of order here, and the table must give them as GId, GScore, GUUID,
    // WEnd. The empty score stays in as an empty string, and each value is a string even if it
    // looks like a number.
    writeFile(dir.path / "games/b.manifest", "stage September W1 1 WEnd=0 GUUID=1001 GId=8 GScore=\"\"\n");
    const fs::path out = dir.path / "out";
    ToolRun run = runTool({(dir.path / "m.manifest").string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    // The rows of a week in place order, their keys in the table's usual order; the renamed
    // include brings its files but not its stages a second time.
    EXPECT_EQ(plistFile(out / "UILayer/gameList.plist"),
              "{September={W1={GInf=[{GId=\"8\",GScore=\"\",GUUID=\"1001\",WEnd=\"0\"},"
              "{GId=\"7\",GName=\"A\",GChName=\"a b\",GUUID=\"1002\",WEnd=\"1\",extra=\"x\"}]}},"
              "October={W2={GInf=[{GId=\"7\",GUUID=\"1011\"}]}}}");
    // Shows that the second include was really carried out, so the single set of rows above does
    // not come from its being skipped as a whole.
    EXPECT_TRUE(fs::exists(out / "pkg/October/A/bg.png"));
}
