#pragma once

#include <string>

#include "pet/PetRecord.h"

namespace pet {

/// The usage record a pet screen sends when it opens ("petDressingIn" with module "1",
/// "petOreIn" with "2"): the head every pet record has, the module, the day. `year` 0 gives "".
std::string openingUsageRecord(const UsageContext& context, const char* op, const char* modularName);

/// The context of a usage record now: the device, the app, the month's label and today.
UsageContext currentUsageContext();

}  // namespace pet
