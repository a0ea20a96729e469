#pragma once

#include <string>

#include "BaseLayer.h"
#include "engine/Geometry.h"

/// The frame the route games (game 1 and game 2) share on top of `BaseLayer`: the start-up, the
/// leaving, the pause logs, the round's end and the end for a level that cannot be played. Main
/// thread only.
class RouteGameLayer : public BaseLayer {
public:
    ~RouteGameLayer() override;
    /// Stops the music and every effect.
    void onExit() override;
    /// Only log; the month scene pauses the whole loop itself.
    void pauseCallBack() override;
    void resumeCallBack() override;

    /// Turns the board's touch listener on or off.
    virtual void setTouchState(bool on) = 0;
    /// The round's end, once: the touch off, the win (any score) or fail voice, the results with
    /// the score, and the score in `Global`.
    void addCheckPointWinScreen();

protected:
    /// `scoreLabel` heads the score's line at the end.
    explicit RouteGameLayer(const char* scoreLabel);
    /// The engine layer's init, the update tick, the random seed, the visible size, the music
    /// (looped) and the round clock.
    bool initRound(const std::string& music);
    /// Logs why, turns the touch off, stops what is queued and ends the round with the score so
    /// far.
    void endRoundForFault(const std::string& reason);
    /// The least picture of what a finger touches or a child must make out on the half-scale
    /// board (a tile, an item): 20 x 20 on the screen.
    static constexpr float kLeastShownSide = 40.f;
    /// Whether the picture can serve on the board at `least` (by default the least shown size);
    /// false after the data-fault end (the touch off) when it is missing, does not read or is
    /// smaller.
    bool boardPictureHolds(const std::string& file, engine::Size least = engine::Size(kLeastShownSide, kLeastShownSide));
    /// A skeleton the round needs with the animations it plays; null after the data-fault end.
    engine::SkeletonAnimation* needWalker(const std::string& base, std::initializer_list<const char*> animations);

    /// The size the play is laid out for, centred in the visible area.
    const engine::Size logicSize{1024.f, 640.f};
    engine::Size visibleSize;
    engine::Node* logicLayer = nullptr;
    int score = 0;
    bool finished = false;

private:
    const char* scoreLabel;
};
