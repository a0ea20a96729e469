#pragma once

#include <filesystem>
#include <list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace content {

/// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

/// A property-list value as written in the manifest.
struct PlistNode {
    enum class Kind { Dict, Array, String, Integer, Real, True, False };
    Kind kind = Kind::Dict;
    std::string text;  // the value of strings, integers and reals
    std::list<std::pair<std::string, PlistNode>> children;  // keys are empty inside arrays
};

/// Words drawn with their centre at (x, y), fractions of the picture from its top-left corner;
/// `height` is the font size as a fraction of the picture's height (0: as large as fits).
struct PlacedText {
    std::string text;
    double x = 0.5, y = 0.5;
    double height = 0;
};

/// The walls, start and end of a drag maze's file, in the maze's own points (1136 x 768, origin
/// lower left), to be drawn into its background.
struct MazeDrawing {
    std::string plist;  // the maze file's path in the tree
    struct Wall {
        double width = 1;
        std::vector<std::pair<double, double>> points;
    };
    std::vector<Wall> walls;
    std::pair<double, double> start, end;
};

struct Picture {
    int width = 0, height = 0;
    Rgba colour;
    std::string label;               // centred
    std::vector<PlacedText> placed;  // words of their own places
    // A drawing over the tile, under its words: a clock's dial ("dial") or a small picture of a
    // thing ("apple", "cat", ...); see drawingNames().
    std::string drawing;
    // Drawings of their own places and sizes (x, y from the top-left, height: fractions of the
    // picture's), over the tile and under its words.
    struct PlacedDrawing {
        std::string name;
        double x = 0.5, y = 0.5, height = 1;
        bool shadow = false;  // only its shape, in a half-transparent grey: where a piece goes
    };
    std::vector<PlacedDrawing> drawings;
    // A maze drawn over the tile, under its words (read from the maze file once parsed).
    bool hasMaze = false;
    MazeDrawing maze;
    // A character strip: each character of `cells` drawn in its own cell of `cellWidth`, on a
    // transparent ground, in `colour` (a number strip for character-map labels).
    int cellWidth = 0;
    std::string cells;
};

struct Plist {
    PlistNode root;
};

struct SheetFrame {
    std::string name;
    int width = 0, height = 0;  // the frame's own size, before any rotation
    bool rotated = false;       // stored turned 90 degrees clockwise in the texture
    int x = 0, y = 0;           // top-left corner of the occupied area in the texture
};

struct Sheet {
    std::string texture;  // relative to the output root
    int width = 0, height = 0;
    std::vector<SheetFrame> frames;
};

struct Animation {
    std::string name;
    double seconds = 0;
    int look = 0;         // the picture it shows: 0 the skeleton's own, n its n-th look
    bool vanish = false;  // its last key shows nothing, as an effect that leaves nothing behind
};

/// Another picture of the same size that some animations show instead of the skeleton's own.
struct SkeletonLook {
    Rgba colour;
    std::string label;
};

struct Skeleton {
    std::string atlas;  // relative to the output root
    bool mesh = false;  // the attachment is a mesh of two triangles instead of a region
    std::vector<Animation> animations;
    std::vector<std::string> skins;  // "default" first
    int width = 100, height = 100;
    std::string label;  // the words drawn on the atlas page ("" for none)
    bool hasColour = false;  // the picture's colour given, else picked from the region's name
    Rgba colour;
    std::vector<SkeletonLook> looks;
    bool mirroredWords = false;  // words drawn mirrored, for a figure the game shows mirrored
    bool topWords = false;       // words in the picture's top part, clear of a hand on its middle
    // A pointing hand: the picture is a hand pointing up whose fingertip is at (tipX, tipY) from
    // the root, where a bone "tip" marks it; its animations press a little instead of turning.
    bool pointer = false;
    double tipX = 0, tipY = 0;
    // Where the picture's centre is from the root (a figure standing above it); 0, 0 centres it.
    double offsetX = 0, offsetY = 0;
};

struct Sound {
    double seconds = 0.5;
};

struct Text {
    std::string content;
};

struct Copy {
    std::filesystem::path source;  // absolute
};

struct Video {
    double seconds = 0;
    // With a size: a real movie of that many pixels (pictures and sound); without: the header only.
    int width = 0, height = 0;
    Rgba colour;
    std::string label;
};

/// A zip of what the entries above wrote under `base` (relative to the output root); entry
/// names are relative to `base`, folders get entries of their own.
struct Zip {
    std::string base;
    std::string only;  // when set, just the folder `base/only` and what is under it
};

using Payload = std::variant<Picture, Plist, Sheet, Skeleton, Sound, Text, Copy, Video, Zip>;

/// One manifest entry: where it came from, what it writes.
struct Entry {
    int line = 0;
    std::string source;  // the manifest file's name, as errors give it
    std::string path;  // relative to the output root
    Payload payload;
    std::string renamedAt;  // "name:line" of the include line that renamed its paths, if any
};

/// One stage of the school year's stage table, from a "stage" line.
struct StageRow {
    std::string source;  // the manifest file's name, as errors give it
    int line = 0;
    std::string month, week;  // "September".."August", "W1".."W4"
    int place = 0;            // its place in the week, from 1
    std::vector<std::pair<std::string, std::string>> fields;  // GId=..., GUUID=..., as written
};

struct Manifest {
    std::vector<Entry> entries;
    std::vector<std::string> errors;           // "name:line: message"
    std::vector<std::filesystem::path> included;  // files read through "include" lines
    std::vector<StageRow> stages;                 // "stage" lines, merged into the stage table
    std::string stageTable;                       // the plist of a "stagetable PATH" line
    std::string stageTableAt;                     // "name:line" of that line
};

/// Parses manifest text; `name` prefixes error lines and, as a path, is where "include PATH"
/// lines are resolved from; `sourceDir` resolves copy sources.
Manifest parseManifest(const std::string& text, const std::string& name,
                       const std::filesystem::path& sourceDir);

/// Every file an entry writes, relative to the output root.
std::vector<std::string> outputsOf(const Entry& entry);

/// Files outside the tree that an entry reads (for the build's dependency file).
std::vector<std::filesystem::path> inputsOf(const Entry& entry);

/// Writes the entry's files under `root`; false with `error` set on failure.
bool writeEntry(const Entry& entry, const std::filesystem::path& root, std::string& error);

// Encoders, each returning the whole file.
std::string encodePng(const Picture& picture);
std::string encodeJpeg(const Picture& picture);
std::string encodeSheetTexture(const Sheet& sheet);
std::string encodePlist(const PlistNode& root);
std::string encodeSheetPlist(const Sheet& sheet, const std::string& plistPath);
std::string encodeSkeletonJson(const Skeleton& skeleton, const std::string& region);
std::string encodeAtlas(const Skeleton& skeleton, const std::string& page, const std::string& region);
/// The atlas page of a skeleton: its own picture and then each look's, side by side.
std::string encodeSkeletonPage(const Skeleton& skeleton, const std::string& region);
/// The atlas region of a skeleton's picture: look 0 is its own, n its n-th look.
std::string lookRegion(const std::string& region, int look);
/// The names `draw:` takes.
const std::vector<std::string>& drawingNames();
std::string encodeWav(double seconds);
std::string encodeOgg(double seconds);
std::string encodeMp3(double seconds);
std::string encodeMp4(double seconds);
/// A real MP4 at `file`: MPEG-4 pictures at 25 per second, each the labelled tile with the
/// second it shows and a bar of the time played, and an AAC tone, both `video.seconds` long.
bool writeMovie(const Video& video, const std::filesystem::path& file, std::string& error);
/// A drawing of `drawingNames()` over (0, 0)..(w, h) of the current user space.
void drawDrawing(struct _cairo* cr, double w, double h, const std::string& name, const Rgba& colour);
/// A maze's walls, start and end over (0, 0)..(w, h), the picture covering the maze's 1136 x 768.
void drawMaze(struct _cairo* cr, double w, double h, const MazeDrawing& maze);
/// A hand pointing up, its fingertip at the top centre of (0, 0)..(w, h).
void drawPointer(struct _cairo* cr, double w, double h, const Rgba& colour);
/// The labelled tile of a picture, drawn over (0, 0)..(w, h) of the current user space.
void drawLabelledTile(struct _cairo* cr, double w, double h, const Rgba& colour, const std::string& label);
/// Writes the zip of the folder `base` under root to `path` under root (only `base/only` when
/// `only` is set; names stay relative to `base`).
bool writeZip(const std::filesystem::path& root, const std::string& path, const std::string& base,
              const std::string& only, std::string& error);

/// A pleasant colour picked from the text's hash, so the same path keeps its colour.
Rgba colourFromHash(const std::string& text);
/// "#rrggbb", "#rrggbbaa", "#rgb" or a colour name; false when it is none of these.
bool parseColour(const std::string& text, Rgba& out);

}  // namespace content
