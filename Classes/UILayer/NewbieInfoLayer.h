#pragma once

#include <functional>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
}

/// A four-page information overlay: one numbered page button at a time, each tap shows the next
/// page, and a tap on the fourth calls back the screen that opened it and removes the overlay.
/// Main thread only.
class NewbieInfoLayer : public engine::Layer {
public:
    static constexpr int kPageCount = 4;
    static constexpr int kPageTag = 1234;
    static constexpr const char* kPagePicture = "ZPet/sys_pet_main_dress.png";
    /// Page buttons land at a random point up to this far from the overlay's origin on each axis.
    static constexpr int kPageSpread = 300;

    ENGINE_CREATE_FUNC(NewbieInfoLayer)
    /// Content size 1136 x 768, an invisible button at the origin, then the content node.
    bool init() override;

    /// Stores the target and its member function to call after the last page, and shows page 1.
    /// The target is not owned; a target gone by then is not called.
    template <class T>
    void showNewbieInfo(T* target, void (T::*callback)()) {
        engine::WeakRef<T> weak(target);
        setDoneCallback([weak, callback] {
            if (T* alive = weak.get()) (alive->*callback)();
        });
    }

    /// Pages 1 to 4 show their button; any other number leaves the content node empty.
    void showPage(int page);
    void page1CallBcak(engine::Ref* sender);
    void page2CallBcak(engine::Ref* sender);
    void page3CallBcak(engine::Ref* sender);
    void page4CallBcak(engine::Ref* sender);

    engine::Layer* getContent() const { return _content; }
    /// The current page's button, or null.
    engine::ui::Button* getPageButton() const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    NewbieInfoLayer() = default;

private:
    void setDoneCallback(std::function<void()> done);

    engine::Layer* _content = nullptr;
    std::function<void()> _done;
};
