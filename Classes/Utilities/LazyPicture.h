#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

/// A sprite of a large picture that holds the picture's pixels only while it is wanted: made at
/// the picture's size (read from its header) but empty, given the picture at once or from the
/// texture cache's loading thread when wanted, and emptied again when let go, the cache's copy
/// dropped too when nothing else holds it. A full-screen picture decoded is 13 MiB; screens
/// keep only those near the view. The sprite belongs to the node tree; this object only
/// watches it. Main thread only.
class LazyPicture {
public:
    LazyPicture() = default;

    /// The empty sprite for `file` (through the search paths); null, with a log line, when the
    /// file is missing or is no picture.
    engine::Sprite* create(const std::string& file);
    /// The sprite, or null before `create` or once the tree has let it go.
    engine::Sprite* sprite() const;
    const std::string& file() const;
    /// The sprite shows its picture now.
    bool shown() const;
    /// A load from the loading thread is on its way.
    bool loading() const;

    /// Wants the picture: decoded in this call when `now`, else on the loading thread and shown
    /// in a later frame (unless let go meanwhile). A picture that cannot be decoded leaves the
    /// sprite empty, with a log line, and is not tried again.
    void want(bool now);
    /// Empties the sprite (it keeps its size); a load on its way is dropped when it comes.
    void letGo();

private:
    struct State;
    std::shared_ptr<State> _state;
};
