/*
 * Collects the changed rectangles of the back buffer and copies them to the display in ScrUpdate,
 * which lays the cursor over the buffer for the copy and puts the background back afterwards.
 * State lives in file-level variables: the dirty list, two palettes, the cursor slots, and a
 * record of the cursor last shown that lets an idle update return early. ScrInit sets the pixel
 * format first, because cursor loading takes its file names and block sizes from the bytes per
 * pixel. The views and the intro are reached through scr_hooks.
 */
#include "gfx/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace {
const i32 SCR_W = 640, SCR_H = 480;
const u32 SCR_PALETTE_BYTES = 768;
const u16 SCR_FONTS = 16;
const u8 SCR_STARTUP_TEXT_COLOUR = 18, SCR_STARTUP_BOX_COLOUR = 1;
const i16 SCR_CROSSHAIR_ROW_OFFSET = 3;
const char SCR_LOGO[] = "CORVAN.TGA";

SCR_HOOKS scr_hooks = {};

void ScrSetViewport(i16 width, i16 height, i16 view) {
  if (scr_hooks.set_viewport) scr_hooks.set_viewport(width, height, 0, 0, view);
}

// The row the cross-hair keeps to: the pin's in view 0.
i16 ScrCrosshairRow() {
  // Without a hook the pin row is 480 / 2 = 240, so the cross-hair's hotspot keeps to row 237.
  const i16 pin = scr_hooks.pin_row ? scr_hooks.pin_row(0) : static_cast<i16>(SCR_H / 2);
  return static_cast<i16>(pin - SCR_CROSSHAIR_ROW_OFFSET);
}
// Room for a data path and a file name.
const size_t SCR_NAME_SIZE = 160;

struct SCR_CURSOR_FILE {
  u16 slot;
  const char* file;
  u16 hotspot_x, hotspot_y;
};
// ScrLoadCursor swaps the ".PCX" endings for ".P24" while a pixel takes more than one byte. The
// two numbers are the hotspot within the picture.
const SCR_CURSOR_FILE scr_cursor_files[] = {
    {CUR_ARROW, "CURSOR1.PCX", 5, 1},        {CUR_LEFT, "CURSORL.PCX", 1, 1},
    {CUR_RIGHT, "CURSORR.PCX", 30, 1},       {CUR_EYE, "CUREYE01.PCX", 20, 12},
    {CUR_CROSSHAIR, "CURXHAIR.PCX", 12, 12}, {CUR_HOURGLASS, "CURHOUR.PCX", 5, 1},
};

u16 scr_started = 0;
u16 scr_bytes_per_pixel = 2;
u16 scr_draw_mode = 0;
// Set to 1 only inside ScrPrintStartupLine, around its drawing calls.
u16 scr_write_to_display = 0;
u16 scr_cursor_shown = 0;
u16 scr_cursor = CUR_ARROW;
u32 scr_last_update = 0;
DIRTY_RECT scr_dirty[SCR_MAX_DIRTY_RECTS];
u16 scr_dirty_count = 0;
u8 scr_main_palette[SCR_PALETTE_BYTES];
u8 scr_shirt_palette[SCR_PALETTE_BYTES];
// Points into one of the two arrays, so loading the palettes again changes the current colours
// without a new selection.
const u8* scr_palette = scr_main_palette;
CURSOR_SLOT scr_cursors[SCR_CURSOR_SLOTS];

// The cursor as the last update showed it, and whether a rectangle was added since: when
// neither changed, an update has nothing to show.
struct SCR_SHOWN_CURSOR {
  bool shown;
  u16 slot;
  i16 x, y;
  MEMHANDLE image;
  // The image handle takes part, so a slot that got another picture block counts as changed even
  // at the same place.
  bool operator==(const SCR_SHOWN_CURSOR& o) const {
    return shown == o.shown && slot == o.slot && x == o.x && y == o.y && image == o.image;
  }
};
SCR_SHOWN_CURSOR scr_shown_cursor = {};
// True at the start, so the first update takes the full path.
bool scr_drawn_since_update = true;

// A failed step of the start-up is fatal.
bool ScrStep(i16 status, const char* name) {
  if (status == 0) return true;
  ErrFatal(static_cast<u16>(status), name);
  return false;
}

// The last 768 bytes of a palette file, red, green, blue, stored blue, green, red.
i16 ScrLoadPalette(const char* file, u8* palette) {
  char name[SCR_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s%s", PthGetPath(PTH_DEFAULT), file);
  i16 handle;
  if (u16 status = FilOpen(&handle, name, FIL_READ | FIL_FATAL)) return static_cast<i16>(status);
  u16 status = 0;
  MEMHANDLE block = 0;
  void* data = nullptr;
  i32 length = FilLength(handle);
  // The length is tested before the seek, which steps back 768 bytes from the end of the file.
  if (length < static_cast<i32>(SCR_PALETTE_BYTES) ||
      FilSeek(handle, -static_cast<i32>(SCR_PALETTE_BYTES), 2) < 0) {
    status = EC_READ_FILE_NAMED;
  } else if ((status = MemAllocateMemory(SCR_PALETTE_BYTES, &block, &data, MID_SCREEN, 0)) == 0) {
    if (FilRead(handle, data, SCR_PALETTE_BYTES) != static_cast<i32>(SCR_PALETTE_BYTES)) {
      status = EC_READ_FILE_NAMED;
    } else {
      u8* entry = static_cast<u8*>(data);
      // Swaps the first and third byte of each entry: 10, 20, 30 becomes 30, 20, 10.
      for (u32 i = 0; i < SCR_PALETTE_BYTES; i += 3) std::swap(entry[i], entry[i + 2]);
      std::memcpy(palette, data, SCR_PALETTE_BYTES);
    }
    MemFreeMemory(&block);
  }
  FilClose(handle);
  // Raised only after the block is freed and the file closed, so a fatal exit holds neither.
  ScrStep(static_cast<i16>(status), name);
  return static_cast<i16>(status);
}

// The old entries stay in the array; the count alone says how many are valid.
void ScrClearDirtyList() { scr_dirty_count = 0; }
}  // namespace

i16 ScrInit() {
  GRAPHICS_MODE mode;
  ScrApplyGraphicsMode(&mode, 0);
  if (i16 status = FntLoadFonts(); !ScrStep(status, "")) return status;
  // Raised as soon as the fonts are loaded: ScrShutdown does nothing while the flag is 0, and a
  // later step may still fail.
  ScrSetInitialised(1);
  if (i16 status = ScrLoadPalettes()) return status;
  TimStartClock();
  TimCalibrateRetrace();

  IMAGE_DESC logo{};
  logo.directory = PTH_DEFAULT;
  std::snprintf(logo.name, sizeof logo.name, "%s", SCR_LOGO);
  if (i16 status = ImgLoadImage(nullptr, &logo);
      !ScrStep(status, (std::string(PthGetPath(PTH_DEFAULT)) + SCR_LOGO).c_str()))
    return status;
  ScrDrawImageHandle(logo.pixels, 0, 0, static_cast<i16>(logo.width),
                     static_cast<i16>(logo.height));
  // The logo is already in the back buffer, so its block can go before ScrUpdate copies the buffer
  // out.
  ScrFreeImage(&logo);
  ScrUpdate();
  if (scr_hooks.logo_shown) scr_hooks.logo_shown();

  if (i16 status = ScrLoadCursors()) return status;
  for (i16 view : {6, 4, 0}) ScrSetViewport(SCR_W, SCR_H, view);
  ScrSetViewport(SCR_W * 2, SCR_H * 2, 1);
  return 0;
}

// The flag guards the body and drops at its end, so a second call frees nothing.
void ScrShutdown() {
  if (!scr_started) return;
  for (u16 font = 0; font < SCR_FONTS; ++font) FntFreeFont(font);
  for (CURSOR_SLOT& c : scr_cursors) {
    if (!c.image) continue;
    MemFreeMemory(&c.image);
    MemFreeMemory(&c.save);
  }
  scr_started = 0;
}

u16 ScrIsInitialised() { return scr_started; }
void ScrSetInitialised(u16 flag) { scr_started = flag; }

void ScrApplyGraphicsMode(GRAPHICS_MODE* out, u16 keep_buffer) {
  *out = *CfgGetGraphicsSettings();
  ScrSetPixelFormat(out, keep_buffer);
}

void ScrSetPixelFormat(const GRAPHICS_MODE* mode, u16 keep_buffer) {
  // The display is always 16 bits in the layout it reported, whatever depth code or screen
  // flip the settings hold.
  (void)mode;
  (void)keep_buffer;
  // Depth 15 selects the 5-5-5 layout; any other value is taken as 5-6-5.
  ScrInstallDrawSet(DspColourDepth == 15 ? ScrDrawSet555 : ScrDrawSet565);
  scr_draw_mode = SCR_DRAW_MODE_16BIT;
  scr_bytes_per_pixel = 2;
}

u16 ScrGetBytesPerPixel() { return scr_bytes_per_pixel; }
u16 ScrGetDrawMode() { return scr_draw_mode; }
// One back buffer, copied to the display by rectangles: pages are never flipped.
u16 ScrIsPageFlipping() { return 0; }

i16 ScrLoadPalettes() {
  if (i16 status = ScrLoadPalette("VERDANT.PCX", scr_main_palette)) return status;
  return ScrLoadPalette("SHIRT.PCX", scr_shirt_palette);
}

void ScrSelectPalette(u16 which) {
  scr_palette = which == 1 ? scr_shirt_palette : scr_main_palette;
}
const u8* ScrGetCurrentPalette() { return scr_palette; }
const u8* ScrGetMainPalette() { return scr_main_palette; }

i16 ScrAddDirtyRect(i16 x, i16 y, i16 w, i16 h) {
  // Set before any early return, so even a rectangle dropped as covered makes the next ScrUpdate
  // take its full path.
  scr_drawn_since_update = true;
  // The list is emptied before the error is raised, so if that call returns there is room for the
  // new entry; index 500 would lie past the array.
  if (scr_dirty_count == SCR_MAX_DIRTY_RECTS) {
    ScrClearDirtyList();
    ErrFatalFUnlessClosing("Too many dirty rectangles !\n");
  }
  // A full-screen rectangle replaces all earlier ones, and later ones inside the screen then fall
  // to the test below.
  if (x == 0 && y == 0 && w == SCR_W && h == SCR_H) {
    ScrClearDirtyList();
  } else {
    for (u16 i = 0; i < scr_dirty_count; ++i) {
      const DIRTY_RECT& e = scr_dirty[i];
      // With {10, 10, 100, 50} held, {20, 20, 30, 30} is dropped: its right edge 50 is within 110
      // and its bottom 50 within 60. Rectangles that only overlap are both kept.
      if (x >= e.x && x + w <= e.x + e.w && y >= e.y && y + h <= e.y + e.h) return 0;
    }
  }
  scr_dirty[scr_dirty_count++] = DIRTY_RECT{x, y, w, h};
  return 0;
}

void ScrFlushDirtyRects() {
  if (!scr_dirty_count) return;
  for (u16 i = 0; i < scr_dirty_count; ++i) {
    const DIRTY_RECT& e = scr_dirty[i];
    // Clips to the screen: x = -10 with w = 30 gives columns 0 to 20. The sums are cut to the
    // screen size before they narrow to 16 bits, and a rectangle wholly outside ends up empty and
    // is skipped.
    i16 left = std::max<i16>(e.x, 0), top = std::max<i16>(e.y, 0);
    i16 right = static_cast<i16>(std::min<i32>(e.x + e.w, SCR_W));
    i16 bottom = static_cast<i16>(std::min<i32>(e.y + e.h, SCR_H));
    if (left >= right || top >= bottom) continue;
    // A failed copy is tried once more after the surfaces are restored, and no further.
    if (!DspBlitToPrimary(left, top, right, bottom)) {
      DspRestoreSurfaces();
      DspBlitToPrimary(left, top, right, bottom);
    }
  }
  ScrClearDirtyList();
  // The copies may have covered the cursor on the display.
  scr_shown_cursor = SCR_SHOWN_CURSOR{};
  DspPresent();
}

u32 ScrUpdate() {
  const CURSOR_SLOT* c = &scr_cursors[scr_cursor];
  bool cursor = scr_cursor_shown && (c->flags & CURSOR_LOADED);
  // A hidden or unloaded cursor compares as the empty record, so hiding it counts as one change
  // and the updates after that can be idle.
  const SCR_SHOWN_CURSOR shown =
      cursor ? SCR_SHOWN_CURSOR{true, scr_cursor, c->x, c->y, c->image} : SCR_SHOWN_CURSOR{};
  // Nothing drawn and the cursor where it was: the display shows this frame already (the
  // list holds no more than the cursor's own background).
  if (!scr_drawn_since_update && shown == scr_shown_cursor) {
    scr_last_update = TimGetTicks();
    scr_write_to_display = 0;
    return scr_last_update;
  }
  if (cursor) {
    scr_write_to_display = 0;
    // The grab must come before the draw, or the save block would hold the cursor instead of what
    // lies under it.
    ScrGrabRectToHandle(c->save, c->x, c->y, c->width, c->height);
    ScrDrawImageHandleKeyed(c->image, c->x, c->y, c->width, c->height);
  }
  u32 now = TimGetTicks();
  scr_last_update = now;
  ScrFlushDirtyRects();
  // The background goes back at once; recorded again, the area is copied at the next
  // update, so a cursor that moved leaves nothing behind.
  if (cursor) ScrDrawImageHandle(c->save, c->x, c->y, c->width, c->height);
  // Stored after the flush, which empties this record whenever it copies something.
  scr_shown_cursor = shown;
  // Cleared last, because putting the background back records a rectangle and so sets it again.
  scr_drawn_since_update = false;
  scr_write_to_display = 0;
  return now;
}

u32 ScrGetLastUpdateTime() { return scr_last_update; }

void ScrSetWriteToDisplay(u16 flag) {
  (void)flag;
  scr_write_to_display = 0;
}

u16 ScrIsWritingToDisplay() { return scr_write_to_display; }

void ScrPrintStartupLine(const char* text, i16 x, i16 y) {
  u16 remembered = scr_write_to_display;
  FntSetTextColour(SCR_STARTUP_TEXT_COLOUR);
  FntSelectFont(0);
  u16 w = 0, h = 0;
  FntMeasureText(text, &w, &h);
  scr_write_to_display = 1;
  // The box is 2 pixels larger than the text each way and the text starts 1 pixel in: a 100 x 12
  // text gets a 102 x 14 box.
  ScrFillRect(0, SCR_STARTUP_BOX_COLOUR, x, y, static_cast<i16>(w + 2), static_cast<i16>(h + 2));
  FntDrawText(text, static_cast<i16>(x + 1), static_cast<i16>(y + 1));
  scr_write_to_display = remembered;
  // Drawn past the back buffer: the next update copies the cursor's area to the display again.
  scr_drawn_since_update = true;
}

i16 ScrLoadCursors() {
  for (const SCR_CURSOR_FILE& f : scr_cursor_files)
    if (i16 status = ScrLoadCursor(PTH_DEFAULT, f.file, f.slot, f.hotspot_x, f.hotspot_y))
      return status;
  return 0;
}

// A slot out of range is passed over with status 0. Loading into a used slot frees its save block
// and makes one to the new picture's size.
i16 ScrLoadCursor(u16 path, const char* file, u16 slot, u16 hotspot_x, u16 hotspot_y) {
  if (slot >= SCR_CURSOR_SLOTS) return 0;
  std::string name = std::string(PthGetPath(path)) + file;
  // Pictures of 16-bit screens are the 24-bit ".P24" files of the same names.
  if (scr_bytes_per_pixel > 1 && name.size() >= 4) name.replace(name.size() - 4, 4, ".P24");
  CURSOR_SLOT& c = scr_cursors[slot];
  u16 header[8] = {};
  if (i16 status = ImgLoadPicture(name.c_str(), &c.image, header); !ScrStep(status, name.c_str()))
    return status;
  c.width = static_cast<i16>(header[4]);
  c.height = static_cast<i16>(header[5]);
  if (c.save) MemFreeMemory(&c.save);
  void* pointer;
  // Room for the whole picture area: 32 x 32 at 2 bytes a pixel takes 2048 bytes.
  u16 status = MemAllocateMemory(static_cast<u32>(header[4]) * header[5] * scr_bytes_per_pixel,
                                 &c.save, &pointer, MID_SCREEN, 0);
  if (!ScrStep(static_cast<i16>(status), name.c_str())) return static_cast<i16>(status);
  // Set only once both blocks exist, so after a first load that failed ScrUpdate leaves the slot
  // alone.
  c.flags = CURSOR_LOADED;
  c.hotspot_x = static_cast<i16>(hotspot_x);
  c.hotspot_y = static_cast<i16>(hotspot_y);
  c.x = c.y = 0;
  return 0;
}

void ScrSetCursor(u16 slot) {
  if (slot >= SCR_CURSOR_SLOTS) return;
  CURSOR_SLOT& n = scr_cursors[slot];
  // For the slot already current only the mouse window is set again, which picks up the size of a
  // picture loaded since.
  if (slot != scr_cursor) {
    CURSOR_SLOT& o = scr_cursors[scr_cursor];
    o.flags &= static_cast<u8>(~CURSOR_CURRENT);
    n.flags |= CURSOR_CURRENT;
    // Keeps the hotspot where it was: an arrow at x = 100 points at 105, so the eye, with its
    // hotspot at 20, goes to x = 85.
    n.x = static_cast<i16>(o.x + o.hotspot_x - n.hotspot_x);
    n.y = slot == CUR_CROSSHAIR ? static_cast<i16>(ScrCrosshairRow() - n.hotspot_y)
                                : static_cast<i16>(o.y + o.hotspot_y - n.hotspot_y);
    scr_cursor = slot;
  }
  // The whole picture stays on the screen, one pixel from its edges.
  InpSetMouseWindow(static_cast<i16>(n.hotspot_x + 1), static_cast<i16>(n.hotspot_y + 1),
                    static_cast<i16>(SCR_W - n.width + n.hotspot_x - 1),
                    static_cast<i16>(SCR_H - n.height + n.hotspot_y - 1));
}

u16 ScrGetCursor() { return scr_cursor; }

// Only y is overridden; ScrSetCursorHotspot takes any row, even for the cross-hair.
void ScrSetCursorPosition(i16 x, i16 y) {
  if (scr_cursor == CUR_CROSSHAIR) y = ScrCrosshairRow();
  ScrSetCursorHotspot(x, y);
}

void ScrSetCursorHotspot(i16 x, i16 y) {
  CURSOR_SLOT& c = scr_cursors[scr_cursor];
  c.x = static_cast<i16>(x - c.hotspot_x);
  c.y = static_cast<i16>(y - c.hotspot_y);
}

void ScrShowCursor() { scr_cursor_shown = 1; }
void ScrHideCursor() { scr_cursor_shown = 0; }
u16 ScrIsCursorShown() { return scr_cursor_shown; }

// Draws whichever cursor is current and even while cursors are hidden. No background is saved, so
// the picture stays in the buffer until something covers it.
void ScrDrawCrosshairCursor() {
  const CURSOR_SLOT& c = scr_cursors[CUR_CROSSHAIR];
  if (c.flags & CURSOR_LOADED) ScrDrawImageHandleKeyed(c.image, c.x, c.y, c.width, c.height);
}

u16 ScrGetDirtyRectCount() { return scr_dirty_count; }
const DIRTY_RECT* ScrGetDirtyRects() { return scr_dirty; }
const CURSOR_SLOT* ScrGetCursorSlot(u16 slot) {
  return slot < SCR_CURSOR_SLOTS ? &scr_cursors[slot] : nullptr;
}

// The structure is copied, so the caller's need not outlive the call.
void ScrSetHooks(const SCR_HOOKS* hooks) { scr_hooks = hooks ? *hooks : SCR_HOOKS{}; }

// Forgets the cursor blocks without freeing them, which is ScrShutdown's work, and leaves the
// hooks for GfxResetLayer to unset.
void ScrResetModule() {
  scr_started = 0;
  scr_bytes_per_pixel = 2;
  scr_draw_mode = 0;
  scr_write_to_display = 0;
  scr_cursor_shown = 0;
  scr_cursor = CUR_ARROW;
  scr_last_update = 0;
  scr_dirty_count = 0;
  std::memset(scr_main_palette, 0, sizeof scr_main_palette);
  std::memset(scr_shirt_palette, 0, sizeof scr_shirt_palette);
  scr_palette = scr_main_palette;
  for (CURSOR_SLOT& c : scr_cursors) c = CURSOR_SLOT{};
  scr_shown_cursor = SCR_SHOWN_CURSOR{};
  scr_drawn_since_update = true;
  ScrResetDrawModule();
}
