/*
 * Answers, from fixed tables and switches, what a reward shows and how long it lasts, builds the
 * covering button with its animation, and writes a won pet into a JSON record. Pets are numbered
 * from 1 and month-end events from 5, and the lookups check the range before they index. Nothing
 * here runs a timer: the caller combines the seconds with the nodes it gets.
 */
#include "UILayer/RewardVeil.h"

#include <cstdlib>
#include <string>

#include "Utilities/UserInfoDoc.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"

namespace reward {
namespace {

// Row order is the pet number minus 1.
constexpr Show kPets[4] = {
    {"UILayer/spine/sys_ani_pet_get1.json", "UILayer/spine/sys_ani_pet_get1.atlas.txt", 0.7f, "appear", false, 0.3f},
    {"UILayer/spine/sys_ani_pet_get2.json", "UILayer/spine/sys_ani_pet_get2.atlas.txt", 0.7f, "appear", false, 0.3f},
    {"UILayer/spine/sys_ani_pet_get3.json", "UILayer/spine/sys_ani_pet_get3.atlas.txt", 0.7f, "appear", false, 0.3f},
    {"UILayer/spine/sys_ani_pet_get4.json", "UILayer/spine/sys_ani_pet_get4.atlas.txt", 0.49f, "appear", false, 0.3f},
};

// The path comes from joining adjacent string literals, so the argument must itself be a literal:
// "October" gives "UILayer/spine/sys_ani_monthly_October.json".
#define KIDS_MONTH_SHOW(name) \
    {"UILayer/spine/sys_ani_monthly_" name ".json", "UILayer/spine/sys_ani_monthly_" name ".atlas.txt", 1.f, "animation", true, 0.5f}
// Events 5..16; the pet months (5, 9, 13) borrow the pet's arrival.
constexpr Show kMonths[12] = {
    {nullptr, nullptr, 0.f, nullptr, false, 0.f}, KIDS_MONTH_SHOW("October"), KIDS_MONTH_SHOW("November"),
    KIDS_MONTH_SHOW("December"), {nullptr, nullptr, 0.f, nullptr, false, 0.f}, KIDS_MONTH_SHOW("February"),
    KIDS_MONTH_SHOW("March"), KIDS_MONTH_SHOW("April"), {nullptr, nullptr, 0.f, nullptr, false, 0.f},
    KIDS_MONTH_SHOW("June"), KIDS_MONTH_SHOW("July"), KIDS_MONTH_SHOW("August"),
};
#undef KIDS_MONTH_SHOW

bool isEndEvent(int event) { return event >= 5 && event <= 16; }

}  // namespace

const Show* petShow(int pet) { return pet >= 1 && pet <= 4 ? &kPets[pet - 1] : nullptr; }

int endPet(int event) { return event == 5 ? 2 : event == 9 ? 3 : event == 13 ? 4 : 0; }

// The pet test must come before the table access, because rows 0, 4 and 8 of kMonths hold null
// paths. Event 6 yields row 1, October; event 9 yields pet 3 from kPets.
const Show* endShow(int event) {
    if (!isEndEvent(event)) return nullptr;
    if (int pet = endPet(event)) return petShow(pet);
    return &kMonths[event - 5];
}

// The pet months last exactly as long as petFlightAt() gives for the same pet: event 5 shows pet 2
// for 7 s, events 9 and 13 show pets 3 and 4 for 6.5 s. Keep the two in step.
float endDuration(int event) {
    if (!isEndEvent(event)) return 0.f;
    switch (event) {
        case 5: return 7.0f;
        case 9:
        case 13: return 6.5f;
        case 16: return 5.0f;
        default: return 12.0f;
    }
}

int endVoices(int event) {
    if (!isEndEvent(event) || endPet(event)) return 0;
    return event == 16 ? 1 : 3;
}

float petFlightAt(int pet) {
    switch (pet) {
        case 1: return 3.0f;
        case 2: return 7.0f;
        case 3:
        case 4: return 6.5f;
        default: return 0.f;
    }
}

engine::ui::Button* putUp(engine::Node* parent, const engine::Size& size) {
    engine::ui::Button* veil = engine::ui::Button::create("UtilitiesImage/black.png");
    // Without the picture a plain button still takes its place, so the result can be used in the
    // same way.
    if (!veil) veil = engine::ui::Button::create();
    veil->setName("rewardVeil");
    veil->setScale9Enabled(true);
    veil->setContentSize(size);
    veil->setPosition(size.width / 2, size.height / 2);
    parent->addChild(veil, kVeilZ);
    return veil;
}

// Needs a row with real paths, since show.json is also printed on failure. For a 1024 x 768 size,
// a pet with share 0.3 stands at (512, 230.4).
engine::SkeletonAnimation* addShow(engine::Node* veil, const Show& show, const engine::Size& size, int tag, int z) {
    engine::SkeletonAnimation* anim = engine::SkeletonAnimation::createWithJsonFile(show.json, show.atlas, 1.0f);
    if (!anim) {
        engine::log("reward veil: %s cannot be shown; the veil stays for its time", show.json);
        return nullptr;
    }
    anim->setScale(show.nodeScale);
    anim->setAnimation(0, show.animation, show.loop);
    anim->setPosition(0.5f * size.width, show.heightShare * size.height);
    anim->setTag(tag);
    veil->addChild(anim, z);
    return anim;
}

bool grantPet(rapidjson::Document& doc, int pet) {
    if (pet < 1 || pet > 4) return false;
    if (!doc.IsObject()) doc.SetObject();
    auto& alloc = doc.GetAllocator();
    rapidjson::Value& pets = userdoc::objectMember(doc, "dataPet", alloc);
    // Read before the loop below sets pet2State to "1"; the other way round, the items would never
    // be granted. If pet 3 is won while pet 2 is missing, a count of 4 becomes 14, and a later pet
    // 4 adds nothing.
    if (pet >= 2 && std::atoi(userdoc::text(&pets, "pet2State").c_str()) == 0) {
        rapidjson::Value& items = userdoc::objectMember(pets, "petPropData", alloc);
        for (const char* kind : {"petPropFood", "petPropToy"}) {
            // Looked up anew in each round: adding a member to a rapidjson object can move its
            // members and invalidate older references.
            rapidjson::Value& counts = userdoc::objectMember(items, kind, alloc);
            int count = std::atoi(userdoc::text(&counts, "1").c_str());
            userdoc::setText(counts, "1", std::to_string(count + 10), alloc);
        }
    }
    for (int p = 1; p <= pet; ++p) userdoc::setText(pets, ("pet" + std::to_string(p) + "State").c_str(), "1", alloc);
    return true;
}

}  // namespace reward
