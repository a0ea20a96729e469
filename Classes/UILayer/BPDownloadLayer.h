#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "Utilities/CurlDown.h"
#include "Utilities/ScreenPictures.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Ref;
class Sprite;
class Touch;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class HttpClientLayer;

/// What the planet screen uses of the screen that holds it (the home screen) and of the month
/// scene. Each link is a replaceable function; the defaults reach the home screen when it is
/// part of the build and otherwise only log. Tests and the desktop replace them. Main thread.
struct PlanetLinks {
    /// Switches the holder's parents'-area button on or off (`LodingLayer::setBtnsTouchEnable`).
    std::function<void(engine::Node* holder, bool on)> setHolderButtonsTouch;
    /// Enters the month of that index (`LodingLayer::goGameScene`).
    std::function<void(engine::Node* holder, int monthIndex)> enterMonth;

    static PlanetLinks& get();
    /// Puts the defaults back (tests).
    static void reset();
    static PlanetLinks defaults();
};

/// Settings of the planet screen that are the implementer's to choose.
struct PlanetSettings {
    /// The maker's web page, opened from the advertisement after the gate.
    std::string makerWebPage = "https://www.kids-learning.example/";
    /// How long the screen waits for the host to resolve the download host before it gives up.
    float resolveSeconds = 30.f;
    /// Seconds between two stall checks of the download watch.
    float stallCheckSeconds = 30.f;
};
PlanetSettings& planetSettings();

/// The planet screen: the twelve months of the school year as planets on a horizontal list,
/// held by the home screen (as "BPDownloadLayer" at z 2). A present month is entered; an absent
/// one offers its package behind the parental number gate, downloads it on a worker thread,
/// checks its digest and that every entry lies in the month folder, unpacks it and probes it.
/// Once per run it shows the advertisement overlay. Main thread only, except the three
/// downloader reports, which only write the status text under the status mutex.
class BPDownloadLayer : public engine::Layer, public CurlDownDelegate, public engine::ui::EditBoxDelegate {
public:
    ENGINE_CREATE_FUNC(BPDownloadLayer)
    ~BPDownloadLayer() override;
    bool init() override;

    // Downloader reports (worker thread).
    void onError(CurlDown::ErrorCode code) override;
    void onProgress(double percent, void* sender, std::string name) override;
    void onSuccess(std::string name) override;
    // The screen has no edit box; these only log.
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // --- Planets ----------------------------------------------------------------------------
    /// Re-derives every month's state from its folder, centres the current planet and pops the
    /// planets in one after another.
    void updateWorldInfo();
    /// Click handler of every planet button.
    void ballsCallback(engine::Ref* sender);
    /// Click handler of the download confirm frame's two buttons.
    void downloadComfirmCallback(engine::Ref* sender);
    void memoryWarningCallback(engine::Ref* sender);
    /// Switches the planet list's own touch handling (the home screen's tutorial).
    void setListTouchEnable(bool enable);
    /// The list item centred for a current planet at list position k of `count` items.
    static int centredItem(int k, int count);
    /// The month's folder in the writable directory exists (September is always present).
    static bool monthPresent(int monthIndex);
    /// The zip's computed MD5 digest against the one the package info announced: hex digits
    /// compared without regard to case or to blanks around them; an empty announcement never
    /// matches.
    static bool digestsMatch(const std::string& computed, const std::string& announced);

    // --- Parental gate ----------------------------------------------------------------------
    void initParentEnterNode();
    void initParentEnterNodeAds();
    /// Click handler of the download copy's close and digit buttons.
    void btnsCallback(engine::Ref* sender);
    /// Click handler of the advertisement copy's close and digit buttons.
    void btnParentEnterCallbackAds(engine::Ref* sender);

    // --- Package request, download, watch, unpacking ----------------------------------------
    /// The package info reply.
    void requestCallback(engine::Ref* result);
    /// Starts the download worker; 0, or the error that kept the thread from starting (the
    /// watch then ends the download as failed).
    int threadStart();
    /// The download watch, every frame while a download runs.
    void updateUI(float dt);
    /// Click handler of the stall tip's two buttons.
    void downloadTipCallback(engine::Ref* sender);
    /// Checks, unpacks and probes the finished zip (the watch, on "success").
    void fileUnCompressZip();

    // --- Advertisement overlay --------------------------------------------------------------
    void initAds();
    /// The countdown tick, every second.
    void secondShowAds(float dt);
    void btnCallBcakAds(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- State, for the home screen and tests -------------------------------------------------
    /// True once the planets have been derived (end of `updateWorldInfo`).
    bool worldInfoReady = false;
    /// The planet list is built (the home screen waits for it).
    bool listReady = false;
    const engine::Vector<engine::ui::Button*>& getPlanetButtons() const { return planetButtons; }
    engine::ui::ListView* getPlanetList() const { return planetList; }
    engine::Node* getGateNode() const { return gateNode; }
    int getButIndex() const { return butIndex; }
    std::string getDownloadUrl() const { return m_downloadUrlStr; }
    std::string getDownloadHost() const { return downloadHost; }
    std::string getExpectedMd5() const { return expectedMd5; }
    /// The status text as the watch last copied it.
    std::string getLastStatus() const { return lastStatus; }
    engine::Label* getProgressLabel() const { return progressLabel; }
    engine::ui::Button* getTouchCover() const { return touchCover; }

    /// Node names the screen gives.
    static constexpr const char* kDownloadFrameName = "downloadFrame";
    static constexpr const char* kDownloadTipName = "downloadTip";
    static constexpr const char* kWaitButtonName = "downloadWait";
    static constexpr const char* kHurryButtonName = "downloadHurry";
    static constexpr const char* kGateDigitName = "numBtn";
    static constexpr const char* kAdsDigitName = "adsClick";
    /// Tag of the host-resolution poll.
    static constexpr int kResolvePollTag = 1234;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    BPDownloadLayer() = default;

private:
    engine::ui::Button* makePlanetButton(int index);
    void placePlanet(engine::ui::Button* button, int position);
    void setPlanetPicture(int monthIndex, const std::string& picture);
    std::string planetPicture(int monthIndex, bool present) const;
    void setMonthFlag(int monthIndex, bool present);
    void showDownloadFrame(engine::ui::Button* planet);
    /// The download window and the gate go with the pictures only they held.
    void closeDownloadFrame();
    void closeGate();
    /// A button of the download frame or the stall tip: its node name and its stand-in's title.
    struct Choice {
        const char* name;
        const char* title;
    };
    /// The wait (tag 1) and hurry (tag 2) buttons of a frame, 230 units either side of `middle`.
    void addChoiceButtons(engine::Node* frame, const Choice& wait, const Choice& hurry, const engine::Vec2& middle,
                          std::function<void(engine::Ref*)> onClick);
    void showPlanetPicture(engine::ui::Button* planet, const std::string& picture);
    void showMemoryWarning();
    void setHolderButtonsTouch(bool on);
    void enterMonth(int monthIndex);
    // A tap on a gate board: the close button removes it; true when a digit completed the code.
    bool gateOpened(engine::Ref* sender, const char* digitName);
    void waitResolvedUrlAndStart();
    void endDownloadFailed();
    void unpackFailed(const char* reason);
    void removeStallTip();
    void hideAds();
    void sendStep1Record();
    void sendStep3Record(const std::string& localMd5);
    std::string monthName() const;
    std::string zipPath() const;
    std::string folderPath() const;

    engine::Label* progressLabel = nullptr;
    std::string downloadStatus;
    std::string savePath;
    CurlDown* curlDown = nullptr;  // retained
    std::string m_downloadUrlStr;
    std::string downloadHost;
    std::string expectedMd5;
    int butIndex = 0;
    engine::ui::Button* touchCover = nullptr;
    HttpClientLayer* requestLayer = nullptr;
    float stallTime = 0.f;
    std::string lastStatus;
    bool downloadRunning = false;
    float resolveWaited = 0.f;
    std::string stepLogText;
    engine::Sprite* memoryWarningPicture = nullptr;
    engine::Vector<engine::ui::Button*> planetButtons;
    engine::Size visibleSize;
    engine::ui::ListView* planetList = nullptr;
    engine::Node* gateNode = nullptr;
    PiecePictures gatePictures;   // the gate's board, let go when it closes
    PiecePictures framePictures;  // the download window's, the same
    int gateValue = 0;
    int gateTapCount = 0;
    std::string logUrl;
    std::string frameMonthCode;
    engine::ui::Button* memoryWarningButton = nullptr;
    engine::Sprite* adsBackdrop = nullptr;
    engine::ui::Button* adsPicture = nullptr;
    engine::ui::Button* adsCloseButton = nullptr;
    int mySecond = 0;
    int adsSecondsStart = 0;
    engine::Label* adsSecondLabel = nullptr;
    engine::Size adsVisibleSize;
    // Guards downloadStatus and savePath between the worker and the main thread.
    std::mutex statusMutex;
};
