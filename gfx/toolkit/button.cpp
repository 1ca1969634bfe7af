#include "gfx/toolkit/button.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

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
const u16 WIN_MOST_TYPES = WIN_NAV_TYPES;
const u8 WIN_SKIN_LEVEL = 255;  // the constant blend level of a keyed skin
const u16 WIN_TOGGLE_FRAMES = 3;   // disabled, normal, pressed
const u16 WIN_NO_SET = WIN_SKIN_SETS;
// Caption colours of the picture buttons and the labelled toggles.
const u8 WIN_CAPTION_NORMAL = 32, WIN_CAPTION_HOVER = 20, WIN_CAPTION_DISABLED = 12;

struct WIN_SKIN_FILES {
  u16 count;
  const char* names[WIN_MOST_TYPES];
};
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
      if (alpha && (!(b.flags & IMG_ALPHA) ||
                    MemGetSizeofMemoryBlock(b.mask) < u32{b.width} * b.height)) {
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
  strip->height = static_cast<u16>(header.height * header.frames);
  strip->frame_width = header.width;
  strip->frame_height = header.height;
  return 0;
}

u16 WinLoadButtonSkins() {
  for (u16 set : {WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN, WIN_SKIN_EXTRA_UP, WIN_SKIN_EXTRA_DOWN})
    if (u16 status = WinLoadSkinSet(set)) return status;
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
    if (b.frame_height == 0 || b.height / b.frame_height < WIN_TOGGLE_FRAMES) {
      ErrFatalF("Toggle strip %s has fewer than 3 frames", win_toggle_strip_files[type]);
      return EC_NO_WINDOW_BITMAP;
    }
  }
  return 0;
}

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

void WinResetButtonModule() {
  for (auto& set : win_skins)
    for (IMAGE_DESC& d : set) d = IMAGE_DESC{};
  for (BITMAP_INFO& b : win_toggle_strips) b = BITMAP_INFO{};
}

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
  const bool map = b->format & 0x40;
  const u8* alpha = map ? WinBlockPointer(b->alpha, count) : nullptr;
  if (!pixels || !copy || (map && !alpha)) return EC_NO_WINDOW_BITMAP;
  if (copy_background) {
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
