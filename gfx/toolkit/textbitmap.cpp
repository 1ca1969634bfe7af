/*
 * Gives windows a text or a picture, answers questions about them and paints them. The state of a
 * window sits in one record in its class-data word 0, a TEXT_INFO or a BITMAP_INFO, which the
 * setters create on first use and update afterwards. Setters measure the text or load the pixels,
 * fill the record and adjust the window size; the two window procedures later read the same record
 * on MSG_PAINT, draw it and then paint the children. Pixel, alpha and raw text blocks are held by
 * handle, and WinBlockPointer checks their size before they are read. The current font and the
 * capitals switch are shared by all text code, so the measuring helpers put them back.
 */
#include "gfx/toolkit/textbitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/record.h"
#include "gfx/toolkit/window.h"

namespace {
// A file name must be shorter than this so that its ending NUL fits in the record; both file
// loaders refuse a longer one with EC_TEXT before they touch the window.
const size_t WIN_NAME_SIZE = sizeof(BITMAP_INFO{}.name);
const size_t WIN_CAPITALS_SIZE = 120;  // a capital text is shorter than this

// Default colours of a new TEXT_INFO (text, background, third) by background style.
struct WIN_TEXT_COLOURS {
  u8 text, background, third;
};
// Looks at the background bits alone. WinStoreText applies the result when it creates the record
// of a window that is not a button, so colours set later survive a change of text.
WIN_TEXT_COLOURS WinDefaultColours(u16 flags) {
  switch (flags & TXT_BACKGROUND_MASK) {
    case TXT_FILLED: return {7, 4, 50};
    case TXT_STIPPLED: return {7, 4, 5};
    default: return {18, 6, 20};
  }
}

// The size of a text in the current font, in capitals when asked.
i16 WinMeasure(const char* text, bool capitals, u16* width, u16* height) {
  // The capitals switch belongs to the font module, not to the call. It goes back to 0 even when
  // measuring fails, or later measurements would be taken in capitals too.
  FntSetCapitals(capitals ? 1 : 0);
  i16 status = FntMeasureText(text, width, height);
  FntSetCapitals(0);
  return status;
}

// The same in a font, the current font kept.
i16 WinMeasureInFont(u16 font, const char* text, bool capitals, u16* width, u16* height) {
  const u16 current = FntGetCurrentFont();
  FntSelectFont(font);
  i16 status = WinMeasure(text, capitals, width, height);
  FntSelectFont(current);
  return status;
}

// Never shrinks a window: each side becomes the larger of the present and the wanted size. A 100 x
// 30 window asked for 80 x 32 becomes 100 x 32. Wanted sizes are capped at 65535 so that the cast
// to u16 cannot wrap to a small number.
void WinGrowTo(u16 window, u32 width, u32 height) {
  u16 w, h;
  WinGetSize(window, &w, &h);
  WinSetSize(window, static_cast<u16>(std::max<u32>(w, std::min<u32>(width, 0xFFFF))),
             static_cast<u16>(std::max<u32>(h, std::min<u32>(height, 0xFFFF))));
}

// The loaders' clearing of the second class-data word (a block there is freed with it).
void WinClearSecondWord(u16 window) {
  // The word is set to 0 before the block is freed, so the window never refers to a freed block.
  if (MEMHANDLE old = WinGetClassWord(window, 1)) {
    WinSetClassWord(window, 1, 0);
    WinFreeClassBlock(old);
  }
}

// An alpha map or copy the record no longer uses.
void WinDropAlphaForms(BITMAP_INFO* b) {
  // The alpha field is a block handle only while bit 0x40 is set; with 0x20 it is a constant
  // level, which must not be passed to MemFreeMemory. The format bits must therefore still be the
  // old ones when this runs.
  if ((b->format & 0x40) && b->alpha) MemFreeMemory(&b->alpha);
  b->alpha = 0;
  if (b->copy) MemFreeMemory(&b->copy);
  b->format = static_cast<u8>(b->format & ~0x60);
}

// The two parts are joined without a separator, so the directory path has to end with its own.
std::string WinDataPath(u16 directory, const char* name) {
  return std::string(PthGetPath(directory)) + name;
}

// A child slot can be 0, and a record may no longer carry the handle asked for; both are skipped,
// as are children not shown.
void WinPaintChildren(u16 window, u16 wparam, u32 lparam) {
  for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n) {
    u16 child = WinGetChildSlot(window, n);
    if (child && WinGetWindowRecord(child)->handle == child && WinIsShown(child))
      WinSendMessage(child, MSG_PAINT, wparam, lparam);
  }
}

// Chooses between three ways to draw: a keyed frame of a strip, an unkeyed frame cut to a
// rectangle, and, when the frame size is 0, the whole picture at the window's corner.
void WinPaintBitmap(const WINDOW_RECORD& r, const BITMAP_INFO& b) {
  const bool keyed = b.format & 0x80;
  if (b.frame_width && b.frame_height) {
    if (keyed) {
      // Frames lie below one another, so the first pixel of a frame is source_y rows down. In a
      // strip 32 wide with frames 10 high, frame 2 has source_y 20 and starts 640 pixels in. A
      // negative source_y counts as 0.
      WinDrawPixels(b.pixels, static_cast<u32>(std::max<i16>(b.source_y, 0)) * b.frame_width, r.x,
                    r.y, b.frame_width, b.frame_height, true);
      return;
    }
    // The part of the screen rectangle that the picture, placed at the window, covers.
    const i32 left = std::max<i32>(b.source_x, r.x), top = std::max<i32>(b.source_y, r.y);
    // In this branch source_x and source_y are compared with screen coordinates. With the window
    // at (100, 50), a source of (110, 60), a 40 x 20 frame and a 64 x 64 picture, the area runs
    // from (110, 60) to (150, 80).
    const i32 right = std::min<i32>(b.source_x + b.frame_width, r.x + b.width);
    const i32 bottom = std::min<i32>(b.source_y + b.frame_height, r.y + b.height);
    const u16* pixels =
        reinterpret_cast<const u16*>(WinBlockPointer(b.pixels, u32{b.width} * b.height * 2));
    if (!pixels || right <= left || bottom <= top) return;
    // Start column and row within the picture, then the picture's width as the row length. For a
    // window at (100, 50) and an area starting at (110, 60) this is 10, 10, 64.
    const i16 src[3] = {static_cast<i16>(left - r.x), static_cast<i16>(top - r.y),
                        static_cast<i16>(b.width)};
    const i16 dst[4] = {static_cast<i16>(left), static_cast<i16>(top),
                        static_cast<i16>(right - left), static_cast<i16>(bottom - top)};
    ScrDrawImageRect(pixels, src, dst);
    return;
  }
  WinDrawPixels(b.pixels, 0, r.x, r.y, b.width, b.height, keyed);
}
}  // namespace

// A handle of 0 gets a new zero-filled block tagged with memory_id. An existing block is only
// checked for size: its tag is not changed and nothing is cleared here.
u16 WinEnsureBlock(MEMHANDLE* handle, u32 size, u8 memory_id) {
  if (*handle) return MemEnsureSize(handle, size);
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(size, handle, &p, memory_id, 0)) {
    *handle = 0;
    return status;
  }
  std::memset(p, 0, size);
  return 0;
}

// Null for a zero handle, for a block smaller than the bytes asked for and for a failed lookup.
// Callers pass the full extent they mean to read, so a record whose sizes exceed its block draws
// or copies nothing.
u8* WinBlockPointer(MEMHANDLE handle, u32 bytes) {
  void* p = nullptr;
  if (!handle || MemGetSizeofMemoryBlock(handle) < bytes || MemGetPointerFromID(handle, &p) != 0)
    return nullptr;
  return static_cast<u8*>(p);
}

void WinDrawPixels(MEMHANDLE pixels, u32 offset_pixels, i16 x, i16 y, u16 w, u16 h, bool keyed) {
  // The check covers everything from the start of the block to the last pixel drawn, at two bytes
  // a pixel. An offset that would run past the end of the block therefore draws nothing.
  const u8* p = WinBlockPointer(pixels, (offset_pixels + u32{w} * h) * 2);
  if (!p || w == 0 || h == 0) return;
  const u16* first = reinterpret_cast<const u16*>(p) + offset_pixels;
  (keyed ? ScrDrawImageKeyed : ScrDrawImage)(first, x, y, static_cast<i16>(w), static_cast<i16>(h));
}

BITMAP_INFO* WinBitmapFromBlock(MEMHANDLE block) {
  return WinRecordIn<BITMAP_INFO>(block, MID_BITMAP);
}
TEXT_INFO* WinTextFromBlock(MEMHANDLE block) { return WinRecordIn<TEXT_INFO>(block, MID_TEXTINFO); }
BITMAP_INFO* WinMakeBitmapRecord(u16 window, u16 word, u16* status) {
  return WinBitmapFromBlock(WinMakeRecord(window, word, MID_BITMAP, sizeof(BITMAP_INFO), status));
}
BITMAP_INFO* WinGetBitmapRecord(u16 window) {
  return WinBitmapFromBlock(WinGetClassWord(window, 0));
}
TEXT_INFO* WinGetTextRecord(u16 window) { return WinTextFromBlock(WinGetClassWord(window, 0)); }

// The layout code goes into the low three bits of a record's format, where WinBitmapBytesPerPixel
// turns it back into a pixel size: 1 is one byte, 7 three bytes and 6 two bytes. The two switches
// must agree.
u8 WinScreenLayout() {
  switch (WinGetBytesPerPixel()) {
    case 1: return 1;
    case 3: return 7;
    default: return 6;
  }
}

u32 WinBitmapBytesPerPixel(u8 format) {
  switch (format & 7) {
    case 5:
    case 6: return 2;
    case 7: return 3;
    default: return 1;
  }
}

const char* WinGetTextByID(u16 id) {
  MEMHANDLE text, index;
  u16 count;
  WinGetGameText(&text, &index, &count);
  return TxtGetTextByID(text, index, count, id);
}

// For raw text the pointer leads into the window's own block, not to a copy, so it must not be
// used after the text is replaced. A missing record or block gives an empty string.
const char* WinRecordText(const TEXT_INFO* info) {
  if (!info || (!(info->flags & TXT_BY_ID) && !info->text)) return "";
  if (info->flags & TXT_BY_ID) return WinGetTextByID(info->text);
  const u8* raw = WinBlockPointer(info->text, 1);
  if (!raw) return "";
  // A raw block always ends with its NUL: the length is found within the block.
  const u32 size = MemGetSizeofMemoryBlock(info->text);
  // A block without a NUL counts as empty, because callers go on to use strlen on the result.
  return std::memchr(raw, 0, size) ? reinterpret_cast<const char*>(raw) : "";
}

// Text windows.

u16 WinStoreText(u16 window, u16 text, u16 flags, bool button, TEXT_INFO** out, u16* width,
                 u16* height) {
  *out = nullptr;
  *width = *height = 0;
  // Shared by text windows and buttons. Whether a window shows raw text or a text ID is settled
  // when its record is created; for an existing record the other bits of the flags argument are
  // ignored and the stored flags, font and colours stay.
  const bool raw = !(flags & TXT_BY_ID);
  MEMHANDLE given = raw ? text : 0;  // the window owns a raw block from here on
  TEXT_INFO* info = WinGetTextRecord(window);
  if (info) {
    // The old raw block goes before the new handle is stored, so the caller must pass a block
    // other than the one the window already holds.
    if (!(info->flags & TXT_BY_ID) && info->text) MemFreeMemory(&info->text);
    // The text is measured below in the window's own font, which stays selected after the return.
    // A new record takes over the current font instead.
    FntSelectFont(info->font);
  } else {
    u16 status = 0;
    if (!(info = WinTextFromBlock(
              WinMakeRecord(window, 0, MID_TEXTINFO, sizeof(TEXT_INFO), &status)))) {
      // Without a record nothing would ever free the raw block, and the caller has already given
      // it away.
      if (given) MemFreeMemory(&given);
      return status;
    }
    info->flags = flags;
    info->font = FntGetCurrentFont();
    if (!button) {
      const WIN_TEXT_COLOURS c = WinDefaultColours(flags);
      info->text_colour = c.text;
      info->background_colour = c.background;
      info->third_colour = c.third;
    }
  }
  // A handle and an ID share the same field, and TXT_BY_ID alone tells them apart. Storing one
  // under the other's flag would make WinRecordText look up a handle as an ID or the reverse.
  if (!raw && !(info->flags & TXT_BY_ID)) {
    ErrFatalF("Text box should be ID based, not raw text");
    return EC_TEXT;
  }
  if (raw && (info->flags & TXT_BY_ID)) {
    ErrFatalF("Text box should be raw text, not ID");
    if (given) MemFreeMemory(&given);
    return EC_TEXT;
  }
  info->text = text;
  *out = info;
  return static_cast<u16>(
      WinMeasure(WinRecordText(info), info->flags & TXT_CAPITALS, width, height));
}

u16 WinSetText(u16 window, u16 text, u16 flags) {
  TEXT_INFO* info;
  u16 width, height;
  if (u16 status = WinStoreText(window, text, flags, false, &info, &width, &height)) return status;
  // The margins match the offsets in WinDrawText, where plain text starts 10 pixels in, or 6 when
  // tight. A text of 100 x 16 asks for 120 x 36; tight, it asks for 112 x 18, and tight with an
  // alignment bit for 102 x 18.
  u32 margin_w = 20, margin_h = 20;
  // The record's flags decide, not the argument, since an existing record keeps the flags it was
  // created with.
  if (info->flags & TXT_TIGHT) {
    margin_h = 2;
    margin_w = info->flags & (TXT_LEFT | TXT_CENTRED | TXT_RIGHT) ? 2 : 12;
  }
  WinGrowTo(window, width + margin_w, height + margin_h);
  return 0;
}

// The string is copied with its NUL into a new block that WinSetText hands to the window, so the
// caller keeps its own string. Null counts as an empty text.
u16 WinSetTextString(u16 window, const char* text, u16 flags) {
  if (!text) text = "";
  const u32 size = static_cast<u32>(std::strlen(text) + 1);
  MEMHANDLE block = 0;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(size, &block, &p, MID_WIN, 0)) return status;
  std::memcpy(p, text, size);
  return WinSetText(window, block, flags);
}

u16 WinLoadTextFile(u16 window, u16 path, const char* name) {
  std::string full = WinDataPath(path, name);
  std::vector<char> buffer(full.begin(), full.end());
  buffer.push_back(0);
  u32 size = 0;
  // The size is asked for only once the file has been found; either failure is fatal and names the
  // path.
  if (FilStatAnyDrive(full.c_str()) != 0 || FilSizeByName(buffer.data(), buffer.size(), &size)) {
    ErrFatalF("Problem with using %s\n", full.c_str());
    return EC_OPEN_FAILED;
  }
  MEMHANDLE block = 0;
  void* p = nullptr;
  // Room for the zero that ends the text.
  if (MemAllocateMemory(size + 1, &block, &p, MID_WIN, 0) != 0) {
    ErrFatalF("Problem with using %s\n", full.c_str());
    return EC_HEAP_ALLOC;
  }
  FIL_STREAM* stream = nullptr;
  if (u16 status = FilFOpen(&stream, buffer.data(), buffer.size(), FIL_READ)) {
    MemFreeMemory(&block);
    return status;
  }
  // Fewer bytes than the file size may arrive, so the text ends after what was really read. The
  // bytes A, B, NUL, C close up to ABC, and the ending NUL goes into index 3.
  const u32 read = FilFRead(p, 1, size, stream);
  FilFClose(stream);
  // A NUL byte in the file would end the text there and hide every later line: it is dropped.
  char* const text = static_cast<char*>(p);
  *std::remove(text, text + std::min(read, size), '\0') = 0;
  // WinSetTextString makes its own copy, which is why the read block is freed here whatever the
  // status.
  u16 status = WinSetTextString(window, static_cast<const char*>(p), TXT_TIGHT);
  MemFreeMemory(&block);
  return status;
}

u16 WinSetSecondChildText(u16 window, u16 text, u16 flags) {
  if (WinGetChildCount(window) < 2) return EC_BAD_WINDOW_HANDLE;
  return WinSetText(WinGetChild(window, 1), text, flags);
}

// Text too long for the buffer is cut to size - 1 characters and still ends with a NUL. With size
// 0 the buffer is not touched.
u16 WinGetText(u16 window, char* buffer, u32 size) {
  if (size == 0) return 0;
  std::snprintf(buffer, size, "%s", WinRecordText(WinGetTextRecord(window)));
  return 0;
}

// Counts the ending NUL, so "OK" gives 3 and an empty text 1; 0 means that there is no text at
// all.
u16 WinGetTextLength(u16 window, u32* length) {
  const TEXT_INFO* info = WinGetTextRecord(window);
  const bool none = !info || (!(info->flags & TXT_BY_ID) && !WinBlockPointer(info->text, 1));
  *length = none ? 0 : static_cast<u32>(std::strlen(WinRecordText(info)) + 1);
  return 0;
}

// The bare size of the text without the margins of WinSetText, measured in the window's own font.
// A window without a text record reports 0 x 0 and success.
u16 WinGetTextSize(u16 window, u16* width, u16* height) {
  *width = *height = 0;
  const TEXT_INFO* info = WinGetTextRecord(window);
  if (!info) return 0;
  return static_cast<u16>(
      WinMeasureInFont(info->font, WinRecordText(info), info->flags & TXT_CAPITALS, width, height));
}

// The window grows if the text in the new font needs more room, but no margin is added and a
// smaller font does not shrink it. The font is stored even when measuring fails.
void WinSetFont(u16 window, u16 font) {
  TEXT_INFO* info = WinGetTextRecord(window);
  if (!info || info->font == font) return;
  info->font = font;
  u16 width, height;
  if (WinMeasureInFont(font, WinRecordText(info), info->flags & TXT_CAPITALS, &width, &height) == 0)
    WinGrowTo(window, width, height);
}

u16 WinGetFont(u16 window) {
  const TEXT_INFO* info = WinGetTextRecord(window);
  return info ? info->font : 0;
}

u16 WinGetButtonType(u16 window) {
  const TEXT_INFO* info = WinGetTextRecord(window);
  return info ? info->flags & TXT_BUTTON_TYPE_MASK : 0;
}

u8 WinGetTextColour3(u16 window) {
  const TEXT_INFO* info = WinGetTextRecord(window);
  return info ? info->third_colour : 0;
}

namespace {
// The record of a window whose colours are set; a window that is not there is fatal.
TEXT_INFO* WinColourRecord(u16 window) {
  // Handle 0 is never looked up, and the record found must carry the same handle. A valid window
  // without a text record is no error: null comes back and the colour setters do nothing.
  const WINDOW_RECORD* r = window ? WinGetWindowRecord(window) : nullptr;
  if (!r || r->handle != window) {
    ErrFatalF("Invalid window for colour setting!");
    return nullptr;
  }
  return WinGetTextRecord(window);
}
}  // namespace

void WinSetTextColour(u16 window, u8 colour) {
  if (TEXT_INFO* info = WinColourRecord(window)) info->text_colour = colour;
}
void WinSetTextColour2(u16 window, u8 colour) {
  if (TEXT_INFO* info = WinColourRecord(window)) info->background_colour = colour;
}
void WinSetTextColour3(u16 window, u8 colour) {
  if (TEXT_INFO* info = WinColourRecord(window)) info->third_colour = colour;
}
void WinSetTextColours(u16 window, u8 text_colour, u8 background_colour) {
  if (TEXT_INFO* info = WinColourRecord(window)) {
    info->text_colour = text_colour;
    info->background_colour = background_colour;
  }
}

// Chooses between the stippled and the filled background and leaves the other flags and the
// colours alone; neither argument gives a window without background.
void WinSetTextBackgroundStyle(u16 window, u16 stippled) {
  if (TEXT_INFO* info = WinGetTextRecord(window))
    info->flags = static_cast<u16>((info->flags & ~TXT_BACKGROUND_MASK) |
                                   (stippled ? TXT_STIPPLED : TXT_FILLED));
}

// The slot is the window handle less one, as WinTextProc passes it. The font must be selected
// before the text is measured for alignment, and the background drawn before the text that lies on
// it.
void WinDrawText(u16 slot, MEMHANDLE text_info) {
  const TEXT_INFO* info = WinTextFromBlock(text_info);
  const u16 window = WinGetHandleFromIndex(slot);
  const WINDOW_RECORD* r = window ? WinGetWindowRecord(window) : nullptr;
  if (!info || !r) return;
  const u16 flags = info->flags;
  const i16 x = r->x, y = r->y, w = static_cast<i16>(r->width), h = static_cast<i16>(r->height);
  if ((flags & TXT_BACKGROUND_MASK) == TXT_FILLED)
    ScrFillRect(0, info->background_colour, x, y, w, h);
  else if ((flags & TXT_BACKGROUND_MASK) == TXT_STIPPLED)
    ScrStippleRect(0, info->background_colour, x, y, w, h);
  FntSelectFont(info->font);
  const char* text = WinRecordText(info);
  // Capitals of code page 850, as the measurement takes them.
  char capitals[WIN_CAPITALS_SIZE];
  // The capitals are made in a local copy, so the stored text keeps its case. At most 119
  // characters fit, as the loop also copies the ending NUL.
  if (flags & TXT_CAPITALS) {
    const size_t length = std::strlen(text);
    if (length >= WIN_CAPITALS_SIZE) {
      ErrFatalF("Capitalisation of longer text not handled yet!");
      return;
    }
    for (size_t i = 0; i <= length; ++i)
      capitals[i] = static_cast<char>(FntUpperCase(static_cast<u8>(text[i])));
    text = capitals;
  }
  i32 tx, ty = y + 1;
  const bool tight = flags & TXT_TIGHT;
  // Aligned text is measured after the change to capitals, because its width decides where it
  // starts.
  if (flags & (TXT_CENTRED | TXT_RIGHT)) {
    u16 tw = 0, th = 0;
    if (i16 status = FntMeasureText(text, &tw, &th)) {
      ErrFatal(static_cast<u16>(status));
      return;
    }
    // For a window at x 100, 120 wide, with text 80 wide, centred text starts at 100 + 20 - 1 =
    // 119 and right-aligned text at 100 + 120 - 80 - 2 = 138. Centring wins when both bits are
    // set.
    tx = flags & TXT_CENTRED ? x + (w - tw) / 2 - 1 : x + w - tw - 2;
  } else if (flags & TXT_LEFT) {
    tx = x + 1;
    ty = y + (tight ? 1 : 10);
  } else {
    tx = x + (tight ? 6 : 10);
    ty = y + (tight ? 1 : 10);
  }
  FntSetTextColour(info->text_colour);
  FntSetTextBackground(info->background_colour);
  FntDrawText(text, static_cast<i16>(tx), static_cast<i16>(ty));
}

i16 WinTextProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: return 0;
    case MSG_PAINT: {
      const WINDOW_RECORD* r = WinGetWindowRecord(window);
      // A hidden window or one without data reports the message as handled, and its children are
      // not painted either.
      if (!r || (r->style & WSTYLE_HIDDEN) || !r->data) return 1;
      const MEMHANDLE info = WinGetClassWord(window, 0);
      if (!WinTextFromBlock(info)) return 0;
      // With WIN_PAINT_KEEP_DISPLAY_MODE the text is drawn in whatever mode the caller has set;
      // after drawing, the mode is 0 in both cases.
      if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
      WinDrawText(static_cast<u16>(window - 1), info);
      ScrSetWriteToDisplay(0);
      // The children get 0 instead of this window's wparam, so the request to keep the display
      // mode is not passed on.
      WinPaintChildren(window, 0, 0);
      return 1;
    }
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

// Bitmap windows.

u16 WinSetBitmapFromFile(u16 window, u16 directory, const char* name, u16 keyed) {
  if (std::strlen(name) >= WIN_NAME_SIZE) {
    ErrFatalF("Setting window bitmap with too long a filename %s", name);
    return EC_TEXT;
  }
  u16 status = 0;
  BITMAP_INFO* b = WinMakeBitmapRecord(window, 0, &status);
  if (!b) return status;
  // The old pixel block and alpha map are reused; a constant level is no block.
  IMAGE_DESC d{};
  d.pixels = b->pixels;
  MEMHANDLE old_alpha = (b->format & 0x40) ? b->alpha : 0;
  d.mask = old_alpha;
  const std::string path = WinDataPath(directory, name);
  const i16 loaded = ImgLoadImage(path.c_str(), &d);
  // The handle left by the loader is stored before the status is looked at, so the record follows
  // the block even when loading fails.
  b->pixels = d.pixels;
  const bool alpha_map = d.flags & IMG_ALPHA, constant = d.flags & IMG_CONSTALPHA;
  // The old alpha map is kept only if the loader put the new map into that same block; otherwise
  // the record is about to lose its last reference to it.
  if (old_alpha && !(alpha_map && d.mask == old_alpha)) MemFreeMemory(&old_alpha);
  // Cleared before the error return, so that a failed load cannot leave a freed map in the record.
  b->format = static_cast<u8>(b->format & ~0x40);
  b->alpha = 0;
  if (loaded) {
    ErrFatal(static_cast<u16>(loaded), path.c_str());
    return static_cast<u16>(loaded);
  }
  u8 alpha_bits = 0;
  if (alpha_map || constant) {
    // A picture with alpha keeps a second copy of its pixels, two bytes each: 64 x 32 needs 4096
    // bytes.
    const u32 bytes = u32{d.width} * d.height * 2;
    u8 id = 0;
    MemGetMemoryID(d.pixels, &id);
    if ((status = WinEnsureBlock(&b->copy, bytes, id)) != 0) {
      // The record does not refer to the new map yet, so it has to be freed here.
      if (alpha_map) MemFreeMemory(&d.mask);
      return status;
    }
    // WinEnsureBlock tags new blocks only; a reused copy still carries the tag of the earlier
    // picture.
    MemSetMemoryID(b->copy, id);
    std::memcpy(WinBlockPointer(b->copy, bytes), WinBlockPointer(d.pixels, bytes), bytes);
    alpha_bits = alpha_map ? 0x40 : 0x20;
    b->alpha = d.mask;
  } else if (b->copy) {
    MemFreeMemory(&b->copy);
  }
  u16 w, h;
  WinGetSize(window, &w, &h);
  // Only a window without any size takes that of the picture; one already laid out keeps its own.
  if (w == 0 && h == 0) WinSetSize(window, d.width, d.height);
  b->directory = directory;
  std::snprintf(b->name, sizeof b->name, "%s", name);
  // The format is built afresh: layout in the low three bits, 0x20 for a constant alpha, 0x40 for
  // an alpha map, 0x80 for keyed drawing. A keyed picture with a map in layout 6 gets 0xC6.
  b->format = static_cast<u8>(WinScreenLayout() | alpha_bits | (keyed ? 0x80 : 0));
  b->width = d.width;
  b->height = d.height;
  b->source_x = b->source_y = 0;
  // A frame size of 0 marks a single picture: WinPaintBitmap then draws all of it and
  // WinFrameCount answers 1.
  b->frame_width = b->frame_height = 0;
  WinClearSecondWord(window);
  return 0;
}

u16 WinSetAnimBitmapFromFile(u16 window, u16 directory, const char* name, u16 keyed) {
  if (std::strlen(name) >= WIN_NAME_SIZE) {
    ErrFatalF("Setting anim window bitmap with too long a filename %s", name);
    return EC_TEXT;
  }
  u16 status = 0;
  BITMAP_INFO* b = WinMakeBitmapRecord(window, 0, &status);
  if (!b) return status;
  const std::string path = WinDataPath(directory, name);
  ANIM_HEADER header{};
  if (i16 loaded = ImgLoadAnim(path.c_str(), &b->pixels, &header)) {
    ErrFatal(static_cast<u16>(loaded), path.c_str());
    return static_cast<u16>(loaded);
  }
  // A strip has neither alpha form: a copy or map of an earlier picture would be stale.
  WinDropAlphaForms(b);
  u16 w, h;
  WinGetSize(window, &w, &h);
  if (w == 0 && h == 0) WinSetSize(window, header.width, header.height);
  b->directory = directory;
  std::snprintf(b->name, sizeof b->name, "%s", name);
  b->format = static_cast<u8>(header.format | (keyed ? 0x80 : 0));
  b->width = header.width;
  // The height of the whole strip: 10 frames of 32 rows give 320. WinFrameCount divides it again
  // to find the number of frames, and the cap at 65535 keeps the value from wrapping.
  b->height = static_cast<u16>(std::min<u32>(u32{header.height} * header.frames, 0xFFFF));
  b->source_x = b->source_y = 0;
  b->frame_width = header.width;
  b->frame_height = header.height;
  WinClearSecondWord(window);
  return 0;
}

// The record is copied with its handles, not the blocks behind them, so the window then shares
// them with the source. The window always takes the picture's size here, unlike in the file
// loaders.
u16 WinSetBitmapInfo(u16 window, const BITMAP_INFO* record) {
  u16 status = 0;
  BITMAP_INFO* b = WinMakeBitmapRecord(window, 0, &status);
  if (!b) return status;
  *b = *record;
  WinSetSize(window, record->width, record->height);
  WinClearSecondWord(window);
  return 0;
}

u16 WinSetBitmapPixels(u16 window, MEMHANDLE pixels) {
  u16 status = 0;
  BITMAP_INFO* b = WinMakeBitmapRecord(window, 0, &status);
  if (!b) return status;
  // Only the handle changes. Width, height and format stay as they are, so the new block has to
  // fit them.
  b->pixels = pixels;
  WinClearSecondWord(window);
  return 0;
}

u16 WinGetBitmapPixels(u16 window, MEMHANDLE* out) {
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  *out = b ? b->pixels : 0;
  return b ? 0 : EC_NO_BITMAP_INFO;
}

// Stricter than WinGetBitmapPixels: a record without pixels or with format 0 counts as no bitmap.
u16 WinGetBitmapInfo(u16 window, BITMAP_INFO** out) {
  BITMAP_INFO* b = WinGetBitmapRecord(window);
  *out = b && b->pixels && b->format ? b : nullptr;
  return *out ? 0 : EC_NO_WINDOW_BITMAP;
}

u16 WinHasBitmapByID(u16 wid) {
  const u16 window = WinGetWinHandleFromWindowID(wid);
  if (window == WIN_NO_INDEX) return 0;
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  return b && b->pixels && b->format ? 1 : 0;
}

u16 WinHasBitmapData(u16 window) { return WinGetBitmapRecord(window) ? 1 : 0; }

namespace {
u16 WinFrameCount(const BITMAP_INFO& b) {
  return b.frame_height ? static_cast<u16>(b.height / b.frame_height) : 1;
}
}  // namespace

u16 WinSetAnimFrame(u16 window, u16 frame) {
  BITMAP_INFO* b = WinGetBitmapRecord(window);
  if (!b) return EC_BAD_WINDOW_HANDLE;
  // The frame is stored as its first row: in a strip 320 high with frames of 32, frame 3 gives 96.
  // A number past the end, such as 10, goes back to the first frame.
  b->source_y = frame < WinFrameCount(*b) ? static_cast<i16>(b->frame_height * frame) : 0;
  return 0;
}

u16 WinSetAnimFrameByID(u16 wid, u16 frame) {
  const u16 window = WinGetWinHandleFromWindowID(wid);
  if (window == WIN_NO_INDEX) return EC_BAD_WINDOW_HANDLE;
  return WinSetAnimFrame(window, frame);
}

// A non-zero count_wanted asks for the number of frames, 0 for the current one. The latter
// reverses WinSetAnimFrame: row 96 with frames of 32 is frame 3.
u16 WinGetAnimFrame(u16 window, u16* out, u16 count_wanted) {
  *out = 0;
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  if (!b) return EC_BAD_WINDOW_HANDLE;
  if (count_wanted)
    *out = WinFrameCount(*b);
  else if (b->frame_height)
    *out = static_cast<u16>(std::max<i16>(b->source_y, 0) / b->frame_height);
  return 0;
}

u16 WinGetAnimFrameByID(u16 wid, u16* out, u16 count_wanted) {
  const u16 window = WinGetWinHandleFromWindowID(wid);
  if (window == WIN_NO_INDEX) {
    *out = 0;
    return EC_BAD_WINDOW_HANDLE;
  }
  return WinGetAnimFrame(window, out, count_wanted);
}

u16 WinResizeBitmap(u16 window, u16 width, u16 height) {
  BITMAP_INFO* b = WinGetBitmapRecord(window);
  if (!b || !b->pixels) return 0;
  WinSetSize(window, width, height);
  // The record takes the new width and height only after the block has been resized, so it never
  // describes more pixels than the block holds. The pixels themselves are not rescaled.
  if (MemReallocMemory(&b->pixels, static_cast<i32>(u32{width} * height * 2)) != 0) return 0;
  b->width = width;
  b->height = height;
  return 1;
}

u16 WinCopyBitmapRectSized(u16 window, i16 x, i16 y, i16 width, i16 height, u8* destination,
                           u32 destination_bytes) {
  if (width <= 0 || height <= 0) return 0;
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  const u32 bpp = b ? WinBitmapBytesPerPixel(b->format) : 2;
  const u32 row_bytes = static_cast<u32>(width) * bpp;
  // Clearing first lets the parts of the rectangle outside the picture come out as 0, also when
  // there is no picture at all. A rectangle of no width or height leaves the destination alone.
  std::memset(destination, 0,
              std::min<u64>(u64{row_bytes} * static_cast<u32>(height), destination_bytes));
  const u8* pixels = b ? WinBlockPointer(b->pixels, u32{b->width} * b->height * bpp) : nullptr;
  if (!pixels) return 0;
  WIN_POINT at;
  WinGetPosition(window, &at);
  // The columns of the rectangle that lie on the picture.
  const i32 px = x - at.x;
  // With a picture 50 wide at x 100 and a rectangle 80 wide from x 90, px is -10, first is 10 and
  // last is 60: the 50 columns of the picture land at columns 10 to 59.
  const i32 first = std::max<i32>(0, -px), last = std::min<i32>(width, b->width - px);
  if (last <= first) return 0;
  for (i32 row = 0; row < height; ++row) {
    const i32 py = y + row - at.y;
    if (py < 0 || py >= b->height) continue;
    const u64 out = u64{static_cast<u32>(row)} * row_bytes + u64{static_cast<u32>(first)} * bpp;
    const u64 bytes = u64{static_cast<u32>(last - first)} * bpp;
    // Later rows lie further on in the destination, so the first one that does not fit ends the
    // copy.
    if (out + bytes > destination_bytes) break;
    std::memcpy(destination + out,
                pixels + (static_cast<u64>(py) * b->width + static_cast<u32>(px + first)) * bpp,
                bytes);
  }
  return 0;
}

// Takes the destination to hold the full width x height at the picture's pixel size, or two bytes
// a pixel without a picture; the caller must provide that much.
u16 WinCopyBitmapRect(u16 window, i16 x, i16 y, i16 width, i16 height, u8* destination) {
  if (width <= 0 || height <= 0) return 0;
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  const u32 bpp = b ? WinBitmapBytesPerPixel(b->format) : 2;
  return WinCopyBitmapRectSized(window, x, y, width, height, destination,
                                static_cast<u32>(width) * static_cast<u32>(height) * bpp);
}

// A hit needs a pixel that is not transparent under the point, with the picture's corner at the
// rectangle's corner. Points in the part of a rectangle that reaches beyond the picture miss.
u16 WinBitmapHitTest(u16 window, u32 point, const i16 rectangle[4]) {
  if (!WinPointInRect(point, rectangle)) return 0;
  const BITMAP_INFO* b = WinGetBitmapRecord(window);
  if (!b) return 0;
  const i32 px = WinPointX(point) - rectangle[0], py = WinPointY(point) - rectangle[1];
  if (px < 0 || py < 0 || px >= b->width || py >= b->height) return 0;
  const u32 bpp = WinBitmapBytesPerPixel(b->format);
  const u8* pixels = WinBlockPointer(b->pixels, u32{b->width} * b->height * bpp);
  if (!pixels) return 0;
  const u8* p = pixels + (static_cast<u32>(py) * b->width + static_cast<u32>(px)) * bpp;
  switch (b->format & 7) {
    case 1: return *p != 0 ? 1 : 0;
    case 5:
    case 6: {
      u16 pixel;
      // Copied bytewise, so the address need not be aligned for a u16.
      std::memcpy(&pixel, p, 2);
      return pixel != DspColourKey ? 1 : 0;
    }
    // Three-byte pixels have no exact key: near-full first and third bytes with a middle byte
    // below 4 count as transparent.
    case 7: return p[0] >= 252 && p[2] >= 252 && p[1] < 4 ? 0 : 1;
    default: return 0;
  }
}

u16 WinMaskFromPixels(u8* mask, const u16* pixels, u32 count, u32 options) {
  const u16 key = DspColourKey;
  for (u32 i = 0; i < count; ++i) {
    // Bit 0 of the options inverts the mask and bit 1 writes it back to front, which turns a
    // picture by 180 degrees. One opaque pixel followed by three key pixels gives 255 0 0 0; with
    // option 2 it gives 0 0 0 255, with option 3 255 255 255 0.
    const bool set = (pixels[i] != key) != static_cast<bool>(options & 1);
    mask[options & 2 ? count - 1 - i : i] = set ? 255 : 0;
  }
  return 0;
}

u16 WinMaskClipRect(const i16 mask_rect[4], const i16 clip_rect[4], MEMHANDLE mask, u32 options) {
  const i32 left = mask_rect[0], top = mask_rect[1], right = mask_rect[2], bottom = mask_rect[3];
  if (right < left || bottom < top) return 0;
  // The mask rectangle includes its right and bottom edges, while the clip rectangle below
  // excludes them: 0 to 9 is a row of 10 bytes, but a clip from 0 to 4 covers columns 0 to 3.
  const u32 row = static_cast<u32>(right - left + 1), rows = static_cast<u32>(bottom - top + 1);
  u8* bytes = WinBlockPointer(mask, row * rows);
  if (!bytes) return 0;
  // Bit 1 of the options writes 0 instead of 255, and bit 0 picks the inside of the clip rectangle
  // instead of the outside. Option 2 thus blanks what lies outside the clip; the other bytes keep
  // their values.
  const u8 value = options & 2 ? 0 : 255;
  const bool inside_wanted = options & 1;
  for (i32 y = top; y <= bottom; ++y)
    for (i32 x = left; x <= right; ++x) {
      const bool inside =
          x >= clip_rect[0] && x < clip_rect[2] && y >= clip_rect[1] && y < clip_rect[3];
      if (inside == inside_wanted)
        bytes[static_cast<u32>(y - top) * row + static_cast<u32>(x - left)] = value;
    }
  return 0;
}

i16 WinBitmapProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: return 1;
    case MSG_COMMAND:
      // The low 16 bits of lparam are the frame to show. Neither command paints here by itself as
      // far as the frame goes: WinSetAnimFrame just moves source_y for the next MSG_PAINT.
      if (wparam == CMD_SETSTATE)
        WinSetAnimFrame(window, static_cast<u16>(lparam));
      else if (wparam == CMD_REFRESH)
        WinRefreshButtonBitmap(window, WinGetClassWord(window, 0), static_cast<u16>(lparam));
      return 1;
    case MSG_PAINT: {
      const WINDOW_RECORD* r = WinGetWindowRecord(window);
      if (!r || (r->style & WSTYLE_HIDDEN) || !r->data) return 1;
      const BITMAP_INFO* b = WinGetBitmapRecord(window);
      // Without pixels the answer is 0 and the children are not painted.
      if (!b || !b->pixels) return 0;
      if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
      WinPaintBitmap(*r, *b);
      ScrSetWriteToDisplay(0);
      WinPaintChildren(window, wparam, lparam);
      return 1;
    }
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}
