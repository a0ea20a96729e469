// Stand-in until the month scene lands on this branch; removed at the merge.
#include "BaseLayer.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/Scene.h"

void BaseLayer::setRoundDecided() {}
void BaseLayer::showRoundResults(int, std::map<std::string, std::string>&) {}
void BaseLayer::captureRoundScreenShot(int n, float delay) {
    engine::Scene* scene = getScene();
    if (!scene) scene = engine::Director::getInstance()->getRunningScene();
    if (scene) Global::getInstance()->captureNodeAndSave(scene, n, delay);
}
