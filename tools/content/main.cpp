// kids-content: builds a resource tree from a manifest, for test fixtures and demo content.
//
//   kids-content [--source DIR] [--depfile FILE] MANIFEST OUTPUT_DIR
//   kids-content --check MANIFEST
//
// The output folder is emptied first, but only when it is empty already or was made by this
// tool (it holds ".kids-content-tree"); anything else is refused. --source sets the folder that
// copy sources are taken from (default: the manifest's folder). --depfile writes a Makefile-style
// dependency file naming the manifest and every copied file. Exit status: 0 done, 1 bad manifest
// or failed write (nothing is left marked as complete), 2 bad command line.
//
// Manifest language. One entry a line; blank lines and lines whose first non-blank character is
// '#' are skipped (there are no trailing comments: '#' starts colours). Words are separated by
// blanks; double quotes group words, and inside quotes \" \\ \n \t are escapes. A value of
// several words is those words joined by single spaces; quote it to keep other spacing.
// Every output path is relative to the output root and may not leave it.
//
//   path.png WxH [colour] [label...]
//   path.jpg WxH [colour] [label...]
//       A W x H picture filled with the colour, with a 1-px darker border and the label
//       centred. Colour: #rrggbb, #rrggbbaa, #rgb, or red green blue white black gray grey
//       yellow orange purple pink brown cyan magenta transparent; without one, a colour picked
//       from the path's hash. A quoted word is always a label. JPEG is composed over white.
//
//   path.plist plist [key=value ...]
//       A flat dict in one line. Values read as true/false, integers and reals when they look
//       like one; quoted values stay strings; key:type=value forces the type (string, integer,
//       real, bool).
//
//   plist path.plist
//     dict
//       name string Tom
//       level integer 3
//       speed real 1.5
//       sound true
//       words array a b 3
//       rounds array
//         string first
//         dict
//           x real 1.5
//   end
//       A property list of any depth. The first line may name the root, dict or array (a
//       dict when left out). In a dict a line is "key type [value]", in an array "type
//       [value]". Nesting follows indentation (spaces only); the entries of one container
//       share one indentation. Types: dict, array, string (str), integer (int), real (float),
//       true, false (no value), bool. An array may list its items on its own line, typed like
//       the one-line form. Keys with blanks are quoted.
//
//   path.plist sheet texture.png WxH name wxh [rotated] name wxh [rotated] ...
//       A sprite-sheet plist ("frames"/"metadata", format 2) and its W x H texture. Frames are
//       packed left to right, then top to bottom in shelves, without padding; a rotated frame
//       is stored turned 90 degrees clockwise and occupies h x w. Each frame is drawn as a
//       labelled tile. "textureFileName" is relative to the plist's folder.
//
//   path.json skeleton atlas.atlas.txt name:seconds ... [skins:a,b] [size:WxH]
//       A skeleton JSON (3.x layout, "spine": "3.8.99"): bones "root" and "body", slot
//       "body" with one region attachment (named after the JSON file, WxH, default 100x100)
//       in every skin ("default" always, skins in the object form), and one animation per
//       name:seconds, a rotate timeline on "body" whose last key is at that time. Also writes
//       the text atlas at the given path and its page PNG beside it (atlas name without
//       ".atlas.txt" plus ".png") holding the one region.
//
//   path.wav sound [seconds]    path.ogg sound [seconds]    path.mp3 sound [seconds]
//       Silence, 0.5 s unless told: 16-bit mono 22050 Hz WAV, mono Ogg Vorbis, or mono
//       44100 Hz MPEG-1 Layer III with an "Info" frame carrying the exact length.
//
//   path.txt text words...
//       A text file holding the words, joined by single spaces and with no line end added;
//       quote them to keep other spacing ("one\ntwo\n" for lines).
//
//   copy source dest
//       Copies a file or folder (source relative to the source folder); a dest of "." or
//       ending in "/" keeps the source's name.
//
//   path.mp4 video seconds [WxH [colour] [label...]]
//       An MP4 of just "ftyp" and "moov"/"mvhd", declaring the duration (timescale 1000).
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "Content.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = ".kids-content-tree";
constexpr const char* kPartialMarker = ".kids-content-tree.partial";

// Frees cairo's and fontconfig's caches on the way out, so leak checkers see a clean exit.
struct DrawingCleanup {
    ~DrawingCleanup() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

int usage() {
    std::cerr << "usage: kids-content [--source DIR] [--depfile FILE] MANIFEST OUTPUT_DIR\n"
                 "       kids-content --check MANIFEST\n";
    return 2;
}

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Empties the output folder if it is ours (or empty), then marks it as being written.
bool prepareOutput(const fs::path& root, std::string& error) {
    std::error_code ec;
    if (fs::exists(root, ec)) {
        if (!fs::is_directory(root, ec)) {
            error = root.string() + " exists and is not a folder";
            return false;
        }
        const bool ours = fs::exists(root / kMarker, ec) || fs::exists(root / kPartialMarker, ec);
        if (!ours && !fs::is_empty(root, ec)) {
            error = "output folder " + root.string() +
                    " is not empty and was not made by kids-content; refusing to overwrite it";
            return false;
        }
        for (const auto& item : fs::directory_iterator(root, ec)) {
            fs::remove_all(item.path(), ec);
            if (ec) {
                error = "cannot clear " + item.path().string() + ": " + ec.message();
                return false;
            }
        }
    }
    fs::create_directories(root, ec);
    if (ec) {
        error = "cannot create " + root.string() + ": " + ec.message();
        return false;
    }
    std::ofstream(root / kPartialMarker) << "being written by kids-content\n";
    return true;
}

std::string depfileEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    DrawingCleanup cleanup;
    std::string manifestPath, outputDir, sourceDir, depfile;
    bool checkOnly = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--source" || arg == "--depfile") && i + 1 < argc) {
            (arg == "--source" ? sourceDir : depfile) = argv[++i];
        } else if (arg == "--check") {
            checkOnly = true;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "kids-content: unknown option " << arg << "\n";
            return usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != (checkOnly ? 1u : 2u)) return usage();
    manifestPath = positional[0];
    if (!checkOnly) outputDir = positional[1];

    std::string text;
    if (!readFile(manifestPath, text)) {
        std::cerr << "kids-content: cannot read manifest " << manifestPath << "\n";
        return 1;
    }
    const fs::path source = sourceDir.empty() ? fs::absolute(manifestPath).parent_path() : fs::path(sourceDir);
    content::Manifest manifest = content::parseManifest(text, manifestPath, source);
    if (!manifest.errors.empty()) {
        for (const auto& e : manifest.errors) std::cerr << e << "\n";
        std::cerr << "kids-content: " << manifest.errors.size() << " error(s) in " << manifestPath
                  << "; nothing written\n";
        return 1;
    }
    if (checkOnly) return 0;

    const fs::path root = fs::absolute(outputDir).lexically_normal();
    std::string error;
    if (!prepareOutput(root, error)) {
        std::cerr << "kids-content: " << error << "\n";
        return 1;
    }
    size_t files = 0;
    for (const auto& entry : manifest.entries) {
        if (!content::writeEntry(entry, root, error)) {
            std::cerr << entry.source << ":" << entry.line << ": " << error << "\n";
            return 1;
        }
        files += content::outputsOf(entry).size();
    }

    if (!depfile.empty()) {
        std::ofstream deps(depfile, std::ios::trunc);
        deps << depfileEscape((root / kMarker).string()) << ":";
        deps << " \\\n  " << depfileEscape(fs::absolute(manifestPath).lexically_normal().string());
        for (const auto& included : manifest.included) deps << " \\\n  " << depfileEscape(included.string());
        for (const auto& entry : manifest.entries) {
            for (const auto& input : content::inputsOf(entry)) deps << " \\\n  " << depfileEscape(input.string());
        }
        deps << "\n";
        if (!deps) {
            std::cerr << "kids-content: cannot write " << depfile << "\n";
            return 1;
        }
    }

    std::ofstream marker(root / kMarker, std::ios::trunc);
    marker << "made by kids-content from " << fs::absolute(manifestPath).lexically_normal().string() << "\n";
    marker.close();
    std::error_code ec;
    fs::remove(root / kPartialMarker, ec);
    if (!marker) {
        std::cerr << "kids-content: cannot write " << (root / kMarker).string() << "\n";
        return 1;
    }
    std::cout << "kids-content: " << files << " file(s) in " << root.string() << "\n";
    return 0;
}
