#include "gfx/toolkit/button.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"

namespace {
const u16 WIN_MOST_TYPES = WIN_NAV_TYPES;
const u8 WIN_SKIN_LEVEL = 255;  // the constant blend level of a keyed skin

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
  return 0;
}

u16 WinLoadNavButtonSkins() {
  for (u16 set : {WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_PRESSED, WIN_SKIN_NAV_DISABLED})
    if (u16 status = WinLoadSkinSet(set)) return status;
  return 0;
}

u16 WinLoadStrikeBarSkins() {
  if (u16 status = WinLoadSkinSet(WIN_SKIN_TOGGLE_LABEL)) return status;
  WinDropAlphaPlanes(WIN_SKIN_TOGGLE_LABEL, false);
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    if (u16 status = WinLoadStrip(win_toggle_strip_files[type], &win_toggle_strips[type]))
      return status;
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
