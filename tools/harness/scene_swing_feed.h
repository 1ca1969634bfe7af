// Scripted swings in the game: the golfer window's procedure (class 27) wrapped so that each paint
// during a swing feeds the next mouse report, one report a swing pass and 20 ms a pass, as the
// shot harness's own golfer window does. The reports run closed-loop: each is computed from the
// swing model after the previous one, so the backswing stops at the meter target whatever the
// player's swing speed setting and the club make of a count.
#pragma once

#include "tools/harness/shot_harness.h"

// Registers the wrapper for class 27; call after the game registered its classes.
void GameSwingFeedInstall();
// The next swing of the current player: mirrored for a left-handed player, on the button the
// player's profile swings with. The swing's downswing speed and side motion are model units a
// sample (the counts the harness's neutral player makes of them).
void GameSwingFeedPlan(const SCRIPTED_SWING& swing);
// Passes fed since the plan.
u32 GameSwingFeedPasses();
// The player lets go of the swing button now. Once a swing is over the feed holds the button
// until the golfer window's next paint, or until this: a player who releases late.
void GameSwingFeedLetGo();
// With steady reports the mouse reports once a pass, its motion and its button's state, at
// times 32 ms apart from a whole second ahead of the clock, whatever the pass costs of the
// virtual clock: the swing's samples, and the report rate the program measures, are then the
// same from the same state in every run of the program.
void GameSwingFeedSetSteadyReports(bool steady);
