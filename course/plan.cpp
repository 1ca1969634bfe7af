/*
 * Registers the plan view's window class, whose procedure passes the listed window messages to the
 * default handler and answers 0 to others.
 */
#include "course/plan.h"

#include "gfx/toolkit/window.h"

i16 PlnWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOVE:
    case MSG_ENABLE:
    case MSG_DISABLE:
    case MSG_PAINT:
    case MSG_SHOW:
    case MSG_HIDE:
    case MSG_DESTROY: return WinDefWindowProc(window, message, wparam, lparam);
    default: return 0;
  }
}

void PlnRegisterClass() { WinRegisterClass(CLS_PLANVIEW, PLN_CLASS_DATA_BYTES, PlnWindowProc); }
