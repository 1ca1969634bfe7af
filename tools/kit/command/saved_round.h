// The installation's saved round, "SAVED\ROUNDS\RND00001.RND": the right-handed demo man (player
// file 1, handicap 28.0, so that every demo match is offered it) plays the demo course alone in
// the program's own game main, headless on the virtual clock, with the round driver's scripted
// swings: holes 1 to 3 in a quick build, 1 to 9 in a full one. The round holds a ball out of
// play dropped and stepped back along the line, one given the penalty, a mulligan, a return to
// the previous position and a pick-up within the gimmie distance; it is saved by the program's
// own save at a fixed wall clock when the leaderboard shows.
//
// The play runs on a copy of the installation and is kept in the play cache as the saved shots
// are (VERDANT_PHOTO_CACHE's folder, "saved-round/<key>"). A round that cannot be played fails
// the quick build; the full build warns and goes on without it.
#pragma once

#include "tools/kit/formats/demo.h"

enum : u32 { DEMO_ROUND_CLOCK = 851299200u };  // 23 Dec 1996
enum : u16 { DEMO_ROUND_PLAYER = 1, DEMO_ROUND_QUICK_HOLES = 3, DEMO_ROUND_HOLES = 9 };

bool DemoWriteSavedRound(const DEMO_TARGET& target);
