#pragma once

#include <string>

namespace desktop {

/// Marks every tutorial step of the loaded user record done and saves it (scripted runs that
/// play screens without their tutorials). Nothing happens without a loaded record.
void markTutorialsDone();

/// Gives every stage of the month's map before the stage `uuid` (its "GUUID") three stars and
/// saves the record, so that the stage is open (scripted runs of a later stage). False, with a
/// log line, when the loaded record has no such stage in that month.
bool starStagesBefore(const std::string& month, const std::string& uuid);

}  // namespace desktop
