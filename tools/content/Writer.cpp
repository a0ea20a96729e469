// Turns parsed entries into files under the output root.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "Content.h"

namespace fs = std::filesystem;

namespace content {
namespace {

// Writes the files of one parsed entry below an output root, and reports which files an entry
// reads and produces. writeEntry picks the branch for the payload's type; most branches get bytes
// from an encoder and pass them to writeFile, while copies go through copyInto, and zips and sized
// videos are handed their destination. outputsOf repeats the path rules of writeEntry without
// writing, so a change to output names has to be made in both.
struct SkeletonNames {
    std::string pagePath;  // relative to the output root
    std::string pageName;  // as written in the atlas: relative to the atlas's folder
    std::string region;
};

SkeletonNames skeletonNames(const Entry& entry, const Skeleton& skeleton) {
    SkeletonNames names;
    std::string file = fs::path(skeleton.atlas).filename().string();
    for (const char* suffix : {".atlas.txt", ".atlas"}) {
        std::string s = suffix;
        // The strict size test keeps a file named just .atlas from ending up with an empty name.
        if (file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0) {
            file.resize(file.size() - s.size());
            break;
        }
    }
    // An unchanged name means neither suffix matched, so just the last extension goes: hero.txt
    // becomes hero.
    if (file == fs::path(skeleton.atlas).filename().string()) file = fs::path(file).stem().string();
    names.pageName = file + ".png";
    names.pagePath = (fs::path(skeleton.atlas).parent_path() / names.pageName).string();
    names.region = fs::path(entry.path).stem().string();
    return names;
}

// Lists regular files at any depth. Folders themselves are left out, and one that cannot be opened
// at the start gives an empty list.
std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory iteration order is unspecified; sorting keeps copies, output lists and the depfile
    // in a stable order.
    std::sort(files.begin(), files.end());
    return files;
}

bool writeFile(const fs::path& root, const std::string& relative, const std::string& bytes, std::string& error) {
    // relative must not be absolute: joining an absolute path with / would drop root.
    fs::path full = root / relative;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) {
        error = "cannot create folder " + full.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the file only on close, so the state is tested afterwards; a late
    // write error would otherwise go unnoticed.
    out.close();
    if (!out) {
        error = "cannot write " + full.string();
        return false;
    }
    return true;
}

bool copyInto(const fs::path& source, const fs::path& root, const std::string& dest, std::string& error) {
    std::error_code ec;
    fs::path target = root / dest;
    // A missing source is not a directory either, so it falls through to the single-file copy,
    // which fails and fills in error.
    if (fs::is_directory(source, ec)) {
        for (const auto& file : filesUnder(source)) {
            fs::path to = target / file.lexically_relative(source);
            fs::create_directories(to.parent_path(), ec);
            // The copy is skipped after a failed folder creation, so ec still holds the first
            // error for the message.
            if (!ec) fs::copy_file(file, to, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                error = "cannot copy " + file.string() + " to " + to.string() + ": " + ec.message();
                return false;
            }
        }
        return true;
    }
    fs::create_directories(target.parent_path(), ec);
    if (!ec) fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + source.string() + " to " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool isJpeg(const std::string& path) {
    auto ext = fs::path(path).extension().string();
    // tolower needs a value in unsigned char range, and a plain char may be negative for non-ASCII
    // bytes.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

std::vector<std::string> outputsOf(const Entry& entry) {
    std::vector<std::string> out{entry.path};
    if (auto* sheet = std::get_if<Sheet>(&entry.payload)) {
        out.push_back(sheet->texture);
    } else if (auto* skeleton = std::get_if<Skeleton>(&entry.payload)) {
        out.push_back(skeleton->atlas);
        out.push_back(skeletonNames(entry, *skeleton).pagePath);
    } else if (auto* copy = std::get_if<Copy>(&entry.payload)) {
        std::error_code ec;
        if (fs::is_directory(copy->source, ec)) {
            // A copied folder is reported as its files, not as itself: dest art with source file
            // a/b.png gives art/a/b.png.
            out.clear();
            for (const auto& file : filesUnder(copy->source))
                out.push_back((fs::path(entry.path) / file.lexically_relative(copy->source)).string());
        }
    }
    return out;
}

std::vector<fs::path> inputsOf(const Entry& entry) {
    auto* copy = std::get_if<Copy>(&entry.payload);
    if (!copy) return {};
    std::error_code ec;
    // A folder is expanded to its files, so that the depfile written by main names each one.
    if (fs::is_directory(copy->source, ec)) return filesUnder(copy->source);
    return {copy->source};
}

bool writeEntry(const Entry& entry, const fs::path& root, std::string& error) {
    const std::string& path = entry.path;
    if (auto* picture = std::get_if<Picture>(&entry.payload)) {
        return writeFile(root, path, isJpeg(path) ? encodeJpeg(*picture) : encodePng(*picture), error);
    }
    if (auto* plist = std::get_if<Plist>(&entry.payload)) {
        return writeFile(root, path, encodePlist(plist->root), error);
    }
    if (auto* sheet = std::get_if<Sheet>(&entry.payload)) {
        // && stops at the first failure. Files already written stay, but main then returns before
        // it writes the finished marker.
        return writeFile(root, path, encodeSheetPlist(*sheet, path), error) &&
               writeFile(root, sheet->texture, encodeSheetTexture(*sheet), error);
    }
    if (auto* skeleton = std::get_if<Skeleton>(&entry.payload)) {
        auto names = skeletonNames(entry, *skeleton);
        return writeFile(root, path, encodeSkeletonJson(*skeleton, names.region), error) &&
               writeFile(root, skeleton->atlas, encodeAtlas(*skeleton, names.pageName, names.region), error) &&
               writeFile(root, names.pagePath, encodeSkeletonPage(*skeleton, names.region), error);
    }
    if (auto* sound = std::get_if<Sound>(&entry.payload)) {
        auto ext = fs::path(path).extension().string();
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string bytes = ext == ".wav"   ? encodeWav(sound->seconds)
                            : ext == ".ogg" ? encodeOgg(sound->seconds)
                                            : encodeMp3(sound->seconds);
        // writeFile would accept an empty string and leave an empty file, so a failed encoding has
        // to be caught here.
        if (bytes.empty()) {
            error = "the encoder gave no data for " + path;
            return false;
        }
        return writeFile(root, path, bytes, error);
    }
    if (auto* text = std::get_if<Text>(&entry.payload)) {
        return writeFile(root, path, text->content, error);
    }
    if (auto* copy = std::get_if<Copy>(&entry.payload)) {
        return copyInto(copy->source, root, path, error);
    }
    if (auto* video = std::get_if<Video>(&entry.payload)) {
        if (video->width > 0) {
            // writeMovie gets the full target path and does not go through writeFile, so the
            // parent folder is made here.
            std::filesystem::create_directories((root / path).parent_path());
            return writeMovie(*video, root / path, error);
        }
        return writeFile(root, path, encodeMp4(video->seconds), error);
    }
    if (auto* zip = std::get_if<Zip>(&entry.payload)) {
        return writeZip(root, path, zip->base, zip->only, error);
    }
    error = "nothing to write";
    return false;
}

}  // namespace content
