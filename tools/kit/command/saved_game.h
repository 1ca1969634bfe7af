// The installation's saved game, "SAVED\GAMES\GAME01.SAV": the demo's first two players after
// holes 1 and 2 of a stroke round over the 18 holes of course 1, played headless in the real
// game main by the round driver (tools/harness/round_driver.h) on a copy of the installation
// written so far, and saved at the scorecard of hole 2 by the program's own save at a fixed
// wall clock, so that the load screen has a round to resume on hole 3. The play is kept in
// the play cache of the saved shots (saved_shots.h) under the key of the installation.
#pragma once

#include "tools/kit/formats/demo.h"

enum : u32 { DEMO_SAVED_GAME_CLOCK = 851299200u };  // 23 Dec 1996
enum : u16 { DEMO_SAVED_GAME_HOLE = 2 };            // the game is saved after it

bool DemoWriteSavedGame(const DEMO_TARGET& target);
