#include <string>
#include <vector>

#include "../../DemoGameTest.h"
#include "../PickingFrame/PictureLook.h"
#include "games/picking/G22Magic/G22Layer2.h"

namespace {

class G22MagicLookTest : public DemoGameTest<G22Layer2> {
protected:
    G22MagicLookTest() : DemoGameTest<G22Layer2>("January") {}
};

// The boards of a round show one item changed by three rules, and the box shows a sample before
// and after its rule: every two of an item's pictures differ in their ground or in the shapes
// they draw, so the change is seen and not only read.
TEST_F(G22MagicLookTest, AnItemsChangesAreToldApartBySight) {
    struct Item {
        int number;
        std::vector<int> kinds;
    };
    std::vector<Item> items = {{0, {0, 1, 2, 3, 4, 5}}, {0, {7, 6}}};
    for (int n = 1; n <= 14; ++n)
        items.push_back({n, n <= 7 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 4, 5, 6}});
    for (const Item& item : items)
        for (std::size_t i = 0; i < item.kinds.size(); ++i)
            for (std::size_t j = i + 1; j < item.kinds.size(); ++j) {
                const std::string a = "January/G22Magic2/item_" + std::to_string(item.number) + "_" +
                                      std::to_string(item.kinds[i]) + ".png";
                const std::string b = "January/G22Magic2/item_" + std::to_string(item.number) + "_" +
                                      std::to_string(item.kinds[j]) + ".png";
                EXPECT_TRUE(picturelook::toldApartBySight(picturelook::picture(a), picturelook::picture(b)))
                    << a << " and " << b;
            }
}

}  // namespace
