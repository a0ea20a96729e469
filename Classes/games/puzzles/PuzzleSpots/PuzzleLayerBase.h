#pragma once

#include <string>

#include "BaseLayer.h"
#include "GameInput.h"
#include "engine/Geometry.h"

namespace engine {
class Event;
class Sprite;
class EventListener;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine
namespace puzzlespots {
struct StageFile;
}  // namespace puzzlespots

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
    /// A data fault: the play ended through the base's data-fault end and the touch off (a
    /// teaching stage is passed over instead).
    void endForFault(const std::string& fault);
    /// A picture the stage needs, as `needPicture`; on null the play is ending (or a teaching
    /// stage is being passed over) and the caller builds no further.
    engine::Sprite* needSprite(const std::string& file, engine::Size least = engine::Size());
    /// The stage picture of a stage file read from `path`, its spots checked to lie on it; null
    /// when the file was refused, the picture cannot serve or a spot lies off it (the play then
    /// ends as by `endForFault`).
    engine::Sprite* stagePicture(const puzzlespots::StageFile& file, const std::string& path);

    /// The least picture of a piece a finger drags: 20 points a side at the half scale it is
    /// shown at.
    static constexpr float kLeastPiecePixels = 40.f;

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
    /// Once the play is ending on a data fault: touch off and finished.
    void stopIfEnding();

    const char* folder;
    gameinput::TouchSwitch touchInput{[this] { return makeTouchListener(); }};
};
