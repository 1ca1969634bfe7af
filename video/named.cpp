/*
 * Loads a clip by file name and draws its frames 1:1 into a window's picture. VidOpenClip makes
 * room for the frame data, and VidReadClipChunk is then called until it returns 1, which closes
 * the file and marks the clip open; before that the drawing functions draw nothing. The clip
 * itself is the shared record of VidGetClip, while the frame timing, the finished flag and the key
 * background switch are kept here.
 */
#include "video/named.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/playmode.h"
#include "core/soundhook.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "video/clip.h"

namespace {
const f64 VID_TICKS_PER_SECOND = 1193046.0;
const u32 VID_TOUCH_STRIDE = 65536;
const u32 VID_NAME_SIZE = 260;

const VID_SCREEN_HOOKS vid_no_hooks = {nullptr, nullptr, nullptr};
VID_SCREEN_HOOKS vid_hooks = vid_no_hooks;
u32 vid_frame_ticks = VID_DEFAULT_FRAME_TICKS;
u16 vid_finished = 0;
u16 vid_key_background = 1;
// Volatile, so that the reads of VidTouchData, whose sum nothing else uses, are not optimised
// away.
volatile u8 vid_touched = 0;

// An unset hook answers 0, which the callers take as "not playing" or "no window".
u16 VidAsk(u16 (*query)()) { return query ? query() : 0; }

// The window whose picture shows behind key pixels; 0 for none.
u16 VidBackgroundWindow() {
  if (PmdGet()->lesson)
    return WinIsWindowIDInUse(WID_GAMESCREEN) ? WinGetWinHandleFromWindowID(WID_GAMESCREEN) : 0;
  if (VidAsk(vid_hooks.intro_playing)) return VidAsk(vid_hooks.intro_window);
  return VidAsk(vid_hooks.lesson_video_window);
}

// A picture's 16-bit pixels placed on the screen; pixels null when there is none.
struct VID_PICTURE {
  u16* pixels;
  i32 x, y;
  u32 width, height;
};

VID_PICTURE VidBackgroundPicture() {
  const u16 window = VidBackgroundWindow();
  BITMAP_INFO* b = nullptr;
  // The pixels are copied as they are into a 16-bit target, so a picture of another pixel size
  // counts as no background.
  if (!window || WinGetBitmapInfo(window, &b) != 0 || WinBitmapBytesPerPixel(b->format) != 2)
    return {nullptr, 0, 0, 0, 0};
  WIN_POINT at;
  WinGetPosition(window, &at);
  u8* pixels = WinBlockPointer(b->pixels, u32{b->width} * b->height * 2);
  return {reinterpret_cast<u16*>(pixels), at.x, at.y, b->width, b->height};
}

// The target: rows as wide as the window's picture (or the window), as many as it holds.
VID_PICTURE VidTargetPicture(MEMHANDLE target, u16 window) {
  i16 x, y;
  u16 width, height;
  WinGetRect(window, &x, &y, &width, &height);
  // The picture's size replaces the window's, since it sets the length of a row in the block; the
  // place on the screen stays the window's.
  if (const BITMAP_INFO* b = WinGetBitmapRecord(window)) {
    width = b->width;
    height = b->height;
  }
  void* pointer = nullptr;
  if (!target || !width || MemGetPointerFromID(target, &pointer) != 0) return {nullptr, x, y, 0, 0};
  // The block's real size limits the rows: 100000 bytes at a width of 320 hold 100000 / 2 / 320 =
  // 156 whole rows, whatever the height says.
  const u32 rows = std::min<u32>(height, MemGetSizeofMemoryBlock(target) / 2 / width);
  return {static_cast<u16*>(pointer), x, y, width, rows};
}

// Copies the frame into the target, key pixels as the background's pixels at the same screen
// place when the switch is on, all clipped to the frame and the pictures.
void VidCopyFrame(const u16* frame, u32 frame_width, u32 frame_height, const VID_PICTURE& to) {
  const u32 width = std::min(frame_width, to.width), height = std::min(frame_height, to.height);
  const VID_PICTURE back = vid_key_background ? VidBackgroundPicture() : VID_PICTURE{};
  for (u32 row = 0; row < height; ++row) {
    const u16* in = frame + row * frame_width;
    u16* out = to.pixels + row * to.width;
    if (!vid_key_background) {
      std::memcpy(out, in, width * 2);
    } else {
      // Screen row less the background's top, in 64 bits because it may be negative: a target at y
      // 100, row 5, over a background at y 80 reads background row 25.
      const i64 by = i64{to.y} + row - back.y;
      const bool back_row = back.pixels && by >= 0 && by < back.height;
      for (u32 column = 0; column < width; ++column) {
        if (in[column] != DspColourKey) {
          out[column] = in[column];
          continue;
        }
        const i64 bx = i64{to.x} + column - back.x;
        if (back_row && bx >= 0 && bx < back.width)
          out[column] = back.pixels[static_cast<u64>(by) * back.width + static_cast<u64>(bx)];
      }
    }
    // Polled after each row, so that the sound is served during a large copy.
    SndPoll();
  }
}

bool VidNameFits(const char* name) { return std::strlen(name) < VID_NAME_SIZE; }
}  // namespace

void VidSetScreenHooks(const VID_SCREEN_HOOKS* hooks) { vid_hooks = hooks ? *hooks : vid_no_hooks; }

u16 VidOpenClip(const char* name) {
  VidClose();
  if (!VidNameFits(name)) return EC_OPEN_FAILED;
  char path[VID_NAME_SIZE];
  std::strcpy(path, name);
  i16 file = -1;
  if (FilOpen(&file, path, FIL_READ) != 0) return EC_OPEN_FAILED;
  if (VidReadClipStart(file) != 0) {
    VidClose();
    return EC_OPEN_FAILED;
  }
  VID_CLIP* c = VidGetClip();
  void* pointer = nullptr;
  if (MemAllocateMemory(c->data_size, &c->data, &pointer, MID_VID, 0) != 0) {
    VidClose();
    ErrFatalF("failed to allocate memory for video buffer\n");
    return EC_OPEN_FAILED;
  }
  c->data_read = 0;
  return 0;
}

// Reads at most VID_CHUNK_SIZE bytes a call. With 250000 bytes the pieces are 100000, 100000 and
// 50000, and the calls return 0, 0 and 1; with exactly 200000 the second call already returns 1.
u16 VidReadClipChunk() {
  VID_CLIP* c = VidGetClip();
  if (c->file < 0 || !c->data) return 1;
  const u32 left = c->data_size - c->data_read;
  const u32 piece = std::min<u32>(left, VID_CHUNK_SIZE);
  void* pointer = nullptr;
  // Looked up anew for each piece: the caller does other work between the calls and the block is
  // not locked by the loading.
  MemGetPointerFromID(c->data, &pointer);
  if (piece) FilRead(c->file, static_cast<u8*>(pointer) + c->data_read, piece);
  c->data_read += piece;
  if (left > VID_CHUNK_SIZE) return 0;
  FilClose(c->file);
  // With the file at -1 a further call returns 1 at once and reads nothing.
  c->file = -1;
  c->open = 1;
  c->camera_frames = c->header.frames;
  c->current_frame = 0;
  return 1;
}

u16 VidLoadClip(const char* name) {
  const u16 status = VidOpenClip(name);
  if (status == 0)
    while (VidReadClipChunk() == 0) {
    }
  return status;
}

// The lock is undone by VidCloseClip, which must therefore end a playback that locked the data.
void VidLockBuffer() {
  const MEMHANDLE data = VidGetClip()->data;
  if (data && MemLockMemoryBlock(data) != 0) ErrFatalF("failed to lock video memory buffer\n");
}

void VidTouchData() {
  const VID_CLIP* c = VidGetClip();
  void* pointer = nullptr;
  if (!c->data || MemGetPointerFromID(c->data, &pointer) != 0) return;
  u8 sum = 0;
  for (u32 at = 0; at < c->data_size; at += VID_TOUCH_STRIDE) sum ^= static_cast<u8*>(pointer)[at];
  vid_touched = sum;
}

u16 VidDecodeFrameToWindow(MEMHANDLE target, u16 frame, u16 window) {
  // Set before the tests below, so the current frame moves even when nothing is drawn.
  VidSetCurrentFrame(frame);
  SndPoll();
  const VID_CLIP* c = VidGetClip();
  if (!c->open || frame >= c->header.frames) return 0;
  const u16 status = VidDecodeFramePixels(frame);
  if (status != 0) return status;
  u16 width, height;
  const u16* pixels = VidGetFramePixels(&width, &height);
  // The target's pointer is taken only after the decode, not held across it.
  const VID_PICTURE to = VidTargetPicture(target, window);
  if (pixels && to.pixels) VidCopyFrame(pixels, width, height, to);
  return 0;
}

u16 VidShowFrame(MEMHANDLE target, u16 frame, u16 window) {
  const VID_CLIP* c = VidGetClip();
  if (!c->open) return 0;
  // With a step of 10, frame 23 gives 23 - 3 = 20, and frames 20 to 23 are drawn in turn.
  const u32 first = frame - frame % c->header.step;
  VidSetCurrentFrame(static_cast<u16>(first));
  // A 32-bit counter: a u16 one would wrap at frame 65535 and the loop would not end.
  for (u32 n = first; n <= frame; ++n) {
    const u16 status = VidDecodeFrameToWindow(target, static_cast<u16>(n), window);
    if (status != 0) return status;
  }
  return 0;
}

void VidCloseClip() {
  const MEMHANDLE data = VidGetClip()->data;
  // Unlocked while the handle is still known, before VidClose lets the clip go.
  if (data && MemIsMemoryLocked(data)) MemUnLockMemoryBlock(data);
  VidGetClip()->open = 0;
  VidClose();
  vid_key_background = 1;
}

void VidSetFrameRate(f32 fps) {
  // Written as a negation so that a NaN is refused along with 0 and negative rates.
  if (!(fps > 0)) return;
  // 20 frames a second give trunc(59652.3) = 59652 ticks. The cap holds a very low rate at the
  // largest u32, where the conversion would otherwise be out of range.
  vid_frame_ticks =
      static_cast<u32>(std::min(std::trunc(VID_TICKS_PER_SECOND / fps), 4294967295.0));
}

u32 VidGetFrameTicks() { return vid_frame_ticks; }
void VidSetFinished(u16 finished) { vid_finished = finished; }
u16 VidIsPlaying() { return vid_finished == 0 ? 1 : 0; }
void VidSetKeyBackground(u16 on) { vid_key_background = on; }

// The screen hooks are left as they are; VidResetLayer clears them separately.
void VidResetNamedModule() {
  vid_frame_ticks = VID_DEFAULT_FRAME_TICKS;
  vid_finished = 0;
  vid_key_background = 1;
}
