// The drivers' input (see pointer.h).
#include "tools/harness/pointer.h"

#include <cstdlib>
#include <filesystem>

#include "core/input.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/script.h"
#include "platform/surface.h"

namespace {
i16 DemoTowards(i32 left) {
  if (left == 0) return 0;
  if (left > -3 && left < 3) return left > 0 ? 1 : -1;
  return static_cast<i16>(left / 2);
}
}  // namespace

std::string DemoFramesFolder() {
  const char* folder = std::getenv("VERDANT_FRAMES");
  return folder && *folder ? folder : VERDANT_FRAMES_DIR;
}

bool DemoDumpFrame(const std::string& name) {
  const std::string folder = DemoFramesFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return PltDumpFrame((folder + "/" + name + ".png").c_str());
}

bool DemoInput(const std::string& line, std::string* error) {
  return PltScriptLoadText("0 " + line + "\n", PltClockMs(), error);
}

bool DemoWithin(u16 window, u16 target) {
  for (u16 w = window; w != 0 && w != WIN_ROOT; w = WinGetParent(w))
    if (w == target) return true;
  return false;
}

DEMO_POINTER DemoMovePointerTowards(u16 wid, DEMO_POINTER_STATE* state, std::string* error) {
  i16 x, y;
  u16 w, h;
  if (!WinIsWindowIDInUse(wid) || WinGetRectFromWindowID(wid, &x, &y, &w, &h) != 0)
    return DEMO_POINTER_NO_WINDOW;
  const i16 cx = static_cast<i16>(x + w / 2), cy = static_cast<i16>(y + h / 2);
  i16 px, py;
  InpGetCursorPosition(&px, &py);
  // A count moves the pointer 2 pixels. Over the target a centred column is enough: on the
  // play screen the cross-hair keeps to the pin's row, and the pointer cannot reach the
  // screen's lowest rows.
  if (DemoWithin(WinGetPointerWindow(), WinGetWinHandleFromWindowID(wid)) &&
      std::abs(px - cx) <= 2)
    return DEMO_POINTER_OVER;
  const u32 position = WinPackPoint(px, py);
  const bool stuck = position == state->moved_from;
  if (stuck && PltClockMs() - state->moved_at < 200) return DEMO_POINTER_MOVING;
  state->moved_from = position;
  state->moved_at = PltClockMs();
  i16 mx = DemoTowards(cx - px);
  const i16 my = DemoTowards(cy - py);
  // At the centre, or held at the screen's edge below it, and not yet seen there by the toolkit
  // (a window that opened under a still pointer): a nudge sideways.
  if (mx == 0 && (my == 0 || stuck)) mx = 1;
  DemoInput("move " + std::to_string(mx) + " " + std::to_string(my), error);
  return DEMO_POINTER_MOVING;
}
