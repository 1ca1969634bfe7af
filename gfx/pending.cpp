// Pending graphics and toolkit services (see pending.h). There are no windows and no timed
// messages yet: the main loop ends at once, as after a quit.
#include "gfx/pending.h"

u16 WinRunMainLoop() { return 0; }
void WinRedrawAll() {}
u16 WinKillTimers(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}
