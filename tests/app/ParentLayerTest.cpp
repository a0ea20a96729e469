// The parents' area: the limit slider, the sound switches, sign-out with its record upload, the
// month cleanup and the nickname and password changes, against the dev back end.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <filesystem>
#include <fstream>

#include "UILayer/BPDownloadLayer.h"
#include "UILayer/ParentLayer.h"
#include "UserDocTestSupport.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Loading.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/MainThreadQueue.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;
using Touch = engine::ui::Widget::TouchEventType;

namespace {

// Runs the area signed in as account 10001. Buttons are mostly worked by calling their handlers
// directly, so these tests check what a press does and not where the button lies.
class ParentLayerTest : public ServiceTest {
protected:
    void setUpServices() override {
        ServiceTest::setUpServices();
        // The picture's size becomes the cleanup page's content size, which the hidden-page test
        // expects to be 2048 x 1280.
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_parentCenter_cleanResource_bg.png", 2048, 1280,
                              {240, 240, 240, 255});
        testsupport::writePng(tempDir() + "UILayer/Parent/sys_adult_parentCenter_timeNum.png", 300, 32,
                              {0, 0, 0, 255});
        testsupport::writePng(tempDir() + "UILayer/blank.png", 24, 24, {0, 0, 0, 0});
        testsupport::writePng(tempDir() + "UtilitiesImage/blank.png", 24, 24, {0, 0, 0, 0});
        signIn();
        setInfo({"user", "parentLimitTime"}, "20");
    }

    void tearDownServices() override {
        // The running scene owns the layer. Emptying that scene ends the area while the services
        // it uses are still there.
        layer = nullptr;
        if (engine::Director::getInstance()->getRunningScene())
            engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        ServiceTest::tearDownServices();
    }

    // The parents' area in a running scene, with its sub-pages built.
    void open(bool withSubPages = true) {
        // Each call starts a new scene and leaves the new area in layer. Without sub-pages only
        // the main page can be used.
        engine::Scene* scene = runEmptyScene();
        layer = ParentLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        step();
        if (withSubPages) advance(1.1);
    }

    // Finds the button by name among the page's direct children and hands it to the handler as a
    // finished touch. No hit test takes place, so a page need not be showing for its buttons to be
    // pressed.
    void press(engine::Node* page, const char* name, void (ParentLayer::*handler)(engine::Ref*, Touch)) {
        ASSERT_NE(page, nullptr);
        engine::Node* button = page->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        (layer->*handler)(button, Touch::ENDED);
    }

    std::string limitText() {
        return dynamic_cast<engine::LabelAtlas*>(layer->getMainPage()->getChildByName("timeNum"))->getString();
    }

    // The end of editing is reported by hand, so that the area's checks on the box run as they do
    // after real typing.
    void type(engine::Node* page, const char* box, const std::string& text) {
        auto* field = dynamic_cast<engine::ui::EditBox*>(page->getChildByName(box));
        ASSERT_NE(field, nullptr) << box;
        field->setText(text);
        layer->editBoxEditingDidEnd(field);
    }

    // The recorded operations in order; entries without a text "op" are passed over, as reading
    // one as a string would be invalid.
    std::vector<std::string> eventOps() {
        std::vector<std::string> ops;
        for (const auto& e : events().GetArray())
            if (e.IsObject() && e.HasMember("op") && e["op"].IsString()) ops.push_back(e["op"].GetString());
        return ops;
    }

    ParentLayer* layer = nullptr;
};

TEST_F(ParentLayerTest, TheStoredLimitIsClampedAndTheSliderTruncates) {
    const struct {
        // Values outside 1 to 30 become 15 and not the nearest bound, so "31" shows 15. Leading
        // digits count, so "7min" gives 7, while text without any gives 15.
        const char* stored;
        const char* shown;
    } rows[] = {{"0", "15"}, {"31", "15"}, {"", "15"}, {"abc", "15"}, {"30", "30"}, {"1", "1"}, {"7min", "7"}};
    for (const auto& row : rows) {
        setInfo({"user", "parentLimitTime"}, row.stored);
        open(false);
        EXPECT_EQ(limitText(), row.shown) << row.stored;
        // The corrected value must also reach the record file, not just the label.
        EXPECT_EQ(userdoctest::str(parsedFile(infoFile("10001")), {"user", "parentLimitTime"}), row.shown) << row.stored;
    }
    // The day's remaining budget stays; the next refill takes the new limit.
    std::string budget = userdoctest::str(info(), {"user", "gameSurplusTime"});
    // Moving the slider stores the limit at once. 12.7 becomes 12, where rounding would give 13.
    layer->getSlider()->setValue(12.7f);
    EXPECT_EQ(limitText(), "12");
    EXPECT_EQ(userdoctest::str(info(), {"user", "gameSurplusTime"}), budget);
    EXPECT_EQ(userdoctest::str(info(), {"user", "parentLimitTime"}), "12");
    EXPECT_EQ(parentarea::limitFromSlider(29.99f), 29);
}

TEST_F(ParentLayerTest, TheSwitchesFlipAndTheirStateIsReadAgainByTheNextArea) {
    AudioGlobal::getInstance()->setBackgroundMusicEnabled(false);
    open(false);
    EXPECT_FALSE(layer->musicSwitchOn());
    EXPECT_TRUE(layer->effectSwitchOn());
    press(layer->getMainPage(), "music", &ParentLayer::centerBtnsCallBcak);
    press(layer->getMainPage(), "effect", &ParentLayer::centerBtnsCallBcak);
    // The fallbacks are the opposite of what is expected, so a key that was not written fails the
    // check.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("bBackgroundMusic", false));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("bEffect", true));
    open(false);
    EXPECT_TRUE(layer->musicSwitchOn());
    EXPECT_FALSE(layer->effectSwitchOn());
    // This flip goes from off to on and is read from AudioGlobal, so the player itself must follow
    // the switch and not only the stored key.
    press(layer->getMainPage(), "effect", &ParentLayer::centerBtnsCallBcak);
    EXPECT_TRUE(AudioGlobal::getInstance()->isEffectEnabled());
}

TEST_F(ParentLayerTest, SubPagesComeASecondLaterAndBackReturns) {
    open(false);
    // The cleanup page is not built yet, so the press must leave the main page showing.
    press(layer->getMainPage(), "cleanup", &ParentLayer::centerBtnsCallBcak);
    EXPECT_TRUE(layer->getMainPage()->isVisible());
    advance(1.1);
    press(layer->getMainPage(), "private", &ParentLayer::centerBtnsCallBcak);
    EXPECT_TRUE(layer->getPrivacyPage()->isVisible());
    press(layer->getPrivacyPage(), "detail", &ParentLayer::privateBtnsCallBcak);
    EXPECT_TRUE(layer->getAgreementPage()->isVisible());
    // The agreement was reached from the privacy page, so "back" goes up one level and not to the
    // main page.
    press(layer->getAgreementPage(), "back", &ParentLayer::privateDetailBtnsCallBcak);
    EXPECT_TRUE(layer->getPrivacyPage()->isVisible());
    EXPECT_FALSE(layer->getMainPage()->isVisible());
}

// A page's picture is held only while the page shows: the cleanup page's 2048 x 1280 picture
// comes when the page opens and goes when it closes.
TEST_F(ParentLayerTest, AHiddenPageHoldsNoPicture) {
    const std::string picture = tempDir() + "UILayer/Parent/sys_parentCenter_cleanResource_bg.png";
    // Looks the picture up by its full path without loading it. The page letting go of its texture
    // is not enough, since the cache could still hold it.
    auto cached = [&] { return engine::TextureCache::getInstance()->getTextureForKey(picture) != nullptr; };
    open();
    engine::Sprite* page = layer->getCleanupPage();
    EXPECT_EQ(page->getTexture(), nullptr);
    EXPECT_EQ(page->getContentSize(), engine::Size(2048, 1280));  // laid out at its size all the same
    EXPECT_FALSE(cached());
    press(layer->getMainPage(), "cleanup", &ParentLayer::centerBtnsCallBcak);
    EXPECT_NE(page->getTexture(), nullptr);
    press(page, "back", &ParentLayer::cleanUpBtnsCallBcak);
    EXPECT_TRUE(layer->getMainPage()->isVisible());
    EXPECT_EQ(page->getTexture(), nullptr);
    EXPECT_FALSE(cached());
}

TEST_F(ParentLayerTest, TheBackgroundCoverIsMadeOnceAndBackShieldsTheScreen) {
    open(false);
    auto* centre = engine::NotificationCenter::getInstance();
    centre->postNotification("applicationDidEnterBackground");
    engine::Node* cover = layer->getChildByName("applicationCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    centre->postNotification("applicationWillEnterForeground");
    EXPECT_FALSE(cover->isVisible());
    centre->postNotification("applicationDidEnterBackground");
    // The same node comes back the second time: the cover is hidden and shown again, not built
    // anew.
    EXPECT_EQ(layer->getChildByName("applicationCover"), cover);
    EXPECT_TRUE(cover->isVisible());

    // "back" leads to the home screen and saves nothing.
    std::string before = testsupport::readFile(infoFile("10001"));
    engine::Scene* area = engine::Director::getInstance()->getRunningScene();
    press(layer->getMainPage(), "back", &ParentLayer::centerBtnsCallBcak);
    // The scene change frees the area in the next step, so the pointer is dropped first.
    layer = nullptr;
    step();
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), area);
    EXPECT_EQ(testsupport::readFile(infoFile("10001")), before);
}

TEST_F(ParentLayerTest, CleanupListsMonthFoldersAndDeletesOnlyTheChosenMonth) {
    // Made out of month order on purpose of the check below: tiles must follow the month index,
    // with October 1, December 3 and March 6.
    for (const char* month : {"October", "December", "March"}) fs::create_directories(tempDir() + month + "/SceneUI");
    std::ofstream(tempDir() + "December.zip") << "zip";
    std::ofstream(tempDir() + "December/SceneUI/a.png") << "png";
    // A zip without its folder gets no tile, which is why three tiles are expected and not four.
    std::ofstream(tempDir() + "May.zip") << "only the zip";
    std::ofstream(tempDir() + "keep.txt") << "keep";
    open();
    // Held by reference, as the size checks after the deletion need the live list.
    const auto& tiles = layer->getMonthTiles();
    ASSERT_EQ(tiles.size(), 3u);
    float w = layer->getCleanupPage()->getContentSize().width;
    const int months[] = {1, 3, 6};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(tiles.at(n)->getTag(), 1000 + months[n]);
        // On the 2048 wide page the tiles stand at x = 564, 794 and 1024.
        EXPECT_FLOAT_EQ(tiles.at(n)->getPosition().x, w / 2 - 460 + n * 230.f);
        EXPECT_FLOAT_EQ(tiles.at(n)->getPosition().y, 654.f);
    }
    engine::Node* page = layer->getCleanupPage();
    press(layer->getMainPage(), "cleanup", &ParentLayer::centerBtnsCallBcak);
    press(page, "rubbish", &ParentLayer::cleanUpBtnsCallBcak);
    EXPECT_TRUE(layer->inRubbishMode());
    // Gives the tiles' delete buttons time to reach full size.
    advance(0.5);
    EXPECT_FLOAT_EQ(tiles.at(1)->getChildByName("xBtn")->getScale(), 1.f);

    size_t before = events().Size();
    // The tile's button only brings up the question. Nothing is deleted until "sure", and after
    // "cancel" the same tile can be asked about again.
    press(tiles.at(1), "xBtn", &ParentLayer::cleanUpBtnsCallBcak);
    EXPECT_TRUE(page->getChildByName("board")->isVisible());
    press(page->getChildByName("board")->getChildren().at(0), "cancel", &ParentLayer::cleanUpBtnsCallBcak);
    EXPECT_EQ(tiles.size(), 3u);
    press(tiles.at(1), "xBtn", &ParentLayer::cleanUpBtnsCallBcak);
    press(page->getChildByName("board")->getChildren().at(0), "sure", &ParentLayer::cleanUpBtnsCallBcak);

    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles.at(1)->getTag(), 1006);
    // March closes the gap December left, moving from 1024 to 794.
    EXPECT_FLOAT_EQ(tiles.at(1)->getPosition().x, w / 2 - 460 + 230.f);
    EXPECT_FALSE(fs::exists(tempDir() + "December"));
    EXPECT_FALSE(fs::exists(tempDir() + "December.zip"));
    // May.zip stays although it belongs to a month, as only the chosen month's files may go.
    for (const char* kept : {"October", "March", "May.zip", "keep.txt"}) EXPECT_TRUE(fs::exists(tempDir() + kept)) << kept;
    EXPECT_TRUE(layer->inRubbishMode());
    // One deletion records two events: the deletion itself, then a check that names the zip.
    ASSERT_EQ(events().Size(), before + 2);
    EXPECT_EQ(eventOps()[before], "delete-package");
    EXPECT_EQ(eventOps()[before + 1], "check-delete-package");
    EXPECT_EQ(std::string(events()[static_cast<unsigned>(before + 1)]["target"].GetString()), "December.zip");
    EXPECT_FALSE(BPDownloadLayer::monthPresent(3));

    // Leaving the page must also end the deleting mode, or the page would open in it next time.
    press(page, "back", &ParentLayer::cleanUpBtnsCallBcak);
    EXPECT_FALSE(layer->inRubbishMode());
    EXPECT_TRUE(layer->getMainPage()->isVisible());
}

TEST_F(ParentLayerTest, OnlyTheElevenMonthNamesAreRemovable) {
    // The name has to match exactly. Other letter case, path parts and September give -1, which
    // keeps a folder name from leading the deletion outside the month folders.
    EXPECT_EQ(parentarea::removableMonthIndex("October"), 1);
    EXPECT_EQ(parentarea::removableMonthIndex("August"), 11);
    for (const char* bad : {"September", "", "../October", "October/..", "october"})
        EXPECT_EQ(parentarea::removableMonthIndex(bad), -1) << bad;
}

// Sign-out uploads the record even inside the 120 s gate, and only its outcome drops the tokens.
// A failed upload is said on the overlay, readable and long enough to read, and leaves the
// changed record marked unsent.
TEST_F(ParentLayerTest, SignOutUploadsTheRecordFirstThenDropsTheTokens) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing upload" : "upload");
        // The first pass ends with the tokens dropped, so each pass signs in afresh.
        signIn();
        global()->lastRecordUploadTime = global()->getCurrentTime();  // inside the gate
        // The text differs between the passes, so the second also has a changed record to send.
        setInfo({"user", "nickname"}, failing ? "changed before a failed sign-out" : "changed before sign-out");
        manager()->saveDataForJson();
        // A known starting record on the server: if it is still "{}" at the end, no upload was
        // stored.
        dev().setRecord("10001", "{}");
        if (failing) dev().failNext("/api/v1.0/record", 500);
        open(false);
        size_t signOuts = 0;
        // Events from the first pass are still listed in the second, so sign-outs are counted
        // before and after instead of expecting exactly one.
        for (const auto& op : eventOps()) signOuts += op == "sign-out";
        press(layer->getMainPage(), "relogin", &ParentLayer::centerBtnsCallBcak);
        EXPECT_TRUE(layer->signingOut());
        EXPECT_FALSE(global()->getAccessToken().empty()) << "the tokens wait for the upload";
        EXPECT_EQ(Global::loadString("refresh_token", ""), tokens.refreshToken);
        auto* loading = dynamic_cast<Loading*>(layer->getChildByTag(99999));
        ASSERT_NE(loading, nullptr);
        if (failing) {
            ASSERT_TRUE(pumpUntil([&] { return !loading->getText().empty(); }));
            EXPECT_EQ(loading->getText(), "记录未能上传，下次登录时再上传");
            auto* text = dynamic_cast<engine::Label*>(loading->getChildByName(Loading::kTextName));
            ASSERT_NE(text, nullptr);
            engine::Color4B colour = text->getTextColor();
            // The three channels must add up to less than 384, an average below half brightness.
            // White would give 765.
            EXPECT_LT(colour.r + colour.g + colour.b, 3 * 128) << "dark on the cream page, not white";
            advance(3.0);
            EXPECT_FALSE(global()->getAccessToken().empty()) << "the text stays up for 3 s at least";
            // Together with the 3 s before, this takes the clock to 3.6 s, after which the
            // sign-out may finish.
            advance(0.6);
        }
        ASSERT_TRUE(pumpUntil([&] { return global()->getAccessToken().empty(); }));
        // The marker file exists only after the failed upload; it is how the record is known to
        // need sending later.
        EXPECT_EQ(fs::exists(infoFile("10001") + ".unsent"), failing);
        // With "x" as the fallback, an empty result shows that an empty token is stored, not that
        // the key is missing.
        EXPECT_EQ(Global::loadString("refresh_token", "x"), "");
        size_t after = 0;
        for (const auto& op : eventOps()) after += op == "sign-out";
        EXPECT_EQ(after, signOuts + 1);
        EXPECT_TRUE(fs::exists(infoFile("10001")));
        std::optional<std::string> stored = dev().record("10001");
        ASSERT_TRUE(stored.has_value());
        // The server's record is unchanged exactly when the upload failed.
        EXPECT_EQ(*stored == "{}", failing);
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("bBackgroundMusic", false));
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("bEffect", false));
    }
}

TEST_F(ParentLayerTest, NicknameAndPasswordValidationTables) {
    // The accepted names run from 5 to 25 bytes in UTF-8. One Chinese character takes 3 bytes and
    // is too short, two take 6 and pass, and nine take 27 and are too long.
    const struct {
        std::string text;
        const char* problem;
    } names[] = {{"", "用户名（昵称）不能为空哦！"},
                 {"小", "用户名（昵称）格式不正确，请重新输入!"},
                 {"小明", ""},
                 {"abcde", ""},
                 {std::string(25, 'a'), ""},
                 {"九个汉字九个汉字九", "用户名（昵称）格式不正确，请重新输入!"}};
    for (const auto& row : names) EXPECT_EQ(parentarea::nicknameProblem(row.text), row.problem) << row.text;

    // A reply counts as a nickname only if it could be one: JSON, markup, a line break, 3 letters
    // and 26 letters are all refused.
    const struct {
        const char* reply;
        bool plain;
    } replies[] = {{"小明同学", true},  {"{\"error\":\"x\"}", false}, {"[1,2,3]", false},
                   {"ab\ncde", false},  {"abc", false},              {"<html>error</html>", false},
                   {"abcdefghijklmnopqrstuvwxyz", false}};
    for (const auto& row : replies) EXPECT_EQ(parentarea::plainNickname(row.reply), row.plain) << row.reply;

    // The boxes are checked in the order current, new, confirmation, each for being empty before
    // its format; equality comes last. Five characters are too few and six enough, while 21 are
    // too many.
    const struct {
        const char *current, *fresh, *confirm, *problem;
    } passwords[] = {{"", "abcdef", "abcdef", "当前密码不能为空哦！"},
                     {"abcde", "abcdef", "abcdef", "当前密码格式不正确，请重新输入!"},
                     {"abcdef", "", "abcdef", "新密码不能为空哦！"},
                     {"abcdef", "123456789012345678901", "abcdef", "新密码格式不正确，请重新输入!"},
                     {"abcdef", "abcdefg", "", "确认密码不能为空哦！"},
                     {"abcdef", "abcdefg", "abc", "确认密码格式不正确，请重新输入!"},
                     {"abcdef", "abcdefg", "abcdefh", "两次密码不一致哦！"},
                     {"abcdef", "abcdefg", "abcdefg", ""}};
    for (const auto& row : passwords)
        EXPECT_EQ(parentarea::passwordProblem(row.current, row.fresh, row.confirm), row.problem) << row.current;
}

TEST_F(ParentLayerTest, ShortPasswordBoxesEmptyASecondLater) {
    open();
    engine::Node* page = layer->getPasswordPage();
    type(page, "oldpassword", "12345");
    auto* field = dynamic_cast<engine::ui::EditBox*>(page->getChildByName("oldpassword"));
    // The short text is still there right after editing and goes only after a second.
    EXPECT_EQ(field->getText(), "12345");
    advance(1.1);
    EXPECT_EQ(field->getText(), "");
    type(page, "newpassword", "abcdefg");
    type(page, "surepassword", "abcdefh");
    // A confirmation that differs from the new password is emptied at once, without the second's
    // delay a short one gets.
    EXPECT_EQ(dynamic_cast<engine::ui::EditBox*>(page->getChildByName("surepassword"))->getText(), "");
    press(page, "save", &ParentLayer::changePasswordBtnsCallBcak);
    // The rejected boxes must stop the save before any request goes out.
    EXPECT_TRUE(dev().requestsTo("/api/v1.0/user/password").empty());
}

TEST_F(ParentLayerTest, NicknameChangeIsStoredAndAnOddReplyChangesNothing) {
    // A known name to start from, so the wait below can only end through the change.
    Global::saveString("小明", "nickname");
    open();
    engine::Node* page = layer->getNicknamePage();
    press(layer->getAccountPage(), "username", &ParentLayer::accountBtnsCallBcak);
    type(page, "username", "小明同学");
    press(page, "save", &ParentLayer::changeUserNameBtnsCallBcak);
    ASSERT_TRUE(pumpUntil([&] { return Global::loadString("nickname", "") == "小明同学"; }));
    EXPECT_EQ(dev().account("10001")->nickname, "小明同学");
    auto* label = dynamic_cast<engine::Label*>(layer->getMainPage()->getChildByName("userName"));
    EXPECT_EQ(label->getString(), "小明同学");
    // The account page returns a second after the success, with the name box emptied for its next
    // use.
    advance(1.1);
    EXPECT_TRUE(layer->getAccountPage()->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::EditBox*>(page->getChildByName("username"))->getText(), "");

    devserver::ReplyScript json;
    // A JSON body is not a plain nickname, so the area must keep the old name although the request
    // was answered.
    json.body = "{\"nickname\":\"x\"}";
    dev().script("PUT", "/api/v1.0/user/name", json);
    press(layer->getAccountPage(), "username", &ParentLayer::accountBtnsCallBcak);
    type(page, "username", "另一个名字");
    advance(0.6);  // past the request layer's double-tap guard
    press(page, "save", &ParentLayer::changeUserNameBtnsCallBcak);
    // The first change already made one request, so the second brings the count to 2.
    ASSERT_TRUE(pumpUntil([&] { return dev().requestsTo("/api/v1.0/user/name").size() == 2; }));
    // The server having the request does not mean the reply was handled. Letting the work finish
    // and running the queued callbacks first keeps the checks below from passing merely because
    // they came too early.
    settle();
    engine::MainThreadQueue::instance().runPending();
    EXPECT_EQ(Global::loadString("nickname", ""), "小明同学");
    EXPECT_EQ(label->getString(), "小明同学");
}

TEST_F(ParentLayerTest, PasswordChangeSignsOutAfterUploadingTheRecord) {
    open();
    engine::Node* page = layer->getPasswordPage();
    // The server's own copy of the current password, so that the change is accepted.
    std::string old = dev().account("10001")->password;
    type(page, "oldpassword", old);
    type(page, "newpassword", "newpass1");
    type(page, "surepassword", "newpass1");
    press(page, "save", &ParentLayer::changePasswordBtnsCallBcak);
    ASSERT_TRUE(pumpUntil([&] { return dev().account("10001")->password == "newpass1"; }));
    settle();
    engine::MainThreadQueue::instance().runPending();
    // Signing out begins a second after the change succeeded, not with the reply.
    advance(1.1);
    EXPECT_TRUE(layer->signingOut());
    // The tokens go last, as the record upload still needs them.
    ASSERT_TRUE(pumpUntil([&] { return global()->getAccessToken().empty(); }));
    EXPECT_FALSE(dev().requestsTo("/api/v1.0/record").empty());
    EXPECT_EQ(Global::loadString("refresh_token", "x"), "");
}

}  // namespace

#endif
