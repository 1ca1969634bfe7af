// Pending graphics and toolkit services (see pending.h). There are no windows, no timed
// messages and nothing on screen yet: the main loop ends at once, as after a quit.
#include "gfx/pending.h"

i16 ScrInit() { return 0; }
void ScrShutdown() {}
u16 WinRunMainLoop() { return 0; }
void WinRedrawAll() {}
u16 WinKillTimers(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}
