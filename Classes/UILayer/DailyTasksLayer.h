#pragma once

#include <functional>
#include <string>

#include "engine/Layer.h"

namespace engine {
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// The daily task panel over the stage map: the day's three tasks with their level icon, game
/// picture, done tick and count, the day's progress bar and the gift. Main thread only.
class DailyTasksLayer : public engine::Layer {
public:
    /// The name the panel goes by on the stage map (the map's pet button checks for it).
    static constexpr const char* kName = "DailyTasksLayer";
    static constexpr int kZOrder = 254;

    ENGINE_CREATE_FUNC(DailyTasksLayer)
    /// Builds the panel and shows the record's tasks (`updateUI`); true even when pictures are
    /// missing (those parts are left out).
    bool init() override;

    /// What the stage map's daily-task button does on touch-ended: hides the month scene's back
    /// button through `showBackButton(false)`, then adds a new panel named "DailyTasksLayer" to
    /// `stageMap` at z-order 254. Closing the panel calls `showBackButton(true)`. Null when the
    /// panel cannot be made.
    static DailyTasksLayer* open(engine::Node* stageMap, std::function<void(bool)> showBackButton);

    /// Shows the record's tasks (icons, pictures, ticks, counts, progress bar, gift) and saves
    /// the record.
    void updateUI();
    /// The close button: shows the back button again, hides the panel and removes it from its
    /// parent.
    void breakButCallBack();

    // --- Inspection ---------------------------------------------------------------------------
    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getCloseButton() const { return _close; }
    engine::Sprite* getIcon(int slot) const { return _icons[slot]; }
    engine::Sprite* getPicture(int slot) const { return _pictures[slot]; }
    engine::Sprite* getTick(int slot) const { return _ticks[slot]; }
    engine::Sprite* getCount(int slot) const { return _counts[slot]; }
    engine::Sprite* getGift() const { return _gift; }
    engine::Scale9Sprite* getProgressBar() const { return _bar; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    DailyTasksLayer() = default;

private:
    engine::Sprite* addSprite(const char* file, const engine::Vec2& position, int z);

    engine::Sprite* _panel = nullptr;
    engine::ui::Button* _close = nullptr;
    engine::Sprite* _icons[3] = {};
    engine::Sprite* _pictures[3] = {};
    engine::Sprite* _ticks[3] = {};
    engine::Sprite* _counts[3] = {};
    engine::Sprite* _gift = nullptr;
    engine::Scale9Sprite* _bar = nullptr;
    std::function<void(bool)> _showBackButton;
};
