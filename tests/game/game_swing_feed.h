// Scripted swings in the game: the golfer window's procedure (class 27) wrapped so that each paint
// during a swing feeds the shot harness's next mouse report, one report a swing pass, as the
// harness's own golfer window does.
#pragma once

#include "tools/demo_shot_harness.h"

// Registers the wrapper for class 27; call after the game registered its classes and before the
// golfer window is created.
void GameSwingFeedInstall();
// The reports of the next swing of the current player: mirrored for a left-handed player, on
// the button the player's profile swings with.
void GameSwingFeedPlan(const SCRIPTED_SWING& swing);
