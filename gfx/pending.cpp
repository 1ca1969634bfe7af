// Pending graphics and toolkit services (see pending.h). There are no windows, no timed
// messages, no fonts and no JPEG decoder yet: the main loop ends at once, as after a quit.
#include "gfx/pending.h"

#include "core/error.h"

namespace {
const u16 FNT_BLANK_WIDTH = 8, FNT_BLANK_HEIGHT = 8, FNT_LINE_GAP = 2;
const u32 FNT_MAX_LINE_WIDTH = 640;
}  // namespace

u16 WinRunMainLoop() { return 0; }
void WinRedrawAll() {}
u16 WinKillTimers(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}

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
