// The card flip's heaviest frame: a round against the time bar in its last 30 % (the clock
// shaking on its grid), the time-up layer's grid shaking hidden beneath, the bar falling; the
// first frames turn a card up.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/FlopWay/FlopWay1Layer.h"

int main(int argc, char** argv) {
    static bench::GameFrame world("January");
    FlopWay1Layer* game = world.start<FlopWay1Layer>(
        {{"GTpIdx", "3"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}}, true);
    world.step(14.2);
    world.step(145.0);
    static bool turned = false;
    return bench::runGameFrameBench(argc, argv, "CardFlipTrembling", world, [game] {
        if (turned) return;
        turned = true;
        if (engine::ui::Button* face = game->faceWithTag(0)) {
            const engine::Size& size = face->getContentSize();
            bench::GameFrame::tap(face->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        }
    });
}
