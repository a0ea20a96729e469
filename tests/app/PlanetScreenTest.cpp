// The planet screen: layout, taps, the parental gate, the package road against the dev back
// end (digest, month folder, probe), the download watch and the advertisement overlay.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <minizip/zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "UILayer/BPDownloadLayer.h"
#include "UILayer/ParentalGate.h"
#include "UserDocTestSupport.h"
#include "Utilities/MonthPackage.h"
#include "Utilities/ZipUtils.h"
#include "support/HttpTestHelpers.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MainThreadQueue.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace fs = std::filesystem;

namespace {

using engine::HostBridge;

// A name ending in a slash, with empty data, stands for a folder entry.
struct ZipEntry {
    std::string name;
    std::string data;
};

// A real zip of the entries, in order, written with minizip.
void writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    // The package paths lie several folders deep under the server's file root, and minizip does
    // not create folders.
    fs::create_directories(fs::path(path).parent_path());
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves this function only, so the calling test goes on without its zip and
    // fails later as well.
    ASSERT_NE(zf, nullptr);
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        // Folder entries have nothing to write; opening and closing them is enough to list their
        // name.
        if (!e.data.empty()) zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
        zipCloseFileInZip(zf);
    }
    // Writes the central directory at the end of the file. Without it the result is not a readable
    // zip.
    zipClose(zf, nullptr);
}

// Runs the real screen against a local dev server, with host methods and the links to the home
// screen replaced by recorders. A test usually puts packages or scripted replies on the server,
// builds the screen, taps its way through and then steps frames until the workers have reported
// back.
class PlanetScreenTest : public ServiceTest {
protected:
    // The base class comes first because the server and the temporary folder it prepares are used
    // below.
    void setUpServices() override {
        ServiceTest::setUpServices();
        // Both hosts are the same server under different path prefixes, so the recorded request
        // path tells which one the screen chose.
        serviceHosts().packageFiles = (*server)->filesBaseUrl() + "/";
        serviceHosts().fallbackFiles = (*server)->filesBaseUrl() + "/fallback/";
        // These settings and the two advertisement flags outlive a test, and showing the overlay
        // switches showAdsOn off. They are put back here so that the order of tests does not
        // matter.
        curlDownSettings() = CurlDownSettings{};
        planetSettings() = PlanetSettings{};
        Global::showAds = true;
        Global::showAdsOn = true;
        engine::clearShownMessageBoxes();
        // Picture number i belongs to month index i - 1: September is index 0 and uses picture 01,
        // March is index 6 and uses 07.
        for (int i = 1; i <= 12; ++i) picture("UILayer/sys_world_planet_%02d.png", i, 200, 200);
        for (const char* name : {"UILayer/sys_world_planet_download.png", "UILayer/sys_world_planet_loading.png"})
            testsupport::writePng(tempDir() + name, 200, 200, {90, 90, 90, 255});
        testsupport::writePng(tempDir() + "UILayer/sys_download_bg.png", 1000, 760, {255, 255, 255, 255});
        testsupport::writePng(tempDir() + "UILayer/sys_download_error.png", 1000, 760, {255, 200, 200, 255});
        testsupport::writePng(tempDir() + "UILayer/sys_download_btn_wait.png", 320, 110, {128, 128, 128, 255});
        testsupport::writePng(tempDir() + "UILayer/sys_download_btn_hurry.png", 320, 110, {0, 200, 0, 255});
        testsupport::writePng(tempDir() + "UILayer/blank.png", 24, 24, {0, 0, 0, 0});
        testsupport::writePng(tempDir() + "UtilitiesImage/Uti_grayFrame.png", 1136, 768, {0, 0, 0, 120});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_set_adult_board_bg.png", 1200, 800, {250, 240, 200, 255});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_btn_close.png", 80, 80, {200, 0, 0, 255});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_set_adult_btn_off.png", 180, 160, {0, 0, 200, 255});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_set_adult_btn_on.png", 180, 160, {0, 0, 100, 255});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_set_adult_num.png", 500, 55, {255, 255, 255, 255});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_set_adult_chNum.png", 790, 78, {255, 255, 0, 255});
        testsupport::writePng(tempDir() + "UILayer/Users/screen_bg.png", 2272, 1536, {0, 0, 0, 160});
        testsupport::writeJpeg(tempDir() + "UILayer/Users/ads_bg.jpg", 1400, 900, {30, 120, 200});
        testsupport::writePng(tempDir() + "UILayer/Users/ads_close.png", 90, 90, {255, 255, 255, 255});
        // The host resolves at once: the address form of the URL is the URL itself.
        HostBridge::registerMethod(Global::kHostActivityClass, "doIpHostByUrl", HostBridge::kVoidStringArg,
                                   [this](const std::string& url) {
                                       resolveAsked.push_back(url);
                                       return std::string();
                                   });
        // An empty answer means the address is not known yet. With resolves set to false it stays
        // that way, and the screen has to run into its time limit.
        HostBridge::registerMethod(Global::kHostActivityClass, "getNewUrlByUrl", HostBridge::kStringStringArg,
                                   [this](const std::string& url) { return resolves ? url : std::string(); });
        HostBridge::registerMethod(Global::kHostActivityClass, "getHostByUrl", HostBridge::kStringStringArg,
                                   [](const std::string&) { return std::string("files.kids-learning.example"); });
        // Entering a month is only noted, so the planet screen stays in place and a test can go on
        // tapping after it.
        PlanetLinks::get().setHolderButtonsTouch = [this](engine::Node*, bool on) { holderButtons.push_back(on); };
        PlanetLinks::get().enterMonth = [this](engine::Node*, int month) { entered.push_back(month); };
        signIn();
        // With "0" the tutorial counts as running and the screen comes up without the
        // advertisement, which would otherwise lie over the planets. The advertisement tests set
        // "1" before they build.
        setInfo({"dataNewbie", "newbieState_2"}, "0");
    }

    void tearDownServices() override {
        // Detached download workers end before the next test begins.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Bounded, so a worker that hangs makes the check below fail instead of blocking the whole
        // test run.
        while (CurlDown::activeRuns() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(CurlDown::activeRuns(), 0);
        engine::MainThreadQueue::instance().runPending();  // their last records go out in this test
        // The links and their lambdas hold a pointer to this fixture and must be gone before it is
        // destroyed.
        PlanetLinks::reset();
        curlDownSettings() = CurlDownSettings{};
        planetSettings() = PlanetSettings{};
        Global::showAds = true;
        Global::showAdsOn = true;
        // The scene owns the screen, so the pointer is cleared before the children are removed and
        // it would dangle.
        screen = nullptr;
        if (engine::Director::getInstance()->getRunningScene())
            engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        ServiceTest::tearDownServices();
    }

    void picture(const char* format, int n, int w, int h) {
        char name[128];
        std::snprintf(name, sizeof name, format, n);
        // The red value differs per picture and fits a byte up to the last one, 12 * 20 = 240.
        testsupport::writePng(tempDir() + name, w, h, {static_cast<uint8_t>(n * 20), 100, 200, 255});
    }

    // The home screen stand-in holding the planet screen as "BPDownloadLayer" at z 2.
    void build() {
        // A new scene for each call, so a test can build twice to see what a second screen does
        // within the same run.
        engine::Scene* scene = runEmptyScene();
        auto* holder = engine::Layer::create();
        scene->addChild(holder);
        screen = BPDownloadLayer::create();
        ASSERT_NE(screen, nullptr);
        holder->addChild(screen, 2, "BPDownloadLayer");
        step();
    }

    // Built, with every planet popped in.
    void buildShown() {
        build();
        // The last planet appears between 1.0 and 1.2 s and has grown to its final size by 1.7 s.
        // Tapping earlier could miss a planet.
        advance(1.7);
    }

    // Looks the planet up by its tag, the month index from 0 to 11, so tests do not depend on the
    // order of the button list. Gives null for a month without a button, which tapNode reports as
    // a failure.
    engine::ui::Button* planet(int month) {
        for (engine::ui::Button* b : screen->getPlanetButtons())
            if (b->getTag() == month) return b;
        return nullptr;
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // The tap is aimed at a point on the screen, not handed to the node, so the node must be
        // in view and uncovered. The frame after it lets the effects of the tap take place before
        // the test looks.
        tap(testsupport::worldPointOf(node));
        step();
    }

    // Null while no confirm frame is open, which tests use to see that it was closed.
    engine::Node* frame() { return screen->getChildByName(BPDownloadLayer::kDownloadFrameName); }

    // The hurry button of the confirm frame (it carries the month code, as the planet does).
    engine::Node* hurryButton() { return frame() ? frame()->getChildByTag(2) : nullptr; }

    // Taps the gate's code in order.
    void solveGate() {
        engine::Node* gate = screen->getGateNode();
        ASSERT_NE(gate, nullptr);
        // Read before the first tap, since the board goes away after the third. The tag is the
        // code as a number, so leading zeros must be restored by the division: 47 gives 0, 4 and
        // 7.
        int code = gate->getTag();
        for (int digit : {code / 100, code / 10 % 10, code % 10})
            tapNode(gate->getChildByTag(parentalgate::kDigitTagBase + digit));
    }

    // Frames until the predicate holds, in real time (the worker and the network take their time).
    bool framesUntil(const std::function<bool()>& predicate, double seconds = 20.0) {
        // The limit is in real time because the work waited for runs on other threads. The
        // predicate is tested before each frame, so a condition that already holds costs no frame.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Reads the queue in memory only; events already sent are no longer in it.
    std::vector<std::string> eventOps() {
        std::vector<std::string> ops;
        for (const auto& e : events().GetArray())
            if (e.IsObject() && e.HasMember("op") && e["op"].IsString()) ops.push_back(e["op"].GetString());
        return ops;
    }

    // The events of `kinds` in the order they were made: a batch goes out every 5 s of play (the
    // ones the back end took), the rest still queued.
    std::vector<std::string> sentAndQueuedOps(const std::vector<std::string>& kinds) {
        std::vector<std::string> ops;
        auto keep = [&](const std::string& op) {
            if (std::find(kinds.begin(), kinds.end(), op) != kinds.end()) ops.push_back(op);
        };
        // Sent batches are read first, as events leave from the front of the queue and are
        // therefore older than those still waiting. A body that does not parse to an array is
        // skipped.
        for (const auto& request : (*server)->requestsTo("/api/v1.0/data")) {
            rapidjson::Document batch;
            batch.Parse(request.body.c_str());
            if (!batch.IsArray()) continue;
            for (const auto& e : batch.GetArray())
                if (e.IsObject() && e.HasMember("op") && e["op"].IsString()) keep(e["op"].GetString());
        }
        for (const std::string& op : eventOps()) keep(op);
        return ops;
    }

    // Gives "1" for a month that is present and "0" for one that has to be downloaded.
    std::string lockFlag(const char* month) {
        return userdoctest::str(info(), {"gameLockDic", month, "IsDownload"});
    }

    // Puts a package of October on the file server; the info reply announces its digest.
    std::string serveOctober(const std::vector<ZipEntry>& entries, const std::string& under = "") {
        // The prefix goes between the file root and the package path, so "/fallback" puts the zip
        // where the fallback host looks.
        std::string path = (*server)->filesDir() + under + "/file/step/package/October.zip";
        writeZip(path, entries);
        return path;
    }

    static std::vector<ZipEntry> goodOctober() {
        // The smallest package the screen accepts as a month: entries under October/ and the
        // picture sys_main_bg_1.png, which is looked for after unpacking as proof that it worked.
        std::vector<uint8_t> png = testsupport::pngBytes(64, 64, {10, 120, 40, 255});
        return {{"October/", ""},
                {"October/SceneUI/", ""},
                {"October/SceneUI/sys_main_bg_1.png", std::string(png.begin(), png.end())},
                {"October/W1/", ""},
                {"October/W1/stage.plist", "<plist/>"}};
    }

    // Taps October, the hurry button and the right code; the download then starts by itself.
    void startOctober() {
        // Needs the planets popped in, so it follows buildShown(). Month index 1 is October, the
        // second item of the list.
        tapNode(planet(1));
        tapNode(hurryButton());
        solveGate();
    }

    bool downloadEnded() { return screen->getButIndex() == -1 || !screen->getProgressLabel()->isVisible(); }

    // Owned by the scene. Valid from build() until the scene is replaced, after which a test must
    // not use it.
    BPDownloadLayer* screen = nullptr;
    // The on and off calls for the home screen's buttons, in the order they came.
    std::vector<bool> holderButtons;
    std::vector<int> entered;
    std::vector<std::string> resolveAsked;
    // Tells the resolving host method to answer with the URL or to stay without a result.
    bool resolves = true;
};

TEST_F(PlanetScreenTest, TheCentredItemKeepsANeighbourOnEachSide) {
    struct Row {
        int k, item;
    };
    // The index is held between 1 and count - 2, here 1 to 10, so the first and last planets are
    // never the centred ones. Values outside the list, such as -1 and 12, end at the same bounds.
    for (Row row : {Row{0, 1}, Row{1, 1}, Row{5, 5}, Row{10, 10}, Row{11, 10}, Row{-1, 1}, Row{12, 10}})
        EXPECT_EQ(BPDownloadLayer::centredItem(row.k, 12), row.item) << row.k;
}

// September needs no folder to count as present. The other eleven are judged by their folders, and
// with none there they all show the download picture.
TEST_F(PlanetScreenTest, WithNoMonthFoldersOnlySeptemberIsPresentAndThePlanetsPopInOneByOne) {
    build();
    EXPECT_TRUE(screen->worldInfoReady);
    EXPECT_TRUE(screen->listReady);
    ASSERT_EQ(screen->getPlanetButtons().size(), 12u);
    EXPECT_EQ(planet(0)->getNormalFile(), "UILayer/sys_world_planet_01.png");
    for (int m = 1; m < 12; ++m) {
        EXPECT_EQ(planet(m)->getNormalFile(), "UILayer/sys_world_planet_download.png") << m;
        EXPECT_EQ(lockFlag(s_MonthStr[m].c_str()), "0") << m;
        EXPECT_EQ(planet(m)->getName(), monthpackage::monthCode(m));
        float y = planet(m)->getPosition().y / 768.f;
        // The planets zigzag: even months sit at 0.6 of the 768 high screen or above, which is
        // 460.8, and odd ones at 0.4 or below, which is 307.2. The small tolerance absorbs float
        // rounding.
        if (m % 2 == 0) {
            EXPECT_GE(y, 0.6f - 1e-4);
        } else {
            EXPECT_LE(y, 0.4f + 1e-4);
        }
    }
    EXPECT_EQ(lockFlag("September"), "1");
    // The flags are saved with the document.
    EXPECT_NE(testsupport::readFile(infoFile("10001")).find("IsDownload"), std::string::npos);
    advance(1.0);
    EXPECT_TRUE(planet(10)->isVisible());
    // The planets follow each other about a tenth of a second apart, so after one second the last
    // is still hidden while the one before it is out.
    EXPECT_FALSE(planet(11)->isVisible());
    advance(0.2);
    EXPECT_TRUE(planet(11)->isVisible());
    advance(0.5);
    EXPECT_NEAR(planet(11)->getScale(), 0.43f, 1e-4);
}

// The folder on disk decides, not the saved flag. The flag is corrected both ways: March goes to
// "1" because its folder exists and May falls back to "0".
TEST_F(PlanetScreenTest, AMonthFolderMakesItsMonthPresentWhateverTheRecordSaid) {
    fs::create_directories(tempDir() + "March");
    setInfo({"gameLockDic", "May", "IsDownload"}, "1");  // no folder: not present
    build();
    EXPECT_EQ(planet(6)->getNormalFile(), "UILayer/sys_world_planet_07.png");
    EXPECT_EQ(lockFlag("March"), "1");
    EXPECT_EQ(lockFlag("May"), "0");
}

TEST_F(PlanetScreenTest, TapsEnterPresentMonthsAndOfferAbsentOnes) {
    fs::create_directories(tempDir() + "March");
    buildShown();
    tapNode(planet(0));
    tapNode(planet(1));
    // October is absent: the confirm frame holds the cover and the home screen's button.
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(screen->getTouchCover()->isVisible());
    EXPECT_EQ(entered, std::vector<int>{0});
    // The last false belongs to the open confirm frame. Its wait button must bring a true again,
    // or the home screen would stay unusable after the frame is gone.
    EXPECT_EQ(holderButtons, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Global::getInstance()->getCurrentEnterBallIndex(), 1);
    EXPECT_EQ(hurryButton()->getName(), BPDownloadLayer::kHurryButtonName);
    tapNode(frame()->getChildByName(BPDownloadLayer::kWaitButtonName));
    EXPECT_EQ(frame(), nullptr);
    EXPECT_FALSE(screen->getTouchCover()->isVisible());
    EXPECT_EQ(holderButtons.back(), true);
    // A present month is entered.
    screen->getPlanetList()->jumpToItem(6, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    // The list was just scrolled to March, so a frame passes before the planet's place on the
    // screen is read for the tap.
    step();
    tapNode(planet(6));
    EXPECT_EQ(entered, (std::vector<int>{0, 6}));
}

TEST_F(PlanetScreenTest, GateCodesAreStoredAsNumbersAndOnlyTheOrderShownOpensIt) {
    buildShown();
    tapNode(planet(1));
    tapNode(hurryButton());
    engine::Node* gate = screen->getGateNode();
    ASSERT_NE(gate, nullptr);
    // The board carries the code of the month it guards, so solving it leads to the request for
    // that package.
    EXPECT_EQ(gate->getName(), "201710");
    // A code with a leading zero is a number below 100, and the labels show each digit.
    std::array<int, 3> code = parentalgate::drawCode();
    // The digits must differ, because a tapped digit is disabled until the code is judged. A code
    // with the same digit twice could not be entered.
    EXPECT_NE(code[0], code[1]);
    EXPECT_NE(code[1], code[2]);
    EXPECT_NE(code[0], code[2]);
    EXPECT_EQ(parentalgate::codeValue({0, 4, 7}), 47);
    EXPECT_EQ(parentalgate::drawCode(), code);  // the same second draws the same code
    int shown = gate->getTag();
    // The right digits in the wrong order: refused after the third tap, a new code drawn.
    int first = shown / 100, second = shown / 10 % 10, third = shown % 10;
    tapNode(gate->getChildByTag(parentalgate::kDigitTagBase + third));
    auto* tapped = dynamic_cast<engine::ui::Button*>(gate->getChildByTag(parentalgate::kDigitTagBase + third));
    EXPECT_FALSE(tapped->isEnabled());
    tapNode(gate->getChildByTag(parentalgate::kDigitTagBase + second));
    tapNode(gate->getChildByTag(parentalgate::kDigitTagBase + first));
    EXPECT_EQ(screen->getGateNode(), gate);
    // After a refusal the same board stays up with its digits enabled, ready for another try.
    EXPECT_TRUE(tapped->isEnabled());
    // Nothing may be asked of the server before the gate has been passed.
    EXPECT_EQ((*server)->requestsTo("/api/v1.0/package/201710").size(), 0u);
    // The close button leaves the frame; the hurry button opens a fresh board.
    tapNode(gate->getChildByName(parentalgate::kCloseName));
    EXPECT_EQ(screen->getGateNode(), nullptr);
    ASSERT_NE(frame(), nullptr);
    tapNode(hurryButton());
    // Works out the taps from the new board's own tag, so the code read from the first board plays
    // no part.
    solveGate();
    settle();
    EXPECT_EQ((*server)->requestsTo("/api/v1.0/package/201710").size(), 1u);
    EXPECT_EQ(frame(), nullptr);
}

TEST_F(PlanetScreenTest, APackageIsDownloadedCheckedUnpackedAndTheMonthBecomesPresent) {
    serveOctober(goodOctober());
    buildShown();
    startOctober();
    // The index goes back to -1 once the package is unpacked and checked, so the files and flags
    // can be inspected from here on.
    ASSERT_TRUE(framesUntil([&] { return screen->getButIndex() == -1; }));
    EXPECT_TRUE(fs::exists(tempDir() + "October/SceneUI/sys_main_bg_1.png"));
    EXPECT_FALSE(fs::exists(tempDir() + "October.zip"));
    EXPECT_EQ(lockFlag("October"), "1");
    EXPECT_EQ(planet(1)->getNormalFile(), "UILayer/sys_world_planet_02.png");
    ASSERT_FALSE(engine::shownMessageBoxes().empty());
    EXPECT_EQ(engine::shownMessageBoxes().back().text, "下载已完成!");
    std::vector<std::string> road = {"before-download-package", "check-package", "unzip-package",
                                     "check-unzip-package", "download-package"};
    std::vector<std::string> ops = sentAndQueuedOps(road);
    ASSERT_GE(ops.size(), road.size());
    // Only the last five are compared, because they are the ones this download made and they must
    // come in exactly this order.
    EXPECT_EQ(std::vector<std::string>(ops.end() - 5, ops.end()), road);
    // The worker fetched the resolved URL with the host name of the URL before resolution.
    auto gets = (*server)->requestsTo("/file/step/package/October.zip");
    // The length is asked for with a HEAD request before the GET, so the second entry is the
    // transfer itself.
    ASSERT_GE(gets.size(), 2u);
    EXPECT_EQ(gets[1].header("Host"), "files.kids-learning.example");
    EXPECT_EQ(resolveAsked, std::vector<std::string>{serviceHosts().packageFiles + "file/step/package/October.zip"});
    EXPECT_FALSE(screen->getTouchCover()->isVisible());
    // The next tap enters it.
    tapNode(planet(1));
    // The month is entered directly, without the confirm frame and the gate it needed before.
    EXPECT_EQ(entered, std::vector<int>{1});
}

// Case and surrounding blanks are forgiven because they do not change the digest. A blank between
// the digits, a missing digit or one wrong digit is still a mismatch, and an announcement of
// nothing but blanks matches nothing.
TEST(PackageDigest, HexDigitsMatchWhateverTheirCaseAndTheBlanksAroundThem) {
    const std::string computed = "9e107d9d372bb6826bd81d3542a419d6";
    const struct {
        const char* announced;
        bool matches;
    } rows[] = {
        {"9e107d9d372bb6826bd81d3542a419d6", true},
        {"9E107D9D372BB6826BD81D3542A419D6", true},
        {"  9e107d9d372bb6826bd81d3542a419d6\n", true},
        {"\t9E107d9d372bb6826bd81d3542a419D6 ", true},
        {"9e107d9d372bb6826bd81d3542a419d7", false},
        {"9e107d9d372bb6826bd81d3542a419d", false},
        {"9e107d9d 372bb6826bd81d3542a419d6", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BPDownloadLayer::digestsMatch(computed, row.announced), row.matches) << "\"" << row.announced << "\"";
}

TEST_F(PlanetScreenTest, ADeeplyNestedPackageInfoReplyIsNoJsonAndNothingIsDownloaded) {
    serveOctober(goodOctober());
    devserver::ReplyScript reply;
    // The brackets balance, so it is the depth alone that gets this reply refused. A parser that
    // recursed once per level could run out of stack on 130000 of them.
    reply.body = std::string(130000, '[') + std::string(130000, ']');
    (*server)->script("GET", "/api/v1.0/package/201710", reply, 1);
    buildShown();
    startOctober();
    // The download never starts after such a reply, so the log line is what the test can wait for.
    ASSERT_TRUE(framesUntil([&] { return logContains("非JSON格式"); }));
    EXPECT_FALSE(fs::exists(tempDir() + "October"));
    EXPECT_FALSE(fs::exists(tempDir() + "October.zip"));
}

// The checks come in stages. The first two rows fail at the digest, the next two at the entry
// names before anything is unpacked, and the last one after unpacking, when the probe picture is
// missing. The outcome for the user is the same in each: no folder, no zip, the error message and
// the download picture.
TEST_F(PlanetScreenTest, RefusedPackagesLeaveTheMonthAbsentAndTheUserFilesUntouched) {
    struct Row {
        const char* name;
        std::vector<ZipEntry> entries;
        std::string digest;  // "" = the file's own
    };
    std::string userFile = infoFile("10001");
    const Row rows[] = {
        {"wrong digest", goodOctober(), "0123456789abcdef0123456789abcdef"},
        {"no digest announced", goodOctober(), "-"},
        {"entry outside the month folder", {{"October/SceneUI/sys_main_bg_1.png", "x"}, {"UserInfo10001.json", "{}"}}, ""},
        {"climbing entry", {{"October/../UserDefault.xml", "<x/>"}}, ""},
        {"no probe picture", {{"October/", ""}, {"October/W1/", ""}, {"October/W1/stage.plist", "<plist/>"}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A refused package sets this to 1, which would send the next row's download to the
        // fallback host, where it has no package.
        Global::getInstance()->downloadError = 0;
        std::string zip = serveOctober(row.entries);
        // An empty digest leaves the reply to the server, which computes the right one, so the row
        // gets past the digest and is stopped by a later check. The sign "-" gives a reply without
        // the md5Code key.
        if (!row.digest.empty()) {
            devserver::ReplyScript reply;
            reply.body = row.digest == "-" ? std::string("{}") : "{\"md5Code\":\"" + row.digest + "\"}";
            (*server)->script("GET", "/api/v1.0/package/201710", reply, 1);
        }
        std::string before = testsupport::readFile(userFile);
        buildShown();
        startOctober();
        ASSERT_TRUE(framesUntil([&] { return screen->getButIndex() == -1; }));
        EXPECT_FALSE(fs::exists(tempDir() + "October"));
        EXPECT_FALSE(fs::exists(tempDir() + "October.zip"));
        EXPECT_EQ(lockFlag("October"), "0");
        EXPECT_EQ(planet(1)->getNormalFile(), "UILayer/sys_world_planet_download.png");
        ASSERT_FALSE(engine::shownMessageBoxes().empty());
        EXPECT_EQ(engine::shownMessageBoxes().back().text, "网络不稳定，请重新下载");
        EXPECT_EQ(Global::getInstance()->downloadError, 1);
        // Unpacked as named, the climbing entry would land beside the month folder and replace
        // this file, just as the other row would replace the user's document.
        EXPECT_NE(testsupport::readFile(tempDir() + "UserDefault.xml"), "<x/>");
        EXPECT_NE(testsupport::readFile(userFile), "{}");
        EXPECT_FALSE(before.empty());
        fs::remove(zip);
    }
}

TEST_F(PlanetScreenTest, APackagedPictureOfTheSameNameDoesNotPassForAFailedUnpack) {
    // The probe picture exists among the packaged resources, not in the month's folder.
    std::string packaged = tempDir() + "res/";
    testsupport::writePng(packaged + "October/SceneUI/sys_main_bg_1.png", 64, 64, {1, 2, 3, 255});
    // The packaged folder is searched first, so a lookup through the search paths would find the
    // picture and take the unpack for a success. The check has to look in the month's own folder.
    engine::FileUtils::getInstance()->setSearchPaths({packaged, tempDir()});
    serveOctober({{"October/", ""}, {"October/W1/", ""}, {"October/W1/stage.plist", "<plist/>"}});
    buildShown();
    startOctober();
    ASSERT_TRUE(framesUntil([&] { return screen->getButIndex() == -1; }));
    EXPECT_EQ(lockFlag("October"), "0");
    EXPECT_EQ(Global::getInstance()->downloadError, 1);
}

TEST_F(PlanetScreenTest, AfterAFailedUnpackTheFallbackServerServesTheRestOfTheRun) {
    // The state an earlier failed unpack leaves behind. It lives in Global and not in the screen,
    // so it applies to later downloads of the run too.
    Global::getInstance()->downloadError = 1;
    serveOctober(goodOctober());
    serveOctober(goodOctober(), "/fallback");
    buildShown();
    startOctober();
    ASSERT_TRUE(framesUntil([&] { return screen->getButIndex() == -1; }));
    EXPECT_EQ(lockFlag("October"), "1");
    // The normal host has a good package as well, so a finished download alone would not show
    // which one was used; the request path does.
    EXPECT_FALSE((*server)->requestsTo("/fallback/file/step/package/October.zip").empty());
}

TEST_F(PlanetScreenTest, AFailedDownloadCleansUpAndTellsTheUser) {
    // No package on the server: the length query fails.
    writeZip((*server)->filesDir() + "/file/step/package/October.zip", goodOctober());
    // The zip is on disk so that the info request can announce a digest. The single scripted 404
    // then makes the length query fail before any transfer.
    devserver::ReplyScript missing;
    missing.status = 404;
    (*server)->script("HEAD", "/file/step/package/October.zip", missing, 1);
    buildShown();
    startOctober();
    // The index stays at 1 after a failed transfer, so waiting for -1 would run into the time
    // limit. The hidden progress label and the message mark the end here.
    ASSERT_TRUE(framesUntil([&] { return !screen->getProgressLabel()->isVisible() && !engine::shownMessageBoxes().empty(); }));
    EXPECT_EQ(engine::shownMessageBoxes().back().text, "网络不稳定，请重新下载");
    EXPECT_EQ(planet(1)->getNormalFile(), "UILayer/sys_world_planet_download.png");
    EXPECT_EQ(screen->getButIndex(), 1);
    EXPECT_FALSE(screen->getTouchCover()->isVisible());
    // A network failure is no fault of the package, so it does not switch later downloads to the
    // fallback host.
    EXPECT_EQ(Global::getInstance()->downloadError, 0);
}

TEST_F(PlanetScreenTest, AHostThatNeverResolvesEndsTheDownloadAfterTheTimeLimit) {
    resolves = false;
    planetSettings().resolveSeconds = 2.f;
    serveOctober(goodOctober());
    buildShown();
    startOctober();
    // The reply with the package information must be in before the wait for the address begins;
    // the loading picture shows that this point has been reached.
    settle();
    step();
    EXPECT_EQ(planet(1)->getNormalFile(), "UILayer/sys_world_planet_loading.png");
    // Half a second past the limit of 2 s set above.
    advance(2.5);
    EXPECT_FALSE(screen->getProgressLabel()->isVisible());
    ASSERT_FALSE(engine::shownMessageBoxes().empty());
    EXPECT_EQ(engine::shownMessageBoxes().back().text, "网络不稳定，请重新下载");
    // Without an address not even the length query is sent.
    EXPECT_TRUE((*server)->requestsTo("/file/step/package/October.zip").empty());
}

TEST_F(PlanetScreenTest, TheStallTipComesAfterTwoEqualChecksAndGoesWhenTheDownloadMoves) {
    planetSettings().stallCheckSeconds = 30.f;
    buildShown();
    // Makes October the current month, so that giving up later knows which folder and zip to
    // remove.
    tapNode(planet(1));
    // The watch alone, fed by the delegate reports as the worker would.
    auto tip = [&] { return screen->getChildByName(BPDownloadLayer::kDownloadTipName); };
    screen->onProgress(10.0, nullptr, "x");
    // A check comes when more than 30 s have gathered, that is at the 31st call, and it remembers
    // the text it saw. The tip therefore needs two checks, 62 s of standing still.
    for (int i = 0; i < 31; ++i) screen->updateUI(1.0f);
    EXPECT_EQ(tip(), nullptr);  // the first check compares with the empty text
    for (int i = 0; i < 30; ++i) screen->updateUI(1.0f);
    EXPECT_EQ(tip(), nullptr);  // 30 s is not yet more than 30 s
    screen->updateUI(1.0f);
    ASSERT_NE(tip(), nullptr);
    for (int i = 0; i < 31; ++i) screen->updateUI(1.0f);
    EXPECT_EQ(testsupport::findAll(screen, [](engine::Node* n) { return n->getName() == BPDownloadLayer::kDownloadTipName; }).size(), 1u);  // one tip however long
    // Keep waiting: the tip goes and comes back at the next equal check.
    tapNode(tip()->getChildByTag(2));
    EXPECT_EQ(tip(), nullptr);
    for (int i = 0; i < 31; ++i) screen->updateUI(1.0f);
    ASSERT_NE(tip(), nullptr);
    // A new progress text removes it at once.
    screen->onProgress(20.0, nullptr, "x");
    // The text is compared on each update, not just at the 30 s checks, so a tiny time step is
    // enough to take the tip away.
    screen->updateUI(0.016f);
    EXPECT_EQ(tip(), nullptr);
    // Give up after another stall: folder and zip go, the planet shows the download picture.
    for (int i = 0; i < 62; ++i) screen->updateUI(1.0f);
    ASSERT_NE(tip(), nullptr);
    fs::create_directories(tempDir() + "October");
    testsupport::writeFile(tempDir() + "October.zip", "partial");
    tapNode(tip()->getChildByTag(1));
    EXPECT_FALSE(fs::exists(tempDir() + "October"));
    EXPECT_FALSE(fs::exists(tempDir() + "October.zip"));
    EXPECT_EQ(screen->getButIndex(), -1);
    EXPECT_FALSE(screen->getProgressLabel()->isVisible());
}

TEST_F(PlanetScreenTest, ThePackageInfoRouteAnnouncesTheDigestOfTheMonthZip) {
    std::string zip = serveOctober(goodOctober());
    std::string url = serviceHosts().secureUrl(serviceHosts().content, "/api/v1.0/package/");
    std::vector<std::string> auth = {"Authorization: Bearer " + tokens.accessToken};
    struct Row {
        std::string code;
        bool signedIn;
        long status;
    };
    // The second and third codes have no package on the server. The last row asks for an existing
    // one without the token and gets 401, so being signed in is checked as well.
    for (const Row& row : {Row{"201710", true, 200}, Row{"201711", true, 404}, Row{"209912", true, 404},
                           Row{"201710", false, 401}}) {
        SCOPED_TRACE(row.code);
        testsupport::HttpReply reply = testsupport::exchangeHttp(engine::HttpRequest::Type::GET, url + row.code,
                                                                 row.signedIn ? auth : std::vector<std::string>{});
        EXPECT_EQ(reply.code, row.status);
        if (row.status == 200) {
            EXPECT_NE(reply.body.find(getFileMd5(zip)), std::string::npos) << reply.body;
        }
    }
    // A digest file beside the zip is announced instead.
    testsupport::writeFile(zip + ".md5", "00000000000000000000000000000000\n");
    testsupport::HttpReply reply = testsupport::exchangeHttp(engine::HttpRequest::Type::GET, url + "201710", auth);
    EXPECT_NE(reply.body.find("\"md5Code\":\"00000000000000000000000000000000\""), std::string::npos);
}

TEST_F(PlanetScreenTest, AScreenGoneMidDownloadStopsItsWorkerAndHearsNothing) {
    serveOctober(goodOctober());
    devserver::ReplyScript stall;
    // The server sends 100 bytes and then holds the connection for 20 s, which keeps the worker in
    // the middle of its transfer while the screen is taken away.
    stall.stallAfterBytes = 100;
    stall.stallMs = 20000;
    (*server)->script("GET", "/file/step/package/October.zip", stall, 1);
    buildShown();
    startOctober();
    // The second request is the GET after the length query, so the transfer has begun once it
    // shows up.
    ASSERT_TRUE(framesUntil([&] { return (*server)->requestsTo("/file/step/package/October.zip").size() >= 2; }));
    auto started = std::chrono::steady_clock::now();
    runEmptyScene();  // the screen goes with its scene
    step();
    // The object is gone with the old scene. What follows may look at the log and the files but
    // not at the screen.
    screen = nullptr;
    // The worker is cut at once and ends without a report, leaving the partial zip alone.
    ASSERT_TRUE(framesUntil([&] { return logContains("download fail"); }, 10.0));
    // Well below the 20 s stall, so the worker was stopped and did not simply wait for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_FALSE(logContains("success"));
    EXPECT_FALSE(fs::exists(tempDir() + "October"));
}

TEST_F(PlanetScreenTest, TheAdvertisementCountsDownAndHidesItself) {
    setInfo({"dataNewbie", "newbieState_2"}, "1");
    build();
    // Cleared as soon as the overlay is shown, which is what limits it to one showing per run.
    EXPECT_FALSE(Global::showAdsOn);
    // A node that does not exist counts as not visible, so the checks hold whether the overlay
    // hides its parts or removes them.
    auto visible = [&](const char* name) {
        engine::Node* node = testsupport::findByName(screen, name);
        return node && node->isVisible();
    };
    EXPECT_TRUE(visible("adsClick"));
    EXPECT_FALSE(visible("adsClose"));
    std::vector<std::string> countdown;
    // The close button comes with the first second, together with the number 3. The count reaches
    // 0 after four seconds and the overlay hides at the fifth.
    for (int s = 1; s <= 4; ++s) {
        advance(1.0);
        EXPECT_TRUE(visible("adsClose")) << s;
        countdown.push_back(static_cast<engine::Label*>(testsupport::findByName(screen, "adsSecond"))->getString());
    }
    EXPECT_EQ(countdown, (std::vector<std::string>{"3", "2", "1", "0"}));
    advance(1.0);
    EXPECT_FALSE(visible("adsClick"));
    EXPECT_FALSE(visible("adsClose"));
    // A second planet screen in the same run shows none.
    build();
    EXPECT_EQ(testsupport::findByName(screen, "adsClick"), nullptr);
}

TEST_F(PlanetScreenTest, TheAdvertisementOpensTheWebPageOnlyBehindTheGate) {
    setInfo({"dataNewbie", "newbieState_2"}, "1");
    std::vector<std::string> opened;
    HostBridge::registerMethod(Global::kHostActivityClass, "openURL", HostBridge::kVoidStringArg,
                               [&](const std::string& url) {
                                   opened.push_back(url);
                                   return std::string();
                               });
    build();
    tapNode(testsupport::findByName(screen, "adsClick"));
    ASSERT_NE(screen->getGateNode(), nullptr);
    EXPECT_TRUE(opened.empty());
    // Five seconds is the whole life of the overlay. The gate must not depend on it, or a slow
    // solver would lose the board.
    advance(5.0);  // the overlay hides under the gate
    EXPECT_NE(screen->getGateNode(), nullptr);
    solveGate();
    // The page is opened once, and not before the code was right.
    EXPECT_EQ(opened, std::vector<std::string>{planetSettings().makerWebPage});
    EXPECT_EQ(screen->getGateNode(), nullptr);
}

TEST_F(PlanetScreenTest, TheCloseButtonHidesTheWholeOverlay) {
    setInfo({"dataNewbie", "newbieState_2"}, "1");
    build();
    // The close button is hidden during the first second, so it cannot be tapped earlier.
    advance(1.0);
    tapNode(testsupport::findByName(screen, "adsClose"));
    EXPECT_FALSE(testsupport::findByName(screen, "adsClick")->isVisible());
    // Were the countdown still running, its next tick would bring the close button back.
    advance(1.0);
    EXPECT_FALSE(testsupport::findByName(screen, "adsClose")->isVisible());
}

// The first build is skipped because of the tutorial but still uses up the run's one showing.
// Finishing the tutorial afterwards does not bring the overlay back until the next start.
TEST_F(PlanetScreenTest, DuringTheTutorialNoAdvertisementIsShownForTheRestOfTheRun) {
    build();
    EXPECT_EQ(testsupport::findByName(screen, "adsClick"), nullptr);
    setInfo({"dataNewbie", "newbieState_2"}, "1");
    build();
    EXPECT_EQ(testsupport::findByName(screen, "adsClick"), nullptr);
}

TEST_F(PlanetScreenTest, ADeletedMonthFolderTakesItsCachedPicturesAlong) {
    std::string picture = tempDir() + "May/SceneUI/sys_main_bg_1.png";
    testsupport::writePng(picture, 10, 10, {1, 1, 1, 255});
    // Put into the cache first, so the null at the end shows a removal and not a picture that was
    // never loaded.
    ASSERT_NE(engine::TextureCache::getInstance()->addImage(picture), nullptr);
    // The cache is keyed by path. If the pictures stayed in it, a month downloaded again would
    // show the old ones under the same names.
    monthpackage::removeMonthFolder(tempDir() + "May");
    EXPECT_FALSE(fs::exists(tempDir() + "May"));
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(picture), nullptr);
}

TEST_F(PlanetScreenTest, MonthFolderCheckTable) {
    struct Row {
        std::string entry;
        bool inside;
    };
    // Names as long as the unpacker takes pass; one byte more is refused by both.
    const std::string longest = "October/" + std::string(kZipEntryNameMax - 12, 'n') + ".png";
    // The folder name must be followed by a forward slash: "Octoberfest/" merely begins alike, the
    // bare "October" would be a file, and a backslash does not count. A climbing path is refused
    // even though it starts in the right folder.
    for (const Row& row : {Row{"October/a.png", true}, Row{"October/", true}, Row{"October/x/../../b", false},
                           Row{"Octoberfest/a.png", false}, Row{"/October/a.png", false},
                           Row{"October\\a.png", false}, Row{"UserInfo7.json", false}, Row{"October", false},
                           Row{longest, true}, Row{"October/n" + longest.substr(8), false}}) {
        SCOPED_TRACE(row.entry.substr(0, 40));
        std::string zip = tempDir() + "check.zip";
        fs::remove(zip);
        // A good entry comes first, so a check that stopped after one entry would wrongly accept
        // the bad rows.
        writeZip(zip, {{"October/ok.txt", "1"}, {row.entry, "x"}});
        EXPECT_EQ(monthpackage::entriesUnderFolder(zip, "October"), row.inside);
    }
    // A zip that cannot be opened is refused, not treated as one without bad entries.
    EXPECT_FALSE(monthpackage::entriesUnderFolder(tempDir() + "missing.zip", "October"));
}

}  // namespace

#endif  // KIDS_HAVE_DEVSERVER
