/*
 * Runs the marker as a bitmap window that sends itself the message carried in MSG_GS_SENDSELF's
 * wparam.
 */
#include "screens/aimpanel_pending.h"

#include "game/playwindow.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

i16 PnlAimMarkerProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_GS_SENDSELF) return WinSendMessage(window, wparam, 0, 0);
  return WinBitmapProc(window, message, wparam, lparam);
}
