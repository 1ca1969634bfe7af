/*
 * Loads the button and toggle pictures into shared tables and runs the window procedures that draw
 * from them. Setting a push button's caption gives it a picture record with a copy of its look;
 * WinRefreshButtonBitmap blends that copy over the background into the pixels that MSG_PAINT
 * draws. The three push-button classes share WinSetKindText and WinKindProc and differ by a
 * WIN_BUTTON_KIND. A labelled toggle is a parent window with its box in child slot 0 and its label
 * in slot 1, tied together by MSG_COMMAND codes. The pictures must be loaded before a button gets
 * its caption or a toggle is created.
 */
#include "gfx/toolkit/button.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "gfx/blend.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
// Sizes the rows for the largest set, eight types. Shorter sets leave the rest of their row empty,
// so loops and lookups go by the set's count.
const u16 WIN_MOST_TYPES = WIN_NAV_TYPES;
const u8 WIN_SKIN_LEVEL = 255;    // the constant blend level of a keyed skin
const u16 WIN_TOGGLE_FRAMES = 3;  // disabled, normal, pressed
// One past the last set, so WinGetSkin and WinGetSkinName answer null for it without a special
// case.
const u16 WIN_NO_SET = WIN_SKIN_SETS;
// Caption colours of the picture buttons and the labelled toggles.
const u8 WIN_CAPTION_NORMAL = 32, WIN_CAPTION_HOVER = 20, WIN_CAPTION_DISABLED = 12;

struct WIN_SKIN_FILES {
  u16 count;
  const char* names[WIN_MOST_TYPES];
};
// The set number indexes this table and win_skins alike, so the rows must keep the order of the
// set constants, and the names in a row the order of the types.
const WIN_SKIN_FILES win_skin_files[WIN_SKIN_SETS] = {
    {WIN_PLAIN_TYPES, {"BUTTUPL.TGA", "BUTTUPM.TGA", "BUTTUPN.TGA"}},
    {WIN_PLAIN_TYPES, {"BUTTDNL.TGA", "BUTTDNM.TGA", "BUTTDNN.TGA"}},
    {WIN_EXTRA_TYPES,
     {"XBUTTUPL.TGA", "XBUTTUPM.TGA", "XBUTTUPN.TGA", "XBUTTUPO.TGA", "XBUTTUPP.TGA",
      "XBUTTUPQ.TGA", "XBUTTUPR.TGA"}},
    {WIN_EXTRA_TYPES,
     {"XBUTTDNL.TGA", "XBUTTDNM.TGA", "XBUTTDNN.TGA", "XBUTTDNO.TGA", "XBUTTDNP.TGA",
      "XBUTTDNQ.TGA", "XBUTTDNR.TGA"}},
    {WIN_NAV_TYPES,
     {"NAV1A.TGA", "NAV2A.TGA", "NAV3A.TGA", "NEXT1B.TGA", "BACK2B.TGA", "BACK1B.TGA",
      "SCROL1A.TGA", "SCROL2A.TGA"}},
    {WIN_NAV_TYPES,
     {"NAV1C.TGA", "NAV2C.TGA", "NAV3B.TGA", "NEXT1C.TGA", "BACK2C.TGA", "BACK1C.TGA",
      "SCROL1B.TGA", "SCROL2B.TGA"}},
    {WIN_NAV_TYPES,
     {"NAV1B.TGA", "NAV2B.TGA", "NAV3A.TGA", "NEXT1A.TGA", "BACK2A.TGA", "BACK1A.TGA", "SCROL1.TGA",
      "SCROL2.TGA"}},
    {WIN_TOGGLE_TYPES, {"STRKBAR1.TGA", "STRKBAR2.TGA"}},
};
const char* const win_toggle_strip_files[WIN_TOGGLE_TYPES] = {"STRK0011.QGB", "STRK0021.QGB"};

IMAGE_DESC win_skins[WIN_SKIN_SETS][WIN_MOST_TYPES];
BITMAP_INFO win_toggle_strips[WIN_TOGGLE_TYPES];

// A picture that cannot be read is fatal with its path.
u16 WinPictureFailed(i16 status, const char* file) {
  std::string path = std::string(PthGetPath(PTH_DEFAULT)) + file;
  ErrFatal(static_cast<u16>(status), path.c_str());
  return static_cast<u16>(status);
}

// The looks of each type of these sets are of one size, and carry alpha maps when asked.
u16 WinCheckLooks(std::initializer_list<u16> sets, bool alpha) {
  const u16 first = *sets.begin();
  for (u16 type = 0; type < win_skin_files[first].count; ++type)
    for (u16 set : sets) {
      const IMAGE_DESC& a = win_skins[first][type];
      const IMAGE_DESC& b = win_skins[set][type];
      if (a.width != b.width || a.height != b.height) {
        ErrFatalF("Button skins %s and %s differ in size", win_skin_files[first].names[type],
                  win_skin_files[set].names[type]);
        return EC_NO_WINDOW_BITMAP;
      }
      // A map needs one byte a pixel: a 100 x 20 look asks for a block of at least 2000 bytes.
      if (alpha &&
          (!(b.flags & IMG_ALPHA) || MemGetSizeofMemoryBlock(b.mask) < u32{b.width} * b.height)) {
        ErrFatalF("Button skin %s has no alpha map", win_skin_files[set].names[type]);
        return EC_NO_WINDOW_BITMAP;
      }
    }
  return 0;
}

u16 WinLoadSkinSet(u16 set) {
  for (u16 type = 0; type < win_skin_files[set].count; ++type)
    if (u16 status = WinLoadPicture(win_skin_files[set].names[type], &win_skins[set][type]))
      return status;
  return 0;
}

// Frees the alpha plane of every skin of a set; keyed skins are drawn at the constant level
// 255 instead.
void WinDropAlphaPlanes(u16 set, bool keyed) {
  for (u16 type = 0; type < win_skin_files[set].count; ++type) {
    IMAGE_DESC& d = win_skins[set][type];
    // The mask word has two meanings: a block handle under IMG_ALPHA, the blend level itself under
    // IMG_CONSTALPHA. Flag and word change together, so that a level is never taken for a handle.
    if ((d.flags & IMG_ALPHA) && d.mask) MemFreeMemory(&d.mask);
    d.flags = static_cast<u16>(d.flags & ~IMG_ALPHA);
    d.mask = 0;
    if (keyed) {
      d.flags |= IMG_CONSTALPHA;
      d.mask = WIN_SKIN_LEVEL;
    }
  }
}
}  // namespace

// Fills the record from scratch: blocks it held before are forgotten, not freed, so
// WinFreeButtonSkins has to run before a second load.
u16 WinLoadPicture(const char* file, IMAGE_DESC* picture) {
  *picture = IMAGE_DESC{};
  picture->directory = PTH_DEFAULT;
  std::snprintf(picture->name, sizeof picture->name, "%s", file);
  if (i16 status = ImgLoadImage(nullptr, picture)) return WinPictureFailed(status, file);
  return 0;
}

u16 WinLoadStrip(const char* file, BITMAP_INFO* strip) {
  *strip = BITMAP_INFO{};
  strip->directory = PTH_DEFAULT;
  std::snprintf(strip->name, sizeof strip->name, "%s", file);
  std::string path = std::string(PthGetPath(PTH_DEFAULT)) + file;
  ANIM_HEADER header{};
  if (i16 status = ImgLoadAnim(path.c_str(), &strip->pixels, &header))
    return WinPictureFailed(status, file);
  strip->format = header.format;
  strip->width = header.width;
  // The frames lie one below the other: 3 frames of 20 rows give a height of 60 with a frame
  // height of 20.
  strip->height = static_cast<u16>(header.height * header.frames);
  strip->frame_width = header.width;
  strip->frame_height = header.height;
  return 0;
}

u16 WinLoadButtonSkins() {
  for (u16 set : {WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN, WIN_SKIN_EXTRA_UP, WIN_SKIN_EXTRA_DOWN})
    if (u16 status = WinLoadSkinSet(set)) return status;
  // Plain buttons blend at one constant level and need no maps, hence the check without alpha for
  // them; the extra sets keep their maps and are checked for them.
  WinDropAlphaPlanes(WIN_SKIN_PLAIN_UP, true);
  WinDropAlphaPlanes(WIN_SKIN_PLAIN_DOWN, true);
  if (u16 status = WinCheckLooks({WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN}, false)) return status;
  return WinCheckLooks({WIN_SKIN_EXTRA_UP, WIN_SKIN_EXTRA_DOWN}, true);
}

u16 WinLoadNavButtonSkins() {
  for (u16 set : {WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_PRESSED, WIN_SKIN_NAV_DISABLED})
    if (u16 status = WinLoadSkinSet(set)) return status;
  return WinCheckLooks({WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_PRESSED, WIN_SKIN_NAV_DISABLED}, true);
}

u16 WinLoadStrikeBarSkins() {
  if (u16 status = WinLoadSkinSet(WIN_SKIN_TOGGLE_LABEL)) return status;
  // Label backgrounds are drawn keyed without any blending, so they get no constant level either.
  WinDropAlphaPlanes(WIN_SKIN_TOGGLE_LABEL, false);
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    if (u16 status = WinLoadStrip(win_toggle_strip_files[type], &win_toggle_strips[type]))
      return status;
  // A label takes the size of background 1 and a box that of strip 1, whatever their type.
  const IMAGE_DESC& label = win_skins[WIN_SKIN_TOGGLE_LABEL][0];
  const BITMAP_INFO& box = win_toggle_strips[0];
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type) {
    const IMAGE_DESC& l = win_skins[WIN_SKIN_TOGGLE_LABEL][type];
    const BITMAP_INFO& b = win_toggle_strips[type];
    if (l.width != label.width || l.height != label.height || b.frame_width != box.frame_width ||
        b.frame_height != box.frame_height || b.height != box.height) {
      ErrFatalF("Toggle pictures %s and %s differ in size",
                win_skin_files[WIN_SKIN_TOGGLE_LABEL].names[type], win_toggle_strip_files[type]);
      return EC_NO_WINDOW_BITMAP;
    }
    // The zero test comes first to guard the division. A strip 60 rows high with 20-row frames
    // just passes with 3, the frames that states 0, 1 and 2 pick.
    if (b.frame_height == 0 || b.height / b.frame_height < WIN_TOGGLE_FRAMES) {
      ErrFatalF("Toggle strip %s has fewer than 3 frames", win_toggle_strip_files[type]);
      return EC_NO_WINDOW_BITMAP;
    }
  }
  return 0;
}

// Emptying the records after the free makes WinSkinOf answer null from then on and a second call
// harmless to the strips.
void WinFreeButtonSkins() {
  for (u16 set = 0; set < WIN_SKIN_SETS; ++set)
    for (IMAGE_DESC& d : win_skins[set]) {
      ScrFreeImage(&d);
      d = IMAGE_DESC{};
    }
  for (BITMAP_INFO& b : win_toggle_strips) {
    if (b.pixels) MemFreeMemory(&b.pixels);
    b = BITMAP_INFO{};
  }
}

// Gives the record's address even when nothing is loaded in it; WinSkinOf adds the test for
// pixels.
const IMAGE_DESC* WinGetSkin(u16 set, u16 type) {
  return set < WIN_SKIN_SETS && type < win_skin_files[set].count ? &win_skins[set][type] : nullptr;
}

const char* WinGetSkinName(u16 set, u16 type) {
  return set < WIN_SKIN_SETS && type < win_skin_files[set].count ? win_skin_files[set].names[type]
                                                                 : nullptr;
}

const BITMAP_INFO* WinGetToggleStrip(u16 type) {
  return type < WIN_TOGGLE_TYPES ? &win_toggle_strips[type] : nullptr;
}

const char* WinGetToggleStripName(u16 type) {
  return type < WIN_TOGGLE_TYPES ? win_toggle_strip_files[type] : nullptr;
}

// Drops the handles without freeing their blocks, which is what WinFreeButtonSkins does.
void WinResetButtonModule() {
  for (auto& set : win_skins)
    for (IMAGE_DESC& d : set) d = IMAGE_DESC{};
  for (BITMAP_INFO& b : win_toggle_strips) b = BITMAP_INFO{};
}

// Blends the look in the copy block with the pixels block, which is both one source and the
// destination. With copy_background set the pixels are first filled with fresh background; with 0
// the look goes over whatever they hold, so an earlier look can show through where the blend is
// partial.
u16 WinRefreshButtonBitmap(u16 window, MEMHANDLE bitmap_info, u16 copy_background) {
  BITMAP_INFO* b = WinBitmapFromBlock(bitmap_info);
  if (!WinGetDataHandle(window) || !b) return 0;
  // Without a copy there is nothing to rebuild the picture from: it stays as it is.
  if (!b->copy) return 0;
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  const u32 count = u32{w} * h;
  u8* pixels = WinBlockPointer(b->pixels, count * 2);
  const u8* copy = WinBlockPointer(b->copy, count * 2);
  // Format bit 6 tells what the alpha word is: a block with one byte a pixel when set, the
  // constant level itself when clear.
  const bool map = b->format & 0x40;
  const u8* alpha = map ? WinBlockPointer(b->alpha, count) : nullptr;
  // Tested before anything is written, so a block that gives no pointer leaves the picture as it
  // was.
  if (!pixels || !copy || (map && !alpha)) return EC_NO_WINDOW_BITMAP;
  if (copy_background) {
    // Parents without a picture of their own are climbed past, as they have no pixels to copy.
    // When no ancestor has any, the call ends with 0 and blends nothing.
    u16 ancestor = WinGetParent(window);
    while (ancestor && !WinHasBitmapData(ancestor)) ancestor = WinGetParent(ancestor);
    if (!ancestor) return 0;
    if (u16 status = WinCopyBitmapRectSized(ancestor, x, y, static_cast<i16>(w),
                                            static_cast<i16>(h), pixels, count * 2))
      return status;
  }
  u16* out = reinterpret_cast<u16*>(pixels);
  const u16* skin = reinterpret_cast<const u16*>(copy);
  if (map) return static_cast<u16>(ScrBlendImages(out, skin, out, alpha, count));
  return static_cast<u16>(ScrBlendImageConstant(out, skin, out, static_cast<u8>(b->alpha), count));
}

namespace {
// The three push-button classes: the type bits of their captions and their looks.
struct WIN_BUTTON_KIND {
  u16 type_mask;
  u16 up, down, disabled;  // skin sets (disabled: WIN_NO_SET but for picture buttons)
  bool alpha_map;          // the looks blend through their alpha maps, else at level 255
  bool fatal_refresh;      // a failed rebuild is fatal
};
// The masks take two, three and four bits from bit 3 up, which hold types 1 to 3, 1 to 7 and 1 to
// 15; a class with more types needs a wider mask.
const WIN_BUTTON_KIND win_plain_kind = {
    0x18, WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN, WIN_NO_SET, false, false};
const WIN_BUTTON_KIND win_extra_kind = {
    0x38, WIN_SKIN_EXTRA_UP, WIN_SKIN_EXTRA_DOWN, WIN_NO_SET, true, true};
const WIN_BUTTON_KIND win_nav_kind = {
    0x78, WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_PRESSED, WIN_SKIN_NAV_DISABLED, true, true};

// The skin of a type (0-based) of a set, or null.
const IMAGE_DESC* WinSkinOf(u16 set, u16 type) {
  const IMAGE_DESC* skin = WinGetSkin(set, type);
  return skin && skin->pixels ? skin : nullptr;
}

// The type (0-based) a button's caption names.
u16 WinButtonTypeOf(const TEXT_INFO& info, const WIN_BUTTON_KIND& kind) {
  // Captions count types from 1, so a field of 2 gives index 1. A field of 0 wraps to 65535, which
  // is beyond every set's count, and WinSkinOf then answers null.
  return static_cast<u16>(((info.flags & kind.type_mask) >> TXT_BUTTON_TYPE_SHIFT) - 1);
}

// Copies a look into the picture record: its pixels into the copy block and, for the classes
// that blend through alpha maps, its map into the alpha block.
void WinTakeLook(BITMAP_INFO* b, const IMAGE_DESC& skin, bool alpha_map) {
  const u32 count = u32{skin.width} * skin.height;
  u8* copy = WinBlockPointer(b->copy, count * 2);
  const u8* pixels = WinBlockPointer(skin.pixels, count * 2);
  if (copy && pixels) std::memcpy(copy, pixels, count * 2);
  if (!alpha_map) return;
  u8* alpha = WinBlockPointer(b->alpha, count);
  const u8* mask = WinBlockPointer(skin.mask, count);
  if (alpha && mask) std::memcpy(alpha, mask, count);
}

u16 WinSetKindText(u16 window, u16 text, u16 flags, const WIN_BUTTON_KIND& kind) {
  u16 status = 0;
  BITMAP_INFO* b = WinMakeBitmapRecord(window, 1, &status);
  if (!b) {
    // A text given as a handle is this function's to release when no record can be made, since
    // WinStoreText is not reached; an id is no block and must not be freed.
    if (!(flags & TXT_BY_ID) && text) MemFreeMemory(&text);
    return status;
  }
  TEXT_INFO* info;
  u16 text_w, text_h;
  if ((status = WinStoreText(window, text, flags, true, &info, &text_w, &text_h)) != 0)
    return status;
  // The type the flags give becomes the caption's: a new type is a new size.
  info->flags = static_cast<u16>((info->flags & ~kind.type_mask) | (flags & kind.type_mask));
  const u16 type = WinButtonTypeOf(*info, kind);
  const IMAGE_DESC* up = WinSkinOf(kind.up, type);
  if (!up) {
    ErrFatalF("Button type %u has no skin for button %s", type + 1u, WinRecordText(info));
    return EC_NO_WINDOW_BITMAP;
  }
  WinSetSize(window, up->width, up->height);
  // A look is never stretched to its caption, so a text larger than the picture either way is
  // refused.
  if (text_w > up->width || text_h > up->height) {
    ErrFatalF("Button text too big for button %s", WinRecordText(info));
    return EC_TEXT_TOO_WIDE;
  }
  const u32 count = u32{up->width} * up->height, bytes = count * WinGetBytesPerPixel();
  // The alpha word is a block only while format bit 6 says so.
  if (!(b->format & 0x40)) b->alpha = 0;
  b->format = static_cast<u8>(WinScreenLayout() | 0x80 | (kind.alpha_map ? 0x40 : 0x20));
  if (kind.alpha_map) {
    if ((status = WinEnsureBlock(&b->alpha, count, MID_WIN)) != 0) {
      // The bit was set just above; without a block behind it the alpha word must not pass for a
      // handle.
      b->format = static_cast<u8>(b->format & ~0x40);
      return status;
    }
  } else {
    // Non-zero here only when the record held a map before: a constant level left by an earlier
    // call was zeroed above, so 255 is never freed as if it were a block.
    if (b->alpha) MemFreeMemory(&b->alpha);
    b->alpha = WIN_SKIN_LEVEL;
  }
  // Two blocks of one size: pixels is what gets painted, copy the unblended look it can be rebuilt
  // from at any time.
  if ((status = WinEnsureBlock(&b->pixels, bytes, MID_WIN)) != 0 ||
      (status = WinEnsureBlock(&b->copy, bytes, MID_WIN)) != 0)
    return status;
  b->width = up->width;
  b->height = up->height;
  // Fills the copy and the map only. The pixels get their picture from a later rebuild, such as
  // the one CMD_REFRESH runs.
  WinTakeLook(b, *up, kind.alpha_map);
  return 0;
}

// The records of a button: its caption and its picture (either null without them).
struct WIN_BUTTON {
  TEXT_INFO* info;
  BITMAP_INFO* picture;
  MEMHANDLE picture_block;
};
WIN_BUTTON WinButtonOf(u16 window) {
  // Class word 1 holds the picture record's block. The handle travels with the pointer because
  // WinRefreshButtonBitmap takes the handle.
  const MEMHANDLE block = WinGetClassWord(window, 1);
  return {WinGetTextRecord(window), WinBitmapFromBlock(block), block};
}

bool WinPaintable(u16 window) {
  const WINDOW_RECORD* r = WinGetWindowRecord(window);
  // Comparing the handle turns away a record that now carries another window's.
  return r && r->handle == window && !(r->style & WSTYLE_HIDDEN) && r->data;
}

void WinDrawCaption(u16 window) {
  if (WinGetTextRecord(window))
    WinDrawText(GetIndexFromWinHandle(window), WinGetClassWord(window, 0));
}

// True when the hit test can reach the window: it and each of its ancestors below the root are
// enabled. A control that cannot be reached (also one whose screen a message box disabled)
// shows its disabled look.
bool WinTakesInput(u16 window) {
  for (u16 w = window; w && w != WIN_ROOT; w = WinGetParent(w))
    if (!WinTestStyle(w, WSTYLE_ENABLED)) return false;
  return true;
}

// Turns pixels of the screen layout into a light grey of their brightness; key pixels stay.
void WinGreyPixels(MEMHANDLE block, u32 count) {
  u16* pixels = reinterpret_cast<u16*>(WinBlockPointer(block, count * 2));
  if (!pixels) return;
  const bool wide = DspColourDepth != 15;
  for (u32 i = 0; i < count; ++i) {
    const u32 p = pixels[i];
    // The picture is drawn keyed later, so key pixels must keep their exact value or the button's
    // transparent parts would show as grey.
    if (p == DspColourKey) continue;
    // Brings each channel up to an 8-bit range, so that one formula serves both layouts; green has
    // 6 bits in the wide one and 5 in the other.
    const u32 r = (wide ? p >> 11 : (p >> 10) & 31) << 3;
    const u32 g = wide ? ((p >> 5) & 63) << 2 : ((p >> 5) & 31) << 3;
    const u32 b = (p & 31) << 3;
    // The weights add up to 1000, so this is three quarters of the brightness plus 64. Black gives
    // 64; white in 5-6-5 (248, 252, 248) gives 64 + 250348 x 3 / 4000 = 64 + 187 = 251, so the
    // result fits 8 bits.
    const u32 v = 64 + (r * 299 + g * 587 + b * 114) * 3 / 4000;  // never the key's magenta
    pixels[i] = static_cast<u16>(wide ? (v >> 3) << 11 | (v >> 2) << 5 | v >> 3
                                      : (v >> 3) << 10 | (v >> 3) << 5 | v >> 3);
  }
}

// Draws the built picture keyed at the window, the size of a look.
void WinDrawButtonPicture(u16 window, const BITMAP_INFO& b, const IMAGE_DESC* look) {
  if (!look) return;
  WIN_POINT at;
  WinGetPosition(window, &at);
  // The look supplies only the size; the pixels are the button's own blended block.
  WinDrawPixels(b.pixels, 0, at.x, at.y, look->width, look->height, true);
}

// Builds a look into the picture over a new copy of the background.
void WinBuildLook(u16 window, const WIN_BUTTON& button, u16 set, const WIN_BUTTON_KIND& kind) {
  const IMAGE_DESC* look = WinSkinOf(set, WinButtonTypeOf(*button.info, kind));
  if (!look) return;
  // The look has to be in the copy block before the rebuild, which blends from there.
  WinTakeLook(button.picture, *look, kind.alpha_map);
  const u16 status = WinRefreshButtonBitmap(window, button.picture_block, 1);
  // For a plain button a failed rebuild is passed over; the other two classes stop with an error.
  if (status && kind.fatal_refresh) ErrFatal(status);
}

// The disabled look: a picture button's own, unless that is its normal picture; else the
// normal look in grey. The look of the pressed byte is built again afterwards, ready for when
// the button takes input again.
void WinDrawDisabledButton(u16 window, const WIN_BUTTON& button, const WIN_BUTTON_KIND& kind) {
  const u16 type = WinButtonTypeOf(*button.info, kind);
  const char* own = WinGetSkinName(kind.disabled, type);
  // File names are compared, not pixels: a type that lists one file for both states has no
  // disabled look to show. Classes without a disabled set give a null name, which the first test
  // catches before strcmp sees it.
  const bool grey = !own || std::strcmp(own, WinGetSkinName(kind.up, type)) == 0;
  const u16 set = grey ? kind.up : kind.disabled;
  const IMAGE_DESC* look = WinSkinOf(set, type);
  WinBuildLook(window, button, set, kind);
  // Greys the blended pixels, with the background that shows through them, and not the copy; the
  // rebuild at the end therefore gets its colours back.
  if (grey && look) WinGreyPixels(button.picture->pixels, u32{look->width} * look->height);
  WinDrawButtonPicture(window, *button.picture, look);
  WinBuildLook(window, button, button.info->pressed ? kind.down : kind.up, kind);
}

// Pressed or released: the look built and painted.
void WinPressButton(u16 window, u8 pressed, const WIN_BUTTON_KIND& kind) {
  const WIN_BUTTON button = WinButtonOf(window);
  if (!button.info || !button.picture) return;
  // Stored before the redraw, because MSG_PAINT and WinDrawDisabledButton pick the look by this
  // byte.
  button.info->pressed = pressed;
  WinBuildLook(window, button, pressed ? kind.down : kind.up, kind);
  WinRedrawWindow(window);
}

i16 WinKindProc(u16 window, u16 message, u16 wparam, u32 lparam, const WIN_BUTTON_KIND& kind) {
  // Only the navigation class has a disabled set, so its presence also stands for that class's
  // hover colours and its refusal of presses while disabled.
  const bool nav = kind.disabled != WIN_NO_SET;
  const bool enabled = WinTestStyle(window, WSTYLE_ENABLED);
  switch (message) {
    case MSG_CREATE: return 1;
    case MSG_PAINT: {
      const WIN_BUTTON button = WinButtonOf(window);
      if (!WinPaintable(window)) return 0;
      // Painting goes to the back buffer unless the sender asks to keep the display mode it has
      // set.
      if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
      if (button.info && button.picture) {
        if (!WinTakesInput(window)) {
          WinDrawDisabledButton(window, button, kind);
        } else {
          // The picture was built when the button changed state, so the set serves only to look up
          // the size to draw.
          const u16 set = button.info->pressed ? kind.down : kind.up;
          WinDrawButtonPicture(window, *button.picture,
                               WinSkinOf(set, WinButtonTypeOf(*button.info, kind)));
        }
      }
      WinDrawCaption(window);
      return 0;
    }
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE: {
      // A hidden window neither changes its caption colour nor releases its button.
      if (!WinIsShown(window)) return 0;
      const TEXT_INFO* info = WinGetTextRecord(window);
      if (nav)
        WinSetTextColour(window,
                         message == MSG_MOUSEENTER ? WIN_CAPTION_HOVER : WIN_CAPTION_NORMAL);
      // Leaving while pressed releases the button without a click for the window's class.
      if (message == MSG_MOUSELEAVE && info && info->pressed)
        WinKindProc(window, MSG_CLICK, 0, lparam, kind);
      else
        WinDrawCaption(window);
      return 0;
    }
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_CLICK:
      // A disabled navigation button answers 0, as not handled; the other classes do not test
      // their own style here and answer 1. Holding the button down counts as handled but rebuilds
      // nothing, since the press did that already.
      if (nav && !enabled) return 0;
      if (message != MSG_LBUTTONHELD) WinPressButton(window, message == MSG_LBUTTONDOWN, kind);
      return 1;
    case MSG_COMMAND:
      // lparam is the copy_background choice: 0 blends over the pixels as they are, anything else
      // within 16 bits takes the background anew.
      if (wparam == CMD_REFRESH)
        WinRefreshButtonBitmap(window, WinGetClassWord(window, 1), static_cast<u16>(lparam));
      return 1;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

// Toggles: the type (0-based) of a label's caption, 0 for a type without pictures.
u16 WinToggleTypeOf(const TEXT_INFO* info) {
  const u16 bits = info ? static_cast<u16>((info->flags & 0x18) >> TXT_BUTTON_TYPE_SHIFT) : 0;
  // A field of 1 or 2 gives index 0 or 1; a missing caption and the fields 0 and 3 fall back to 0,
  // so callers can use the result as an index without a check.
  return bits >= 1 && bits <= WIN_TOGGLE_TYPES ? static_cast<u16>(bits - 1) : 0;
}

i16 WinTellParent(u16 window, u16 code) {
  return WinSendMessage(WinGetParent(window), MSG_COMMAND, code, 0);
}

void WinSetBoxState(u16 box, u32 frame) { WinSendMessage(box, MSG_COMMAND, CMD_SETSTATE, frame); }

// The labelled toggle's enabling and disabling of itself, its box and its label.
void WinEnableToggle(u16 window, bool enable) {
  const u16 box = WinGetChildSlot(window, 0), label = WinGetChildSlot(window, 1);
  // The style bits are changed in the records directly, so the box and the label get no MSG_ENABLE
  // or MSG_DISABLE of their own.
  for (u16 w : {window, box, label})
    if (WINDOW_RECORD* r = w ? WinGetWindowRecord(w) : nullptr) {
      if (enable)
        r->style |= WSTYLE_ENABLED;
      else
        r->style &= ~WSTYLE_ENABLED;
    }
  // Must follow the style change: the box answers CMD_SETSTATE by its own enabled bit and would
  // keep frame 0 if it were still marked disabled.
  if (box) WinSetBoxState(box, enable ? 1 : 0);
  if (label) WinSetTextColour(label, enable ? WIN_CAPTION_NORMAL : WIN_CAPTION_DISABLED);
}
}  // namespace

u16 WinSetButtonText(u16 window, u16 text, u16 flags) {
  return WinSetKindText(window, text, flags, win_plain_kind);
}
u16 WinSetXButtonText(u16 window, u16 text, u16 flags) {
  return WinSetKindText(window, text, flags, win_extra_kind);
}
u16 WinSetNavButtonText(u16 window, u16 text, u16 flags) {
  return WinSetKindText(window, text, flags, win_nav_kind);
}

// Stores the byte alone; unlike WinPressButton it neither rebuilds the picture nor redraws the
// window.
void WinSetButtonPressed(u16 window, u8 pressed) {
  if (TEXT_INFO* info = WinGetTextRecord(window)) info->pressed = pressed;
}

// The type is kept in the label's caption, so the box asks its parent's label for it. Before there
// is a label or a caption the answer is 0, the first type.
u16 WinGetGroupButtonType(u16 window) {
  const u16 label = WinGetChildSlot(window, 1);
  return label ? WinToggleTypeOf(WinGetTextRecord(label)) : 0;
}

i16 WinButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinKindProc(window, message, wparam, lparam, win_plain_kind);
}
i16 WinXButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinKindProc(window, message, wparam, lparam, win_extra_kind);
}
i16 WinNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinKindProc(window, message, wparam, lparam, win_nav_kind);
}

i16 WinLabelToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: {
      // Taken as a copy, because style and position are still needed while WinCreateWindow runs
      // for the two children.
      const WINDOW_RECORD r = *WinGetWindowRecord(window);
      u16 box = 0, label = 0;
      // The box is created first and the label second, which gives them child slots 0 and 1 that
      // the rest of the toggle code relies on. Both are created with size 0 and set their own size
      // in MSG_CREATE, so the box's rectangle is right when it is read below.
      u16 status = WinCreateWindow(&box, WinAllocWindowID(), CLS_TOGGLEBOX, r.style, r.x, r.y, 0, 0,
                                   window, 0);
      if (status) {
        ErrFatal(status);
        return 1;
      }
      i16 bx, by;
      u16 bw, bh, lw, lh;
      WinGetRect(box, &bx, &by, &bw, &bh);
      status = WinCreateWindow(&label, WinAllocWindowID(), CLS_TOGGLELABEL, r.style,
                               static_cast<i16>(bx + bw), by, 0, 0, window, 0);
      if (status) {
        ErrFatal(status);
        return 1;
      }
      WinGetSize(label, &lw, &lh);
      // The parent spans both children: a 20 x 20 box beside a 100 x 24 label makes it 120 x 24.
      WinSetSize(window, static_cast<u16>(bw + lw), std::max(bh, lh));
      return 1;
    }
    case MSG_ENABLE:
    case MSG_DISABLE: WinEnableToggle(window, message == MSG_ENABLE); return 0;
    case MSG_COMMAND:
      // Only entering and leaving matter here, for the caption colour; the box's pressed and
      // clicked codes are answered with 0.
      if (wparam == CMD_TOGGLE_ENTERED || wparam == CMD_TOGGLE_LEFT) {
        if (u16 label = WinGetChildSlot(window, 1))
          WinSetTextColour(label,
                           wparam == CMD_TOGGLE_ENTERED ? WIN_CAPTION_HOVER : WIN_CAPTION_NORMAL);
        WinRedrawWindow(window);
      }
      return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 WinToggleLabelProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: {
      // No caption has named a type yet, so the first background gives the size;
      // WinLoadStrikeBarSkins has made sure that the others match it.
      const IMAGE_DESC* background = WinGetSkin(WIN_SKIN_TOGGLE_LABEL, 0);
      WinSetSize(window, background->width, background->height);
      return 1;
    }
    case MSG_PAINT: {
      if (!WinPaintable(window)) return 0;
      const IMAGE_DESC* background =
          WinGetSkin(WIN_SKIN_TOGGLE_LABEL, WinToggleTypeOf(WinGetTextRecord(window)));
      WIN_POINT at;
      WinGetPosition(window, &at);
      WinDrawPixels(background->pixels, 0, at.x, at.y, background->width, background->height, true);
      // Out of reach, also when only its screen was disabled, the caption is drawn disabled.
      TEXT_INFO* info = WinGetTextRecord(window);
      const u8 colour = info ? info->text_colour : 0;
      if (info && !WinTakesInput(window)) info->text_colour = WIN_CAPTION_DISABLED;
      WinDrawCaption(window);
      // The disabled colour is lent for this one drawing. With the caption's own colour put back,
      // it shows again as soon as the toggle can be reached, without anyone setting it.
      if (info) info->text_colour = colour;
      return 0;
    }
    case MSG_LBUTTONDOWN:
    case MSG_CLICK:
    case MSG_MOUSELEAVE:
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONUP: {
      // The label acts as its toggle's box.
      const u16 box = WinGetChildSlot(WinGetParent(window), 0);
      return box ? WinSendMessage(box, message, wparam, lparam) : 0;
    }
    case MSG_COMMAND: return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 WinToggleBoxProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: {
      u16 status = 0;
      // The record serves for source_y, the first strip row of the current frame; the pixels come
      // from the shared strip.
      if (!WinMakeBitmapRecord(window, 0, &status)) {
        ErrFatal(status ? status : u16{EC_NO_BITMAP_INFO});
        return 1;
      }
      const BITMAP_INFO* strip = WinGetToggleStrip(0);
      WinSetSize(window, strip->frame_width, strip->frame_height);
      // Set after the size, because CMD_SETSTATE multiplies the frame by the window's height.
      WinSetBoxState(window, 1);
      return 1;
    }
    case MSG_PAINT: {
      const BITMAP_INFO* b = WinGetBitmapRecord(window);
      if (!WinPaintable(window) || !b) return 0;
      const BITMAP_INFO* strip = WinGetToggleStrip(WinGetGroupButtonType(WinGetParent(window)));
      i16 x, y;
      u16 w, h;
      WinGetRect(window, &x, &y, &w, &h);
      // Out of reach, also when only its screen was disabled, it shows frame 0.
      const i16 row = WinTakesInput(window) ? std::max<i16>(b->source_y, 0) : 0;
      // The start is counted in pixels: frame 2 of a strip 30 wide with 20-row frames begins at
      // row 40, pixel 40 x 30 = 1200.
      WinDrawPixels(strip->pixels, static_cast<u32>(row) * strip->width, x, y, w, h, true);
      return 0;
    }
    case MSG_LBUTTONDOWN:
    case MSG_CLICK:
      // Frame 2 shows while the button is down and frame 1 after the click. The box is redrawn
      // before the parent is told, so its new state is shown whatever the parent does next.
      WinSetBoxState(window, message == MSG_LBUTTONDOWN ? 2 : 1);
      WinRedrawWindow(window);
      return WinTellParent(window,
                           message == MSG_LBUTTONDOWN ? CMD_TOGGLE_PRESSED : CMD_TOGGLE_CLICKED);
    case MSG_RBUTTONDOWN: return WinTellParent(window, CMD_TOGGLE_RPRESSED);
    case MSG_RBUTTONUP: return WinTellParent(window, CMD_TOGGLE_RRELEASED);
    case MSG_MOUSELEAVE:
      // No redraw here: on CMD_TOGGLE_LEFT, WinLabelToggleProc redraws the whole toggle.
      WinSetBoxState(window, 1);
      if (WinTestStyle(window, WSTYLE_ENABLED)) WinTellParent(window, CMD_TOGGLE_LEFT);
      return 0;
    case MSG_MOUSEENTER:
      // A disabled box keeps entering and leaving to itself, else the parent would give the label
      // its hover or normal colour in place of the disabled one.
      if (WinTestStyle(window, WSTYLE_ENABLED)) WinTellParent(window, CMD_TOGGLE_ENTERED);
      return 0;
    case MSG_COMMAND:
      if (wparam == CMD_SETSTATE)
        if (BITMAP_INFO* b = WinGetBitmapRecord(window)) {
          // A disabled box stays at frame 0 whatever state is asked for, so a stray release or
          // leave cannot make it look enabled.
          const u32 frame = WinTestStyle(window, WSTYLE_ENABLED) ? lparam : 0;
          u16 w, h;
          WinGetSize(window, &w, &h);
          // Frame 2 in a 20-row window gives row 40. The limit keeps the row from turning negative
          // in 16 bits, which MSG_PAINT would draw as frame 0.
          b->source_y = static_cast<i16>(std::min<u32>(u32{h} * frame, 0x7FFF));
        }
      return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}
