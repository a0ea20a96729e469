// Manifest parsing: one entry a line, plus indented plist blocks closed by "end".
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Content.h"

namespace fs = std::filesystem;

namespace content {
namespace {

// Inclusive limit. parseSize applies it to each side, and parseStrip applies it again to the
// summed width of all cells.
constexpr int kMaxSide = 16384;
// Listed from September, and mergeStages walks this array to append the months, so its order is
// the order of the month keys in the stage table. parseStage accepts exactly these spellings, case
// included.
constexpr const char* kMonths[] = {"September", "October", "November", "December", "January", "February",
                                   "March",     "April",   "May",      "June",     "July",    "August"};
// A stage row's keys in the order the stage table has always listed them; others follow.
constexpr const char* kStageKeyOrder[] = {"GId",   "GName", "GChName", "GScore", "GQuestIdx", "StageNum",
                                          "GTpIdx", "RId",  "Teach",   "GUUID",  "WEnd"};
// Inclusive upper bound for parseSeconds, which animation, sound and video lengths all go through.
constexpr double kMaxSeconds = 3600;

// One word of a line with its quotes and escapes already resolved. Quoted and bare pieces that
// touch form a single token: a="b c"d becomes the text a=b cd, with hadQuotes set and just the
// three bytes of "b c" marked in quotedChars.
struct Token {
    std::string text;
    std::vector<bool> quotedChars;  // per byte of text: came from inside quotes
    bool hadQuotes = false;
    // Keywords are matched through this, so quoting a word turns it into data. A file that is
    // really called copy can be written as "copy" without starting a copy line.
    bool plain(const char* word) const { return !hadQuotes && text == word; }
};

// A source line with its 1-based number for messages. raw has lost its newline and one trailing
// carriage return.
struct Line {
    int number = 0;
    std::string raw;
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string extensionOf(const std::string& path) {
    return lower(fs::path(path).extension().string());
}

// Counts spaces alone, so a tab would end the count early. parsePlistBlock refuses tabs in the
// indentation before it calls this.
int indentOf(const std::string& raw) {
    int n = 0;
    while (n < static_cast<int>(raw.size()) && raw[n] == ' ') ++n;
    return n;
}

// True for the empty string as well. The parameter is unsigned char because isspace is undefined
// for negative values, which bytes above 127 would give where char is signed.
bool blank(const std::string& raw) {
    return std::all_of(raw.begin(), raw.end(), [](unsigned char c) { return std::isspace(c); });
}

// Recognises whole-line comments only. A '#' after other text stays part of its word, which is
// what lets a colour such as #ff8800 appear in an entry.
bool comment(const std::string& raw) {
    auto pos = raw.find_first_not_of(" \t");
    return pos != std::string::npos && raw[pos] == '#';
}

// Whitespace-separated words; double quotes group, and inside them \" \\ \n \t are escapes.
bool tokenize(const std::string& raw, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    const size_t n = raw.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
        if (i >= n) break;
        Token token;
        // One pass of this loop builds one token. It ends at whitespace outside quotes, so a quote
        // opening in the middle of a word continues that word. An empty pair of quotes still
        // yields a token, with empty text.
        while (i < n && !std::isspace(static_cast<unsigned char>(raw[i]))) {
            if (raw[i] != '"') {
                token.text += raw[i++];
                token.quotedChars.push_back(false);
                continue;
            }
            token.hadQuotes = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = raw[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n) {
                    char e = raw[i++];
                    c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                token.text += c;
                // Has to be pushed in step with text, here and in the unquoted branch, because
                // parseInlinePlist uses a position in text as an index into this vector.
                token.quotedChars.push_back(true);
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        }
        out.push_back(std::move(token));
    }
    return true;
}

// Puts one space between tokens whatever spacing the line had; spacing inside quotes survives
// because it is in the token text. Gives an empty string when `from` is at or past the end.
std::string join(const std::vector<Token>& tokens, size_t from) {
    std::string s;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (i > from) s += ' ';
        s += tokens[i].text;
    }
    return s;
}

// "X,Y" or "X,Y,H", each a fraction from 0 to 1 (H above 0).
bool parsePlace(const std::string& text, PlacedText& place) {
    // The end pointer must reach the end of the part, so "0.5a" fails. NaN fails too, because both
    // comparisons are false for it.
    auto fraction = [](const std::string& part, double& out) {
        if (part.empty()) return false;
        char* end = nullptr;
        out = std::strtod(part.c_str(), &end);
        return end == part.c_str() + part.size() && out >= 0 && out <= 1;
    };
    std::size_t first = text.find(',');
    if (first == std::string::npos) return false;
    std::size_t second = text.find(',', first + 1);
    // The middle part runs to the second comma, or to the end without one. For "0.5,0.25,0.1" the
    // commas are at 3 and 8, so this takes 8 - 3 - 1 = 4 characters from position 4: "0.25".
    std::string y = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!fraction(text.substr(0, first), place.x) || !fraction(y, place.y)) return false;
    // The two-part form leaves place.height as the caller had it. With three parts, a further
    // comma ends up in the height text and makes it fail.
    if (second == std::string::npos) return true;
    return fraction(text.substr(second + 1), place.height) && place.height > 0;
}

// A label such as "0 1 2 3": three or more single characters a blank apart, the look of a
// character map drawn as one picture, whose cells would cut through its glyphs.
bool looksLikeCharacterRow(const std::string& label) {
    // "0 1 2" has five characters and is the shortest match. Even positions must hold a non-blank
    // and odd ones a blank; the odd length required at the end rules out a trailing blank, as in
    // "0 1 2 ".
    if (label.size() < 5) return false;
    for (size_t i = 0; i < label.size(); ++i)
        if ((i % 2 == 0) == (label[i] == ' ')) return false;
    return label.size() % 2 == 1;
}

bool parseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and does not clear it on success, so a value left by
    // an earlier call would be taken for a failure.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up, so "12abc" fails. strtoll skips leading whitespace by
    // itself, hence the separate test of the first character. A leading sign is accepted.
    return errno == 0 && end && *end == '\0' && !std::isspace(static_cast<unsigned char>(text[0]));
}

// Decimal only: strtod alone would also take hex, "inf" and "nan".
bool parseReal(const std::string& text, double& out) {
    // The character filter does not check the shape of the number. "1-2" gets through it and is
    // refused below, because strtod stops at the second sign.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// "WxH" with both sides 1..kMaxSide.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto digits = [](const std::string& s) {
        // Six digits at most keeps the value under a million, so the stoi calls below can neither
        // throw nor overflow; the real limit is tested after them. The split is at the first 'x',
        // so "1x2x3" fails here on the 'x' in "2x3".
        return !s.empty() && s.size() <= 6 &&
               std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    std::string a = text.substr(0, x), b = text.substr(x + 1);
    if (!digits(a) || !digits(b)) return false;
    w = std::stoi(a);
    h = std::stoi(b);
    return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide;
}

// Zero passes. A caller that needs a positive length tests for it separately, as parseSound does.
bool parseSeconds(const std::string& text, double& out) {
    return parseReal(text, out) && out >= 0 && out <= kMaxSeconds;
}

// Empty when the path is a usable relative path inside the output root.
std::string pathProblem(const std::string& path) {
    if (path.empty()) return "empty path";
    fs::path p(path);
    if (p.is_absolute()) return "path '" + path + "' must be relative to the output root";
    if (path.back() == '/') return "path '" + path + "' names a folder, not a file";
    // Compares whole components, so a name like "a..b" is fine, while "a/../b" is refused although
    // it would end up inside the root.
    for (const auto& part : p) {
        if (part == "..") return "path '" + path + "' leaves the output root";
    }
    // Tests the last component only, so the marker names are refused in every folder, not just at
    // the root.
    if (p.filename() == ".kids-content-tree" || p.filename() == ".kids-content-tree.partial")
        return "path '" + path + "' is reserved for the tool's marker";
    return {};
}

// Plain words become booleans, integers or reals when they read as one; quoted ones stay strings.
PlistNode inferred(const std::string& text, bool quoted) {
    // The order of the tests matters. Integers come first and are rewritten in plain form, so 007
    // becomes 7. Reals keep their spelling and need a '.', 'e' or 'E': a digit string too large
    // for long long fails parseInt and becomes a string instead of a rounded real.
    PlistNode node;
    long long i = 0;
    double d = 0;
    if (!quoted && text == "true") {
        node.kind = PlistNode::Kind::True;
    } else if (!quoted && text == "false") {
        node.kind = PlistNode::Kind::False;
    } else if (!quoted && parseInt(text, i)) {
        node.kind = PlistNode::Kind::Integer;
        node.text = std::to_string(i);
    } else if (!quoted && parseReal(text, d) && text.find_first_of(".eE") != std::string::npos) {
        node.kind = PlistNode::Kind::Real;
        node.text = text;
    } else {
        node.kind = PlistNode::Kind::String;
        node.text = text;
    }
    return node;
}

// Included manifests nest at most this deep (a loop of includes stops here too).
constexpr int kMaxIncludeDepth = 16;

// "FROM=TO" on an include line: the included entries' paths under the folder FROM go under TO.
struct Rename {
    // Both folders are stored normalised and without a trailing slash, as applyRenames compares
    // them. `used` lets parseInclude report a rename that moved nothing.
    std::string from, to;
    bool used = false;
};

// Moves `path` from under the first rename folder holding it (or naming it) to that rename's
// new folder; paths under none of them are left alone.
void applyRenames(std::string& path, std::vector<Rename>& renames) {
    // Matching is done on the normalised path so that "a/./b" is found under "a". A path that
    // matches no rename keeps its own spelling.
    const std::string normal = fs::path(path).lexically_normal().generic_string();
    for (Rename& rename : renames) {
        const std::string& from = rename.from;
        if (normal.compare(0, from.size(), from) != 0) continue;
        // Makes the match end at a component boundary: "art" holds "art" and "art/x.png" but not
        // "artwork/x.png".
        if (normal.size() != from.size() && normal[from.size()] != '/') continue;
        // With art=skin, "art/ui/a.png" becomes "skin" plus "/ui/a.png". The first matching pair
        // wins, not the longest, so a rename for a nested folder has to stand before one for its
        // parent.
        path = rename.to + normal.substr(from.size());
        rename.used = true;
        return;
    }
}

// Every tree path an entry names: where it writes, and the folder a zip reads.
void renameEntry(Entry& entry, std::vector<Rename>& renames) {
    // References have to move together with the files they name, since readMazes finds a maze's
    // plist by comparing paths. A copy's source is left alone, because it is a place on disk and
    // not in the tree.
    applyRenames(entry.path, renames);
    if (auto* sheet = std::get_if<Sheet>(&entry.payload)) applyRenames(sheet->texture, renames);
    if (auto* skeleton = std::get_if<Skeleton>(&entry.payload)) applyRenames(skeleton->atlas, renames);
    if (auto* picture = std::get_if<Picture>(&entry.payload); picture && picture->hasMaze)
        applyRenames(picture->maze.plist, renames);
    if (auto* zip = std::get_if<Zip>(&entry.payload)) applyRenames(zip->base, renames);
}

// Parses one manifest file; each include runs a further Parser one level deeper and its results
// are appended to this one's. Errors are collected as text rather than thrown, so one bad line
// does not stop the lines after it. An instance is good for a single run(), which moves the
// manifest out.
class Parser {
public:
    // `name` is more than a label for messages: its folder is the base for relative include paths.
    // `sourceDir` is the base for relative copy sources and is handed unchanged to the included
    // parsers.
    Parser(const std::string& name, const fs::path& sourceDir, int depth = 0)
        : _name(name), _sourceDir(sourceDir), _depth(depth) {}

    Manifest run(const std::string& text) {
        std::vector<Line> lines;
        size_t start = 0;
        int number = 1;
        // With <=, a last line without a newline is still taken, and text that ends in a newline
        // gives one more empty line, which parseLine skips. The loop ends because start becomes
        // size + 1 after the last line.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string raw = text.substr(start, end - start);
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            lines.push_back({number++, raw});
            start = end + 1;
        }
        // parseLine returns the index of the last line it used, so the loop's own ++i moves on to
        // the next unread one. That is how a plist block is jumped over as a whole.
        for (size_t i = 0; i < lines.size(); ++i) i = parseLine(lines, i);
        // These passes need the entries of all files with the renames applied, and an including
        // parser renames entries after the nested run has returned. Run at a deeper level, they
        // would judge paths that are still going to change.
        if (_depth == 0) {
            // Goes first because it may append the stage table as a new entry, which
            // checkDuplicates then has to see.
            mergeStages();
            checkDuplicates();
            readMazes();
        }
        return std::move(_manifest);
    }

private:
    // Only records the message; the caller has to return by itself.
    void error(int line, const std::string& message) {
        _manifest.errors.push_back(_name + ":" + std::to_string(line) + ": " + message);
    }

    // Called once a line has passed its checks, so a rejected line leaves no partial entry behind.
    // renamedAt is not set here; parseInclude fills it in.
    void add(int line, const std::string& path, Payload payload) {
        Entry entry;
        entry.line = line;
        entry.source = _name;
        entry.path = path;
        entry.payload = std::move(payload);
        _manifest.entries.push_back(std::move(entry));
    }

    // "include PATH [rename FROM=TO ...]": the entries of another manifest, its path relative to
    // this one's folder, optionally moved from the folders FROM to the folders TO.
    void parseInclude(int line, const std::vector<Token>& tokens) {
        // The tokens are include, the path, rename and then at least one pair, hence four.
        // "include a.manifest rename" has three and gets the usage message.
        const bool renaming = tokens.size() >= 4 && tokens[2].plain("rename");
        if (tokens.size() != 2 && !renaming) {
            error(line, "include wants: include path.manifest [rename FROM=TO ...]");
            return;
        }
        std::vector<Rename> renames;
        for (size_t i = 3; i < tokens.size(); ++i) {
            const std::string& pair = tokens[i].text;
            size_t eq = pair.find('=');
            // Without an '=' both folders stay empty and the check below rejects the pair with the
            // same message as any other bad one.
            Rename rename;
            if (eq != std::string::npos) {
                // lexically_normal keeps a trailing slash, and pathProblem would refuse it as a
                // folder, so the slashes are removed before the check. "art//ui/" first becomes
                // "art/ui/" and then "art/ui". Something like "art/.." shrinks to ".", which is
                // refused.
                rename.from = fs::path(pair.substr(0, eq)).lexically_normal().generic_string();
                rename.to = fs::path(pair.substr(eq + 1)).lexically_normal().generic_string();
                while (!rename.from.empty() && rename.from.back() == '/') rename.from.pop_back();
                while (!rename.to.empty() && rename.to.back() == '/') rename.to.pop_back();
            }
            if (rename.from.empty() || rename.from == "." || rename.to.empty() || rename.to == "." ||
                !pathProblem(rename.from).empty() || !pathProblem(rename.to).empty()) {
                error(line, "bad rename '" + pair + "' (want FROM=TO, two folders inside the tree)");
                return;
            }
            renames.push_back(rename);
        }
        const std::string& path = tokens[1].text;
        // The sizes before the include mark where its entries and stages begin, so the steps below
        // touch nothing that was there earlier.
        size_t firstEntry = _manifest.entries.size();
        size_t firstStage = _manifest.stages.size();
        if (!readInclude(line, path) || renames.empty()) return;
        // A renamed include reuses a manifest's files; its stages come with its plain include.
        _manifest.stages.resize(firstStage);
        // This range also holds what the included file itself included. Renames therefore stack:
        // the inner include's were applied while it was being parsed, and these work on the
        // resulting paths.
        for (size_t i = firstEntry; i < _manifest.entries.size(); ++i) {
            Entry& entry = _manifest.entries[i];
            renameEntry(entry, renames);
            // An inner include has already set this for its own entries, so with nested renames
            // the innermost place is the one kept for messages.
            if (entry.renamedAt.empty()) entry.renamedAt = _name + ":" + std::to_string(line);
        }
        // A pair that moved no path is reported, so that a misspelt folder does not pass
        // unnoticed.
        for (const Rename& rename : renames)
            if (!rename.used) error(line, "rename '" + rename.from + "' matches no path of '" + path + "'");
    }

    bool readInclude(int line, const std::string& path) {
        // The first manifest has depth 0, so depth 15 is the last that gets opened and a chain may
        // hold 16 files in all.
        if (_depth + 1 >= kMaxIncludeDepth) {
            error(line, "includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " files");
            return false;
        }
        // Relative to the including file, not to the working directory. From
        // "tools/a/main.manifest", "../b/x.manifest" opens "tools/a/../b/x.manifest"; the nested
        // parser gets the normalised "tools/b/x.manifest" as its name, so its own includes start
        // from tools/b.
        fs::path file = fs::path(path).is_absolute() ? fs::path(path) : fs::path(_name).parent_path() / path;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error(line, "cannot read included manifest '" + path + "'");
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        Manifest nested = Parser(file.lexically_normal().string(), _sourceDir, _depth + 1).run(text.str());
        // Recorded once the file could be opened, as an absolute path, ahead of the files it
        // included in turn.
        _manifest.included.push_back(fs::absolute(file).lexically_normal());
        // Appending at this point gives the order the entries would have if the included lines
        // stood in place of the include line. The nested errors already carry their own file name
        // and line.
        for (auto& e : nested.entries) _manifest.entries.push_back(std::move(e));
        for (auto& e : nested.errors) _manifest.errors.push_back(std::move(e));
        for (auto& f : nested.included) _manifest.included.push_back(std::move(f));
        for (auto& r : nested.stages) _manifest.stages.push_back(std::move(r));
        // The whole set of files may name one stage table. The first one met is kept, and a second
        // is reported at the include line that brought it in.
        if (!nested.stageTable.empty()) {
            if (!_manifest.stageTable.empty())
                error(line, "a second stagetable line at " + nested.stageTableAt + " (the first is at " +
                                _manifest.stageTableAt + ")");
            else {
                _manifest.stageTable = nested.stageTable;
                _manifest.stageTableAt = nested.stageTableAt;
            }
        }
        return true;
    }

    // Returns the index of the last line it consumed.
    size_t parseLine(const std::vector<Line>& lines, size_t index) {
        const Line& line = lines[index];
        // Comments are dropped before tokenizing, so an odd quote inside one does no harm.
        if (blank(line.raw) || comment(line.raw)) return index;
        std::vector<Token> tokens;
        std::string problem;
        if (!tokenize(line.raw, tokens, problem)) {
            error(line.number, problem);
            return index;
        }
        // tokens[0] exists because the line is not blank. Exactly two words open a block; with any
        // other count "plist" falls through and is read as the path of an ordinary entry.
        if (tokens[0].plain("plist") && tokens.size() == 2) return parsePlistBlock(lines, index, tokens[1].text);
        if (tokens[0].plain("include")) {
            parseInclude(line.number, tokens);
            return index;
        }
        // A block's closing line is consumed by parsePlistBlock, so an 'end' that arrives here
        // belongs to no block.
        if (tokens[0].plain("end")) {
            error(line.number, "'end' without a plist block");
            return index;
        }
        if (tokens[0].plain("copy")) {
            parseCopy(line.number, tokens);
            return index;
        }
        if (tokens[0].plain("stage")) {
            parseStage(line.number, tokens);
            return index;
        }
        if (tokens[0].plain("stagetable")) {
            if (tokens.size() != 2 || extensionOf(tokens[1].text) != ".plist" || !pathProblem(tokens[1].text).empty())
                error(line.number, "stagetable wants: stagetable path.plist");
            else if (!_manifest.stageTable.empty())
                error(line.number, "a second stagetable line (the first is at " + _manifest.stageTableAt + ")");
            else {
                _manifest.stageTable = tokens[1].text;
                // Kept as "name:line" both for messages and because mergeStages splits it again at
                // the last colon.
                _manifest.stageTableAt = _name + ":" + std::to_string(line.number);
            }
            return index;
        }
        const std::string& path = tokens[0].text;
        if (auto p = pathProblem(path); !p.empty()) {
            error(line.number, p);
            return index;
        }
        if (tokens.size() < 2) {
            error(line.number, "'" + path + "' needs a kind: WxH, plist, sheet, skeleton, sound, text or video");
            return index;
        }
        const Token& kind = tokens[1];
        int w = 0, h = 0;
        // For a picture the size itself is the kind, so it is tried before the kind words.
        if (parseSize(kind.text, w, h)) {
            parsePicture(line.number, path, w, h, tokens);
        } else if (kind.plain("strip")) {
            parseStrip(line.number, path, tokens);
        } else if (kind.plain("plist")) {
            parseInlinePlist(line.number, path, tokens);
        } else if (kind.plain("sheet")) {
            parseSheet(line.number, path, tokens);
        } else if (kind.plain("skeleton")) {
            parseSkeleton(line.number, path, tokens);
        } else if (kind.plain("sound")) {
            parseSound(line.number, path, tokens);
        } else if (kind.plain("text")) {
            add(line.number, path, Text{join(tokens, 2)});
        } else if (kind.plain("video")) {
            parseVideo(line.number, path, tokens);
        } else if (kind.plain("zip")) {
            // The count is tested first, so the || chain never reads a missing token. FOLDER may
            // be ".", which pathProblem accepts; SUBFOLDER may not.
            if ((tokens.size() != 3 && tokens.size() != 4) || extensionOf(path) != ".zip" ||
                !pathProblem(tokens[2].text).empty() ||
                (tokens.size() == 4 && (!pathProblem(tokens[3].text).empty() || tokens[3].text == ".")))
                error(line.number,
                      "zip wants: path.zip zip FOLDER [SUBFOLDER] (folders written above, inside the tree)");
            else
                add(line.number, path, Zip{tokens[2].text, tokens.size() == 4 ? tokens[3].text : std::string()});
        } else if (!kind.text.empty() && kind.text.find('x') != std::string::npos &&
                   std::isdigit(static_cast<unsigned char>(kind.text[0]))) {
            // Words such as "20000x10" start with a digit and hold an 'x' but failed parseSize, so
            // the message gives the allowed range rather than the list of kinds.
            error(line.number, "bad picture size '" + kind.text + "' (want WxH, each 1.." +
                                   std::to_string(kMaxSide) + ")");
        } else {
            error(line.number, "unknown kind '" + kind.text +
                                   "' (want WxH, plist, sheet, skeleton, sound, text or video)");
        }
        return index;
    }

    void parsePicture(int line, const std::string& path, int w, int h, const std::vector<Token>& tokens) {
        auto ext = extensionOf(path);
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") {
            error(line, "picture '" + path + "' must end in .png, .jpg or .jpeg");
            return;
        }
        Picture picture;
        picture.width = w;
        picture.height = h;
        // Used when the entry names no colour; being derived from the path, it needs nothing in
        // the manifest.
        picture.colour = colourFromHash(path);
        size_t next = 2;
        // Just the first word after the size can be a colour, and only unquoted; quoted, it
        // belongs to the label. A bare word that is no colour is left for the loop below unless it
        // starts with '#', which is an error.
        if (next < tokens.size() && !tokens[next].hadQuotes) {
            const std::string& word = tokens[next].text;
            if (parseColour(word, picture.colour)) {
                ++next;
            } else if (!word.empty() && word[0] == '#') {
                error(line, "bad colour '" + word + "' (want #rrggbb, #rrggbbaa or a name)");
                return;
            }
        }
        // Words followed by "at:X,Y" go to that place; the words left over are centred.
        std::vector<Token> words;
        // `words` collects until an at: word claims them. In `A at:0.1,0.2 B C` the "A" is placed
        // at 0.1,0.2 and "B C" remains as the label. Quoted tokens are always words, even if they
        // begin with draw: or at:.
        for (size_t i = next; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            const bool shadow = !token.hadQuotes && token.text.rfind("shadow:", 0) == 0;
            if (shadow || (!token.hadQuotes && token.text.rfind("draw:", 0) == 0)) {
                // draw:NAME over the whole tile, or draw:NAME@X,Y,H at a place of its own;
                // shadow:NAME@X,Y,H its shape alone at such a place.
                const std::string what = token.text.substr(shadow ? 7 : 5);
                // Without an '@', `at` is npos and the substr below takes the whole text as the
                // name.
                const size_t at = what.find('@');
                const std::string name = what.substr(0, at);
                const auto& known = drawingNames();
                if (std::find(known.begin(), known.end(), name) == known.end()) {
                    std::string list;
                    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
                    error(line, "no drawing '" + name + "' (" + (shadow ? "shadow" : "draw") + ": takes " + list + ")");
                    return;
                }
                // A later draw:NAME replaces an earlier one, whereas drawings with a place add up
                // in picture.drawings. shadow: without a place goes on to parsePlace with an empty
                // string and is refused there.
                if (at == std::string::npos && !shadow) {
                    picture.drawing = name;
                    continue;
                }
                PlacedText place;
                const std::string where = at == std::string::npos ? std::string() : what.substr(at + 1);
                // parsePlace also accepts X,Y alone and then does not touch the height, so the
                // height is tested here as well.
                if (!parsePlace(where, place) || place.height <= 0) {
                    error(line, "bad place '" + where + "' of a drawing (want " + (shadow ? "shadow" : "draw") +
                                    ":NAME@X,Y,H, fractions from 0 to 1)");
                    return;
                }
                picture.drawings.push_back({name, place.x, place.y, place.height, shadow});
                continue;
            }
            if (!token.hadQuotes && token.text.rfind("maze:", 0) == 0) {
                // Only the plist's path is known at this point. readMazes fills in the walls after
                // all files are parsed, so the plist may stand below the picture or in another
                // manifest.
                picture.hasMaze = true;
                picture.maze.plist = token.text.substr(5);
                if (auto p = pathProblem(picture.maze.plist); !p.empty()) {
                    error(line, p);
                    return;
                }
                continue;
            }
            if (token.hadQuotes || token.text.rfind("at:", 0) != 0) {
                words.push_back(token);
                continue;
            }
            PlacedText placed;
            if (!parsePlace(token.text.substr(3), placed)) {
                error(line, "bad place '" + token.text + "' (want at:X,Y or at:X,Y,H with fractions from 0 to 1)");
                return;
            }
            if (words.empty()) {
                error(line, "'" + token.text + "' places no words");
                return;
            }
            placed.text = join(words, 0);
            picture.placed.push_back(placed);
            // Without this, the next at: would place the words already used a second time.
            words.clear();
        }
        picture.label = join(words, 0);
        // Applies to the centred label only; words placed with at: are not checked.
        if (looksLikeCharacterRow(picture.label)) {
            error(line, "picture '" + path + "' is labelled as a row of characters; a character map must be a " +
                            "strip of its cells: path.png strip CELLWxH CHARACTERS [colour]");
            return;
        }
        add(line, path, picture);
    }

    // path.png strip CELLWxH CHARACTERS [colour]
    void parseStrip(int line, const std::string& path, const std::vector<Token>& tokens) {
        if (extensionOf(path) != ".png") {
            error(line, "strip '" + path + "' must end in .png");
            return;
        }
        int w = 0, h = 0;
        if (tokens.size() < 4 || !parseSize(tokens[2].text, w, h) || tokens[3].text.empty()) {
            error(line, "strip wants: path.png strip CELLWxH CHARACTERS [colour]");
            return;
        }
        Picture picture;
        picture.cellWidth = w;
        picture.cells = tokens[3].text;
        // One cell for each byte of the text: CELLWxH of 10x20 with "0123456789" gives a picture
        // 100 by 20.
        picture.width = w * static_cast<int>(picture.cells.size());
        picture.height = h;
        picture.colour = {0.1, 0.1, 0.1, 1};
        if (tokens.size() > 4 && !parseColour(tokens[4].text, picture.colour)) {
            error(line, "bad colour '" + tokens[4].text + "' (want #rrggbb, #rrggbbaa or a name)");
            return;
        }
        // parseSize limited a single cell, so the sum needs its own test: 17 cells of 1000 make
        // 17000, which is over 16384.
        if (picture.width > kMaxSide) {
            error(line, "strip '" + path + "' is wider than " + std::to_string(kMaxSide));
            return;
        }
        add(line, path, picture);
    }

    void parseInlinePlist(int line, const std::string& path, const std::vector<Token>& tokens) {
        Plist plist;
        std::set<std::string> keys;
        for (size_t i = 2; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            // Splits at the first '=', so the value may contain more of them.
            auto eq = t.text.find('=');
            if (eq == std::string::npos || eq == 0) {
                error(line, "inline plist wants key=value pairs, got '" + t.text + "'");
                return;
            }
            std::string key = t.text.substr(0, eq), value = t.text.substr(eq + 1);
            // Looks at the bytes after the '=' alone, so quoting the key does not change the
            // value's type: "my key"=5 is an integer, while k="5" is a string. The start iterator
            // is at most end(), as eq is a position inside the text.
            bool quoted = std::any_of(t.quotedChars.begin() + static_cast<long>(eq) + 1, t.quotedChars.end(),
                                      [](bool q) { return q; }) ||
                          (value.empty() && t.hadQuotes);
            PlistNode node;
            // speed:real=2 gives the key "speed" with the type "real". The split is at the key's
            // first colon, so a:b:int=1 fails with the unknown type "b:int". Colons in the value
            // play no part, since it was cut off before.
            if (auto colon = key.find(':'); colon != std::string::npos) {
                std::string type = key.substr(colon + 1);
                key = key.substr(0, colon);
                std::string problem;
                if (!typedScalar(type, value, node, problem)) {
                    error(line, problem);
                    return;
                }
            } else {
                node = inferred(value, quoted);
            }
            // Checked after the type is removed, so a:int=1 and a=2 count as the same key. The set
            // serves this test only; children keeps the written order.
            if (!keys.insert(key).second) {
                error(line, "duplicate key '" + key + "'");
                return;
            }
            plist.root.children.emplace_back(key, std::move(node));
        }
        add(line, path, std::move(plist));
    }

    // Shared by inline plists and block lines, so both accept the same type names. On failure it
    // returns false with `problem` set, and the callers drop the node.
    static bool typedScalar(const std::string& type, const std::string& value, PlistNode& node,
                            std::string& problem) {
        long long i = 0;
        double d = 0;
        if (type == "string" || type == "str") {
            node.kind = PlistNode::Kind::String;
            node.text = value;
        } else if (type == "integer" || type == "int") {
            if (!parseInt(value, i)) {
                problem = "bad integer '" + value + "'";
                return false;
            }
            node.kind = PlistNode::Kind::Integer;
            node.text = std::to_string(i);
        } else if (type == "real" || type == "float") {
            if (!parseReal(value, d)) {
                problem = "bad real '" + value + "'";
                return false;
            }
            // Unlike inferred(), a stated real needs no '.' or exponent, so 2 is accepted here as
            // a real and keeps its spelling.
            node.kind = PlistNode::Kind::Real;
            node.text = value;
        } else if (type == "bool") {
            if (value != "true" && value != "false") {
                problem = "bad bool '" + value + "' (want true or false)";
                return false;
            }
            node.kind = value == "true" ? PlistNode::Kind::True : PlistNode::Kind::False;
        } else {
            problem = "unknown plist type '" + type + "' (want string, integer, real or bool)";
            return false;
        }
        return true;
    }

    // One dict or array that is still open. ownIndent is the indentation of the line that opened
    // it; childIndent is -1 until its first entry fixes it. `node` points into the parent's
    // children vector, which moves its elements when it grows; this holds because a frame is
    // popped before a sibling is added to its parent.
    struct Frame {
        int ownIndent;
        int childIndent;
        PlistNode* node;
    };

    size_t parsePlistBlock(const std::vector<Line>& lines, size_t index, const std::string& path) {
        const int startLine = lines[index].number;
        // The closing line is looked for before anything is parsed, so a block with an error is
        // still skipped in full and its remaining lines are not read as entries. An 'end' counts
        // at any indentation, but must be alone and unquoted; "end string x" is a normal entry.
        size_t last = index + 1;
        while (last < lines.size()) {
            std::vector<Token> t;
            std::string ignored;
            if (!comment(lines[last].raw) && tokenize(lines[last].raw, t, ignored) && t.size() == 1 &&
                t[0].plain("end"))
                break;
            ++last;
        }
        if (last >= lines.size()) {
            error(startLine, "plist block for '" + path + "' is not closed with 'end'");
            // Uses up the rest of the file, giving one error instead of one for each leftover
            // line.
            return lines.size() - 1;
        }
        if (auto p = pathProblem(path); !p.empty()) {
            error(startLine, p);
            return last;
        }
        Plist plist;
        // An ownIndent of -1 lets root entries start in column 0.
        std::vector<Frame> stack{{-1, -1, &plist.root}};
        bool first = true, failed = false;
        for (size_t i = index + 1; i < last && !failed; ++i) {
            const Line& line = lines[i];
            if (blank(line.raw) || comment(line.raw)) continue;
            // Compares the first tab with the first character that is neither blank nor tab, so
            // tabs later in the line are allowed. Without any tab, find gives npos, which is never
            // the smaller one.
            if (line.raw.find('\t') < line.raw.find_first_not_of(" \t")) {
                error(line.number, "tab in indentation; indent with spaces");
                failed = true;
                break;
            }
            std::vector<Token> tokens;
            std::string problem;
            if (!tokenize(line.raw, tokens, problem)) {
                error(line.number, problem);
                failed = true;
                break;
            }
            const int indent = indentOf(line.raw);
            // The first line with content may be a bare dict or array, which sets the root's kind
            // and forces the entries to be indented further than itself. Otherwise that line is
            // handled as an entry like the rest.
            if (first) {
                first = false;
                if (tokens.size() == 1 && (tokens[0].plain("dict") || tokens[0].plain("array"))) {
                    plist.root.kind = tokens[0].text == "dict" ? PlistNode::Kind::Dict : PlistNode::Kind::Array;
                    stack[0].ownIndent = indent;
                    continue;
                }
            }
            while (stack.size() > 1 && indent <= stack.back().ownIndent) stack.pop_back();
            Frame& parent = stack.back();
            // True for the root alone, as any other frame with this much indentation or more was
            // popped just above.
            if (indent <= parent.ownIndent) {
                error(line.number, "line is outside the root " +
                                       std::string(plist.root.kind == PlistNode::Kind::Dict ? "dict" : "array") +
                                       "; indent it further");
                failed = true;
                break;
            }
            // The first entry sets the indentation for its siblings. With "a dict" at 2 spaces and
            // "b int 1" at 4, a following "c int 2" at 2 pops a's frame (2 <= 2) and matches the
            // root's childIndent of 2; at 3 spaces it would be taken as a child of a and refused,
            // since a's entries stand at 4.
            if (parent.childIndent < 0) {
                parent.childIndent = indent;
            } else if (indent != parent.childIndent) {
                error(line.number, "indentation does not match the entries above it (" + std::to_string(indent) +
                                       " spaces, want " + std::to_string(parent.childIndent) + ")");
                failed = true;
                break;
            }
            PlistNode* added = nullptr;
            if (!plistLine(*parent.node, tokens, added, problem)) {
                error(line.number, problem);
                failed = true;
                break;
            }
            // plistLine has given back the address of the stored node, so deeper lines fill it in
            // place.
            if (added->kind == PlistNode::Kind::Dict || added->kind == PlistNode::Kind::Array)
                stack.push_back({indent, -1, added});
        }
        // The nodes are moved only now that the loop is done, because the frames point into this
        // tree.
        if (!failed) add(startLine, path, std::move(plist));
        return last;
    }

    // One block line: "key type [value]" inside a dict, "type [value]" inside an array.
    static bool plistLine(PlistNode& parent, const std::vector<Token>& tokens, PlistNode*& added,
                          std::string& problem) {
        const bool inDict = parent.kind == PlistNode::Kind::Dict;
        size_t at = 0;
        std::string key;
        if (inDict) {
            if (tokens.size() < 2) {
                problem = "dict entry '" + tokens[0].text + "' needs a type: key type [value]";
                return false;
            }
            key = tokens[0].text;
            // Compares with the entries already in this dict only, so the same key may appear in
            // different dicts.
            for (const auto& [existing, value] : parent.children) {
                if (existing == key) {
                    problem = "duplicate key '" + key + "'";
                    return false;
                }
            }
            at = 1;
        }
        const Token& type = tokens[at];
        // Several words make one value without quotes: title string Hello big world stores "Hello
        // big world".
        const std::string value = join(tokens, at + 1);
        const bool hasValue = at + 1 < tokens.size();
        PlistNode node;
        if (type.plain("dict")) {
            if (hasValue) {
                problem = "a dict takes no value on its line; put its entries below it, indented";
                return false;
            }
            node.kind = PlistNode::Kind::Dict;
        } else if (type.plain("array")) {
            // Items may follow on the same line, each typed on its own: scores array 1 2.5 "3"
            // holds an integer, a real and a string. The caller opens a frame for the array as
            // well, so more items can stand indented below.
            node.kind = PlistNode::Kind::Array;
            for (size_t i = at + 1; i < tokens.size(); ++i)
                node.children.emplace_back("", inferred(tokens[i].text, tokens[i].hadQuotes));
        } else if (type.plain("true") || type.plain("false")) {
            if (hasValue) {
                problem = "'" + type.text + "' takes no value";
                return false;
            }
            node.kind = type.text == "true" ? PlistNode::Kind::True : PlistNode::Kind::False;
        } else if (!type.hadQuotes &&
                   (type.text == "string" || type.text == "str" || type.text == "integer" || type.text == "int" ||
                    type.text == "real" || type.text == "float" || type.text == "bool")) {
            // A string without a value is the empty string; the other scalar types have no such
            // reading.
            if (!hasValue && type.text != "string" && type.text != "str") {
                problem = "'" + type.text + "' needs a value";
                return false;
            }
            if (!typedScalar(type.text, value, node, problem)) return false;
        } else {
            problem = "unknown plist type '" + type.text +
                      "' (want dict, array, string, integer, real, true, false or bool)";
            if (!inDict && tokens.size() >= 2) problem += "; array items take no key";
            return false;
        }
        parent.children.emplace_back(key, std::move(node));
        // Points into the vector and stays valid until parent.children grows again.
        added = &parent.children.back().second;
        return true;
    }

    void parseSheet(int line, const std::string& path, const std::vector<Token>& tokens) {
        Sheet sheet;
        // Six tokens are the path, the kind, the texture, its size and one frame's name and size.
        if (tokens.size() < 6) {
            error(line, "sheet wants: path.plist sheet texture.png WxH name wxh [rotated] ...");
            return;
        }
        sheet.texture = tokens[2].text;
        if (auto p = pathProblem(sheet.texture); !p.empty()) {
            error(line, p);
            return;
        }
        if (extensionOf(sheet.texture) != ".png") {
            error(line, "sheet texture '" + sheet.texture + "' must end in .png");
            return;
        }
        if (!parseSize(tokens[3].text, sheet.width, sheet.height)) {
            error(line, "bad texture size '" + tokens[3].text + "' (want WxH)");
            return;
        }
        std::set<std::string> names;
        // No step in the loop header, since a frame takes two tokens, or three with "rotated". A
        // frame that is itself named rotated has to be quoted when it follows another one.
        for (size_t i = 4; i < tokens.size();) {
            SheetFrame frame;
            frame.name = tokens[i].text;
            if (i + 1 >= tokens.size() || !parseSize(tokens[i + 1].text, frame.width, frame.height)) {
                error(line, "frame '" + frame.name + "' needs a size wxh after its name");
                return;
            }
            i += 2;
            if (i < tokens.size() && tokens[i].plain("rotated")) {
                frame.rotated = true;
                ++i;
            }
            if (!names.insert(frame.name).second) {
                error(line, "duplicate frame '" + frame.name + "'");
                return;
            }
            sheet.frames.push_back(frame);
        }
        // Shelves: left to right, then down to the next row under the tallest frame so far.
        int x = 0, y = 0, rowHeight = 0;
        // Runs after all frames are read and places them in written order, without sorting. In a
        // texture 100 wide, 60x20 goes to 0,0; a following 50x30 would reach 110, so it starts a
        // new row at 0,20.
        for (auto& frame : sheet.frames) {
            // A rotated frame takes up its sides swapped, so 30x10 covers 10 across and 30 down.
            // The frame itself keeps the size as written.
            const int w = frame.rotated ? frame.height : frame.width;
            const int h = frame.rotated ? frame.width : frame.height;
            // x > 0 keeps a frame wider than the texture from opening a new row in vain; it goes
            // straight to the error below.
            if (x > 0 && x + w > sheet.width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            if (x + w > sheet.width || y + h > sheet.height) {
                error(line, "frame '" + frame.name + "' does not fit in the " + std::to_string(sheet.width) + "x" +
                                std::to_string(sheet.height) + " texture");
                return;
            }
            frame.x = x;
            frame.y = y;
            x += w;
            rowHeight = std::max(rowHeight, h);
        }
        add(line, path, std::move(sheet));
    }

    void parseSkeleton(int line, const std::string& path, const std::vector<Token>& tokens) {
        Skeleton skeleton;
        if (tokens.size() < 3) {
            error(line, "skeleton wants: path.json skeleton atlas.atlas.txt name:seconds ... [skins:a,b] [size:WxH] "
                        "[attachment:mesh] [label:WORDS]");
            return;
        }
        skeleton.atlas = tokens[2].text;
        if (auto p = pathProblem(skeleton.atlas); !p.empty()) {
            error(line, p);
            return;
        }
        // Every skeleton has this skin, and it comes first; skins: adds to it and skips names
        // already present.
        skeleton.skins.push_back("default");
        std::set<std::string> names;
        // look: and vanish: may stand before the animations they name, so the names are collected
        // here and resolved after the whole line is read.
        std::vector<std::pair<std::string, int>> looked;  // animation, look number
        std::vector<std::string> vanishing;
        for (size_t i = 3; i < tokens.size(); ++i) {
            const std::string& word = tokens[i].text;
            // The last colon separates the value, so an animation name can contain colons: a:b:1.5
            // is "a:b" lasting 1.5 seconds. The prefixed words below are tested before that split,
            // because their own text may hold colons too.
            auto colon = word.rfind(':');
            if (word.rfind("look:", 0) == 0) {
                // "look:ANIMATION ...=[colour] WORDS": another picture those animations show.
                const size_t eq = word.find('=');
                std::vector<Token> animations, rest;
                std::string ignored;
                // The look is one quoted token that is tokenized a second time here. An outer \"
                // has become a plain quote by now, so an animation name with a space can be quoted
                // inside. eq - 5 cannot go below zero, as the prefix contains no '='.
                if (eq == std::string::npos || !tokenize(word.substr(5, eq - 5), animations, ignored) ||
                    animations.empty() || !tokenize(word.substr(eq + 1), rest, ignored)) {
                    error(line, "look wants: \"look:ANIMATION ...=[colour] WORDS\", got '" + word + "'");
                    return;
                }
                SkeletonLook look;
                // The look's number is added to the path, so each look of a skeleton gets its
                // default colour from a different string.
                look.colour = colourFromHash(path + std::to_string(skeleton.looks.size() + 1));
                size_t first = 0;
                if (!rest.empty() && parseColour(rest[0].text, look.colour)) first = 1;
                look.label = join(rest, first);
                skeleton.looks.push_back(look);
                // Looks are numbered from 1, the size after the push: the first is stored as 1
                // though it sits at index 0.
                for (const Token& animation : animations)
                    looked.emplace_back(animation.text, static_cast<int>(skeleton.looks.size()));
                continue;
            }
            if (colon == std::string::npos || colon == 0) {
                error(line, "want name:seconds, skins:a,b, size:WxH, label:WORDS, colour:C, look:..., "
                            "vanish:a,b, pointer:X,Y, offset:X,Y, words:mirrored or words:top, got '" + word + "'");
                return;
            }
            if (word.rfind("label:", 0) == 0) {
                skeleton.label = word.substr(6);
                continue;
            }
            if (word.rfind("colour:", 0) == 0) {
                if (!parseColour(word.substr(7), skeleton.colour)) {
                    error(line, "bad colour '" + word.substr(7) + "' (want #rrggbb, #rrggbbaa or a name)");
                    return;
                }
                skeleton.hasColour = true;
                continue;
            }
            if (word == "words:mirrored") {
                skeleton.mirroredWords = true;
                continue;
            }
            if (word == "words:top") {
                skeleton.topWords = true;
                continue;
            }
            if (word.rfind("vanish:", 0) == 0) {
                // Commas become blanks so that tokenize can split the list; a doubled comma
                // therefore adds no empty name.
                std::string list = word.substr(7);
                for (char& c : list)
                    if (c == ',') c = ' ';
                std::vector<Token> animations;
                std::string ignored;
                tokenize(list, animations, ignored);
                for (const Token& animation : animations) vanishing.push_back(animation.text);
                continue;
            }
            if (word.rfind("pointer:", 0) == 0 || word.rfind("offset:", 0) == 0) {
                // Both words have the same X,Y form, and the first letter tells them apart.
                // Negative and fractional numbers are allowed.
                const bool pointer = word[0] == 'p';
                const std::string place = word.substr(pointer ? 8 : 7);
                const size_t comma = place.find(',');
                double x = 0, y = 0;
                if (comma == std::string::npos || !parseReal(place.substr(0, comma), x) ||
                    !parseReal(place.substr(comma + 1), y)) {
                    error(line, std::string(pointer ? "bad fingertip '" : "bad offset '") + place + "' (want " +
                                    (pointer ? "pointer" : "offset") + ":X,Y in the skeleton's points)");
                    return;
                }
                (pointer ? skeleton.tipX : skeleton.offsetX) = x;
                (pointer ? skeleton.tipY : skeleton.offsetY) = y;
                // Stays set once a pointer: word was seen, so an offset: after it does not clear
                // it.
                skeleton.pointer = skeleton.pointer || pointer;
                continue;
            }
            std::string name = word.substr(0, colon), value = word.substr(colon + 1);
            if (name == "skins") {
                size_t start = 0;
                // The <= gives a trailing comma one more round: in "a," the second name starts at
                // the end, is empty and is reported. An empty list fails in the same way.
                while (start <= value.size()) {
                    size_t comma = value.find(',', start);
                    if (comma == std::string::npos) comma = value.size();
                    std::string skin = value.substr(start, comma - start);
                    if (skin.empty()) {
                        error(line, "empty skin name in '" + word + "'");
                        return;
                    }
                    if (std::find(skeleton.skins.begin(), skeleton.skins.end(), skin) == skeleton.skins.end())
                        skeleton.skins.push_back(skin);
                    start = comma + 1;
                }
                continue;
            }
            if (name == "attachment") {
                if (value != "mesh" && value != "region") {
                    error(line, "attachment is region or mesh, not '" + value + "'");
                    return;
                }
                skeleton.mesh = value == "mesh";
                continue;
            }
            // Taken as a size only with an 'x' in the value, so size:1.5 still declares an
            // animation named "size".
            if (name == "size" && value.find('x') != std::string::npos) {
                if (!parseSize(value, skeleton.width, skeleton.height)) {
                    error(line, "bad attachment size '" + value + "' (want WxH)");
                    return;
                }
                continue;
            }
            Animation animation{name, 0};
            if (!parseSeconds(value, animation.seconds)) {
                error(line, "bad duration '" + value + "' for animation '" + name + "' (want seconds, e.g. 1.5)");
                return;
            }
            if (!names.insert(name).second) {
                error(line, "duplicate animation '" + name + "'");
                return;
            }
            skeleton.animations.push_back(animation);
        }
        // Returns a pointer into skeleton.animations. It is used after the last push_back, so the
        // vector no longer moves.
        auto animationNamed = [&skeleton](const std::string& name) -> Animation* {
            for (Animation& animation : skeleton.animations)
                if (animation.name == name) return &animation;
            return nullptr;
        };
        // If two looks name the same animation, the later one stays. An unknown name drops the
        // entire skeleton entry, as it does for vanish below.
        for (const auto& [name, look] : looked) {
            Animation* animation = animationNamed(name);
            if (!animation) {
                error(line, "look names the animation '" + name + "', which the skeleton does not have");
                return;
            }
            animation->look = look;
        }
        for (const std::string& name : vanishing) {
            Animation* animation = animationNamed(name);
            if (!animation) {
                error(line, "vanish names the animation '" + name + "', which the skeleton does not have");
                return;
            }
            animation->vanish = true;
        }
        add(line, path, std::move(skeleton));
    }

    void parseSound(int line, const std::string& path, const std::vector<Token>& tokens) {
        auto ext = extensionOf(path);
        if (ext != ".wav" && ext != ".ogg" && ext != ".mp3") {
            error(line, "sound '" + path + "' must end in .wav, .ogg or .mp3");
            return;
        }
        Sound sound;
        if (tokens.size() > 3) {
            error(line, "sound takes at most one value, its length in seconds");
            return;
        }
        // parseSeconds lets zero through, so it is excluded here. Without a value the length keeps
        // the default of Sound.
        if (tokens.size() == 3 && (!parseSeconds(tokens[2].text, sound.seconds) || sound.seconds <= 0)) {
            error(line, "bad sound length '" + tokens[2].text + "' (want seconds above 0)");
            return;
        }
        add(line, path, sound);
    }

    void parseVideo(int line, const std::string& path, const std::vector<Token>& tokens) {
        if (extensionOf(path) != ".mp4") {
            error(line, "video '" + path + "' must end in .mp4");
            return;
        }
        Video video;
        if (tokens.size() < 3 || !parseSeconds(tokens[2].text, video.seconds)) {
            error(line, "video wants its length in seconds: path.mp4 video 3.5 [WxH [colour] [label]]");
            return;
        }
        // Colour and label can be given only after a size. Without one, the size, colour and label
        // of Video keep their defaults.
        if (tokens.size() > 3) {
            if (!parseSize(tokens[3].text, video.width, video.height) || video.width % 2 || video.height % 2 ||
                video.width > 1920 || video.height > 1080) {
                error(line, "bad movie size '" + tokens[3].text + "' (want even WxH up to 1920x1080)");
                return;
            }
            video.colour = colourFromHash(path);
            size_t next = 4;
            // Same rule as for pictures: one unquoted word may be the colour, a quoted one starts
            // the label.
            if (next < tokens.size() && !tokens[next].hadQuotes) {
                const std::string& word = tokens[next].text;
                if (parseColour(word, video.colour)) {
                    ++next;
                } else if (!word.empty() && word[0] == '#') {
                    error(line, "bad colour '" + word + "' (want #rrggbb, #rrggbbaa or a name)");
                    return;
                }
            }
            video.label = join(tokens, next);
        }
        add(line, path, video);
    }

    void parseCopy(int line, const std::vector<Token>& tokens) {
        if (tokens.size() != 3) {
            error(line, "copy wants: copy source dest");
            return;
        }
        fs::path source = tokens[1].text;
        // Relative sources start from the source folder, not from the manifest's own folder as
        // include paths do.
        if (source.is_relative()) source = _sourceDir / source;
        std::error_code ec;
        // The error_code form does not throw for file system errors; a path that cannot be
        // examined is reported as not found.
        if (!fs::exists(source, ec)) {
            error(line, "copy source '" + tokens[1].text + "' not found (looked at " + source.string() + ")");
            return;
        }
        std::string dest = tokens[2].text;
        // A folder as destination takes over the source's file name: "img/" with a source b.png
        // gives "img/b.png", and "." gives "b.png". This must come before pathProblem, which
        // refuses a trailing slash.
        if (dest == "." || (!dest.empty() && dest.back() == '/')) {
            dest = (fs::path(dest == "." ? "" : dest) / source.filename()).string();
        }
        if (auto p = pathProblem(dest); !p.empty()) {
            error(line, p);
            return;
        }
        // Made absolute so that the entry does not depend on the working directory later on.
        add(line, dest, Copy{fs::absolute(source).lexically_normal()});
    }

    // "stage MONTH WEEK PLACE KEY=VALUE ...": one stage of the year's stage table.
    void parseStage(int line, const std::vector<Token>& tokens) {
        static const char* kUsage = "stage wants: stage MONTH W1..W4 PLACE KEY=VALUE ... (with GUUID=...)";
        // Five tokens are the keyword, month, week, place and at least one field.
        if (tokens.size() < 5) {
            error(line, kUsage);
            return;
        }
        StageRow row;
        row.source = _name;
        row.line = line;
        row.month = tokens[1].text;
        row.week = tokens[2].text;
        long long place = 0;
        if (std::find(std::begin(kMonths), std::end(kMonths), row.month) == std::end(kMonths)) {
            error(line, "stage: '" + row.month + "' is no month (September .. August)");
            return;
        }
        // The length is tested first so that both index reads are in range. One digit per week
        // also lets mergeStages sort the weeks as plain text.
        if (row.week.size() != 2 || row.week[0] != 'W' || row.week[1] < '1' || row.week[1] > '4') {
            error(line, "stage: '" + row.week + "' is no week (W1 .. W4)");
            return;
        }
        if (!parseInt(tokens[3].text, place) || place < 1 || place > 99) {
            error(line, "stage: '" + tokens[3].text + "' is no place in the week (1 .. 99)");
            return;
        }
        row.place = static_cast<int>(place);
        std::set<std::string> keys;
        for (size_t i = 4; i < tokens.size(); ++i) {
            const std::string& pair = tokens[i].text;
            // The first '=' splits the pair, so values may contain further ones and may be empty,
            // except for GUUID, which is checked below.
            size_t eq = pair.find('=');
            if (eq == std::string::npos || eq == 0) {
                error(line, "stage: want KEY=VALUE, got '" + pair + "'");
                return;
            }
            std::string key = pair.substr(0, eq);
            if (!keys.insert(key).second) {
                error(line, "stage: duplicate key '" + key + "'");
                return;
            }
            row.fields.emplace_back(key, pair.substr(eq + 1));
        }
        if (!keys.count("GUUID") || guuidOf(row).empty()) {
            error(line, "stage: GUUID=... is missing");
            return;
        }
        _manifest.stages.push_back(std::move(row));
    }

    static std::string guuidOf(const StageRow& row) {
        for (const auto& [key, value] : row.fields)
            if (key == "GUUID") return value;
        return {};
    }

    // The row's position in its manifest, for messages; not to be confused with row.place, its
    // position within the week.
    static std::string placeOf(const StageRow& row) {
        return row.source + ":" + std::to_string(row.line);
    }

    // The stage rows become month -> week -> "GInf" lists of the stage table's root dict.
    void mergeStages() {
        // Without stage rows nothing is added, even if a stagetable line was given.
        if (_manifest.stages.empty()) return;
        // Both maps point at rows in _manifest.stages, which must not change while they are in
        // use.
        std::map<std::string, const StageRow*> byGuuid;
        std::map<std::tuple<std::string, std::string, int>, const StageRow*> byPlace;
        bool ok = true;
        for (const StageRow& row : _manifest.stages) {
            // emplace leaves an existing element alone, so the first row stays in the map and each
            // later clash is reported against it. Both checks run for every row before the
            // function gives up, so all clashes show at once.
            auto [g, newGuuid] = byGuuid.emplace(guuidOf(row), &row);
            if (!newGuuid) {
                _manifest.errors.push_back(placeOf(row) + ": stage " + guuidOf(row) + " is already declared at " +
                                           placeOf(*g->second));
                ok = false;
            }
            auto [p, newPlace] = byPlace.emplace(std::make_tuple(row.month, row.week, row.place), &row);
            if (!newPlace) {
                _manifest.errors.push_back(placeOf(row) + ": " + row.month + " " + row.week + " place " +
                                           std::to_string(row.place) + " is already taken by stage " +
                                           guuidOf(*p->second) + " at " + placeOf(*p->second));
                ok = false;
            }
        }
        // Without a stage table (a fixture reusing a game's files) the rows are checked, not written.
        if (!ok || _manifest.stageTable.empty()) return;
        // A plist entry already written under the table's path is extended by the stages; its
        // other keys remain. The paths must be spelt the same, as they are compared as text.
        Entry* table = nullptr;
        for (Entry& entry : _manifest.entries)
            if (entry.path == _manifest.stageTable && std::holds_alternative<Plist>(entry.payload)) table = &entry;
        if (!table) {
            // The last colon is the one before the line number; the file name in front of it may
            // contain colons too. The new entry is thus attributed to the stagetable line.
            size_t colon = _manifest.stageTableAt.rfind(':');
            Entry entry;
            entry.source = _manifest.stageTableAt.substr(0, colon);
            entry.line = std::atoi(_manifest.stageTableAt.c_str() + colon + 1);
            entry.path = _manifest.stageTable;
            entry.payload = Plist{};
            _manifest.entries.push_back(std::move(entry));
            // The address is taken after push_back, which may have moved the whole vector.
            table = &_manifest.entries.back();
        }
        PlistNode& root = std::get<Plist>(table->payload).root;
        if (root.kind != PlistNode::Kind::Dict) {
            _manifest.errors.push_back(_manifest.stageTableAt + ": the stage table '" + _manifest.stageTable +
                                       "' must be a dict");
            return;
        }
        for (const char* month : kMonths) {
            // byPlace sorts its months as text, so April would come first. Picking the rows out
            // month by month follows kMonths instead, while this map keeps week and place
            // ascending.
            std::map<std::pair<std::string, int>, const StageRow*> rows;  // (week, place) in order
            for (const auto& [key, row] : byPlace)
                if (std::get<0>(key) == month) rows.emplace(std::make_pair(std::get<1>(key), std::get<2>(key)), row);
            if (rows.empty()) continue;
            // A month present in the written table as well would lead to two equal keys in one
            // dict, so it is an error rather than a merge.
            for (const auto& [key, node] : root.children)
                if (key == month) {
                    _manifest.errors.push_back(_manifest.stageTableAt + ": '" + _manifest.stageTable +
                                               "' holds " + month + " itself and stage rows fill it too");
                    return;
                }
            PlistNode monthNode;
            for (const auto& [weekPlace, row] : rows) {
                const std::string& week = weekPlace.first;
                // The rows come sorted by week, so comparing with the last week added is enough to
                // give each week exactly one dict.
                if (monthNode.children.empty() || monthNode.children.back().first != week) {
                    PlistNode weekNode;
                    PlistNode list;
                    list.kind = PlistNode::Kind::Array;
                    // The list is the week's first and only child, which the front() call below
                    // relies on when it appends a stage.
                    weekNode.children.emplace_back("GInf", std::move(list));
                    monthNode.children.emplace_back(week, std::move(weekNode));
                }
                PlistNode stage;
                // Every field is stored as a string, even if it looks like a number.
                auto addField = [&stage](const std::string& key, const std::string& value) {
                    PlistNode text;
                    text.kind = PlistNode::Kind::String;
                    text.text = value;
                    stage.children.emplace_back(key, std::move(text));
                };
                // Known keys come first in their fixed order, absent ones being skipped, then the
                // rest as written: X=1 GUUID=a GId=3 is stored as GId, GUUID, X.
                for (const char* key : kStageKeyOrder)
                    for (const auto& [k, v] : row->fields)
                        if (k == key) addField(k, v);
                for (const auto& [k, v] : row->fields)
                    if (std::find(std::begin(kStageKeyOrder), std::end(kStageKeyOrder), k) ==
                        std::end(kStageKeyOrder))
                        addField(k, v);
                monthNode.children.back().second.children.front().second.children.emplace_back("", std::move(stage));
            }
            root.children.emplace_back(month, std::move(monthNode));
        }
    }

    // A picture drawn from a maze reads the walls, start and end of that maze's plist entry.
    void readMazes() {
        for (Entry& entry : _manifest.entries) {
            auto* picture = std::get_if<Picture>(&entry.payload);
            if (!picture || !picture->hasMaze) continue;
            const std::string where = entry.source + ":" + std::to_string(entry.line) + ": ";
            const PlistNode* root = nullptr;
            // Searches all entries, so the plist can come from any manifest, before or after the
            // picture. The path has to match as text.
            for (const Entry& other : _manifest.entries)
                if (other.path == picture->maze.plist && std::holds_alternative<Plist>(other.payload))
                    root = &std::get<Plist>(other.payload).root;
            if (!root) {
                _manifest.errors.push_back(where + "maze '" + picture->maze.plist + "' is no plist of this build");
                continue;
            }
            std::string problem;
            if (!readMaze(*root, picture->maze, problem))
                _manifest.errors.push_back(where + "maze '" + picture->maze.plist + "': " + problem);
        }
    }

    // Null when the key is absent. numbers() accepts a null node and returns false, so the two can
    // be chained without a check in between.
    static const PlistNode* child(const PlistNode& dict, const std::string& key) {
        for (const auto& [k, value] : dict.children)
            if (k == key) return &value;
        return nullptr;
    }

    // "x_y..." as numbers; false when fewer than `count` or one is no number.
    static bool numbers(const PlistNode* node, size_t count, std::vector<double>& out) {
        out.clear();
        if (!node || node->kind == PlistNode::Kind::Dict || node->kind == PlistNode::Kind::Array) return false;
        std::string text = node->text;
        size_t start = 0;
        // "10_20.5" gives 10 and 20.5. The <= means "10_" has an empty last part, which parseReal
        // refuses. More numbers than `count` are fine; it is a minimum.
        while (start <= text.size()) {
            size_t end = text.find('_', start);
            if (end == std::string::npos) end = text.size();
            double value = 0;
            if (!parseReal(text.substr(start, end - start), value)) return false;
            out.push_back(value);
            start = end + 1;
        }
        return out.size() >= count;
    }

    static bool readMaze(const PlistNode& root, MazeDrawing& maze, std::string& problem) {
        const PlistNode* lines = child(root, "lines");
        if (!lines || lines->kind != PlistNode::Kind::Array) {
            problem = "no \"lines\" array";
            return false;
        }
        // One buffer for all calls, cleared by each numbers() call, so values must be copied out
        // before the next one. That is why the wall's width is stored before its points are read.
        std::vector<double> values;
        for (const auto& [ignored, line] : lines->children) {
            MazeDrawing::Wall wall;
            const PlistNode* points = child(line, "points");
            if (!numbers(child(line, "linewidth"), 1, values) || !points || points->kind != PlistNode::Kind::Array) {
                problem = "a line without a \"linewidth\" or \"points\"";
                return false;
            }
            wall.width = values[0];
            for (const auto& [unused, point] : points->children) {
                if (!numbers(&point, 2, values)) {
                    problem = "a point that is not x_y";
                    return false;
                }
                wall.points.emplace_back(values[0], values[1]);
            }
            maze.walls.push_back(std::move(wall));
        }
        if (!numbers(child(root, "start2Pt"), 4, values)) {
            problem = "\"start2Pt\" is not x1_y1_x2_y2";
            return false;
        }
        // Of the four numbers, the second pair is used: 1_2_3_4 gives the point 3,4. The end point
        // below is read the same way.
        maze.start = {values[2], values[3]};
        if (!numbers(child(root, "end2Pt"), 4, values)) {
            problem = "\"end2Pt\" is not x1_y1_x2_y2";
            return false;
        }
        maze.end = {values[2], values[3]};
        return true;
    }

    void checkDuplicates() {
        // The first writer of each output. The pointers refer to _manifest.entries, which this
        // pass does not change.
        std::map<std::string, const Entry*> writers;
        for (const auto& entry : _manifest.entries) {
            for (const auto& out : outputsOf(entry)) {
                // Normalised, so "a/./b.png" and "a/b.png" count as the same file. Letter case
                // still makes a difference.
                auto key = fs::path(out).lexically_normal().string();
                auto [it, inserted] = writers.emplace(key, &entry);
                if (!inserted) {
                    const Entry& first = *it->second;
                    // Within one manifest the line number is enough; across files the name is
                    // needed as well. Rename places are added because the clashing path may not
                    // appear as such in either file.
                    std::string where = first.source == entry.source ? "line " + std::to_string(first.line)
                                                                     : first.source + ":" + std::to_string(first.line);
                    if (!first.renamedAt.empty()) where += " (included with a rename at " + first.renamedAt + ")";
                    if (!entry.renamedAt.empty()) where += "; this one comes through the rename at " + entry.renamedAt;
                    _manifest.errors.push_back(entry.source + ":" + std::to_string(entry.line) + ": '" + out +
                                               "' is already written by " + where);
                }
            }
        }
    }

    // Starts every message and is also the path whose folder relative includes are resolved
    // against.
    std::string _name;
    fs::path _sourceDir;
    // Number of includes above this file; 0 marks the outermost parser, which runs the final
    // passes.
    int _depth = 0;
    Manifest _manifest;
};

}  // namespace

// Starts at depth 0, so the merge, duplicate and maze passes run here over all included files
// together. Problems come back in the manifest's errors next to the entries that did parse, so a
// caller has to look at errors before using the rest.
Manifest parseManifest(const std::string& text, const std::string& name, const fs::path& sourceDir) {
    return Parser(name, sourceDir).run(text);
}

}  // namespace content
