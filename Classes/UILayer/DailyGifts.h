#pragma once

#include <rapidjson/document.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/Value.h"

/// The daily gifts of the home screen as data: the gift reply, the time gift and the draw from
/// the gift table, on the user record in memory. No nodes; main thread only (like the record).
namespace dailygifts {

/// The home screen shows at most this many gift boxes.
inline constexpr int kSlots = 4;
/// Minutes of play time one time gift adds.
inline constexpr int kTimeGiftMinutes = 15;
/// The gift table.
inline constexpr const char* kGiftTableFile = "Data/ProbabilityGift.plist";

/// What a gift reply asks the home screen to show.
struct GiftReply {
    /// False when the body is not JSON (nothing to show).
    bool parsed = false;
    /// How many boxes the row is laid out for: the elements of "Gift", at most kSlots.
    int count = 0;
    /// Slot j holds the gift type (gift number - 1) of the j-th element; empty where the element
    /// is not an object or has no string "giftId".
    std::array<std::optional<int>, kSlots> slots;
    /// Elements past the slots; they are logged and not shown.
    int dropped = 0;
};

/// Reads the body of GET "/api/v1.0/gift": an object whose "Gift" array holds objects with a
/// decimal "giftId" string. Anything else shows nothing: a "Gift" that is not an array, a
/// missing "Gift", or a root that is not an object.
GiftReply parseGiftReply(const std::string& body);

/// x of the box in `slot` for a row of `count` boxes, 240 units apart and centred on `centreX`.
float boxX(float centreX, int count, int slot);

/// The time gift: "user" / "gameSurplusTime" becomes its whole minutes (a stored fraction is
/// dropped) plus 15, written "%d". Returns the new value. The running budget is the caller's.
int grantTimeGift(rapidjson::Document& record);

/// One item gift of gift type g (gift number g + 1) from the gift table's dictionary "gift%d"
/// with g. Owned clothing ("body", "jewelry") is never drawn again; every other entry can be
/// drawn, the last one included; `random01` gives a uniform number in [0, 1). Grants the item
/// into "dataPet" / "petPropData" and returns its reward picture, or "" when nothing was
/// granted (no table or dictionary, a missing entry, an unknown category, or all the
/// clothing owned).
std::string drawItemGift(const engine::ValueMap& giftTable, int giftType, rapidjson::Document& record,
                         const std::function<float()>& random01);

}  // namespace dailygifts
