// The sharing game's heaviest frame: three boards with their characters, nine items of which
// three lie on the boards, and one item dragged across the boards with its highlight following.
// Not run by ctest; run build/bench/bench_game_G17Distribute.
#include <fstream>

#include "GameFrame.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/G17Distribute/G17Layer.h"

namespace {

// A question of three boards, written where the bench's search paths look before December's.
void writeQuestion(const std::string& root) {
    engine::FileUtils::getInstance()->createDirectory(root + "December/G17Distribute/");
    std::ofstream(root + "December/G17Distribute/type_1.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>1</key><string>3_1:9_2:3_3:6</string></dict></plist>\n";
}

engine::Vec2 world(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::map<std::string, std::string> stage = {
        {"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}};
    benchgame::GameFrame g(17, "December", stage);
    // The frame's own folder comes first on the search paths: the game starts again on the
    // question written there.
    writeQuestion(g.dir.path());
    engine::FileUtils::getInstance()->purgeCachedEntries();
    if (g.game) g.game->removeFromParent();
    g.game = gametable::createGame(17);
    if (g.game) {
        g.running()->addChild(g.game);
        g.game->loadInfoStartGame(stage);
    }
    auto* game = dynamic_cast<G17Layer*>(g.game);
    if (!game) return benchgame::timeFrames("sharing", g);
    for (int i = 0; i < 1200 && (game->getItems().empty() || game->isTouchLocked()); ++i) g.frame();
    if (game->getItems().size() != 9u) {
        std::printf("the round of nine items did not start\n");
        return 1;
    }
    engine::InputRouter* input = engine::InputRouter::getInstance();
    for (int k = 0; k < 3; ++k) {
        input->touchesBegan({1}, {world(game->getItems()[k])});
        g.frame();
        input->touchesMoved({1}, {world(game->getBoard(k))});
        input->touchesEnded({1}, {world(game->getBoard(k))});
        g.frame();
    }
    input->touchesBegan({1}, {world(game->getItems()[4])});
    const engine::Vec2 from = world(game->getBoard(0)), to = world(game->getBoard(2));
    int step = 0;
    g.beforeFrame = [&] {
        const float t = static_cast<float>(step++ % 120) / 120.f;
        input->touchesMoved({1}, {engine::Vec2(from.x + (to.x - from.x) * t, from.y)});
    };
    return benchgame::timeFrames("sharing, a drag over three boards", g);
}
