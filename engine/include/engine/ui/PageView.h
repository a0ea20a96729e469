#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ListView.h"

namespace engine::ui {

namespace detail {
class Picture;
}

/// Pages side by side (horizontal by default), one page showing at a time. A swipe turns the
/// page when the finger has dragged at least half a page, or a quick flick (at most 0.3 s,
/// at least an eighth of a page) went that way; otherwise the page slides back. Releasing a
/// swipe that moved the pages reports TURNING (0) once the target page is known; `getCurrentPageIndex` is the page
/// the view is on or sliding to. `scrollToPage` slides on the frame clock for its time
/// (0.3 s by default); `setCurrentPageIndex` jumps. Neither reports TURNING.
///
/// The page indicator (off by default) is a row of index pictures (small circles without a
/// picture) centred on its position, the current page's drawn in the selected colour, drawn
/// over the pages and not clipped to the view.
class PageView : public ListView {
public:
    enum class EventType { TURNING = 0 };
    using ccPageViewCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(PageView)
    ~PageView() override;
    bool init() override;

    /// Appends a page.
    void addPage(Widget* page);
    /// Inserts a page before `index` (at the end when past it).
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(long index);
    void removeAllPages();
    const Vector<Widget*>& getPages() const { return getItems(); }
    Widget* getPage(long index) const { return getItem(index); }
    long getPageCount() const { return static_cast<long>(getItems().size()); }

    /// Shows the page at once (clamped to the pages there are).
    void setCurrentPageIndex(long index);
    long getCurrentPageIndex() const { return _currentPageIndex; }
    /// Slides to the page in `time` seconds on the frame clock (at once for 0).
    void scrollToPage(long index, float time);
    void scrollToPage(long index) { scrollToPage(index, kDefaultTurnSeconds); }
    void scrollToItem(long index) { scrollToPage(index); }
    void scrollToItem(long index, float time) { scrollToPage(index, time); }

    /// Replaces the page-turn callback.
    void addEventListener(ccPageViewCallback callback) { _pageCallback = std::move(callback); }

    // --- Indicator ----------------------------------------------------------------------------
    void setIndicatorEnabled(bool enabled) { _indicatorEnabled = enabled; }
    bool getIndicatorEnabled() const { return _indicatorEnabled; }
    /// The indicator's centre in the view's space; by default (0.5, 0.1) of the view's size.
    void setIndicatorPosition(const Vec2& position);
    Vec2 getIndicatorPosition() const;
    void setIndicatorPositionAsAnchorPoint(const Vec2& anchor);
    Vec2 getIndicatorPositionAsAnchorPoint() const;
    void setIndicatorSpaceBetweenIndexNodes(float space) { _indicatorSpace = space; }
    float getIndicatorSpaceBetweenIndexNodes() const { return _indicatorSpace; }
    void setIndicatorIndexNodesScale(float scale) { _indicatorScale = scale; }
    float getIndicatorIndexNodesScale() const { return _indicatorScale; }
    void setIndicatorSelectedIndexColor(const Color3B& color) { _indicatorSelectedColor = color; }
    const Color3B& getIndicatorSelectedIndexColor() const { return _indicatorSelectedColor; }
    void setIndicatorIndexNodesColor(const Color3B& color) { _indicatorColor = color; }
    const Color3B& getIndicatorIndexNodesColor() const { return _indicatorColor; }
    void setIndicatorIndexNodesOpacity(uint8_t opacity) { _indicatorOpacity = opacity; }
    uint8_t getIndicatorIndexNodesOpacity() const { return _indicatorOpacity; }
    /// The picture of every index node; a picture that cannot be loaded keeps the old one and logs.
    void setIndicatorIndexNodesTexture(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    const std::string& getIndicatorIndexNodesTexture() const;
    /// Centre of index node `i` in the view's space (tests, layout).
    Vec2 getIndicatorIndexNodePosition(long i) const;

    void setDirection(Direction direction) override;
    using ListView::visit;
    void visit(RenderContext& context) override;
    std::string getDescription() const override;

    static constexpr float kDefaultTurnSeconds = 0.3f;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    PageView();
    void handleReleaseLogic(Touch* touch) override;
    Vec2 pagePosition(long index) const;
    /// Back on the current page after the pages changed (unless a finger or a slide moves the view).
    void settleOnCurrentPage();
    Size indexNodeSize() const;

    long _currentPageIndex = 0;
    ccPageViewCallback _pageCallback;

    bool _indicatorEnabled = false;
    bool _indicatorPositionSet = false;
    Vec2 _indicatorPosition;
    Vec2 _indicatorAnchor{0.5f, 0.1f};
    float _indicatorSpace = 23.f;
    float _indicatorScale = 1.f;
    Color3B _indicatorSelectedColor{100, 100, 255};
    Color3B _indicatorColor = Color3B::WHITE;
    uint8_t _indicatorOpacity = 255;
    std::unique_ptr<detail::Picture> _indexPicture;
};

}  // namespace engine::ui
