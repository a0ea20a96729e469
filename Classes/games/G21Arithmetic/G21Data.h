#pragma once

/// The arithmetic game plays the boat question, "left_right_total_wrong1_wrong2_wrong3".
#include "games/AnswerPanel/BoatQuestion.h"
