// The pet home's heaviest frame: a hatched pet of eight skeleton layers eating, the food shelf
// open, a food item dragged over the pet, the need bubble and the three bars moving. Not run
// by ctest; run build/bench/bench_pet_home by hand.
#include "GameFrame.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "pet/PetScene.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(0, "September", {});
    Global::getInstance()->getUserDataManager()->getUserInfoDoc()->Parse(
        R"({"dataPet":{"pet1State":"1","pet2State":"1","hungryValue":"25","dirtyValue":"60","moodValue":"60",)"
        R"("petTs":"1","petPropData":{"petPropFood":{"1":"5","2":"5"}}},)"
        R"("dataNewbie":{"newbieState_4":"1","newbieState_5":"1","newbieState_6":"1","newbieState_7":"1"}})");
    PetScene* home = PetScene::create();
    g.running()->addChild(home);
    g.screen = home;
    g.run(0.5);
    benchgame::GameFrame::tap(benchgame::findNamed(home, "menuBar1"));
    g.run(0.4);
    // Food held over the pet: the drag starts on the first slot and rests on the pet.
    engine::Node* slot = benchgame::findNode(home, [](engine::Node* n) { return n->getTag() == PetScene::kFoodBase + 1; });
    engine::Node* pet = home->getPetButton();
    engine::Vec2 from = slot->convertToWorldSpace(engine::Vec2(slot->getContentSize().width / 2, slot->getContentSize().height / 2));
    engine::Vec2 to = pet->getParent()->convertToWorldSpace(pet->getPosition());
    engine::InputRouter::getInstance()->touchesBegan({2}, {from});
    for (int i = 1; i <= 10; ++i) {
        engine::InputRouter::getInstance()->touchesMoved({2}, {from + (to - from) * (static_cast<float>(i) / 10.f)});
        g.frame();
    }
    home->setAnimation(0, "food2", true);
    home->checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, true);
    g.run(0.8);
    return benchgame::timeFrames("pet home", g);
}
