#include "gfx/toolkit/slider.h"

#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/memory.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/window.h"

namespace {
const size_t WIN_ART_NAME_SIZE = 13;  // 8.3 and its NUL

BITMAP_INFO win_arrows[WIN_ART_STYLES][WIN_ARROW_DIRECTIONS];
IMAGE_DESC win_tracks[WIN_ART_STYLES][2];
BITMAP_INFO win_radio_looks[WIN_RADIO_LOOKS];

// The name's digits are put in place in its pattern.
void WinArtName(const char* pattern, size_t first_digit, u16 a, i32 b, char* name) {
  std::snprintf(name, WIN_ART_NAME_SIZE, "%s", pattern);
  name[first_digit] = static_cast<char>('1' + a);
  if (b >= 0) name[first_digit + 1] = static_cast<char>('1' + b);
}

void WinFreeStrip(BITMAP_INFO* b) {
  if (b->pixels) MemFreeMemory(&b->pixels);
  *b = BITMAP_INFO{};
}
}  // namespace

u16 WinLoadControlArt() {
  if (u16 status = WinLoadSliderArt()) return status;
  return WinLoadRadioArt();
}

u16 WinLoadSliderArt() {
  for (auto& style : win_arrows)
    for (BITMAP_INFO& b : style) b = BITMAP_INFO{};
  for (auto& style : win_tracks)
    for (IMAGE_DESC& d : style) d = IMAGE_DESC{};
  char name[WIN_ART_NAME_SIZE];
  for (u16 style = 0; style < WIN_ART_STYLES; ++style) {
    for (u16 direction = 0; direction < WIN_ARROW_DIRECTIONS; ++direction) {
      WinArrowStripName(style, direction, name);
      if (u16 status = WinLoadStrip(name, &win_arrows[style][direction])) return status;
    }
    for (u16 vertical = 0; vertical < 2; ++vertical) {
      WinTrackTileName(style, vertical, name);
      if (u16 status = WinLoadPicture(name, &win_tracks[style][vertical])) return status;
    }
  }
  return 0;
}

u16 WinLoadRadioArt() {
  for (BITMAP_INFO& b : win_radio_looks) b = BITMAP_INFO{};
  char name[WIN_ART_NAME_SIZE];
  for (u16 look = 0; look < WIN_RADIO_LOOKS; ++look) {
    WinRadioLookName(look, name);
    if (u16 status = WinLoadStrip(name, &win_radio_looks[look])) return status;
  }
  return 0;
}

void WinFreeControlArt() {
  for (auto& style : win_arrows)
    for (BITMAP_INFO& b : style) WinFreeStrip(&b);
  for (auto& style : win_tracks)
    for (IMAGE_DESC& d : style) {
      ScrFreeImage(&d);
      d = IMAGE_DESC{};
    }
  for (BITMAP_INFO& b : win_radio_looks) WinFreeStrip(&b);
}

const BITMAP_INFO* WinGetArrowStrip(u16 style, u16 direction) {
  return style < WIN_ART_STYLES && direction < WIN_ARROW_DIRECTIONS ? &win_arrows[style][direction]
                                                                    : nullptr;
}

const IMAGE_DESC* WinGetTrackTile(u16 style, u16 vertical) {
  return style < WIN_ART_STYLES && vertical < 2 ? &win_tracks[style][vertical] : nullptr;
}

const BITMAP_INFO* WinGetRadioLook(u16 look) {
  return look < WIN_RADIO_LOOKS ? &win_radio_looks[look] : nullptr;
}

void WinArrowStripName(u16 style, u16 direction, char* name) {
  WinArtName("SLBA00xX.QGB", 6, style, direction, name);
}

void WinTrackTileName(u16 style, u16 vertical, char* name) {
  WinArtName(vertical ? "SLBARRWx.TGA" : "SLBARCLx.TGA", 7, style, -1, name);
}

void WinRadioLookName(u16 look, char* name) { WinArtName("RADB00X1.QGB", 6, look, -1, name); }

void WinResetSliderModule() {
  for (auto& style : win_arrows)
    for (BITMAP_INFO& b : style) b = BITMAP_INFO{};
  for (auto& style : win_tracks)
    for (IMAGE_DESC& d : style) d = IMAGE_DESC{};
  for (BITMAP_INFO& b : win_radio_looks) b = BITMAP_INFO{};
}

MEMHANDLE WinGetControlRecord(u16 window, u8 memory_id) {
  MEMHANDLE data = WinGetDataHandle(window), record = 0;
  void* p = nullptr;
  if (data && MemGetSizeofMemoryBlock(data) >= 2 && MemGetPointerFromID(data, &p) == 0)
    std::memcpy(&record, p, sizeof record);
  u8 id = 0;
  if (record && MemGetMemoryID(record, &id) == 0 && id == memory_id) return record;
  ErrFatal(EC_BAD_WINDOW_HANDLE);
  return 0;
}

bool WinReadControlBytes(u16 window, u8 memory_id, void* out, u32 size) {
  std::memset(out, 0, size);
  MEMHANDLE record = WinGetControlRecord(window, memory_id);
  void* p = nullptr;
  if (!record || MemGetSizeofMemoryBlock(record) < size || MemGetPointerFromID(record, &p) != 0)
    return false;
  std::memcpy(out, p, size);
  return true;
}

void WinWriteControlBytes(u16 window, u8 memory_id, const void* in, u32 size) {
  MEMHANDLE record = WinGetControlRecord(window, memory_id);
  void* p = nullptr;
  if (record && MemGetSizeofMemoryBlock(record) >= size && MemGetPointerFromID(record, &p) == 0)
    std::memcpy(p, in, size);
}

void WinAllocControlRecord(u16 window, u32 size, u8 memory_id) {
  MEMHANDLE data = WinGetDataHandle(window), record = 0;
  void* p = nullptr;
  if (!data || MemGetSizeofMemoryBlock(data) < 2 || MemGetPointerFromID(data, &p) != 0) {
    ErrFatal(EC_BAD_WINDOW_HANDLE);
    return;
  }
  void* q = nullptr;
  if (u16 status = MemAllocateMemory(size, &record, &q, memory_id, 0)) {
    ErrFatal(status);
    return;
  }
  std::memcpy(p, &record, sizeof record);
}
