#pragma once

// Every action and easing.
#include "engine/Action.h"
#include "engine/ActionCamera.h"
#include "engine/ActionEase.h"
#include "engine/ActionGrid.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTargets.h"
#include "engine/ActionTween.h"
