#pragma once

#include "pet/PetRecord.h"

namespace pet {

/// The context of a usage record now: the device, the app, the month's label and today.
UsageContext currentUsageContext();

}  // namespace pet
