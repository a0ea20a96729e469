#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::text {

/// One font file opened with FreeType. Sizes are set per use (FT_Set_Pixel_Sizes).
struct FontFace {
    FT_Face face = nullptr;
    std::string path;
    int index = 0;
};

/// Resolves font names to FreeType faces through fontconfig and keeps them open for the life
/// of the process. Every name gets a primary face plus a CJK-capable fallback for glyphs the
/// primary lacks; a name fontconfig does not know (or only substitutes for) uses the CJK font
/// as its primary. A name ending in .ttf/.otf/.ttc that is a file (absolute, or through the
/// search paths) is opened directly. Main thread only.
class FontLibrary {
public:
    static FontLibrary& instance();

    /// The faces to try for a glyph, in order: primary first, then the fallbacks. Empty only when
    /// no font at all can be found (then text measures as nothing and logs once).
    const std::vector<FontFace*>& facesFor(const std::string& fontName);

    /// The CJK-capable fallback face, or null.
    FontFace* cjkFace();

    FT_Library library() const { return _library; }

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();
    FontFace* open(const std::string& path, int index);
    FontFace* openSpec(const std::string& spec);
    std::string match(const std::string& family, bool exactFamily, bool needCjk);

    FT_Library _library = nullptr;
    bool _fontconfigReady = false;
    bool _cjkLooked = false;
    FontFace* _cjk = nullptr;
    bool _loggedNoFont = false;
    std::map<std::string, std::unique_ptr<FontFace>> _byFile;       // "path#index"
    std::map<std::string, std::vector<FontFace*>> _byName;
};

}  // namespace engine::text
