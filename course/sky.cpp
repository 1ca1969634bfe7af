/*
 * Repaints the masked pixels of a 640 x 480 picture in two passes, a dithered gradient and then
 * blended clouds, keeping its place between calls so that the work can stop at a deadline. CldInit
 * loads the cloud pictures and draws the field. CldPrepare then fixes the clearness, the clouds in
 * view and the decoded mask for one photo, and CldRender is called until it returns 0. That
 * progress lives in the module's variables, so one photo is in hand at a time, and a finished
 * CldRender or a CldAbandon must end it to unlock the sky block.
 */
#include "course/sky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/playmode.h"
#include "course/photodb.h"
#include "gfx/image.h"
#include "platform/crandom.h"

namespace {
const u16 CLD_FIELD_CLOUDS = 1224;  // the field at clearness 0
const i32 CLD_ROWS = 480, CLD_COLUMNS = 640;
const i32 CLD_HORIZON_LIMIT = 160;
const f64 CLD_UNITS_PER_RADIAN = 65536.0 / (2.0 * 3.14159265358979323846);

struct CLD_VISIBLE {
  CLOUD cloud;
  u16 state;
};

CLD_HOOKS cld_hooks{};
MEMHANDLE cld_pictures[CLD_PICTURES];
u16 cld_picture_height[CLD_PICTURES];
u8 cld_palette[768];
MEMHANDLE cld_field = 0;
u16 cld_field_count = 0;
u16 cld_field_used = CLD_FIELD_CLOUDS;
// 0 to 256. It sets both how much of the field is used and how blue the gradient is, so the two
// change together.
u16 cld_clearness = 0;
MEMHANDLE cld_mask = 0;
MEMHANDLE cld_visible = 0;
u16 cld_visible_count = 0;
i32 cld_sky_rows = 0, cld_horizon = 0;
i32 cld_heading = 0, cld_pitch = 0;
i32 cld_row = -1;  // the gradient's next row; -1 before it starts or once it is done
u16 cld_next_cloud = 0;
bool cld_gradient_done = false;

template <class T>
T* CldPointer(MEMHANDLE block) {
  void* pointer = nullptr;
  if (!block) return nullptr;
  const u16 rc = MemGetPointerFromID(block, &pointer);
  if (rc != 0) ErrFatal(rc);
  return static_cast<T*>(pointer);
}

// The common scale of the two arguments cancels in atan2, so they need no normalising. The result
// runs from -32768 to 32768, half a turn either way.
i32 CldAngle(i16 sine, i16 cosine) {
  return static_cast<i32>(std::atan2(static_cast<f64>(sine), static_cast<f64>(cosine)) *
                          CLD_UNITS_PER_RADIAN);
}

bool CldWide() { return DspColourDepth == 16; }

// At clearness 0 the three channels match and the sky is grey; at 256 blue is full at every level.
// Level 50 at clearness 128 gives half 25 and blue 25 + (6 * 128 >> 8) = 28.
u16 CldLevelColour(i32 level) {
  level = std::min(63, std::max(0, level));
  const u32 half = static_cast<u32>(level) / 2;
  const u32 blue = half + (((31 - half) * cld_clearness) >> 8);
  return CldWide() ? static_cast<u16>(half << 11 | static_cast<u32>(level) << 5 | blue)
                   : static_cast<u16>(half << 10 | half << 5 | blue);
}

bool CldSkyBit(const u8* mask, i32 x, i32 y) {
  const u32 at = static_cast<u32>(y * CLD_COLUMNS + x);
  return (mask[at >> 3] >> (at & 7)) & 1;
}

// One row of the gradient: two levels mixed along the row so that the fraction shows.
void CldPaintRow(u16* pixels, const u8* mask, i32 row) {
  // Eight rows make one level, with level 50 at the horizon. As the horizon is at most 160, v is
  // at least 30, so the cast below rounds down.
  const f64 v = std::min(63.0, (row - cld_horizon) / 8.0 + 50.0);
  const i32 level = static_cast<i32>(v);
  const f64 f = v - level;
  const f64 share = std::fabs(f - 0.5);
  const i32 other = f < 0.5 ? level - 1 : level + 1;
  // A fraction of 0.5 is the plain level; the farther from it, the more often the neighbouring
  // level is mixed in. Two rows below the horizon v is 50.25, share 0.25 and period 2, so every
  // second pixel takes level 49; at 50.375 it is every fourth.
  const i32 period = share < 1.0 / 64 ? 0 : std::max(2, static_cast<i32>(0.5 / share + 0.5));
  const u16 plain = CldLevelColour(level), mixed = CldLevelColour(other);
  u16* line = pixels + row * CLD_COLUMNS;
  // Adding the row to x shifts the mixed pixels from row to row, so they don't line up in vertical
  // stripes.
  for (i32 x = 0; x < CLD_COLUMNS; ++x)
    if (CldSkyBit(mask, x, row)) line[x] = period && (x + row) % period == 0 ? mixed : plain;
}

// Needs a in 0..63, or 63 - a wraps. The weights add up to 63 but the sum is divided by 64, so
// even a = 0 would darken a pixel slightly (31 becomes 30); the caller skips those pixels.
u16 CldBlend(u16 pixel, u32 a, u32 b) {
  auto mix = [&](u32 c, u32 bright) { return (c * (63 - a) + bright * a) >> 6; };
  if (CldWide()) {
    const u32 r = mix(pixel >> 11 & 31, b / 2), g = mix(pixel >> 5 & 63, b),
              bl = mix(pixel & 31, b / 2);
    return static_cast<u16>(r << 11 | g << 5 | bl);
  }
  const u32 r = mix(pixel >> 10 & 31, b / 2), g = mix(pixel >> 5 & 31, b / 2),
            bl = mix(pixel & 31, b / 2);
  return static_cast<u16>(r << 10 | g << 5 | bl);
}

void CldPaintCloud(u16* pixels, const u8* mask, const CLOUD& c) {
  const u16 picture = static_cast<u16>(c.picture);
  // The size tests also keep w and h below from being 0, as both are divisors.
  if (picture >= CLD_PICTURES || !cld_pictures[picture] || c.width <= 0 || c.height < 2) return;
  const u8* art = CldPointer<u8>(cld_pictures[picture]);
  const i32 art_height = cld_picture_height[picture];
  // The 16-bit cast wraps the difference to the shorter way round. Bearing 32000 seen from heading
  // -32000 differs by 64000, which becomes -1536, and x0 is 205.
  const i32 x0 = static_cast<i16>(c.bearing - cld_heading) * 320 / 4247 + 320;
  const i32 y0 = (c.elevation + cld_pitch) * 240 / 3186 + 240;
  // The picture is squashed to half its stored height, so a cloud 128 wide covers 64 rows.
  const i32 w = c.width, h = c.height / 2;
  for (i32 y = std::max(0, y0); y < std::min(cld_sky_rows, y0 + h); ++y)
    for (i32 x = std::max(0, x0); x < std::min(CLD_COLUMNS, x0 + w); ++x) {
      if (!CldSkyBit(mask, x, y)) continue;
      const i32 ax = (x - x0) * CLD_PICTURE_WIDTH / w, ay = (y - y0) * art_height / h;
      const u8 p = art[ay * CLD_PICTURE_WIDTH + ax];
      const u32 a = cld_palette[p * 3], b = cld_palette[p * 3 + 1];
      if (a) pixels[y * CLD_COLUMNS + x] = CldBlend(pixels[y * CLD_COLUMNS + x], a, b);
    }
}

}  // namespace

void CldMakeField(u32 seed) {
  // Each cloud takes five draws in a fixed order. Adding, dropping or reordering a draw changes
  // the whole field for a given seed.
  PltSrand(seed);
  MemFreeMemory(&cld_field);
  void* pointer = nullptr;
  const u16 rc =
      MemAllocateMemory(CLD_FIELD_CLOUDS * sizeof(CLOUD), &cld_field, &pointer, MID_DRMDATA, 0);
  if (rc != 0) ErrFatal(rc);
  CLOUD* field = static_cast<CLOUD*>(pointer);
  for (u16 i = 0; i < CLD_FIELD_CLOUDS; ++i) {
    CLOUD& c = field[i];
    const i32 r = PltRand() / 4;
    c.bearing = static_cast<i16>(PltRand() * 2);
    // Squaring crowds the clouds towards the horizon, and the smaller r is, the smaller the cloud.
    // With r = 1024 the elevation is -128 and the width 96; from r = 2048 on the width stays 128.
    c.elevation = static_cast<i16>(-(r * r) / 8192);
    c.width = c.height = static_cast<i16>(r < 2048 ? r / 32 + 64 : 128);
    c.random1 = static_cast<i16>(PltRand());
    c.picture = static_cast<i16>(PltRand() % CLD_PICTURES);
    c.random2 = static_cast<i16>(PltRand());
  }
  cld_field_count = CLD_FIELD_CLOUDS;
}

namespace {
bool CldFileExists(const char* name) {
  char copy[160];
  std::snprintf(copy, sizeof copy, "%s", name);
  i16 file = -1;
  if (FilOpen(&file, copy, FIL_READ) != 0) return false;
  FilClose(file);
  return true;
}

void CldFreeVisible() {
  MemFreeMemory(&cld_visible);
  cld_visible_count = 0;
}
}  // namespace

void CldSetHooks(const CLD_HOOKS* hooks) { cld_hooks = hooks ? *hooks : CLD_HOOKS{}; }

void CldInit() {
  cld_clearness = 0;
  cld_field_used = CldFieldSize(0);
  for (u16 i = 0; i < CLD_PICTURES; ++i) {
    // Handles are cleared here without being freed, so pictures from an earlier CldInit must have
    // gone through CldFree first.
    cld_pictures[i] = 0;
    cld_picture_height[i] = 0;
    char name[160];
    std::snprintf(name, sizeof name, "%sCld%u.PCX", PthGetPath(PTH_DEFAULT), i);
    u16 header[8] = {};
    u8 palette[768];
    if (!CldFileExists(name)) continue;
    if (ImgLoadPictureEx(name, &cld_pictures[i], header, palette) != 0 ||
        header[4] != CLD_PICTURE_WIDTH || header[5] == 0) {
      MemFreeMemory(&cld_pictures[i]);
      continue;
    }
    cld_picture_height[i] = header[5];
    // One palette serves all the pictures: the last one accepted supplies it, and a rejected
    // picture leaves it alone.
    std::memcpy(cld_palette, palette, sizeof cld_palette);
  }
  MemFreeMemory(&cld_mask);
  void* pointer = nullptr;
  const u16 rc = MemAllocateMemory(CLD_MASK_BYTES, &cld_mask, &pointer, MID_MAT2, 0);
  if (rc != 0) ErrFatal(rc);
  CldMakeField(TimGetTicks());
}

void CldFree() {
  for (MEMHANDLE& p : cld_pictures) MemFreeMemory(&p);
  MemFreeMemory(&cld_field);
  MemFreeMemory(&cld_mask);
  CldFreeVisible();
  cld_field_count = 0;
}

u16 CldGetCoverLevel() {
  const bool lesson = PmdGet()->lesson || PmdGet()->practice;
  // A lesson or practice overrides the option with 100, which becomes clearness 256. An option of
  // 50 gives 128.
  const u32 value = lesson ? 100 : cld_hooks.cover_option ? cld_hooks.cover_option() : 0;
  return static_cast<u16>(std::min<u32>(value, 100) * 256 / 100);
}

u16 CldFieldSize(u16 clearness) {
  return static_cast<u16>((256 - std::min<u16>(clearness, 256)) * 4 + 200);
}

void CldSetCoverLevel(u16 clearness) {
  cld_clearness = std::min<u16>(clearness, 256);
  cld_field_used = CldFieldSize(cld_clearness);
}

void CldSelectVisible(i32 heading, i32 pitch) {
  CldFreeVisible();
  cld_heading = heading;
  cld_pitch = pitch;
  if (!cld_field) return;
  const CLOUD* field = CldPointer<CLOUD>(cld_field);
  // A prefix of the field is used, so a lower clearness adds clouds without moving those already
  // there.
  const u16 used = std::min(cld_field_used, cld_field_count);
  std::vector<CLD_VISIBLE> seen;
  for (u16 i = 0; i < used; ++i) {
    const i32 bearing = static_cast<i16>(field[i].bearing - heading);
    if (std::abs(bearing) < CLD_VISIBLE_BEARING &&
        std::abs(field[i].elevation + pitch) < CLD_VISIBLE_ELEVATION)
      seen.push_back(CLD_VISIBLE{field[i], 2});
  }
  // Clouds nearest the horizon come first and are painted first, so higher ones cover them. The
  // stable sort keeps field order for equal elevations.
  std::stable_sort(seen.begin(), seen.end(), [](const CLD_VISIBLE& a, const CLD_VISIBLE& b) {
    return a.cloud.elevation > b.cloud.elevation;
  });
  if (seen.empty()) return;
  void* pointer = nullptr;
  const u16 rc = MemAllocateMemory(static_cast<u32>(seen.size() * sizeof(CLD_VISIBLE)),
                                   &cld_visible, &pointer, MID_DRMDATA, 0);
  if (rc != 0) ErrFatal(rc);
  std::memcpy(pointer, seen.data(), seen.size() * sizeof(CLD_VISIBLE));
  cld_visible_count = static_cast<u16>(seen.size());
}

i32 CldDecodeMask(const u8* block, u32 size, u8* mask) {
  std::memset(mask, 0, CLD_MASK_BYTES);
  if (size < CLD_SKY_CODE) return 0;
  // The word at byte 2 is the last row with sky, hence the + 1. The limit of 480 keeps all writes
  // within the mask.
  const i32 rows = std::min<i32>(BytGetI16(block + 2) + 1, CLD_ROWS);
  if (rows <= 0) return 0;
  const u32 end = static_cast<u32>(rows) * CLD_COLUMNS;
  u32 at = 0;
  // The mask starts as all 0, so a run without sky just moves on. A sky run sets single bits up to
  // a byte boundary, then whole bytes, then the remaining bits.
  auto run = [&](u32 n, bool sky) {
    const u32 stop = std::min(end, at + n);
    for (; sky && at < stop && (at & 7); ++at) mask[at >> 3] |= static_cast<u8>(1u << (at & 7));
    for (; sky && at + 8 <= stop; at += 8) mask[at >> 3] = 0xFF;
    for (; at < stop; ++at)
      if (sky) mask[at >> 3] |= static_cast<u8>(1u << (at & 7));
  };
  for (u32 i = CLD_SKY_CODE; i < size && at < end;) {
    const u8 code = block[i++];
    const u8 low = code & 0x1F;
    const bool sky = code < 0x80;
    // The top three bits choose the kind of run: to the end of the row, a length in the low five
    // bits, or a 13-bit length using the next byte. The bytes 0x61 0x40 mean 320 sky pixels, and
    // 0xA5 means 5 pixels without sky.
    switch (code & 0xE0) {
      case 0x00:
      case 0xE0: return rows;
      case 0x20:
      case 0x80: run(CLD_COLUMNS - at % CLD_COLUMNS, sky); break;
      case 0x40:
      case 0xA0: run(low, sky); break;
      case 0x60:
      case 0xC0:
        if (i >= size) return rows;
        run(static_cast<u32>(low) << 8 | block[i++], sky);
        break;
    }
  }
  return rows;
}

void CldPrepare(u16 photo, MEMHANDLE picture, MEMHANDLE sky) {
  (void)picture;
  cld_visible_count = 0;
  const u16 rc = MemLockMemoryBlock(sky);
  if (rc != 0) ErrFatal(rc);
  const CAMERA_VIEW* camera = PhoCameraBlock(photo);
  // Must come before the selection, which reads the number of clouds in use set here.
  CldSetCoverLevel(CldGetCoverLevel());
  CldSelectVisible(CldAngle(camera->sin_heading, camera->cos_heading),
                   CldAngle(camera->sin_pitch, camera->cos_pitch));
  MEM_ALLOCATION_OFF off;
  cld_sky_rows =
      CldDecodeMask(CldPointer<u8>(sky), MemGetSizeofMemoryBlock(sky), CldPointer<u8>(cld_mask));
  cld_horizon = std::min(cld_sky_rows, CLD_HORIZON_LIMIT);
  cld_row = -1;
  cld_next_cloud = 0;
  cld_gradient_done = false;
}

u16 CldRender(u16 photo, MEMHANDLE picture, MEMHANDLE sky, u32 deadline) {
  (void)photo;
  MEM_ALLOCATION_OFF off;
  u16* pixels = CldPointer<u16>(picture);
  const u8* mask = CldPointer<u8>(cld_mask);
  // With no rows both passes paint nothing, yet the call still reaches CldAbandon and releases the
  // sky block.
  if (!mask || !pixels) cld_sky_rows = 0;
  const u32 stop = deadline - CLD_RESERVE_TICKS;
  // The signed difference stays right when the tick counter wraps: a stop of 5 seen at 0xFFFFFFF0
  // leaves 21 ticks.
  auto time_left = [&] { return static_cast<i32>(stop - TimGetTicks()) > 0; };
  if (!cld_gradient_done) {
    if (cld_row < 0) cld_row = 0;
    for (; cld_row < cld_sky_rows; ++cld_row) {
      // The test comes before a row is started, so cld_row names the first unpainted row and the
      // next call resumes there.
      if (!time_left()) return 1;
      CldPaintRow(pixels, mask, cld_row);
    }
    cld_row = -1;
    cld_gradient_done = true;
  }
  // Clouds blend with what is already in the picture, so they wait for the whole gradient.
  if (OptGetOption(OPT_CLOUDS) == 1) {
    const CLD_VISIBLE* visible = CldPointer<CLD_VISIBLE>(cld_visible);
    for (; cld_next_cloud < cld_visible_count; ++cld_next_cloud) {
      if (!time_left()) return 1;
      CldPaintCloud(pixels, mask, visible[cld_next_cloud].cloud);
    }
  }
  CldAbandon(sky);
  return 0;
}

void CldAbandon(MEMHANDLE sky) {
  CldFreeVisible();
  // The lock test allows a second call, or one for a block that was not locked.
  if (sky && MemIsMemoryLocked(sky)) MemUnLockMemoryBlock(sky);
  cld_row = -1;
  cld_next_cloud = 0;
  // Left finished, so a later CldRender without a new CldPrepare paints nothing and returns 0.
  cld_gradient_done = true;
}

const CLOUD* CldGetField(u16* count) {
  *count = cld_field_count;
  return CldPointer<CLOUD>(cld_field);
}
const CLOUD* CldGetVisible(u16* count) {
  *count = cld_visible_count;
  // The returned pointer is into this shared vector and holds until the next call.
  static std::vector<CLOUD> copy;
  copy.clear();
  const CLD_VISIBLE* visible = CldPointer<CLD_VISIBLE>(cld_visible);
  for (u16 i = 0; i < cld_visible_count; ++i) copy.push_back(visible[i].cloud);
  return copy.data();
}
const u8* CldGetMask() { return CldPointer<u8>(cld_mask); }
const u8* CldGetPalette() { return cld_palette; }
i32 CldGetSkyRows() { return cld_sky_rows; }
MEMHANDLE CldGetPicture(u16 index) { return index < CLD_PICTURES ? cld_pictures[index] : 0; }

void CldResetModule() {
  for (u16 i = 0; i < CLD_PICTURES; ++i) cld_pictures[i] = 0, cld_picture_height[i] = 0;
  std::memset(cld_palette, 0, sizeof cld_palette);
  // The handles are dropped without freeing their blocks.
  cld_field = cld_mask = cld_visible = 0;
  cld_field_count = cld_visible_count = 0;
  cld_field_used = CLD_FIELD_CLOUDS;
  cld_clearness = 0;
  cld_sky_rows = cld_horizon = cld_heading = cld_pitch = 0;
  cld_row = -1;
  cld_next_cloud = 0;
  cld_gradient_done = false;
}
