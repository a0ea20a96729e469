#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The longest entry name, in bytes, an unpacking takes.
constexpr size_t kZipEntryNameMax = 4096;

/// Limits of the unpacking, process-wide. Set before an unpacking starts.
struct UnpackSettings {
    /// The most bytes the entries of one zip may add up to.
    uint64_t maxTotalBytes = uint64_t{2} << 30;
};
UnpackSettings& unpackSettings();

/// Unpacks every entry of the zip (a name found through the engine's search paths, or a path)
/// into the directory that holds it, opening entries with the password unless it is empty, and
/// deletes the zip when every entry was written. An entry whose name would land outside that
/// directory (absolute, "..", backslash, drive letter, or through a link) stops the unpacking
/// before anything of it is written. A zip whose entries add up to more than the bound of
/// `unpackSettings()` or the free space of that directory is refused before anything is
/// written; an entry longer or shorter than its declared size fails. A file already at an
/// entry's place is replaced (a link or a folder there fails the entry). A failure logs, leaves
/// what was written so far and the zip, and returns false. Main thread.
bool UnCompress(const char* zipFile, const std::string& password);

/// Unpacks the zip file at `zipPath` into `outDir` (an existing directory) with the checks, log
/// lines and result of UnCompress; the zip stays where it is. Main thread.
bool UnCompressInto(const std::string& zipPath, const std::string& outDir, const std::string& password);

/// Unpacks a zip held in memory into `outDir` (an existing directory) with the checks, log
/// lines and result of UnCompress; there is no zip file to delete. Main thread.
bool UnCompressBytes(const void* data, size_t size, const std::string& outDir, const std::string& password);

/// Unpacks the zip of that name in the writable directory, first copying it there from the
/// packaged resources when it is missing; the result of the unpacking. Main thread.
bool loadZIP(const std::string& zipName, const std::string& password);

/// MD5 digest of the file's bytes as 32 lower-case hex characters; "" when the file cannot be
/// read. Safe from any thread.
std::string getFileMd5(const std::string& path);
