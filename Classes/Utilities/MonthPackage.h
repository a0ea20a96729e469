#pragma once

#include <string>

/// The month packages on disk: what a downloaded zip may hold, and how a month folder goes.
/// Main thread only.
namespace monthpackage {

/// The six-digit code ("201709" ... "201808") of a month index 0 (September) to 11 (August);
/// "" outside.
const std::string& monthCode(int monthIndex);

/// True when the zip can be read and every entry name lies inside "<folder>/" (no absolute
/// name, no "..", no backslash). A false answer logs the first entry at fault; nothing is
/// written either way.
bool entriesUnderFolder(const std::string& zipPath, const std::string& folder);

/// Deletes the folder with everything in it, and drops the cached textures and found paths
/// that lie under it, so nothing of a deleted month is still shown or found.
void removeMonthFolder(const std::string& folderPath);

/// Unpacks the month's zip (its entries under "<month>/", see entriesUnderFolder) into the
/// folder beside it so that the month's folder is only ever whole: the entries go to a staging
/// folder first, are synced to disk, and the finished folder takes the month's name by a rename
/// (a folder of that name already there is replaced whole). A kill, a power cut or a failure
/// leaves the old folder or none under the month's name, never a part; what a cut unpacking left
/// is cleared by the next unpacking and by removeLeftoverUnpacks. The zip stays. Main thread.
bool unpackMonth(const std::string& zipPath, const std::string& month);

/// Removes the staging folders that unpackings cut short left in the directory, and puts back
/// under its name a month folder one of them had moved aside.
void removeLeftoverUnpacks(const std::string& dir);

/// The probe picture of an unpacked month: "<writable>/<month>/SceneUI/sys_main_bg_1.png".
std::string probePicturePath(const std::string& writableDir, const std::string& month);

}  // namespace monthpackage
