// Window toolkit tests: the display, the screen layer and the input devices up on the demo
// data, the toolkit started with its root window, and a class that records every message it
// gets as a line of a trace (the root's class records too). Scripted runs of the loops give
// the exact traces of mouse and key sequences.
#pragma once

#include <string>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/port.h"
#include "core/settings.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "support.h"
#include "tools/harness/shot_harness.h"

namespace toolkit_test {
enum : u16 { kTraced = 100, kKeyEater = 101, kActing = 102 };

inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}
// What a window of class kActing does with a message, after recording it (null: nothing).
typedef void (*ACTION)(u16 window, u16 message, u16 wparam, u32 lparam);
inline ACTION& Action() {
  static ACTION action = nullptr;
  return action;
}

inline std::string Wid(u16 window) {
  return window && WinGetWindowRecord(window)->handle ? std::to_string(WinGetWindowID(window))
                                                      : "none";
}
inline std::string At(u32 point) {
  return " at " + std::to_string(WinPointX(point)) + "," + std::to_string(WinPointY(point));
}

// One line for each message of interest; a run of held messages is one line.
inline void Note(u16 window, u16 message, u16 wparam, u32 lparam) {
  const std::string w = Wid(window);
  std::string line;
  switch (message) {
    case MSG_MOUSEENTER: line = "enter " + w; break;
    case MSG_MOUSELEAVE: line = "leave " + w; break;
    case MSG_LBUTTONDOWN: line = "down " + w + At(lparam); break;
    case MSG_LBUTTONHELD: line = "held " + w + " for " + Wid(wparam); break;
    case MSG_CLICK: line = "click " + w + " for " + Wid(wparam) + At(lparam); break;
    case MSG_RBUTTONUP: line = "right up " + w + At(lparam); break;
    case MSG_HOVER: line = "hover " + w; break;
    case MSG_KEY: line = "key " + std::to_string(wparam) + " to " + w; break;
    case MSG_QUIT: line = "quit " + w; break;
    case MSG_DESTROY: line = "destroy " + w; break;
    case MSG_COMMAND: line = "command " + std::to_string(wparam) + " to " + w; break;
    default: return;
  }
  std::vector<std::string>& t = Trace();
  if (message == MSG_LBUTTONHELD && !t.empty() && t.back() == line) return;
  t.push_back(line);
}

inline i16 TracedProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  Note(window, message, wparam, lparam);
  return WinDefWindowProc(window, message, wparam, lparam);
}
// Consumes keys: they go no further up.
inline i16 KeyEaterProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  Note(window, message, wparam, lparam);
  return message == MSG_KEY ? 1 : WinDefWindowProc(window, message, wparam, lparam);
}
inline i16 ActingProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  Note(window, message, wparam, lparam);
  if (Action() && WinGetWindowRecord(window)->handle == window) {
    ACTION action = Action();
    action(window, message, wparam, lparam);
    if (WinGetWindowRecord(window)->handle != window) return 1;  // the action destroyed it
  }
  return WinDefWindowProc(window, message, wparam, lparam);
}

class ToolkitTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::string error;
    ASSERT_TRUE(DemoStartToolkit(root_, Layout(), &error)) << error;
    WinRegisterClass(CLS_DEFAULT, 0, TracedProc);
    WinRegisterClass(kTraced, 0, TracedProc);
    WinRegisterClass(kKeyEater, 0, KeyEaterProc);
    WinRegisterClass(kActing, 0, ActingProc);
    Trace().clear();
    Action() = nullptr;
  }
  // The pixel layout the display is set up in (15 or 16; 0 the platform's choice).
  virtual u32 Layout() const { return 0; }
  void TearDown() override {
    Action() = nullptr;
    StartupTest::TearDown();
  }

  // A window of a recording class; enabled unless another style is given.
  u16 Make(u16 wid, i16 x, i16 y, u16 w, u16 h, u16 parent = WIN_ROOT, u32 style = WSTYLE_ENABLED,
           u16 class_id = kTraced, u16 child_slots = 2) {
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, wid, class_id, style, x, y, w, h, parent, child_slots), 0);
    return window;
  }

  // Loads the script (times from now) and runs the main loop until its quit.
  void RunMainLoop(const std::string& script) {
    LoadScript(script);
    EXPECT_EQ(WinRunMainLoop(), 0);
  }
  void LoadScript(const std::string& script) {
    std::string error;
    ASSERT_TRUE(PltScriptLoadText(script, PltClockMs(), &error)) << error;
  }
  std::vector<std::string> TakeTrace() {
    std::vector<std::string> t = Trace();
    Trace().clear();
    return t;
  }
};
}  // namespace toolkit_test
