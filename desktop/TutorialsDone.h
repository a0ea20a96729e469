#pragma once

namespace desktop {

/// Marks every tutorial step of the loaded user record done and saves it (scripted runs that
/// play screens without their tutorials). Nothing happens without a loaded record.
void markTutorialsDone();

}  // namespace desktop
