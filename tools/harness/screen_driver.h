// A user by steps in the real main loop: the screen tests' driver. It runs on the program's
// sound polls (attach it before the game main starts), on the virtual clock, and does what a
// user does, through the platform's input script, one step after another:
// - click a wid: its rectangle is looked up; at run time it must be enabled and not covered
//   (the hit test at its centre lands on it or its children); the pointer moves until the main
//   loop has seen it there; the button goes down, a pass runs, it goes up, a pass runs;
// - click the child of a class under a window (for allocated wids): the first in list order;
// - point at a window, or at the child of a class under one, without clicking: the pointer
//   moves until the main loop has seen it there;
// - press a key (tap) by its name or scan code, as the input script names keys;
// - drag a window's centre by a distance in mouse counts;
// - wait, with a deadline in virtual time, until a condition holds; a missed deadline fails;
// - dump the frame shown, by name, into the drivers' frames folder.
// No test framework inside: a step that fails stops the driver with its reason and the tree's
// dump, and ends the program through the input script's quit.
#pragma once

#include <string>
#include <vector>

#include "core/soundhook.h"
#include "core/types.h"
#include "tools/harness/pointer.h"

enum DEMO_CONDITION_KIND : u16 {
  DEMO_WHEN_SCREEN,     // MnuGetCurrentScreen() == value
  DEMO_WHEN_IN_USE,     // WinIsWindowIDInUse(value)
  DEMO_WHEN_GONE,       // !WinIsWindowIDInUse(value)
  DEMO_WHEN_STYLE,      // WinTestStyleByID(value, bits) (a wid in use)
  DEMO_WHEN_SHOWN,      // WinIsShownByID(value): it and its parents shown (a wid in use)
  DEMO_WHEN_BOX_OPEN,   // WinIsMessageBoxOpen() == value
  DEMO_WHEN_CURSOR,     // ScrGetCursor() == value
  DEMO_WHEN_CLICKABLE,  // the window of wid value would take a click: enabled and not covered
  DEMO_WHEN_ELAPSED,    // value milliseconds of the clock since the wait began (passes have run)
  DEMO_WHEN_IDLE,       // the main loop is between messages: no window procedure at work
  DEMO_WHEN_HOLDS,      // holds() is true (a state of the program the other kinds cannot name)
};
struct DEMO_CONDITION {
  DEMO_CONDITION_KIND kind;
  u16 value = 0;
  u32 bits = 0;
  bool (*holds)() = nullptr;
};

enum DEMO_STEP_KIND : u16 {
  DEMO_CLICK,
  DEMO_CLICK_CHILD,
  DEMO_POINT,
  DEMO_POINT_CHILD,
  DEMO_KEY,
  DEMO_DRAG,
  DEMO_WAIT,
  DEMO_DUMP
};
struct DEMO_STEP {
  DEMO_STEP_KIND kind = DEMO_WAIT;
  u16 wid = 0;         // the window clicked or dragged, or the parent of the child clicked
                       // or pointed at
  u16 class_id = 0;    // the child's class
  std::string key;     // a key's name or scan code; a frame's name
  i16 dx = 0, dy = 0;  // a drag's distance in mouse counts
  DEMO_CONDITION until{DEMO_WHEN_SCREEN};
  u32 deadline_ms = 0;  // of a wait
};
DEMO_STEP DemoClickStep(u16 wid);
DEMO_STEP DemoClickChildStep(u16 parent_wid, u16 class_id);
DEMO_STEP DemoPointStep(u16 wid);
DEMO_STEP DemoPointChildStep(u16 parent_wid, u16 class_id);
DEMO_STEP DemoKeyStep(const std::string& key);
DEMO_STEP DemoDragStep(u16 wid, i16 dx, i16 dy);
DEMO_STEP DemoWaitStep(DEMO_CONDITION condition, u32 deadline_ms);
DEMO_STEP DemoDumpStep(const std::string& name);

// A step's phase.
enum DEMO_PHASE : u16 {
  DEMO_START,
  DEMO_MOVING,
  DEMO_PRESSED,
  DEMO_DRAGGED,
  DEMO_RELEASED,
  DEMO_KEYED
};

struct DEMO_SCREEN_DRIVER {
  std::vector<DEMO_STEP> steps;
  // Called on every poll while the driver is not at work, with the step about to run.
  void (*watch)(size_t step) = nullptr;
  // Called on every poll of the game's initialisation and the rest of the start-up (the
  // intro), before the main loop and the steps.
  void (*startup_watch)() = nullptr;
  // What happened: the steps done, and the first failure with the tree of the screen shown
  // (the root's when none is current).
  size_t done = 0;
  std::string failure, tree;

  DEMO_PHASE phase = DEMO_START;
  u16 target = 0;    // the wid of the window clicked
  u32 since = 0;     // when the step began
  u32 phase_at = 0;  // when the phase began
  DEMO_POINTER_STATE pointer;
  bool in_poll = false;
  SND_SERVICES below{};
};

// From the main loop's first pass on, the driver runs its steps; detach after the game main
// has returned.
void DemoScreenDriverAttach(DEMO_SCREEN_DRIVER* driver);
void DemoScreenDriverDetach();
