#pragma once

#include <string>

#include "BaseLayer.h"
#include "GameInput.h"
#include "engine/Geometry.h"

namespace engine {
class Event;
class EventListener;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

/// What the two shape puzzles share as layers: the round clock, the design area, the one-by-one
/// touch listener switched on and off (never while paused), the pause protocol and the end of a
/// play whose content cannot be played.
class PuzzleLayerBase : public BaseLayer {
public:
    /// The round clock started, the sizes taken, the random source drawn once.
    bool init() override;
    /// Keeps the round clock.
    void update(float dt) override;
    /// Touch off, then paused.
    void pauseCallBack() override;
    /// Not paused, then touch on (also during a glide: the glide then leaves a new drag alone).
    void resumeCallBack() override;

    /// Registers or removes the one-by-one touch listener; nothing while paused, never on again
    /// once the play has ended.
    void setTouchState(bool on);

    virtual bool skyTouchBegan(engine::Touch* touch, engine::Event* event) = 0;
    virtual void skyTouchMoved(engine::Touch* touch, engine::Event* event) = 0;
    virtual void skyTouchEnded(engine::Touch* touch, engine::Event* event) = 0;
    virtual void skyTouchCancelled(engine::Touch* touch, engine::Event* event) = 0;

    bool isFinished() const { return finished; }
    bool isTouchOn() const { return touchOn; }

protected:
    /// `folder` is the game folder with its slash ("Puzzle/"), `game` its name for log lines.
    PuzzleLayerBase(const char* folder, const char* game);

    /// "<month>/<folder><file>".
    std::string gamePath(const std::string& file) const;
    /// A file name pattern with one number in it.
    static std::string numbered(const char* pattern, int value);
    /// A data fault: the touch off and the play ended through the base's data-fault end.
    void endForFault(const std::string& fault);

    engine::Size visibleSize;
    bool touchOn = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Size logicSize;
    engine::Size logicVisibleDiff;
    engine::Touch* curTouch = nullptr;
    bool isPause = false;
    bool finished = false;
    const char* gameName;

private:
    engine::EventListener* makeTouchListener();

    const char* folder;
    gameinput::TouchSwitch touchInput{[this] { return makeTouchListener(); }};
};
