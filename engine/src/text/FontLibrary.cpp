/*
 * Turns a font name into an ordered list of open FreeType faces, using fontconfig to find files
 * for family names. facesFor drives the work: it resolves the name through match and openSpec, or
 * opens a font file directly, then adds a face that covers Chinese. Every face goes through open,
 * whose file cache owns it; the per-name lists and the Chinese face only point into that cache.
 * Results are kept for the life of the single instance, failures included, so a font installed
 * later is not noticed for a name already looked up.
 */
#include "text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::text {

namespace {

// Probes for a font that really carries Chinese text.
constexpr FcChar32 kCjkProbe = 0x4E2D;  // 中

// Decides whether a name is treated as a file or a family. Only all-lower or all-upper extensions
// count, so "a.Ttf" is looked up as a family.
bool endsWithFontExtension(const std::string& name) {
    static const char* const kExtensions[] = {".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC"};
    for (const char* ext : kExtensions) {
        std::string e(ext);
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// True when one of the pattern's family names equals `family` (case-insensitive).
bool hasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
    }
    return false;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&_library) != 0) {
        log("FontLibrary: FreeType could not be initialised; text will not be drawn");
        _library = nullptr;
    }
    // The two libraries fail independently: without fontconfig, match finds nothing but font files
    // can still be opened by path.
    _fontconfigReady = FcInit() == FcTrue;
    if (!_fontconfigReady) log("FontLibrary: fontconfig could not be initialised");
}

FontLibrary::~FontLibrary() {
    // Faces belong to the FreeType library object, so they must be released before it is.
    for (auto& [key, face] : _byFile)
        if (face->face) FT_Done_Face(face->face);
    _byFile.clear();
    if (_library) FT_Done_FreeType(_library);
    // Hands back fontconfig's configuration, so leak checkers see a clean exit.
    if (_fontconfigReady) FcFini();
}

FontFace* FontLibrary::open(const std::string& path, int index) {
    if (!_library || path.empty()) return nullptr;
    // The index is part of the key because one collection file can hold several faces.
    std::string key = path + "#" + std::to_string(index);
    auto it = _byFile.find(key);
    // A failed open is remembered as an entry with a null face, so a bad file is tried and logged
    // only once.
    if (it != _byFile.end()) return it->second->face ? it->second.get() : nullptr;
    auto face = std::make_unique<FontFace>();
    face->path = path;
    face->index = index;
    if (FT_New_Face(_library, path.c_str(), index, &face->face) != 0) {
        log("FontLibrary: cannot open font file \"%s\"", path.c_str());
        face->face = nullptr;
    } else if (!face->face->charmap) {
        // Without a Unicode map no character can be looked up.
        if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0) {
            log("FontLibrary: font file \"%s\" has no Unicode character map", path.c_str());
            FT_Done_Face(face->face);
            face->face = nullptr;
        }
    }
    // The pointer is taken before the move and stays valid, because moving the unique_ptr does not
    // move the face it owns.
    FontFace* result = face->face ? face.get() : nullptr;
    _byFile.emplace(key, std::move(face));
    return result;
}

// The best font fontconfig has for the family, as "path#index"; "" when there is none, when
// `exactFamily` is set and the match is only a substitute, or when `needCjk` is set and the
// match lacks Chinese characters.
std::string FontLibrary::match(const std::string& family, bool exactFamily, bool needCjk) {
    if (!_fontconfigReady) return {};
    FcPattern* request = FcPatternCreate();
    if (!request) return {};
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // These are only preferences to fontconfig, which may return a font lacking the character; the
    // check on the result below decides.
    if (needCjk) {
        FcCharSet* chars = FcCharSetCreate();
        FcCharSetAddChar(chars, kCjkProbe);
        FcPatternAddCharSet(request, FC_CHARSET, chars);
        // The pattern holds its own reference, so the local one can go.
        FcCharSetDestroy(chars);
        FcPatternAddString(request, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    }
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    if (!found) return {};
    std::string out;
    FcChar8* file = nullptr;
    int index = 0;
    // Fontconfig normally answers an unknown family with its nearest substitute, so the names have
    // to be compared.
    bool ok = !exactFamily || hasFamily(found, family);
    if (ok && needCjk) {
        FcCharSet* chars = nullptr;
        ok = FcPatternGetCharSet(found, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, kCjkProbe);
    }
    if (ok && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // The file name belongs to the found pattern and must be copied before that is destroyed.
        out = reinterpret_cast<const char*>(file) + std::string("#") + std::to_string(index);
    }
    FcPatternDestroy(found);
    return out;
}

FontFace* FontLibrary::openSpec(const std::string& spec) {
    // The last '#' is the separator, since a path may contain one too: "/f/a#b.ttc#2" gives
    // "/f/a#b.ttc" and index 2. An empty result from match has none and ends here as null.
    auto hash = spec.rfind('#');
    if (hash == std::string::npos) return nullptr;
    return open(spec.substr(0, hash), std::atoi(spec.c_str() + hash + 1));
}

FontFace* FontLibrary::cjkFace() {
    if (_cjkLooked) return _cjk;
    // Set before searching, so an unsuccessful search is not repeated for every new font name.
    _cjkLooked = true;
    // The house font first, then whatever sans font fontconfig has for Chinese.
    for (const char* family : {"WenQuanYi Micro Hei", "sans-serif"}) {
        _cjk = openSpec(match(family, false, true));
        // Glyph index 0 means a missing character, so this asks the opened face itself rather than
        // relying on fontconfig's record.
        if (_cjk && FT_Get_Char_Index(_cjk->face, kCjkProbe) != 0) break;
        _cjk = nullptr;
    }
    if (!_cjk) log("FontLibrary: no font with Chinese characters found (install fonts-wqy-microhei)");
    return _cjk;
}

const std::vector<FontFace*>& FontLibrary::facesFor(const std::string& fontName) {
    auto it = _byName.find(fontName);
    if (it != _byName.end()) return it->second;

    std::vector<FontFace*> faces;
    FontFace* primary = nullptr;
    if (endsWithFontExtension(fontName)) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (!path.empty()) primary = open(path, 0);
        if (!primary) log("FontLibrary: font file \"%s\" not found; using the default font", fontName.c_str());
    } else if (!fontName.empty()) {
        // An exact family is required here; otherwise a substitute would take first place ahead of
        // the Chinese face.
        primary = openSpec(match(fontName, true, false));
    }
    FontFace* cjk = cjkFace();
    if (primary) faces.push_back(primary);
    // Comparing pointers is enough to avoid a duplicate, because open returns the same object for
    // the same path and index.
    if (cjk && cjk != primary) faces.push_back(cjk);
    if (faces.empty()) {
        // Last resort: fontconfig's default font, whatever it is.
        if (FontFace* any = openSpec(match("sans-serif", false, false))) faces.push_back(any);
    }
    if (faces.empty() && !_loggedNoFont) {
        _loggedNoFont = true;
        log("FontLibrary: no usable font for \"%s\"; labels stay empty", fontName.c_str());
    }
    // An empty list is stored as well, so callers must be ready for a name without faces.
    return _byName.emplace(fontName, std::move(faces)).first->second;
}

}  // namespace engine::text
