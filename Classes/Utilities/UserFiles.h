#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

/// File helpers of the per-user documents: reads that tell a missing file from one that cannot
/// be read, the clean-up of interrupted saves, short log excerpts, and the journal of pending
/// events. Main thread only (like the documents).
namespace userfiles {

enum class ReadResult {
    Read,        // the whole file is in the text (possibly empty)
    Missing,     // there is no file of that name
    Unreadable,  // it is there but could not be read (permissions, I/O error, not a file)
};

/// Reads the whole file; `text` is cleared unless the result is Read.
ReadResult readWhole(const std::string& path, std::string& text);

/// Removes the temporary files a save interrupted by a crash left beside `path`
/// ("<name>.tmp-*"); logs each one removed.
void removeInterruptedSaves(const std::string& path);

/// The text as it goes into a log line: cut past `limit` bytes, with the number of bytes left out.
std::string excerpt(const std::string& text, std::size_t limit = 1024);

/// Size and CRC-32 of a queue file's bytes: which queue file a journal extends.
struct Fingerprint {
    uint64_t size = 0;
    uint32_t crc = 0;
    bool operator==(const Fingerprint& other) const { return size == other.size && crc == other.crc; }
};
/// The fingerprint of these bytes (a missing file counts as empty).
Fingerprint fingerprintOf(const std::string& bytes);

/// The pending events are kept in the queue file "UserData<id>.json" (a JSON array, rewritten
/// whole only when records are dropped or at load) and an append-only journal beside it,
/// "UserData<id>.json.journal": a header line naming the queue file it extends by its
/// fingerprint, then one compact record per line, or a line "drop N" for the first N records
/// sent. Recording an event or dropping sent ones appends one line, so its cost does not grow
/// with the queue. A journal whose header names other queue bytes is left from a rewrite that
/// finished (the crash came before the journal was removed) and is ignored.
namespace journal {

std::string pathFor(const std::string& queuePath);

/// Applies the journal beside `queuePath` to `events` when it extends a queue file with
/// fingerprint `base`: records are appended, drops remove the first records; returns how many
/// lines were applied. A last line cut short by a crash is left out; a line that does not
/// parse as an object or a drop is left out with a log line.
int merge(const std::string& queuePath, const Fingerprint& base, rapidjson::Document& events);

/// Appends one record (compact JSON without a line end), creating the journal for `base` when
/// there is none. The line is on disk when this returns true.
bool append(const std::string& queuePath, const Fingerprint& base, const std::string& record);

/// Appends the drop of the first `count` records, like `append`.
bool appendDrop(const std::string& queuePath, const Fingerprint& base, int count);

/// Removes the journal; true when none is left.
bool remove(const std::string& queuePath);

}  // namespace journal

}  // namespace userfiles
