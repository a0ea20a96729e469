#pragma once

#include <map>
#include <string>
#include <vector>

#include "Utilities/LazyPicture.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

class HttpClientLayer;

namespace parentarea {
/// The slider value as the stored limit: truncated towards zero.
int limitFromSlider(float value);
/// The slider's start value from the stored limit text: its leading integer when it is from 1
/// to 30, else 15.
int initialLimit(const std::string& stored);
/// A nickname the account service may answer with: 5 to 25 bytes, no control characters, not
/// JSON or an error body.
bool plainNickname(const std::string& reply);
/// The validation message of a typed nickname, or "" when it may be sent.
std::string nicknameProblem(const std::string& text);
/// The save-time message of the three password texts, or "" when they may be sent.
std::string passwordProblem(const std::string& current, const std::string& fresh, const std::string& confirm);
/// Whether a month name is one of the eleven removable months (October to August).
int removableMonthIndex(const std::string& name);
}  // namespace parentarea

/// The parents' area: the main page (account labels, the daily play-time limit, the music and
/// effect switches, back and sign-out) and its sub-pages built one second later: the month
/// cleanup, privacy, agreement, account, nickname and password pages. Exactly one page shows at
/// a time. Sign-out first uploads the latest record and waits for its outcome. Main thread only.
class ParentLayer : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    ENGINE_CREATE_FUNC(ParentLayer)
    ~ParentLayer() override;
    bool init() override;
    static engine::Scene* createScene();

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    void appEnterBackground(engine::Ref* sender);
    void appEnterForeground(engine::Ref* sender);
    void valueChangedControlSlider(engine::Ref* sender, engine::ui::Slider::EventType type);
    void centerBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void cleanUpBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void privateBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void privateDetailBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void accountBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void changeUserNameBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void changePasswordBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void requestCallback(engine::Ref* result);

    /// Builds the six sub-pages, hidden (one second after `init`).
    void initParentSubPages();

    // Inspection (tests).
    engine::Sprite* getMainPage() const { return mainPage; }
    engine::Sprite* getCleanupPage() const { return cleanupPage; }
    engine::Sprite* getPrivacyPage() const { return privacyPage; }
    engine::Sprite* getAgreementPage() const { return agreementPage; }
    engine::Sprite* getAccountPage() const { return accountPage; }
    engine::Sprite* getNicknamePage() const { return nicknamePage; }
    engine::Sprite* getPasswordPage() const { return passwordPage; }
    engine::ui::Slider* getSlider() const { return slider; }
    const engine::Vector<engine::ui::Button*>& getMonthTiles() const { return monthTiles; }
    bool inRubbishMode() const { return rubbishMode; }
    bool signingOut() const { return signOutPending; }
    bool musicSwitchOn() const { return musicOn; }
    bool effectSwitchOn() const { return effectOn; }
    HttpClientLayer* getRequestLayer() const { return requestLayer; }

    static constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    ParentLayer();

private:
    void buildMainPage();
    void initCleanupPage();
    void initAccountPages();
    /// Hides one page and shows another; a page's pictures hold their pixels only while it shows.
    void showPage(engine::Sprite* hide, engine::Sprite* show);
    /// A picture of `page` (null: the page's own background, a new page) that holds its pixels
    /// only while that page shows; a plain sprite when the file is missing.
    engine::Sprite* pagePicture(engine::Sprite* page, const std::string& path);
    void toast(const std::string& text);
    void flipSound(engine::ui::Button* button, bool music);
    void signOut(bool afterPasswordChange);
    void finishSignOut();
    void setRubbishMode(bool on);
    void placeTiles();
    void deleteSelectedMonth();
    void finishNicknameChange();
    void finishPasswordChange();
    void clearPasswords();
    void sendRequest(int tag, const std::string& body);

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* contentLayer = nullptr;
    HttpClientLayer* requestLayer = nullptr;
    engine::Sprite* mainPage = nullptr;
    engine::Sprite* cleanupPage = nullptr;
    engine::Sprite* privacyPage = nullptr;
    engine::Sprite* agreementPage = nullptr;
    engine::Sprite* accountPage = nullptr;
    engine::Sprite* nicknamePage = nullptr;
    engine::Sprite* passwordPage = nullptr;
    // The pictures of the pages other than the main page, by page.
    std::map<engine::Node*, std::vector<LazyPicture>> pagePictures;
    bool rubbishMode = false;
    engine::Vector<engine::ui::Button*> monthTiles;
    int selectedTileIndex = -1;
    int selectedMonthIndex = -1;
    std::string newNicknameText;
    std::string currentPasswordText;
    std::string newPasswordText;
    std::string confirmPasswordText;

    engine::ui::Slider* slider = nullptr;
    engine::Label* limitLabel = nullptr;
    bool musicOn = true;
    bool effectOn = true;
    bool signOutPending = false;
};
