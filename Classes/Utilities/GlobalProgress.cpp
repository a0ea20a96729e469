// Global's queries over the current month and the user's progress, and the pet item draw.

#include <cstdio>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

// Draw passes one item may take before the draw gives up on finding clothing or jewellery the
// pet does not own yet and hands out the default item.
constexpr int kMaxPassesPerItem = 200;
constexpr int kDefaultItem = 3001;

struct Category {
    int code;
    const char* name;     // key in the probability table
    const char* owned;    // owned-items map in petPropData, for clothing and jewellery
    int lastIndex;
};

const Category kCategories[] = {
    {1, "ticket", nullptr, 1},   {2, "food", nullptr, 56}, {3, "clean", nullptr, 27},
    {4, "toy", nullptr, 12},     {5, "body", "petPropBody", 62}, {6, "jewelry", "petPropJewelry", 62},
};

int weight(const engine::ValueMap& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? 0 : it->second.asInt();
}

const engine::ValueMap& subTable(const engine::ValueMap& table, const char* key) {
    static const engine::ValueMap kEmpty;
    auto it = table.find(key);
    if (it == table.end() || it->second.getType() != engine::Value::Type::MAP) return kEmpty;
    return it->second.asValueMap();
}

}  // namespace

std::string Global::getCurMonthStrCount() {
    static const char* const kLabels[12] = {"01-九月", "02-十月", "03-十一月", "04-十二月", "05-一月", "06-二月",
                                            "07-三月", "08-四月", "09-五月",   "10-六月",   "11-七月", "12-八月"};
    for (int i = 0; i < 12; ++i)
        if (curMonthStr == s_MonthStr[i]) return kLabels[i];
    return kLabels[0];
}

int Global::getStatisticsStar() {
    return userdoc::countStars(*userDataManager->getUserInfoDoc());
}

std::vector<int> Global::getRandItemVector(int n) {
    char file[64];
    std::snprintf(file, sizeof file, "Data/ProbabilityMonth%d.plist", ballIndex + 1);
    engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile(file);
    const engine::ValueMap& totals = subTable(table, "total");

    const rapidjson::Value* doc = userDataManager->getUserInfoDoc();
    const rapidjson::Value* items = userdoc::member(userdoc::member(doc, "dataPet"), "petPropData");

    std::vector<int> result;
    int passes = 0;
    while (static_cast<int>(result.size()) < n) {
        if (++passes > kMaxPassesPerItem) {
            engine::log("getRandItemVector: %d draws found no item the pet lacks; giving %d", kMaxPassesPerItem,
                        kDefaultItem);
            result.push_back(kDefaultItem);
            passes = 0;
            continue;
        }
        int r = engine::random::uniformInt(1, 1000);
        const Category* chosen = nullptr;
        long long sum = 0;
        for (const Category& category : kCategories) {
            sum += weight(totals, category.name);
            if (sum >= r) {
                chosen = &category;
                break;
            }
        }
        if (!chosen) {
            result.push_back(kDefaultItem);
            passes = 0;
            continue;
        }
        if (chosen->code == 1) {
            result.push_back(1001);
            passes = 0;
            continue;
        }

        const engine::ValueMap& weights = subTable(table, chosen->name);
        int r2 = engine::random::uniformInt(1, 1000);
        int item = 1;
        long long running = 0;
        for (int index = 1; index <= chosen->lastIndex; ++index) {
            running += weight(weights, std::to_string(index));
            if (running >= r2) {
                item = index;
                break;
            }
        }
        if (chosen->owned &&
            userdoc::leadingInt(userdoc::member(items, chosen->owned), std::to_string(item).c_str(), 0) == 1)
            continue;
        result.push_back(chosen->code * 1000 + item);
        passes = 0;
    }
    return result;
}
