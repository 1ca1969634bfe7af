// The golfer's shadow (see shadow.h).
#include "course/scene/shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/playmode.h"
#include "core/prefetch.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/scene/flag.h"
#include "course/scene/overlay.h"
#include "course/views.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/catalogue.h"

namespace {
// Room for a whole path with its closing zero; ShdFileName cuts longer names to fit.
enum : u16 { SHD_NAME_SIZE = 260 };
enum : u8 { SHD_FORMAT = 0x86 };
enum : i16 { SHD_BEHIND = 32767 };  // a grid point's y when it lies behind the camera
enum : u32 { SHD_GRID_I = 17, SHD_GRID_J = 9 };

// What a picture was made from. A change in ball or bar makes the shape wrong and costs a rebuild,
// while a change in frame, flag_on or flag_hold only costs a redraw. ShdInputsDiffer tests the two
// groups apart.
struct SHD_INPUTS {
  i32 ball[3];
  u16 bar;
  u32 frame;
  u16 flag_on, flag_hold;
};

// Everything kept between messages. ShdBuildShape turns data and the ball into index and box;
// ShdDrawPicture decodes a frame of data into map, then looks map up through index to darken the
// photo. The memory handles are owned here and ShdFree releases them.
struct SHD_STATE {
  MEMHANDLE data;   // the shade file, or its head and the data after it
  u16 head_only;    // 1 when read by ShdLoadChecked
  u16 pending;      // a prefetch is under way
  u16 pending_id;   // its item
  MEMHANDLE index;  // a map index per pixel of the box
  MEMHANDLE map;    // the decoded frame
  // shape_valid says that index and box still fit the loaded file, the ball and the bar. drawn
  // says that no picture work is left for the present inputs; it is also set after a failed build,
  // so that no drawing is tried.
  u16 shape_valid, drawn;
  // 0 until the first frame command has filled last, which holds nothing worth comparing before
  // that.
  u16 have_inputs;
  SHD_INPUTS last;
  i16 box[4];
  // Part of the state and not a local of ShdPrefetch, because the load can finish after that
  // function has returned.
  PRE_FILE_REQUEST request;
};
SHD_STATE shd{};
SHD_HOOKS shd_hooks{};
// The flag whose visible pixels the shadow leaves alone; tests give their own.
const SHD_FLAG_SOURCE shd_real_flag = {FlgIsOnScreen, FlgGetWaveHold, FlgGetOcclusionMask};
SHD_FLAG_SOURCE shd_flag = shd_real_flag;
// Darkened channel value by level (map value / 4) and old value. With 64 columns it serves 5-bit
// and 6-bit channels alike.
u8 shd_shading[16][64];

template <class T>
T* ShdPointer(MEMHANDLE handle) {
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);  // a bad handle is the memory manager's fatal error
  return static_cast<T*>(p);
}

// 0 stands for no window, and callers test for it before they send messages.
u16 ShdWindow() {
  return WinIsWindowIDInUse(WID_SHADOW) ? WinGetWinHandleFromWindowID(WID_SHADOW) : 0;
}
u16 ShdOn() { return OptGetOption(OPT_SHADOWS) ? 1 : 0; }
u16 ShdBarShown() { return WinIsWindowIDInUse(WID_FEEDBACKBAR) ? WinIsFeedbackBarShown() : 0; }
u16 ShdFlagOnScreen() { return shd_flag.on_screen ? shd_flag.on_screen() : 0; }
u16 ShdFlagHold() { return shd_flag.hold ? shd_flag.hold() : 0; }

BITMAP_INFO* ShdBitmap(u16 window) {
  BITMAP_INFO* info = nullptr;
  if (!window || WinGetBitmapInfo(window, &info) != 0) return nullptr;
  return info;
}

// The window's picture: 20 x 20 pixels of the colour key.
u16 ShdGiveBlankBitmap(u16 window) {
  u16 status = 0;
  BITMAP_INFO* record = WinMakeBitmapRecord(window, 0, &status);
  if (!record) return 0;
  // The record's own pixel block is given back first, since its handle is about to be overwritten
  // by the new 800-byte block (20 x 20 x 2).
  MemFreeMemory(&record->pixels);
  void* p = nullptr;
  if (MemAllocateMemory(SHD_BLANK_SIDE * SHD_BLANK_SIDE * 2, &record->pixels, &p, MID_BITMAP, 0))
    return 0;
  u16* pixels = static_cast<u16*>(p);
  std::fill(pixels, pixels + SHD_BLANK_SIDE * SHD_BLANK_SIDE, DspColourKey);
  record->format = SHD_FORMAT;
  record->width = record->height = SHD_BLANK_SIDE;
  WinSetSize(window, SHD_BLANK_SIDE, SHD_BLANK_SIDE);
  return 1;
}

// The head's fields, from a block that holds at least the head.
u16 ShdHead16(u32 at) { return BytGetU16(ShdPointer<u8>(shd.data) + at); }

// A version other than the one read frees the block again.
u16 ShdKeepIfCurrent(MEMHANDLE* block) {
  // Takes ownership either way: the block becomes shd.data or is freed. The size is tested before
  // the version is read, so a block shorter than the head is refused without reading past its end.
  const u32 size = MemGetSizeofMemoryBlock(*block);
  const u8* bytes = ShdPointer<u8>(*block);
  if (size < SHD_HEAD_BYTES || BytGetU16(bytes + SHD_AT_VERSION) != SHD_VERSION) {
    MemFreeMemory(block);
    return 0;
  }
  // The old file goes only after the new one has passed both tests.
  MemFreeMemory(&shd.data);
  shd.data = *block;
  *block = 0;
  // Ball position, sun, stretch and size come from the head, so another file needs another shape.
  shd.shape_valid = 0;
  return 1;
}

// The file name of an animation's shade file.
void ShdFileName(const char* name, char* out) {
  std::snprintf(out, SHD_NAME_SIZE, "%s", name);
  char* dot = std::strrchr(out, '.');
  const char* folder = std::strrchr(out, '\\');
  // The dot counts as an extension only after the last backslash: "a.b\drive" becomes
  // "a.b\drive.SHD", while "a\drive.x" loses its ".x" first.
  if (dot && (!folder || dot > folder)) *dot = 0;
  const size_t n = std::strlen(out);
  std::snprintf(out + n, SHD_NAME_SIZE - n, ".SHD");
}

// Level l keeps (l + 48) / 63 of a channel. Level 0 is the darkest, turning 31 into 48 * 31 / 63 =
// 23, and level 15 gives 63 / 63, which changes nothing.
void ShdFillShading() {
  for (u32 l = 0; l < 16; ++l)
    for (u32 c = 0; c < 64; ++c) shd_shading[l][c] = static_cast<u8>((l + 48) * c / 63);
}

// Grid turns in 16.16 metres: (x, z) by an angle in radians.
void ShdTurn(f64 angle, i32 v[2]) {
  const f64 s = std::sin(angle), c = std::cos(angle);
  // Both parts are copied before either is written, since the turn works in place and each result
  // needs both old values.
  const f64 x = v[0], z = v[1];
  v[0] = static_cast<i32>(c * x - s * z);
  v[1] = static_cast<i32>(s * x + c * z);
}

// Where a grid line crosses a scan row: the pixel column, and the map column and row (0 to 127)
// that belong there.
struct SHD_EDGE {
  i16 x;
  u8 map_x, map_y;
};
struct SHD_ROW {
  u16 count;
  SHD_EDGE edges[SHD_MAX_EDGES];
};

// Adds the rows a segment crosses (from the first point's row toward the second's, that row
// left out) to the edge table of the box's rows.
void ShdAddSegment(std::vector<SHD_ROW>* rows, const i16 box[4], const i16 a[2], const i16 b[2],
                   i32 ax, i32 ay, i32 bx, i32 by) {
  const i32 dy = b[1] - a[1];
  // A level segment crosses no rows, and leaving here also keeps n, the divisor below, above zero.
  if (dy == 0) return;
  const i32 step = dy > 0 ? 1 : -1, n = dy * step;
  // Positions are 16.16 with half a pixel added, so the shift rounds to the nearest column. From
  // (10, 100) to (14, 102), dx is 2.0 a row: row 100 gets x 10, row 101 gets x 12, and row 102 is
  // left to the next segment of the line.
  const i64 x0 = i64{a[0]} * 65536 + 0x8000;
  const i64 dx = i64{b[0] - a[0]} * 65536 / n;
  const i64 dmx = (i64{bx} - ax) / n, dmy = (i64{by} - ay) / n;
  for (i32 k = 0; k < n; ++k) {
    const i32 y = a[1] + k * step;
    // Rows outside the box are skipped and not cut off beforehand, so k still counts from the
    // segment's start and the interpolation stays true.
    if (y < box[1] || y >= box[3]) continue;
    SHD_ROW& row = (*rows)[static_cast<size_t>(y - box[1])];
    // A full row drops further edges, which keeps writes inside the fixed array.
    if (row.count >= SHD_MAX_EDGES) continue;
    const i64 x = (x0 + dx * k) >> 16;
    row.edges[row.count++] = {static_cast<i16>(std::clamp<i64>(x, -32768, 32767)),
                              static_cast<u8>((ax + dmx * k) >> 16),
                              static_cast<u8>((ay + dmy * k) >> 16)};
  }
}

// Fills each row's runs between consecutive edges with the interpolated map index.
void ShdFillSpans(std::vector<SHD_ROW>* rows, const i16 box[4], u16* index) {
  const i32 w = box[2] - box[0];
  for (size_t r = 0; r < rows->size(); ++r) {
    SHD_ROW& row = (*rows)[r];
    if (row.count < 2) continue;
    // Edges arrive in the order of the grid lines, but the fill needs them from left to right.
    std::sort(row.edges, row.edges + row.count,
              [](const SHD_EDGE& p, const SHD_EDGE& q) { return p.x < q.x; });
    for (u16 e = 0; e + 1 < row.count; ++e) {
      const SHD_EDGE& p = row.edges[e];
      const SHD_EDGE& q = row.edges[e + 1];
      // Neighbouring grid lines are about 8 map columns apart (127 / 16). A jump of more than 64
      // means the two edges do not bound one strip of the grid, so the gap stays empty.
      if (std::abs(q.map_x - p.map_x) > 64 || std::abs(q.map_y - p.map_y) > 64) continue;
      const i32 span = q.x - p.x;
      // With two edges on the same column the loop body does not run, so span is not zero where it
      // divides. The right edge's pixel is left to the next run.
      for (i32 x = p.x; x < q.x; ++x) {
        if (x < box[0] || x >= box[2]) continue;
        const i32 t = x - p.x;
        const i32 mx = p.map_x + (q.map_x - p.map_x) * t / span;
        const i32 my = p.map_y + (q.map_y - p.map_y) * t / span;
        // The largest index is 127 + 127 * 128 = 16383, so a real entry cannot be mistaken for
        // SHD_NO_SHADOW (0xFFFF).
        index[r * static_cast<u32>(w) + static_cast<u32>(x - box[0])] =
            static_cast<u16>(mx + my * SHD_MAP_SIDE);
      }
    }
  }
}

// Clears the index entries that the mask (a byte a pixel of the box) hides.
void ShdApplyMask(const u8* mask, u16* index, u32 count) {
  for (u32 i = 0; i < count; ++i)
    if (!mask[i]) index[i] = SHD_NO_SHADOW;
}

// Hides the index entries behind nearer ground and the hole's objects, and under the bar.
void ShdHideBehind(const i16 box[4], u16* index, u16 projects, i32 depth) {
  const u32 w = static_cast<u32>(box[2] - box[0]), h = static_cast<u32>(box[3] - box[1]);
  MEMHANDLE mask = 0;
  void* p = nullptr;
  // Without memory for the mask the index stays as it is, and the shadow is drawn unhidden.
  if (MemAllocateMemory(w * h, &mask, &p, MID_MAT5, 0)) return;
  // All pixels start as visible; the two calls below clear what is covered.
  std::memset(p, 255, w * h);
  // The mask calls take the last column and row themselves, while box holds the ones after them.
  const i16 inclusive[4] = {box[0], box[1], static_cast<i16>(box[2] - 1),
                            static_cast<i16>(box[3] - 1)};
  // The depth is the ball's, so it is of use only when the ball projected.
  if (projects) OccBuildMask(mask, inclusive, depth, 0, 3);
  if (ShdBarShown()) WinMaskFeedbackBar(mask, inclusive);
  ShdApplyMask(ShdPointer<u8>(mask), index, w * h);
  MemFreeMemory(&mask);
}

// The overlap of two rectangles (x, y, w, h); false when empty.
bool ShdOverlap(const i16 a[4], const i16 b[4], i16 out[4]) {
  // Sums are made in 32 bits. Rectangles (0, 0, 20, 20) and (15, 5, 20, 20) give (15, 5, 5, 15);
  // ones that merely touch count as empty.
  const i32 x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
  const i32 x1 = std::min(a[0] + a[2], b[0] + b[2]), y1 = std::min(a[1] + a[3], b[1] + b[3]);
  if (x1 <= x0 || y1 <= y0) return false;
  out[0] = static_cast<i16>(x0), out[1] = static_cast<i16>(y0);
  out[2] = static_cast<i16>(x1 - x0), out[3] = static_cast<i16>(y1 - y0);
  return true;
}

// Keys the window's pixels where a mask over a part of it (x, y, w, h) is non-zero.
void ShdKeyWhere(u16* pixels, const i16 box[4], const u8* mask, const i16 part[4]) {
  // part must lie inside box, because nothing is checked here; callers get it from ShdOverlap with
  // the window's rectangle. With box starting at column 100 and part at 110, mask column 0 lands
  // on window column 10.
  const i32 w = box[2] - box[0];
  for (i32 y = 0; y < part[3]; ++y)
    for (i32 x = 0; x < part[2]; ++x)
      if (mask[y * part[2] + x])
        pixels[(part[1] - box[1] + y) * w + (part[0] - box[0] + x)] = DspColourKey;
}

// The golfer's and the visible flag's pixels are never shaded.
void ShdCutOut(u16* pixels, const i16 box[4]) {
  // ShdOverlap wants x, y, width and height, so the box's exclusive right and bottom are turned
  // into sizes.
  const i16 window[4] = {box[0], box[1], static_cast<i16>(box[2] - box[0]),
                         static_cast<i16>(box[3] - box[1])};
  u16 gx = 0, gy = 0, gw = 0, gh = 0;
  AnmGetScreenPos(&gx, &gy);
  AnmGetFrameSize(&gw, &gh);
  const i16 golfer[4] = {static_cast<i16>(gx), static_cast<i16>(gy), static_cast<i16>(gw),
                         static_cast<i16>(gh)};
  i16 part[4];
  MEMHANDLE mask = 0;
  void* p = nullptr;
  if (gw && gh && ShdOverlap(window, golfer, part) &&
      MemAllocateMemory(u32(part[2]) * u32(part[3]), &mask, &p, MID_MAT5, 0) == 0) {
    // Starts with nothing to cut, so only pixels the golfer's mask marks are keyed.
    std::memset(p, 0, u32(part[2]) * u32(part[3]));
    AnmCopyGolferMask(mask, part, 0);
    ShdKeyWhere(pixels, box, ShdPointer<u8>(mask), part);
    MemFreeMemory(&mask);
  }
  if (!ShdFlagOnScreen()) return;
  MASK_RECT flag{shd_flag.occlusion_mask ? shd_flag.occlusion_mask() : MEMHANDLE{0}, 0, 0, 0, 0};
  i16 bounds[4];
  // The flag's mask is used only while its hold word is 0 and both the mask and the bounds of its
  // window are to be had. Otherwise the whole rectangles of the windows below are cut out.
  const bool masked =
      !ShdFlagHold() && flag.mask && WinGetBoundsFromWindowID(WID_FLAG, bounds) == 0;
  if (masked) flag = MASK_RECT{flag.mask, bounds[0], bounds[1], bounds[2], bounds[3]};
  for (u16 wid : {WID_POLE, WID_FLAGTIMER}) {
    if (!WinIsWindowIDInUse(wid) || WinGetBoundsFromWindowID(wid, bounds) != 0) continue;
    const i16 rect[4] = {bounds[0], bounds[1], static_cast<i16>(bounds[2] - bounds[0]),
                         static_cast<i16>(bounds[3] - bounds[1])};
    if (!ShdOverlap(window, rect, part)) continue;
    const u32 size = u32(part[2]) * u32(part[3]);
    if (MemAllocateMemory(size, &mask, &p, MID_MAT5, 0) != 0) continue;
    // Starts as cut everywhere. When masked, the AND below keeps only the pixels where the flag
    // shows, lining up the two masks by their screen rectangles.
    std::memset(p, 255, size);
    MASK_RECT cut{mask, part[0], part[1], static_cast<i16>(part[0] + part[2]),
                  static_cast<i16>(part[1] + part[3])};
    if (masked) MskCombine(&cut, &flag, MSK_AND);
    ShdKeyWhere(pixels, box, ShdPointer<u8>(mask), part);
    MemFreeMemory(&mask);
  }
}

// With shape set, compares what the index depends on; otherwise what only the picture depends on.
bool ShdInputsDiffer(const SHD_INPUTS& a, const SHD_INPUTS& b, bool shape) {
  if (shape) return std::memcmp(a.ball, b.ball, sizeof a.ball) != 0 || a.bar != b.bar;
  return a.frame != b.frame || a.flag_on != b.flag_on || a.flag_hold != b.flag_hold;
}

void ShdPrefetchDone(PRE_FILE_REQUEST* request, u16 code) {
  // Cleared on success and failure alike, so a later ShdWaitForLoad does not wait for an item that
  // has ended.
  shd.pending = 0;
  if (code == PRE_LOAD_DONE && ShdKeepIfCurrent(&request->block)) {
    shd.head_only = 0;
    return;
  }
  MemFreeMemory(&request->block);
  ShdHideAndFree();
}
}  // namespace

void ShdSetHooks(const SHD_HOOKS* hooks) { shd_hooks = hooks ? *hooks : SHD_HOOKS{}; }
void ShdSetFlagSource(const SHD_FLAG_SOURCE* source) {
  shd_flag = source ? *source : shd_real_flag;
}

i16 ShdCreateWindow(u16 parent) {
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, WID_SHADOW, CLS_SHADOW, WSTYLE_HIDDEN, 10, 10,
                                   SHD_BLANK_SIDE, SHD_BLANK_SIDE, parent, 3))
    return static_cast<i16>(status);
  // The result may be ignored, because ShdBuildShape tries again when the window has no bitmap.
  ShdGiveBlankBitmap(window);
  WinSendMessage(window, MSG_HIDE, 0, 0);
  return 0;
}

void ShdApplyOption() {
  const u16 screen = shd_hooks.return_screen ? shd_hooks.return_screen() : 0;
  // Tested before the swing, so turning the shadows off frees everything even when no swing is
  // loaded.
  if (!ShdOn()) {
    ShdHideAndFree();
    return;
  }
  if (screen == 2 || AnmGetLoadedSwing() == ANM_NO_SWING) return;
  char name[SHD_NAME_SIZE] = "";
  SwgGetGolferFolder(name, sizeof name);
  SwgAppendSwingFileName(name, sizeof name, static_cast<u8>(AnmGetLoadedSwing()));
  ShdLoad(name);
}

u16 ShdLoad(const char* name) {
  if (!ShdOn()) return 0;
  char path[SHD_NAME_SIZE];
  ShdFileName(name, path);
  MEMHANDLE block = 0;
  if (!FilLoadWhole(path, sizeof path, &block, 0) || !block) return 0;
  // From here the block is either shd.data or already freed, so there is nothing to release.
  if (!ShdKeepIfCurrent(&block)) return 0;
  shd.head_only = 0;
  return 1;
}

// Reads the head, then only the data length it names, into one block. A failure at any step also
// hides the shadow and frees what was loaded before.
u16 ShdLoadChecked(const char* name) {
  if (!ShdOn()) return 0;
  char path[SHD_NAME_SIZE];
  ShdFileName(name, path);
  i16 file = 0;
  u8 head[SHD_HEAD_BYTES];
  MEMHANDLE block = 0;
  bool ok = FilOpen(&file, path, sizeof path, FIL_READ) == 0;
  if (ok) {
    const i32 length = FilLength(file);
    ok = FilRead(file, head, SHD_HEAD_BYTES) == static_cast<i32>(SHD_HEAD_BYTES) &&
         BytGetU16(head + SHD_AT_VERSION) == SHD_VERSION;
    const u32 rest = ok ? BytGetU32(head + SHD_AT_DATA_LENGTH) : 0;
    // The head was read in full, so the length is taken to be at least 46 and the subtraction does
    // not wrap. A file of 1046 bytes allows a data length of up to 1000.
    ok = ok && length >= 0 && rest <= static_cast<u32>(length) - SHD_HEAD_BYTES;
    void* p = nullptr;
    ok = ok && MemAllocateMemory(SHD_HEAD_BYTES + rest, &block, &p, MID_MAT10, 0) == 0;
    if (ok) {
      // Done on the copy in memory. With one frame, ShdDecodeFrame turns any frame number into 0
      // and, as head_only is set, reads the data right behind the head and not through the index.
      BytPutU16(head + SHD_AT_FRAMES, 1);
      std::memcpy(p, head, SHD_HEAD_BYTES);
      ok = FilRead(file, static_cast<u8*>(p) + SHD_HEAD_BYTES, rest) == static_cast<i32>(rest);
    }
    FilClose(file);
  }
  if (!ok || !ShdKeepIfCurrent(&block)) {
    MemFreeMemory(&block);
    ShdHideAndFree();
    return 0;
  }
  shd.head_only = 1;
  return 1;
}

u16 ShdPrefetch(const char* name) {
  if (!ShdOn()) return 0;
  // The old file goes at once, not when the new one arrives, so a frame command in between has to
  // wait for the load.
  MemFreeMemory(&shd.data);
  shd.shape_valid = 0;
  // Only one prefetch is followed at a time; an earlier one leaves the list before its request is
  // reset.
  if (shd.pending) PreRemoveItem(shd.pending_id);
  shd.pending = 0;
  char path[SHD_NAME_SIZE];
  ShdFileName(name, path);
  shd.request = PRE_FILE_REQUEST{};
  shd.request.done = ShdPrefetchDone;
  // Set before queueing because ShdPrefetchDone clears it. Setting it afterwards would mark a load
  // that ended inside the call as still pending.
  shd.pending = 1;
  if (PreAddWholeFile(path, &shd.request) != 0) {
    shd.pending = 0;
    return 0;
  }
  shd.pending_id = shd.request.slot_id;
  return shd.pending;
}

u16 ShdLoadPending() { return shd.pending; }
void ShdWaitForLoad() {
  if (shd.pending) PreWaitForItem(shd.pending_id);
}

// Releases the file, the shape and the window's pixels but keeps the window itself. ShdBuildShape
// can make all but the file again.
void ShdFree() {
  MemFreeMemory(&shd.index);
  MemFreeMemory(&shd.data);
  MemFreeMemory(&shd.map);
  if (BITMAP_INFO* info = ShdBitmap(ShdWindow())) {
    MemFreeMemory(&info->pixels);
    info->format = 0;
  }
  shd.shape_valid = 0;
}

void ShdHideAndFree() {
  ShdHideWindow();
  ShdFree();
}

void ShdHideWindow() {
  if (const u16 window = ShdWindow()) WinSendMessage(window, MSG_HIDE, 0, 0);
}

// Makes the next frame command draw again even when its inputs are unchanged; the shape is kept.
void ShdInvalidatePicture() { shd.drawn = 0; }

// Lays a grid on the ground around the ball, projects it, and scan-converts its lines into a map
// index per pixel of the box. Callers must set shape_valid themselves on 1. Once the window is
// found, each failure ends in ShdHideAndFree, which also drops the loaded file.
u16 ShdBuildShape() {
  if (!ShdOn()) return 0;
  u16 window = ShdWindow();
  if (!window) return 0;
  if (!ShdBitmap(window)) {
    if (!ShdGiveBlankBitmap(window)) {
      ShdHideAndFree();
      return 0;
    }
    WinSendMessage(window, MSG_SHOW, 0, 0);
    WinSendMessage(window, MSG_HIDE, 0, 0);
  }
  i32 ball[3];
  PrvBallPosition(ball);
  // The golfer's scale at the ball, 1 when it does not project.
  i16 screen[2];
  const u16 projects = CamProjectPoint(ball, screen, 0) != CAM_BEHIND;
  // Read straight after the ball's projection, before the grid points are projected.
  const i32 depth = CamLastDepth();
  const f64 scale = projects ? ShdScaleRatio(depth) : 1.0;
  if (!ShdBitmap(window) || !shd.data || MemGetSizeofMemoryBlock(shd.data) < SHD_HEAD_BYTES) {
    ShdHideAndFree();
    return 0;
  }
  const i32 mx = ShdHead16(SHD_AT_BALL_X), my = ShdHead16(SHD_AT_BALL_Y);
  // The field is signed degrees, while ShdHead16 returns it unsigned.
  f64 sun = static_cast<i16>(ShdHead16(SHD_AT_SUN));
  const i32 stretch = ShdHead16(SHD_AT_STRETCH), size = ShdHead16(SHD_AT_SIZE);
  // The ground axes: U along the view toward the eye, V across to the right.
  i32 u[2] = {0, 65536}, v[2] = {65536 * stretch / 100, 0};
  // V and the sun's angle change sign together, so the map is mirrored along with its light.
  if (!PrvIsLeftHanded()) {
    v[0] = -v[0];
    sun = -sun;
  }
  const i32 heading = CamViewHeading(0);
  // A full turn is 65536 heading units: 16384 gives a quarter turn, about 1.57 radians.
  const f64 h = heading * 2 * 3.14159265358979 / 65536;
  // 57.296 is degrees per radian, and the arc tangent folds the heading into -pi to pi.
  const f64 turn = sun / 57.296 + std::atan2(std::sin(h), std::cos(h));
  ShdTurn(turn, u);
  ShdTurn(turn, v);
  // The lean: the grid's rows tilted with the bearing of the ball off the view's axis.
  i32 eye[3];
  CamGetEye(eye, 0);
  const f64 e = 3.14159265 -
                std::atan2(static_cast<f64>(ball[0] - eye[0]), static_cast<f64>(ball[2] - eye[2])) -
                h;
  const i32 hx = static_cast<i32>(std::sin(h) * 65536) >> 4;
  const i32 hz = -static_cast<i32>(std::cos(h) * 65536) >> 4;
  const f64 t = std::tan(e);
  const i32 kx = static_cast<i32>(-hz * t), kz = static_cast<i32>(hx * t);
  for (i32* w : {u, v}) {
    const i32 d = (w[0] * hx + w[1] * hz) >> 10;
    w[0] += (d * kx) >> 10;
    w[1] += (d * kz) >> 10;
  }
  // The grid's steps.
  const f64 s2 = scale * size / 100;
  i32 su[2], sv[2];
  for (int k = 0; k < 2; ++k) {
    // The grid spans 230 / 64, about 3.59 metres, both ways at scale 1: 8 steps along U and 16
    // along V. A U part of 65536 gives 29440 a step, about 0.45 metres.
    su[k] = static_cast<i32>(u[k] * 230 / 8 / 64 * s2);
    sv[k] = static_cast<i32>(v[k] * 230 / 16 / 64 * s2);
  }
  const f64 oa = (my - 64) / 128.0 * 3.5999755859375 * s2;
  const f64 ob = (mx - 64) / 128.0 * 3.5999755859375 * s2;
  i32 b[3] = {ball[0], ball[1], ball[2]};
  b[0] += static_cast<i32>(u[0] * oa - v[0] * ob);
  b[2] += static_cast<i32>(u[1] * oa - v[1] * ob);
  // The grid on the ground, projected.
  i16 points[SHD_GRID_I][SHD_GRID_J][2];
  // Starts inside out, so if no grid point projects it stays empty and the test after the loop
  // catches it.
  i16 box[4] = {640, 480, 0, 0};
  for (u32 i = 0; i < SHD_GRID_I; ++i)
    for (u32 j = 0; j < SHD_GRID_J; ++j) {
      // The steps are centred on b: for i = 8 and j = 4 the terms cancel and the point is b
      // itself. i runs along V, j against U.
      i32 p[3] = {b[0] + su[0] * 8 / 2 - sv[0] * 16 / 2 + static_cast<i32>(i) * sv[0] -
                      static_cast<i32>(j) * su[0],
                  0,
                  b[2] + su[1] * 8 / 2 - sv[1] * 16 / 2 + static_cast<i32>(i) * sv[1] -
                      static_cast<i32>(j) * su[1]};
      // Each point takes its own ground height, so the shadow follows slopes.
      p[1] = TerGroundHeight(p);
      i16* s = points[i][j];
      if (CamProjectPoint(p, s, 0) == CAM_BEHIND) {
        // A point behind the camera has no usable place on the screen: it stays out of the box,
        // and segment drops the lines that touch it.
        s[1] = SHD_BEHIND;
        continue;
      }
      box[0] = std::min(box[0], s[0]);
      box[1] = std::min(box[1], s[1]);
      // Right and bottom are exclusive, with a few pixels to spare: x = 100 gives 105.
      box[2] = std::max<i16>(box[2], static_cast<i16>(s[0] + 5));
      box[3] = std::max<i16>(box[3], static_cast<i16>(s[1] + 5));
    }
  if (box[2] <= box[0] || box[3] <= box[1]) {
    ShdHideAndFree();
    return 0;
  }
  ScrClipRectToScreen(box);
  if (PmdGet()->lesson && shd_hooks.lesson_view_rect) {
    i16 view[4];
    shd_hooks.lesson_view_rect(view);
    box[0] = std::max(box[0], view[0]), box[1] = std::max(box[1], view[1]);
    box[2] = std::min(box[2], view[2]), box[3] = std::min(box[3], view[3]);
  }
  // Tested again, because clipping to the screen or the lesson's view can leave nothing.
  if (box[2] <= box[0] || box[3] <= box[1]) {
    ShdHideAndFree();
    return 0;
  }
  ShdFitRows(box);
  const u16 w = static_cast<u16>(box[2] - box[0]), rows = static_cast<u16>(box[3] - box[1]);
  WIN_POINT at = {box[0], box[1]};
  WinSetPosition(window, &at);
  void* p = nullptr;
  // index needs two bytes a pixel and is fitted to each box. The map has a fixed size, so it is
  // allocated once and reused until ShdFree.
  if (!WinResizeBitmap(window, w, rows) || MemEnsureSize(&shd.index, u32{w} * rows * 2) ||
      (!shd.map && MemAllocateMemory(SHD_MAP_BYTES, &shd.map, &p, MID_MAT8, 0))) {
    ShdHideAndFree();
    return 0;
  }
  MemSetMemoryID(shd.index, MID_MAT5);
  u16* index = ShdPointer<u16>(shd.index);
  // Pixels that no run reaches must read as outside the shadow.
  std::fill(index, index + u32{w} * rows, SHD_NO_SHADOW);
  std::vector<SHD_ROW> table(rows);
  for (SHD_ROW& row : table) row.count = 0;
  // Grid points to map cells in 16.16: i = 0, 8, 16 give 0, 63.5, 127, and j = 0, 4, 8 give 127,
  // 63.5, 0.
  auto map_x = [](u32 i) { return static_cast<i32>(i * 127 * 65536 / 16); };
  auto map_y = [](u32 j) { return static_cast<i32>((127 - j * 127.0 / 8) * 65536); };
  auto segment = [&](u32 i0, u32 j0, u32 i1, u32 j1) {
    const i16* a = points[i0][j0];
    const i16* c = points[i1][j1];
    if (a[1] == SHD_BEHIND || c[1] == SHD_BEHIND) return;
    ShdAddSegment(&table, box, a, c, map_x(i0), map_y(j0), map_x(i1), map_y(j1));
  };
  // All 17 lines along j are traced, but only the two outer ones across them. Together they close
  // the outline, and the fill interpolates between neighbouring lines.
  for (u32 i = 0; i < SHD_GRID_I; ++i)
    for (u32 j = 0; j + 1 < SHD_GRID_J; ++j) segment(i, j, i, j + 1);
  for (u32 j : {0u, SHD_GRID_J - 1})
    for (u32 i = 0; i + 1 < SHD_GRID_I; ++i) segment(i, j, i + 1, j);
  ShdFillSpans(&table, box, index);
  ShdHideBehind(box, ShdPointer<u16>(shd.index), projects, depth);
  ShdFillShading();
  // Stored only when the shape is complete, since ShdDrawPicture takes the size of index and
  // pixels from it.
  std::copy(box, box + 4, shd.box);
  WinSendMessage(window, MSG_SHOW, 0, 0);
  return 1;
}

void ShdFitRows(i16 box[4]) {
  const i32 excess = box[3] - box[1] - SHD_MAX_ROWS;
  if (excess <= 0) return;
  // With 275 rows the excess is 5: 3 go from the top and 2 from the bottom, leaving 270.
  box[1] = static_cast<i16>(box[1] + (excess + 1) / 2);
  box[3] = static_cast<i16>(box[3] - excess / 2);
}

u16 ShdDecodeFrame(const u8* file, u32 size, u32 frame, u16 head_only, u8* map) {
  if (size < SHD_HEAD_BYTES) return 0;
  const u32 frames = BytGetU16(file + SHD_AT_FRAMES);
  if (frames == 0) return 0;
  frame = std::min(frame, frames - 1);
  u32 at = SHD_HEAD_BYTES;
  if (!(head_only && frames == 1)) {
    const u32 index = BytGetU32(file + SHD_AT_INDEX);
    // Worked out in 64 bits so that a large offset cannot wrap past the size test. With the index
    // at 46, the entry of frame 2 is at 46 + 2 * 6 = 58, and its first four bytes are the data's
    // offset.
    const u64 entry = u64{index} + u64{frame} * SHD_INDEX_ENTRY_BYTES;
    if (entry + SHD_INDEX_ENTRY_BYTES > size) return 0;
    at = BytGetU32(file + entry);
  }
  if (at >= size) return 0;
  u32 out = 0;
  while (out < SHD_MAP_BYTES && at < size) {
    const u8 c = file[at++];
    // A set top bit means a run: 0x83 repeats the next byte 4 times. Otherwise c + 1 plain bytes
    // follow: 0x02 copies 3. Values lose two bits, which brings them to 0 to 63.
    if (c & 0x80) {
      if (at >= size) break;
      const u8 value = static_cast<u8>(file[at++] >> 2);
      const u32 n = std::min<u32>((c & 127u) + 1, SHD_MAP_BYTES - out);
      std::memset(map + out, value, n);
      out += n;
    } else {
      // Cut to both the room left in the map and the bytes left in the file. All three limits are
      // at least 1 here, so the loop always moves on.
      const u32 n = std::min({u32{c} + 1, SHD_MAP_BYTES - out, size - at});
      for (u32 k = 0; k < n; ++k) map[out + k] = static_cast<u8>(file[at + k] >> 2);
      out += n;
      at += n;
    }
  }
  // A map the data ends early in: no shadow for the rest.
  if (out < SHD_MAP_BYTES) std::memset(map + out, 63, SHD_MAP_BYTES - out);
  return 1;
}

u16 ShdDrawPicture(u32 frame) {
  const u16 window = ShdWindow();
  BITMAP_INFO* info = ShdBitmap(window);
  if (!info || !shd.data || !shd.map || !shd.index) {
    ShdHideAndFree();
    return 0;
  }
  if (!ShdDecodeFrame(ShdPointer<u8>(shd.data), MemGetSizeofMemoryBlock(shd.data), frame,
                      shd.head_only, ShdPointer<u8>(shd.map))) {
    ShdHideAndFree();
    return 0;
  }
  const i16* box = shd.box;
  const u32 w = static_cast<u32>(box[2] - box[0]), h = static_cast<u32>(box[3] - box[1]);
  u16* pixels = ShdPointer<u16>(info->pixels);
  const u16 screen =
      WinIsWindowIDInUse(WID_GAMESCREEN) ? WinGetWinHandleFromWindowID(WID_GAMESCREEN) : 0;
  // Taken afresh for each picture, because the loop below darkens these pixels in place; starting
  // from the last result would darken them again.
  if (screen)
    WinCopyBitmapRectSized(screen, box[0], box[1], static_cast<i16>(w), static_cast<i16>(h),
                           reinterpret_cast<u8*>(pixels), w * h * 2);
  const u16* index = ShdPointer<u16>(shd.index);
  const u8* map = ShdPointer<u8>(shd.map);
  const bool layout_555 = DspColourDepth == 15;
  for (u32 k = 0; k < w * h; ++k) {
    // Pixels outside the shadow get the colour key, including those that ShdHideBehind cleared.
    if (index[k] == SHD_NO_SHADOW) {
      pixels[k] = DspColourKey;
      continue;
    }
    if (pixels[k] == DspColourKey) continue;
    const u8 m = map[index[k]];
    // 63 means no shadow, so the photo's pixel stays. Below that, 20 picks level 5, and a channel
    // of 31 becomes 53 * 31 / 63 = 26.
    if (m >= 63) continue;
    const u8* shade = shd_shading[m >> 2];
    const u32 c = pixels[k];
    pixels[k] =
        layout_555
            ? static_cast<u16>(shade[c >> 10 & 31] << 10 | shade[c >> 5 & 31] << 5 | shade[c & 31])
            : static_cast<u16>(shade[c >> 11] << 11 | shade[c >> 5 & 63] << 5 | shade[c & 31]);
  }
  // Comes last, so that the key replaces pixels already shaded.
  ShdCutOut(pixels, box);
  return 1;
}

i16 ShdWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const WINPROC picture = shd_hooks.picture_proc ? shd_hooks.picture_proc : WinBitmapProc;
  switch (message) {
    case MSG_PAINT:
      if (!ShdOn()) return 0;
      // The picture is brought up to date first, then painted; lparam carries the frame number
      // through both steps.
      WinSendMessage(window, MSG_COMMAND, SHD_COMMAND_FRAME, lparam);
      picture(window, message, wparam, lparam);
      return 0;
    case MSG_SHOW:
      // A show request is swallowed while there is no bitmap, so the window cannot appear without
      // a picture.
      if (!ShdOn() || !ShdBitmap(window)) return 1;
      WinDefWindowProc(window, message, wparam, lparam);
      return 1;
    case MSG_COMMAND: {
      if (wparam != SHD_COMMAND_FRAME) return picture(window, message, wparam, lparam), 1;
      if (!ShdOn()) return 0;
      // May run ShdPrefetchDone, which sets or frees shd.data, so the data is tested only
      // afterwards.
      ShdWaitForLoad();
      if (!shd.data) return 0;
      SHD_INPUTS now{};
      PrvBallPosition(now.ball);
      now.bar = ShdBarShown();
      now.frame = lparam;
      now.flag_on = ShdFlagOnScreen();
      now.flag_hold = ShdFlagHold();
      // Shape before picture: the next test reads shape_valid, so a lost shape also forces a
      // redraw. last is replaced only after both comparisons.
      if (!shd.have_inputs || ShdInputsDiffer(now, shd.last, true)) shd.shape_valid = 0;
      if (!shd.have_inputs || ShdInputsDiffer(now, shd.last, false) || !shd.shape_valid)
        shd.drawn = 0;
      shd.last = now;
      shd.have_inputs = 1;
      if (!shd.shape_valid) {
        if (ShdBuildShape()) {
          shd.shape_valid = 1;
          shd.drawn = 0;
        } else {
          // Skips the drawing below. shape_valid stays 0, so a later command builds again once
          // there is data.
          shd.drawn = 1;
        }
      }
      if (!shd.drawn) {
        ShdDrawPicture(lparam);
        shd.drawn = 1;
      }
      return 0;
    }
    case MSG_ENABLE:
    case MSG_DESTROY:
    case MSG_DISABLE:
    case MSG_HIDE:
    case MSG_KEY: WinDefWindowProc(window, message, wparam, lparam); return 1;
    // Mouse messages end here, so the shadow does not react to the pointer.
    case MSG_CREATE:
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
    case MSG_HOVER:
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_CLICK:
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONUP: return 0;
    default: picture(window, message, wparam, lparam); return 1;
  }
}

void ShdGetBox(i16 out[4]) { std::copy(shd.box, shd.box + 4, out); }
MEMHANDLE ShdGetIndexBlock() { return shd.index; }

// Forgets the handles without freeing their blocks.
void ShdResetModule() { shd = SHD_STATE{}; }

f64 ShdScaleRatio(i32 depth) {
  // A raw scale of 0 would be a divisor of 0, so it counts as ratio 1. A golfer's scale of 90 over
  // a raw 120 gives 0.75.
  const i32 raw = CamDepthToScale(depth);
  return raw ? static_cast<f64>(CamGolferScale(static_cast<u16>(raw))) / raw : 1.0;
}
