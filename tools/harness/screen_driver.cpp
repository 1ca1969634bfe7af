// The screen tests' driver (see screen_driver.h).
#include "tools/harness/screen_driver.h"

#include "app/system.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/script.h"
#include "screens/framework.h"
#include "tools/harness/tree_dump.h"

namespace {
// Plays a list of user steps against the running program from inside its sound polls. Attaching
// hooks the call recorder, which wraps the poll service when the main loop starts; each poll then
// moves the current step on by at most one phase and returns, so the program can react before the
// next poll checks the effect. Input goes out in one phase and is confirmed in a later one.
// Everything works on the one driver object pointed to here, which the caller owns and must keep
// alive until detaching. The first failure is recorded, asks the program to quit and stops all
// further steps.
DEMO_SCREEN_DRIVER* demo_driver = nullptr;
const u32 DEMO_STEP_LIMIT_MS = 60000;  // a click or key that has not gone through by then fails
const u32 DEMO_PASSES_MS = 50;
const u32 DEMO_PRESS_LIMIT_MS = 1000;  // the press must reach the target by then

// Keeps only the first failure, so later ones cannot hide the cause. A non-empty failure is also
// what stops DemoDriverPoll from running steps. The step number counts from 1: with done at 2 the
// text says "step 3".
void DemoFail(const std::string& why) {
  DEMO_SCREEN_DRIVER& d = *demo_driver;
  if (!d.failure.empty()) return;
  d.failure = "step " + std::to_string(d.done + 1) + ": " + why;
  const u16 screen = MnuGetCurrentScreen();
  // The current screen's window may already be gone, hence the check before its tree is dumped;
  // the root's tree stands in for it.
  d.tree = screen && WinIsWindowIDInUse(screen) ? DemoDumpWindowTreeByID(screen)
                                                : DemoDumpWindowTree(WIN_ROOT);
  std::string error;
  DemoInput("quit", &error);
}

// Returns normally after a failure too: callers still set their next phase, which has no effect
// because no further step runs.
void DemoInputOrFail(const std::string& line) {
  std::string error;
  if (!DemoInput(line, &error)) DemoFail("script: " + error);
}

std::string DemoWhyNotClickable(u16 wid);

bool DemoHolds(const DEMO_CONDITION& c) {
  switch (c.kind) {
    case DEMO_WHEN_SCREEN: return MnuGetCurrentScreen() == c.value;
    case DEMO_WHEN_IN_USE: return WinIsWindowIDInUse(c.value) != 0;
    case DEMO_WHEN_GONE: return WinIsWindowIDInUse(c.value) == 0;
    case DEMO_WHEN_STYLE:
      // The in-use test comes first so that the style is asked only of a window that exists.
      return WinIsWindowIDInUse(c.value) && WinTestStyleByID(c.value, c.bits) != 0;
    case DEMO_WHEN_SHOWN: return WinIsWindowIDInUse(c.value) && WinIsShownByID(c.value) != 0;
    case DEMO_WHEN_BOX_OPEN: return (WinIsMessageBoxOpen() != 0) == (c.value != 0);
    case DEMO_WHEN_CURSOR: return ScrGetCursor() == c.value;
    case DEMO_WHEN_CLICKABLE: return DemoWhyNotClickable(c.value).empty();
    // Counted from the step's start, which DemoRunStep sets before it tests the condition. The
    // unsigned difference stays right if the clock wraps.
    case DEMO_WHEN_ELAPSED: return PltClockMs() - demo_driver->since >= c.value;
    case DEMO_WHEN_IDLE: return WinGetMessageDepth() == 0;
    case DEMO_WHEN_HOLDS: return c.holds && c.holds();
  }
  return false;
}

// The first child of the class under the window, 0 when there is none.
u16 DemoChildOfClass(u16 parent_wid, u16 class_id) {
  if (!WinIsWindowIDInUse(parent_wid)) return 0;
  const u16 parent = WinGetWinHandleFromWindowID(parent_wid);
  for (u16 n = 0, count = WinGetChildCount(parent); n < count; ++n)
    if (const u16 child = WinGetChildSlot(parent, n))
      if (WinGetClassID(child) == class_id) return WinGetWindowID(child);
  return 0;
}

// Why the window cannot take a click now ("" when it can).
std::string DemoWhyNotClickable(u16 wid) {
  if (!WinIsWindowIDInUse(wid)) return "no window " + std::to_string(wid);
  const u16 window = WinGetWinHandleFromWindowID(wid);
  if (!WinTestStyle(window, WSTYLE_ENABLED))
    return "window " + std::to_string(wid) + " is disabled";
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  u16 hit = 0;
  // Tests the centre only: a window at x 100 with width 51 is tested at x 125. A hit on a child
  // counts as a hit on the window. The wid reported is 0 when the test found no window.
  if (!WinHitTest(WIN_ROOT, &hit,
                  WinPackPoint(static_cast<i16>(x + w / 2), static_cast<i16>(y + h / 2))) ||
      !DemoWithin(hit, window))
    return "window " + std::to_string(wid) + " is covered by " +
           std::to_string(hit ? WinGetWindowID(hit) : 0);
  return "";
}

// The input sent in this phase has been read and passes of the main loop have run since: a
// pass waits at most a frame period for input.
bool DemoPassRan() {
  // Both parts are needed: the script may be read before a pass has acted on it. The time runs
  // from the phase's start, so input is sent first and DemoPhase called straight after; a phase
  // begun at 1000 ms passes at 1050 at the earliest.
  return PltScriptPending() == 0 && PltClockMs() - demo_driver->phase_at >= DEMO_PASSES_MS;
}

void DemoPhase(DEMO_PHASE phase) {
  demo_driver->phase = phase;
  demo_driver->phase_at = PltClockMs();
}

void DemoNextStep() {
  ++demo_driver->done;
  // Back at DEMO_START, the next poll takes a new start time and target for the next step.
  demo_driver->phase = DEMO_START;
}

// Moves the pointer onto the target; true once the main loop has seen it there.
bool DemoPointerOver() {
  std::string error;
  switch (DemoMovePointerTowards(demo_driver->target, &demo_driver->pointer, &error)) {
    case DEMO_POINTER_NO_WINDOW:
      DemoFail("no window " + std::to_string(demo_driver->target));
      return false;
    case DEMO_POINTER_MOVING:
      if (!error.empty()) DemoFail("script: " + error);
      return false;
    case DEMO_POINTER_OVER: return true;
  }
  return false;
}

void DemoRunStep(const DEMO_STEP& s) {
  DEMO_SCREEN_DRIVER& d = *demo_driver;
  if (d.phase == DEMO_START) {
    d.since = PltClockMs();
    // The child is looked up when the step starts, not when the list is built, as its window may
    // not exist before then.
    d.target = s.kind == DEMO_CLICK_CHILD || s.kind == DEMO_POINT_CHILD
                   ? DemoChildOfClass(s.wid, s.class_id)
                   : s.wid;
  } else if (s.kind != DEMO_WAIT && PltClockMs() - d.since > DEMO_STEP_LIMIT_MS) {
    return DemoFail("no progress for a minute of the clock");
  }
  switch (s.kind) {
    case DEMO_WAIT:
      // Tested before the deadline, so a condition that holds on a late poll still counts.
      if (DemoHolds(s.until)) return DemoNextStep();
      // Leaving DEMO_START keeps the start time from being set again on each poll, which would put
      // the deadline off forever.
      if (d.phase == DEMO_START) DemoPhase(DEMO_MOVING);
      if (PltClockMs() - d.since > s.deadline_ms)
        DemoFail("the condition did not come in time" +
                 (s.until.kind == DEMO_WHEN_CLICKABLE ? ": " + DemoWhyNotClickable(s.until.value)
                                                      : std::string()));
      return;
    case DEMO_DUMP:
      // After passes of the main loop, which show what the steps before changed.
      if (d.phase == DEMO_START) return DemoPhase(DEMO_MOVING);
      if (!DemoPassRan()) return;
      if (!DemoDumpFrame(s.key)) return DemoFail("no frame dump " + s.key);
      return DemoNextStep();
    case DEMO_KEY:
      if (d.phase == DEMO_START) {
        DemoInputOrFail("key " + s.key + " tap");
        return DemoPhase(DEMO_KEYED);
      }
      // The tap's release has been read: passes run before the next step, so that a next key
      // is a press of its own.
      if (d.phase == DEMO_KEYED && PltScriptPending() == 0) return DemoPhase(DEMO_RELEASED);
      // The phase clock restarted once the tap was read, so the 50 ms run from then and not from
      // the sending.
      if (d.phase == DEMO_RELEASED && DemoPassRan()) DemoNextStep();
      return;
    case DEMO_CLICK:
    case DEMO_CLICK_CHILD:
    case DEMO_POINT:
    case DEMO_POINT_CHILD:
    case DEMO_DRAG:
      switch (d.phase) {
        case DEMO_START: {
          if ((s.kind == DEMO_CLICK_CHILD || s.kind == DEMO_POINT_CHILD) && !d.target)
            return DemoFail("no child of class " + std::to_string(s.class_id) + " under " +
                            std::to_string(s.wid));
          // Checked once, before the pointer moves. If something covers the target later, the
          // press lands elsewhere and the check in DEMO_PRESSED fails the step.
          const std::string why = DemoWhyNotClickable(d.target);
          if (!why.empty()) return DemoFail(why);
          return DemoPhase(DEMO_MOVING);
        }
        case DEMO_MOVING:
          if (!DemoPointerOver()) return;
          if (s.kind == DEMO_POINT || s.kind == DEMO_POINT_CHILD) return DemoNextStep();
          DemoInputOrFail("button 1 down");
          return DemoPhase(DEMO_PRESSED);
        case DEMO_PRESSED:
          if (!DemoPassRan()) return;
          // The press itself may have closed the window, so this comes before its handle is looked
          // up.
          if (!WinIsWindowIDInUse(d.target))
            return DemoFail("window " + std::to_string(d.target) + " went");
          if (!DemoWithin(WinGetPressedWindow(), WinGetWinHandleFromWindowID(d.target))) {
            // A press not yet seen is looked for again on each poll, from 50 ms until more than
            // 1000 ms after the button went down.
            if (PltClockMs() - d.phase_at > DEMO_PRESS_LIMIT_MS)
              DemoFail("the press did not reach window " + std::to_string(d.target));
            return;
          }
          // The motion is sent only once the target holds the press; sent earlier, it could move
          // the pointer off before the button went down.
          if (s.kind == DEMO_DRAG) {
            DemoInputOrFail("move " + std::to_string(s.dx) + " " + std::to_string(s.dy));
            return DemoPhase(DEMO_DRAGGED);
          }
          DemoInputOrFail("button 1 up");
          return DemoPhase(DEMO_RELEASED);
        case DEMO_DRAGGED:
          // The motion must be read while the button is still down, or the release would end the
          // drag early.
          if (!DemoPassRan()) return;
          DemoInputOrFail("button 1 up");
          return DemoPhase(DEMO_RELEASED);
        case DEMO_RELEASED:
          // The click has gone through once passes ran, or once it ended the main loop.
          if (DemoPassRan() || WinIsQuitting()) DemoNextStep();
          return;
        default: return;
      }
  }
}

// The polls of the start-up before the main loop (the intro): only the start-up watch.
void DemoDriverStartupPoll() {
  DEMO_SCREEN_DRIVER& d = *demo_driver;
  // The wrapped poll runs first and even on a nested call, so the program's own service misses no
  // poll.
  if (d.below.poll) d.below.poll();
  if (d.in_poll) return;
  d.in_poll = true;
  d.startup_watch();
  d.in_poll = false;
}

void DemoDriverPoll() {
  DEMO_SCREEN_DRIVER& d = *demo_driver;
  if (d.below.poll) d.below.poll();
  // A poll raised while the watch or a step is at work stops here, so a step is never entered
  // twice. The same line idles the driver after the last step or a failure.
  if (d.in_poll || !d.failure.empty() || d.done >= d.steps.size()) return;
  d.in_poll = true;
  if (d.watch) d.watch(d.done);
  DemoRunStep(d.steps[d.done]);
  d.in_poll = false;
}
}  // namespace

namespace {
DEMO_STEP DemoStep(DEMO_STEP_KIND kind) {
  DEMO_STEP s;
  s.kind = kind;
  return s;
}
}  // namespace

DEMO_STEP DemoClickStep(u16 wid) {
  DEMO_STEP s = DemoStep(DEMO_CLICK);
  s.wid = wid;
  return s;
}
DEMO_STEP DemoClickChildStep(u16 parent_wid, u16 class_id) {
  DEMO_STEP s = DemoStep(DEMO_CLICK_CHILD);
  s.wid = parent_wid;
  s.class_id = class_id;
  return s;
}
DEMO_STEP DemoPointStep(u16 wid) {
  DEMO_STEP s = DemoStep(DEMO_POINT);
  s.wid = wid;
  return s;
}
DEMO_STEP DemoPointChildStep(u16 parent_wid, u16 class_id) {
  // Same fields as a click on a child; only the kind differs, and it ends the step once the
  // pointer is over.
  DEMO_STEP s = DemoClickChildStep(parent_wid, class_id);
  s.kind = DEMO_POINT_CHILD;
  return s;
}
DEMO_STEP DemoKeyStep(const std::string& key) {
  DEMO_STEP s = DemoStep(DEMO_KEY);
  s.key = key;
  return s;
}
DEMO_STEP DemoDragStep(u16 wid, i16 dx, i16 dy) {
  DEMO_STEP s = DemoStep(DEMO_DRAG);
  s.wid = wid;
  s.dx = dx;
  s.dy = dy;
  return s;
}
DEMO_STEP DemoWaitStep(DEMO_CONDITION condition, u32 deadline_ms) {
  DEMO_STEP s = DemoStep(DEMO_WAIT);
  s.until = condition;
  // Counted from the first poll that runs the step, not from when the list was built.
  s.deadline_ms = deadline_ms;
  return s;
}
DEMO_STEP DemoDumpStep(const std::string& name) {
  DEMO_STEP s = DemoStep(DEMO_DUMP);
  // The key field carries the frame's name here.
  s.key = name;
  return s;
}

void DemoScreenDriverAttach(DEMO_SCREEN_DRIVER* driver) {
  demo_driver = driver;
  SysSetRecorder([](const char* call) {
    const std::string name = call;
    const bool startup = name == "GamInit()" && demo_driver->startup_watch;
    // Only two recorded calls matter: the initialisation, when there is a start-up watch, and the
    // main loop.
    if (!startup && name != "WinRunMainLoop()") return;
    // The services below the start-up watch's, when it wrapped them.
    if (!startup && demo_driver->startup_watch) SndInstallServices(&demo_driver->below);
    demo_driver->below = SndGetServices();
    // Static, so that its address stays valid after this function returns. It copies the services
    // below and replaces only the poll.
    static SND_SERVICES wrapped;
    wrapped = demo_driver->below;
    wrapped.poll = startup ? DemoDriverStartupPoll : DemoDriverPoll;
    SndInstallServices(&wrapped);
  });
}

void DemoScreenDriverDetach() {
  // The poll and the recorder both use demo_driver, so they are removed before it is cleared.
  SndInstallServices(nullptr);
  SysSetRecorder(nullptr);
  demo_driver = nullptr;
}
