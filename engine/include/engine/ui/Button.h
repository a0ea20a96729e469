#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

namespace detail {
class Picture;
}

/// A pressable picture with optional pressed and disabled pictures and a title. Touch is on.
/// The content size is the normal picture's size unless it was told to keep a set size
/// (ignoreContentAdaptWithSize(false), or nine-slice mode, which keeps the size set with
/// setContentSize and stretches the picture by thirds). A picture of a different size than the
/// content is stretched to fill it.
///
/// While pressed it shows the pressed picture; with none, the normal picture grows by the zoom
/// scale (0.1 by default; 0 switches that off). A disabled button shows the disabled picture,
/// or the normal one in grey. The pictures follow the button's displayed colour and opacity;
/// children follow only with cascade on. Drawing only: the zoom changes neither scale nor hit area.
class Button : public Widget {
public:
    /// A button with no pictures yet.
    static Button* create();
    /// A button of the pictures; any of them may be "" (none). Null and a log line when a named
    /// picture is missing or cannot be decoded.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    ~Button() override;

    bool init() override;
    /// For subclasses with their own init: false when a named picture cannot be loaded.
    bool init(const std::string& normalImage, const std::string& selectedImage = "",
              const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    /// Loads the three pictures; a name that fails keeps that picture as it was and logs.
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType texType = TextureResType::LOCAL);
    /// Changes one picture; "" removes it; a picture that cannot be loaded keeps the old one and
    /// logs. Returns whether the picture was changed.
    bool loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    /// Names of the pictures as given ("" for none).
    const std::string& getNormalFile() const;
    const std::string& getPressedFile() const;
    const std::string& getDisabledFile() const;
    /// The name of the picture the button shows in its current state ("" for none; a grey
    /// normal picture gives the normal name).
    std::string getDisplayedFile() const;
    /// The normal picture's own size (zero with none).
    Size getNormalTextureSize() const;

    /// Nine-slice drawing with a kept content size; switching it off restores the previous
    /// size behaviour.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }

    /// How much the normal picture grows while pressed when there is no pressed picture (0: not
    /// at all). With a pressed picture the zoom applies only when the pressed action is enabled.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    /// The drawing factor of the picture in the current state (1 when not zoomed).
    float getDisplayedZoom() const;

    // --- Title (drawn centred over the picture) -------------------------------------------------
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    /// The label that draws the title (not a child of the button); null until a title is set.
    Label* getTitleRenderer() const { return _title; }

    Size getVirtualRendererSize() const override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    Button();
    Label* ensureTitle();

    std::unique_ptr<detail::Picture> _normal;
    std::unique_ptr<detail::Picture> _pressed;
    std::unique_ptr<detail::Picture> _disabled;
    bool _scale9Enabled = false;
    bool _ignoreBeforeScale9 = true;
    float _zoomScale = 0.1f;
    bool _pressedActionEnabled = false;
    Label* _title = nullptr;  // retained, not a child
    Color3B _titleColor = Color3B::WHITE;
};

}  // namespace engine::ui
