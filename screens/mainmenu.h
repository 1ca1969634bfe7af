// The main menu: the screen the program starts on and every finished activity returns to.
#pragma once

#include "core/types.h"

// Window 2 on the root, shown and enabled, on "MENUBACK.TGA": the seven text buttons 3 to 9
// (classes 33 to 39, 105 x 16 in font 6) and the quit button 10 (class 40, a skinned button
// sized by its skin), with the sound polled while it builds and font 0 at the end; 0 or the
// first toolkit error. Its top window's procedure is the screens' (MnuTopWindowProc).
u16 MnuBuildMainMenu();
