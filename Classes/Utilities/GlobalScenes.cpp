// Scene makers that screens of other folders install in Global, so that Global and the screens
// that lead to them need not include each other.

#include "Utilities/Global.h"

std::function<engine::Scene*()> Global::homeSceneMaker;
