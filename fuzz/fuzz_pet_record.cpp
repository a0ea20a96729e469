// Feeds bytes to the pet's readers of the user record, as a record the back end or an old
// version left: the missing keys filled in, the stage, needs, counts and clock read, an item used
// and granted, the decay charged. Besides not crashing, what they give must be usable: a `dataPet`
// object after the filling, needs within 0..100, a stored time never after now, a use that takes
// exactly one item.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Utilities/UserInfoDoc.h"
#include "engine/Log.h"
#include "pet/PetRecord.h"

namespace {

void expect(bool holds) {
    if (!holds) std::abort();
}

bool inNeedRange(float value) { return value >= 0.f && value <= 100.f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogToStderr(false);
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(std::string(reinterpret_cast<const char*>(data), size), rapidjson::kObjectType, doc,
                                failure))
        return 0;

    pet::ensurePetRecord(doc);
    const rapidjson::Value* record = pet::petRecord(&doc);
    expect(record && record->IsObject());
    expect(pet::ensurePetRecord(doc) == 0);  // a filled record has nothing left to fill

    const int stage = pet::petStage(record);
    expect(stage >= 1 && stage <= 4);
    pet::PetNeedValues needs = pet::addNeeds(pet::readNeeds(record), 0.f, 0.f, 0.f);
    expect(inNeedRange(needs.hungry) && inNeedRange(needs.dirty) && inNeedRange(needs.mood));
    pet::writeNeeds(doc, needs);
    pet::needReaction(needs, pet::petInt(record, "asleep") != 0);

    const int64_t now = pet::petClock();
    const rapidjson::Value* ts = record->HasMember("petTs") ? &(*record)["petTs"] : nullptr;
    const int64_t stored = pet::storedPetTs(ts && ts->IsString() ? ts->GetString() : "", now);
    expect(stored <= now);
    const pet::DecayStep step = pet::decayStep(now, stored);
    expect(step.minutes >= 0);
    pet::decayDelta(stage, false, step.minutes);

    for (int category = 1; category <= 6; ++category) {
        const pet::PropKind* kind = pet::propKind(category);
        expect(kind != nullptr);
        for (int n : {1, kind->items, kind->items + 1}) {
            const int before = pet::propCount(pet::petRecord(&doc), kind->mapKey, n);
            int left = 0;
            if (pet::useProp(doc, kind->mapKey, n, &left) && !kind->owned) expect(left == before - 1);
            pet::grantPropCode(doc, category * 1000 + n);
        }
    }
    return 0;
}
