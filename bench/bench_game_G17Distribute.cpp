// The sharing game's heaviest frame: three boards with their characters, nine items of which
// three lie on the boards, and one item dragged across the boards with its highlight following.
// Not run by ctest; run build/bench/bench_game_G17Distribute.
#include <fstream>

#include "PickingGameBench.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"
#include "engine/ui/Button.h"
#include "games/G17Distribute/G17Layer.h"

int main(int argc, char** argv) {
    pickingbench::Stage& s = pickingbench::stage();
    G17Layer* game = G17Layer::create();
    s.scene->addChild(game);
    // A question of three boards in the writable folder, ahead of December's: 9 items in round 1.
    engine::FileUtils::getInstance()->createDirectory(s.dir.path() + "December/G17Distribute/");
    std::ofstream(s.dir.path() + "December/G17Distribute/type_1.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>1</key><string>3_1:9_2:3_3:6</string></dict></plist>\n";
    std::map<std::string, std::string> data = {
        {"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}};
    game->loadInfoStartGame(data);
    for (int i = 0; i < 1200 && (game->getItems().empty() || game->isTouchLocked()); ++i) s.frame();
    if (game->getItems().size() != 9u) {
        std::printf("the round of nine items did not start\n");
        return 1;
    }
    engine::InputRouter* input = engine::InputRouter::getInstance();
    auto world = [](engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    for (int k = 0; k < 3; ++k) {
        engine::ui::Button* item = game->getItems()[k];
        input->touchesBegan({1}, {world(item)});
        s.frame();
        input->touchesMoved({1}, {world(game->getBoard(k))});
        input->touchesEnded({1}, {world(game->getBoard(k))});
        s.frame();
    }
    engine::ui::Button* dragged = game->getItems()[4];
    input->touchesBegan({1}, {world(dragged)});
    const engine::Vec2 from = world(game->getBoard(0)), to = world(game->getBoard(2));
    int frame = 0;
    return pickingbench::run(argc, argv, "sharing, a drag over three boards", [&] {
        const float t = static_cast<float>(frame++ % 120) / 120.f;
        input->touchesMoved({1}, {engine::Vec2(from.x + (to.x - from.x) * t, from.y)});
        s.frame();
    });
}
