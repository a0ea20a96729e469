// The parents' area's month cleanup page: one tile per downloaded month, the removal mode and
// the deletion of a month's folder and zip.
#include "UILayer/ParentLayer.h"
#include "UILayer/ParentLayerParts.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace parentarea;

namespace {
// Tiles and their delete crosses both carry 1000 plus the month's index as tag, so tag 1003 stands
// for s_MonthStr[3]. The callback subtracts this base to get the month back.
constexpr int kTileTagBase = 1000;
constexpr const char* kDustbinNormal = "%sParent/sys_parentCenter_cleanResource_btn_dustbin_normal.png";
constexpr const char* kDustbinActive = "%sParent/sys_parentCenter_cleanResource_btn_dustbin_active.png";

std::string writablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }
}  // namespace

// Compares the name with entries 1 to 11 in order and gives the first match, so a name outside
// them yields -1. deleteSelectedMonth uses this as a second check before it touches the disk.
int parentarea::removableMonthIndex(const std::string& name) {
    for (int i = 1; i < 12; ++i)
        if (name == s_MonthStr[i]) return i;
    return -1;
}

// Builds the page once with everything hidden or at rest: contentLayer and logicSize must be
// ready, because the page is placed from one and added to the other. The two resets come first
// because the loop below appends to monthTiles.
void ParentLayer::initCleanupPage() {
    rubbishMode = false;
    monthTiles.clear();
    cleanupPage = pagePicture(nullptr, uiPicture("%sParent/sys_parentCenter_cleanResource_bg.png"));
    // A picture without width would leave the tiles and the board with nothing to be placed from,
    // so a page that keeps the layout's size takes its place.
    if (cleanupPage->getContentSize().width <= 0.f)
        cleanupPage = makePage(uiPicture("%sParent/sys_parentCenter_cleanResource_bg.png"));
    cleanupPage->setScale(0.5f);
    cleanupPage->setPosition(engine::Vec2(logicSize.width / 2, logicSize.height / 2 - 40));
    contentLayer->addChild(cleanupPage);
    engine::Size page = cleanupPage->getContentSize();
    // One handler serves every button on the page and tells them apart by node name, so the names
    // given below must match those tested in cleanUpBtnsCallBcak.
    auto handler = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { cleanUpBtnsCallBcak(s, t); };

    cleanupPage->addChild(makeBackButton({65, 953}, handler));
    cleanupPage->addChild(makeButton(uiPicture(kDustbinNormal), "rubbish", {1094, 897}, handler));

    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int i = 1; i < 12; ++i) {
        // Months without a folder get no tile, so a tile's place in monthTiles is not its month
        // index. With folders for months 2 and 5 only, the tiles sit at 0 and 1 but carry tags
        // 1002 and 1005.
        if (!files->isDirectoryExist(writablePath() + s_MonthStr[i])) continue;
        engine::ui::Button* tile =
            makeButton(uiPicture("%sParent/sys_parentCenter_cleanResource_%s.png", s_MonthStr[i]), "month", {}, handler);
        tile->setTag(kTileTagBase + i);
        engine::Vec2 centre(tile->getContentSize().width / 2, tile->getContentSize().height / 2);
        engine::Sprite* mask = makeSprite(uiPicture("%sParent/sys_parentCenter_cleanResource_mask.png"));
        // The transparent mask and the zero-scaled cross below are the resting look outside
        // removal mode; setRubbishMode animates both, finding them by the names "cover" and
        // "xBtn".
        mask->setOpacity(0);
        mask->setPosition(centre);
        mask->setName("cover");
        tile->addChild(mask);
        engine::ui::Button* cross =
            makeButton(uiPicture("%sParent/sys_parentCenter_cleanResource_btn_delete.png"), "xBtn", centre, handler);
        cross->setScale(0.f);
        // The cross repeats its tile's tag because the callback reads the month from the tapped
        // node itself.
        cross->setTag(kTileTagBase + i);
        tile->addChild(cross);
        cleanupPage->addChild(tile);
        monthTiles.pushBack(tile);
    }
    placeTiles();

    engine::ui::Button* board = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png");
    if (!board) board = engine::ui::Button::create();
    board->setScale(2.0f);
    board->setName("board");
    board->setPosition(engine::Vec2(page.width / 2, page.height / 2 + 80));
    // The confirmation board stays hidden until a cross is tapped; the callbacks find it again by
    // its name.
    board->setVisible(false);
    engine::Sprite* boardPicture =
        pagePicture(cleanupPage, uiPicture("%sParent/sys_parentCenter_cleanResource_board_bg.png"));
    boardPicture->setScale(0.5f);
    boardPicture->setPosition(
        engine::Vec2(board->getContentSize().width / 2, board->getContentSize().height / 2 - 40));
    // The two answers stand 240 either side of the picture's middle: a width of 1000 would put
    // them at 260 and 740.
    float pw = boardPicture->getContentSize().width;
    boardPicture->addChild(makeButton(uiPicture("%sParent/sys_parentCenter_cleanResource_board_sureBtn.png"), "sure",
                                      {pw / 2 - 240, 160}, handler));
    boardPicture->addChild(makeButton(uiPicture("%sParent/sys_parentCenter_cleanResource_board_cancelBtn.png"),
                                      "cancel", {pw / 2 + 240, 160}, handler));
    board->addChild(boardPicture);
    cleanupPage->addChild(board);
    cleanupPage->setVisible(false);
}

// Lays the tiles out in rows of five by their current order, so it must run again whenever
// monthTiles changes. Tile 7 is in column 2 of row 1: x = w/2 - 460 + 460 = w/2 and y = 654 - 235
// = 419.
void ParentLayer::placeTiles() {
    float w = cleanupPage->getContentSize().width;
    for (int n = 0; n < static_cast<int>(monthTiles.size()); ++n)
        monthTiles.at(n)->setPosition(engine::Vec2(w / 2 - 460 + (n % 5) * 230.f, 654 - (n / 5) * 235.f));
}

// Switches the whole page between browsing and removing: the dustbin picture, the flag, each
// tile's touch and the two animations change together, so rubbishMode should not be set alone once
// tiles exist.
void ParentLayer::setRubbishMode(bool on) {
    if (auto* rubbish = dynamic_cast<engine::ui::Button*>(cleanupPage->getChildByName("rubbish")))
        rubbish->loadTextureNormal(uiPicture(on ? kDustbinActive : kDustbinNormal));
    rubbishMode = on;
    for (engine::ui::Button* tile : monthTiles) {
        // In removal mode the tile itself stops taking taps, which leaves the cross as the control
        // that acts on the month.
        tile->setTouchEnabled(!on);
        if (engine::Node* mask = tile->getChildByName("cover")) {
            // A quick second tap on the dustbin can arrive while the last 0.3 s fade still runs.
            // Stopping it and setting the starting opacity keeps two opposite fades from working
            // on the same mask.
            mask->stopAllActions();
            mask->setOpacity(on ? 0 : 255);
            mask->runAction(on ? static_cast<engine::Action*>(engine::FadeIn::create(0.3f))
                               : static_cast<engine::Action*>(engine::FadeOut::create(0.3f)));
        }
        if (engine::Node* cross = tile->getChildByName("xBtn")) {
            cross->stopAllActions();
            // ScaleTo starts from the current scale, so the cross is first put at the opposite
            // end: 0 before growing to 1, and 1 before shrinking to 0.
            cross->setScale(on ? 0.f : 1.f);
            engine::ScaleTo* scale = engine::ScaleTo::create(0.3f, on ? 1.f : 0.f);
            cross->runAction(on ? static_cast<engine::Action*>(engine::EaseBackOut::create(scale))
                                : static_cast<engine::Action*>(engine::EaseBackIn::create(scale)));
        }
    }
}

void ParentLayer::cleanUpBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    std::string name = senderName(sender);
    // senderName gives "" for a sender that is no node, so the named branches below are reached
    // only with node set.
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* board = cleanupPage->getChildByName("board");
    if (name == "back") {
        // The test matters: switching off a mode that is already off would set every mask to full
        // opacity and fade it out again.
        if (rubbishMode) setRubbishMode(false);
        showPage(cleanupPage, mainPage);
    } else if (name == "rubbish") {
        setRubbishMode(!rubbishMode);
    } else if (name == "month") {
        engine::log("month tag = %d", node->getTag() - kTileTagBase);
    } else if (name == "xBtn") {
        engine::log("xBtn tag = %d", node->getTag() - kTileTagBase);
        if (board) board->setVisible(true);
        selectedTileIndex = -1;
        // The tile's position is looked up at each tap by comparing the cross's parent, since
        // earlier deletions shift the later tiles forward.
        for (int n = 0; n < static_cast<int>(monthTiles.size()); ++n)
            if (monthTiles.at(n) == node->getParent()) selectedTileIndex = n;
        // Both indices are kept for the confirmation: the first finds the tile to take away, the
        // second the month to delete.
        selectedMonthIndex = node->getTag() - kTileTagBase;
    } else if (name == "sure") {
        deleteSelectedMonth();
    } else if (name == "cancel") {
        if (board) board->setVisible(false);
    }
}

// Runs when the deletion is confirmed and relies on the two indices stored by the cross's tap. All
// checks come before the first change, so a refused call only hides the board.
void ParentLayer::deleteSelectedMonth() {
    if (engine::Node* board = cleanupPage->getChildByName("board")) board->setVisible(false);
    if (selectedTileIndex < 0 || selectedTileIndex >= static_cast<int>(monthTiles.size())) return;
    // Only one of the eleven month names ever names what is removed.
    if (selectedMonthIndex < 1 || selectedMonthIndex > 11) {
        engine::log("ParentLayer: no month of index %d to delete", selectedMonthIndex);
        return;
    }
    const std::string& month = s_MonthStr[selectedMonthIndex];
    // The name must lead back to the same index, so a name that also stood at an earlier index
    // would be refused here.
    if (removableMonthIndex(month) != selectedMonthIndex) return;
    // The pointer is fetched before the erase, because afterwards the same index means the next
    // tile or none.
    engine::ui::Button* tile = monthTiles.at(selectedTileIndex);
    monthTiles.erase(selectedTileIndex);
    tile->removeFromParent();
    placeTiles();

    std::string target = month + ".zip";
    Global* global = Global::getInstance();
    // One record with 0 is written before the disk is touched and a second, under another key,
    // once the outcome is known.
    global->saveUserDataForJson("delete-package", target, 0, "");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string base = writablePath();
    // The outcome recorded and shown to the user is that of the folder's removal.
    bool removed = files->removeDirectory(base + month + "/");
    files->removeFile(base + month + ".zip");
    global->saveUserDataForJson("check-delete-package", target, removed ? 1 : 0, "");
    toast(removed ? "该月份资源移除成功！" : "该月份资源移除失败！");
    // With both indices back at -1, another confirmation without a new choice stops at the first
    // range check.
    selectedTileIndex = selectedMonthIndex = -1;
}
