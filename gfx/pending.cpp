// Pending graphics and toolkit services (see pending.h). There are no windows, no timed
// messages and nothing on screen yet: the main loop ends at once, as after a quit.
#include "gfx/pending.h"

namespace {
std::vector<SCR_PENDING_RECT> scr_dirty;
}  // namespace

i16 ScrInit() { return 0; }
void ScrShutdown() {}
u16 WinRunMainLoop() { return 0; }
void WinRedrawAll() {}
u16 WinKillTimers(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}

i16 ScrAddDirtyRect(i16 x, i16 y, i16 w, i16 h) {
  if (x == 0 && y == 0 && w == 640 && h == 480) scr_dirty.clear();  // the whole screen alone
  scr_dirty.push_back({x, y, w, h});
  return 0;
}
const std::vector<SCR_PENDING_RECT>& ScrPendingDirtyRects() { return scr_dirty; }
void ScrPendingClearDirtyRects() { scr_dirty.clear(); }
