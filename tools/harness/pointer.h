// What the drivers of the real main loop do with the platform's input: lines of the input
// script due now, and the pointer moved onto a window a step at a time until the main loop
// has seen it there.
#pragma once

#include <string>

#include "core/types.h"

// The folder every driver's frame dumps go to: VERDANT_FRAMES, or else the test build's
// "tests/frames" (made when missing); and a frame of the screen shown written there as
// "<name>.png", false when it could not be.
std::string DemoFramesFolder();
bool DemoDumpFrame(const std::string& name);

// An input script line ("move 3 -2", "button 1 down", "key escape tap", "quit") due now;
// false with the reason when the script refuses it.
bool DemoInput(const std::string& line, std::string* error);
// The window or one of its ancestors is the target (a button's text takes the press for it).
bool DemoWithin(u16 window, u16 target);

enum DEMO_POINTER : u16 {
  DEMO_POINTER_MOVING,     // a move was sent, or the last has not arrived yet
  DEMO_POINTER_OVER,       // the main loop has seen the pointer over the target's centre column
  DEMO_POINTER_NO_WINDOW,  // the wid has no window
};
// Where the last move left from, and when.
struct DEMO_POINTER_STATE {
  u32 moved_from = 0, moved_at = 0;
};
// One step towards the window's centre: the mouse's counts move the pointer further than one
// pixel each, so each move covers half the way left (the last pixels one at a time), and the
// next waits until the pointer has moved.
DEMO_POINTER DemoMovePointerTowards(u16 wid, DEMO_POINTER_STATE* state, std::string* error);
