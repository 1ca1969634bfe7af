// Pending services of the graphics layer and window toolkit, until those modules exist.
#pragma once

#include <vector>

#include "core/types.h"

i16 ScrInit();
void ScrShutdown();
u16 WinRunMainLoop();
void WinRedrawAll();
u16 WinKillTimers(u16 window, u16 message);

// Screen layer: the dirty rectangles wait in a list that tests read and empty.
i16 ScrAddDirtyRect(i16 x, i16 y, i16 w, i16 h);
struct SCR_PENDING_RECT {
  i16 x, y, w, h;
};
const std::vector<SCR_PENDING_RECT>& ScrPendingDirtyRects();  // tests
void ScrPendingClearDirtyRects();                             // tests
