#pragma once

#include <array>
#include <string>
#include <vector>

#include "Utilities/ScreenPictures.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Node;
class Ref;
class Scene;
class SkeletonAnimation;
class Sprite;
class Texture2D;
namespace ui {
class Button;
}
}  // namespace engine

class HttpClientLayer;

/// The home screen: the drifting sky, the planet screen, the parents' button with its number
/// gate, the video-app button, the daily gifts, the first steps of the home tutorial and the
/// cross-promotion window (or, from the close date on, the service notice). It is the only
/// layer of its scene; every scene change destroys it. Main thread only.
class LodingLayer : public engine::Layer {
public:
    /// Node names the screen gives and dispatches on.
    static constexpr const char* kPlanetScreenName = "BPDownloadLayer";
    static constexpr const char* kParentButtonName = "ParentEnter";
    static constexpr const char* kVideoButtonName = "PemaruVideo";
    /// The gift cover's states (held in its node name).
    static constexpr const char* kCoverArmed = "noclick";
    static constexpr const char* kCoverClicked = "clicked";
    /// Tag and z-order of the touch-blocking overlay before a scene change.
    static constexpr int kLoadingTag = 99999;

    /// A new scene holding a new home screen.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(LodingLayer)
    ~LodingLayer() override;

    bool init() override;

    // --- Planet screen and buttons ------------------------------------------------------------
    /// Opens the month at entry monthIndex of s_MonthStr in the month scene (after the last
    /// tutorial step while the home tutorial is unfinished). Called by the planet screen.
    void goGameScene(int monthIndex);
    /// Switches touch of the parents' button. Called by the planet screen around its dialogs.
    void setBtnsTouchEnable(bool on);
    /// Click handler of the parents' button, the video-app button and the gate's buttons.
    void btnsCallback(engine::Ref* sender);
    /// Builds and shows a new parental gate with a new code.
    void initParentEnterNode();
    /// The gate goes with the pictures only it held.
    void closeGate();
    /// Starts the home tutorial as the screen's build does, when it is unfinished.
    void newbieInfoCallback();

    // --- Background and foreground ------------------------------------------------------------
    void appEnterBackground(engine::Ref* sender);
    /// Shows the promotion window at once when it has not been shown today.
    void appEnterForeground(engine::Ref* sender);

    // --- Cross-promotion window and service notice ----------------------------------------------
    /// The notice from the close date on; else the window once a day (after 5 s when the screen
    /// is built, at once from the foreground).
    void showKELOAlert(int fromForeground);
    void initKeloWindow();
    void showKeloWindow(float dt);
    void initKeloInformation();
    void btnKeloCallback(engine::Ref* sender);
    void initKeloAlert();

    // --- Daily gifts --------------------------------------------------------------------------
    /// The gift request (0.5 s after the build): only while the planet list is built and no
    /// record upload is in flight; takes Global's serverSaveReady until the reply.
    void requestGiftRecord();
    /// Receives the request layer's HttpClientLayerRet of the gift request.
    void requestCallback(engine::Ref* object);
    /// Shows the gift box of one reply element.
    void moveGiftAction(int count, int slot, int giftType);
    /// The tap that opens every gift box.
    void coverCallback(engine::Ref* sender);
    /// Opens the gift of one slot (4 s after the tap).
    void drawGiftItem(int slot);
    /// Grants the gift of `giftType` (the time or a drawn item) and saves the record; the reward
    /// picture, or "" when nothing is granted.
    std::string grantGift(int giftType);

    // --- Texture preloading chain -------------------------------------------------------------
    void loadTextureForMonthList(const char* folder);
    void loadTextureForImage();
    void imageAsyncCallback(engine::Texture2D* texture);
    void loadTextureForPlist();
    void plistImageAsyncCallback(engine::Texture2D* texture);

    // --- State, for the screen's neighbours and tests -----------------------------------------
    engine::Node* getGateNode() const { return gateNode; }
    engine::ui::Button* getGiftCover() const { return giftCover; }
    engine::SkeletonAnimation* getGiftAnim(int slot) const { return giftAnims[slot]; }
    engine::Node* getPromoWindow() const { return promoWindow; }
    engine::Sprite* getPromoPicture() const { return promoPicture; }
    engine::Layer* getPromoLayer() const { return promoLayer; }
    engine::Node* getTutorialOverlay() const { return tutorialOverlay; }
    /// True from the gift request until its reply (or the screen's end).
    bool giftRequestInFlight() const { return giftRequestPending; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LodingLayer();

private:
    void addClouds();
    engine::Sprite* addCloudBand(const char* picture, const engine::Vec2& home, const engine::Vec2& anchor,
                                 int dir);
    void addButtons();
    engine::Node* planetScreen() const;
    void startHomeTutorial();
    void showTutorialStep(int step);
    void ensureTutorialOverlay();
    void showTutorialVoice1();
    void showTutorialVoice2();
    void enterMonth(int monthIndex);
    /// Leaves for the month scene of the current month.
    void replaceWithMonthScene();
    void addLoadingOverlay();
    void onGateDigit(engine::ui::Button* digit);
    /// Draws a new code into the gate's tag and shows it on the board.
    void showGateCode();
    void openVideoApp();
    void setPromoSizes();
    void releaseGiftFlag();

    std::vector<std::string> sheetList;
    std::vector<std::string> imageList;
    int sheetIndex = 0;
    int imageIndex = 0;
    std::array<engine::SkeletonAnimation*, 4> giftAnims{};
    engine::ui::Button* giftCover = nullptr;
    engine::Size visibleSize;
    engine::Size layoutSize;
    engine::Sprite* topCloud = nullptr;
    engine::Sprite* bottomCloud = nullptr;
    engine::Node* gateNode = nullptr;
    PiecePictures gatePictures;  // the gate's board, let go when it closes
    int gateValue = 0;
    int gateTaps = 0;
    HttpClientLayer* requestLayer = nullptr;
    engine::Node* tutorialOverlay = nullptr;
    engine::Node* promoWindow = nullptr;
    engine::Sprite* promoPicture = nullptr;
    engine::Size promoVisibleSize;
    engine::Vec2 promoVisibleOrigin;
    engine::Size promoDesignSize;
    engine::Layer* promoLayer = nullptr;
    bool giftRequestPending = false;
    /// The promotion window is built and not yet closed.
    bool promoPending = false;
    /// The home lesson waits for the promotion window to be closed.
    bool tutorialAfterPromo = false;
};
