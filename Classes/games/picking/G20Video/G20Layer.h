#pragma once

#include <map>
#include <string>

#include "engine/ui/VideoPlayer.h"
#include "games/picking/PickingFrame/PickingGameLayer.h"

/// The video lesson (game 20): the month's video number "GQuestIdx" over the whole screen; when
/// it has played to its end the stage settles with 100. Going to the background pauses the
/// video, coming back resumes it. A video that cannot play (the player stops on its own) offers
/// the month scene's pause button, whose quit leaves the lesson. Main thread only.
class G20Layer : public PickingGameLayer {
public:
    static G20Layer* create();
    ~G20Layer() override;
    bool init() override;

    /// Builds the scene and starts the video.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// The player's listener: a completion ends the lesson 0.05 s later; an unasked stop offers
    /// the pause button; other reports are ignored.
    void videoEventCallback(engine::Ref* sender, engine::ui::VideoPlayer::EventType type);
    void appEnterBackground(engine::Ref* object);
    void appEnterForeground(engine::Ref* object);

    // --- For tests -------------------------------------------------------------------------
    /// The player, null before loading and after the end.
    engine::ui::VideoPlayer* getVideoPlayer() const { return videoPlayer; }
    /// The video's path in the month folder.
    std::string videoPath() const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G20Layer();
    const char* gameFolder() const override { return "G20Video/"; }

private:
    void endSequence();

    engine::ui::VideoPlayer* videoPlayer = nullptr;
    bool ending = false;
    bool stopping = false;
};
