// Pending graphics and toolkit services (see pending.h). There are no fonts, no JPEG decoder
// and no built-in controls yet.
#include "gfx/pending.h"

#include "core/error.h"
#include "gfx/toolkit/window.h"

namespace {
const u16 FNT_BLANK_WIDTH = 8, FNT_BLANK_HEIGHT = 8, FNT_LINE_GAP = 2;
const u32 FNT_MAX_LINE_WIDTH = 640;
}  // namespace

i16 FntLoadFonts() { return 0; }

i16 FntFreeFont(u16 index) {
  (void)index;
  return 0;
}

void FntSelectFont(u16 index) { (void)index; }
void FntSetTextColour(u8 colour) { (void)colour; }

i16 FntMeasureText(const char* text, u16* width, u16* height) {
  if (!*text) {
    *width = 0;
    *height = FNT_BLANK_HEIGHT;
    return 0;
  }
  u32 x = 0, widest = 0, line = 0, total = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == 10) {
      total += line + FNT_LINE_GAP;
      if (x > widest) widest = x;
      x = line = 0;
    } else if (*p == 2) {
      for (int skip = 0; skip < 2 && p[1]; ++skip) ++p;
    } else if (*p == 3) {
      x = 0;
      for (; p[1] >= '0' && p[1] <= '9'; ++p)
        if (x <= FNT_MAX_LINE_WIDTH) x = x * 10 + (p[1] - '0');
    } else if (*p == ' ') {
      if (line < FNT_BLANK_HEIGHT) line = FNT_BLANK_HEIGHT;
      x += FNT_BLANK_WIDTH;
      if (x > FNT_MAX_LINE_WIDTH) return EC_TEXT_TOO_WIDE;
    }
  }
  *width = static_cast<u16>(x > widest ? x : widest);
  *height = static_cast<u16>(total + line);
  return 0;
}

i16 FntDrawText(const char* text, i16 x, i16 y) {
  (void)x;
  (void)y;
  u16 width, height;
  return FntMeasureText(text, &width, &height);
}

i16 JpgLoadFile(const char* name, MEMHANDLE* pixels, u16* width, u16* height) {
  (void)name;
  (void)pixels;
  *width = *height = 0;
  return EC_JPEG_INIT;
}

#define WIN_PENDING_CLASS(procedure)                               \
  i16 procedure(u16 window, u16 message, u16 wparam, u32 lparam) { \
    return WinDefWindowProc(window, message, wparam, lparam);      \
  }
WIN_PENDING_CLASS(WinBitmapProc)
WIN_PENDING_CLASS(WinTextProc)
WIN_PENDING_CLASS(WinButtonProc)
WIN_PENDING_CLASS(WinXButtonProc)
WIN_PENDING_CLASS(WinLabelToggleProc)
WIN_PENDING_CLASS(WinToggleLabelProc)
WIN_PENDING_CLASS(WinToggleBoxProc)
WIN_PENDING_CLASS(WinNavButtonProc)
WIN_PENDING_CLASS(WinSliderBarProc)
WIN_PENDING_CLASS(WinSliderArrowProc)
WIN_PENDING_CLASS(WinSliderTrackProc)
WIN_PENDING_CLASS(WinSliderThumbProc)
WIN_PENDING_CLASS(WinRadioButtonProc)
WIN_PENDING_CLASS(WinRectProc)
WIN_PENDING_CLASS(WinGroupProc)
WIN_PENDING_CLASS(WinDlgButtonProc)
WIN_PENDING_CLASS(WinTextEntryProc)
WIN_PENDING_CLASS(WinMsgBoxProc)
#undef WIN_PENDING_CLASS
