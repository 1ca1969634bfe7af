// Pending services of the graphics layer and window toolkit, until those modules exist.
#pragma once

#include "core/types.h"

i16 ScrInit();
void ScrShutdown();
u16 WinRunMainLoop();
void WinRedrawAll();
u16 WinKillTimers(u16 window, u16 message);
