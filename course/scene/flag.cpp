// The pin flag (see flag.h).
#include "course/scene/flag.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/occlusion.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/altview.h"
#include "swing/animation.h"
#include "swing/wind.h"

namespace {
const u8 FLG_MAT_GREEN = 1;
const u16 FLG_MIN_POLE_HEIGHT = 16, FLG_MIN_TOP_SIDE = 6;
const f32 FLG_POLE_WIDTH_ROUNDING = 1.15f;
const f64 FLG_TOP_FACTOR = 2.0;  // the flag top is drawn at twice the pole's scale
const f64 FLG_TICKS_PER_MS = 1193.0465;
const f64 FLG_SCALE_SLACK = 1e-4;
const u16 FLG_WAVE_STEP_MS = 25;
const char FLG_TOP_FILE[] = "FLAGTOP.QGB";
const char FLG_POLE_FILE[] = "FLAGPOLE.TGA";

struct FLAG_STATE {
  u16 bytes_per_pixel;
  BITMAP_INFO top;  // the strip: one frame's width and height, every frame's pixels
  u16 frames;
  BITMAP_INFO pole;
  f32 scale;
  i32 depth;
  i16 x, y, w, h;
  u16 pole_offset;
  MEMHANDLE composite, occlusion, golfer;
  u16 mode, placed, shown, hold, waving_allowed, mirrored, frame_index;
  u32 last_wave_time;
};
FLAG_STATE flg;
FLG_HOOKS flg_hooks;

void FlgSetFact(i32 value) {
  if (flg_hooks.set_fact) flg_hooks.set_fact(FLG_FACT_VISIBILITY, value);
}

u16 FlgHandle(u16 wid) { return WinIsWindowIDInUse(wid) ? WinGetWinHandleFromWindowID(wid) : 0; }

void FlgSend(u16 wid, u16 message, u32 lparam = 0) {
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, message, 0, lparam);
}

template <typename T>
T* FlgPointer(MEMHANDLE handle) {
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(handle, &p)) ErrFatal(status);
  return static_cast<T*>(p);
}

u8 FlgFormat() {
  const u8 layout = flg.bytes_per_pixel == 3 ? 7 : flg.bytes_per_pixel == 2 ? 6 : 1;
  return static_cast<u8>(0x80 | layout);
}

// A side at the flag's scale; the float scale of a whole pixel height must give it back
// whole, not a hair below.
u16 FlgScaledSide(u16 side, f64 factor, u16 minimum) {
  const i32 scaled =
      static_cast<i32>(side * static_cast<f64>(flg.scale) * factor + FLG_SCALE_SLACK);
  return static_cast<u16>(std::max<i32>(scaled, minimum));
}

void FlgFreeBlock(MEMHANDLE* handle) {
  if (*handle) MemFreeMemory(handle);
}

MEMHANDLE FlgAllocate(u32 bytes) {
  MEMHANDLE handle = 0;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(bytes, &handle, &p, MID_FLAGP, 0)) ErrFatal(status);
  return handle;
}

void FlgSetupRecord(BITMAP_INFO* record, const char* name, u16 width, u16 height) {
  std::snprintf(record->name, sizeof record->name, "%s", name);
  record->directory = PTH_DEFAULT;
  record->format = FlgFormat();
  record->width = width;
  record->height = height;
}

// A picture of some pixels whose block holds that many of its frames.
bool FlgHoldsPixels(const BITMAP_INFO& picture, u16 frames) {
  const u64 bytes =
      u64{picture.width} * picture.height * WinBitmapBytesPerPixel(picture.format) * frames;
  return bytes && bytes <= MemGetSizeofMemoryBlock(picture.pixels);
}

u16 FlgLoadImages() {
  char path[260];
  std::snprintf(path, sizeof path, "%s%s", PthGetPath(PTH_DEFAULT), FLG_TOP_FILE);
  ANIM_HEADER anim{};
  if (u16 status = static_cast<u16>(ImgLoadAnim(path, &flg.top.pixels, &anim))) return status;
  FlgSetupRecord(&flg.top, FLG_TOP_FILE, anim.width, anim.height);
  flg.frames = anim.frames;
  // A strip without a frame to show, or whose block does not hold its frames, is damaged.
  if (!anim.frames || !FlgHoldsPixels(flg.top, anim.frames)) return EC_READ_FILE_NAMED;
  std::snprintf(path, sizeof path, "%s%s", PthGetPath(PTH_DEFAULT), FLG_POLE_FILE);
  u16 header[8] = {};
  if (u16 status = static_cast<u16>(ImgLoadPicture(path, &flg.pole.pixels, header))) return status;
  FlgSetupRecord(&flg.pole, FLG_POLE_FILE, header[4], header[5]);
  return FlgHoldsPixels(flg.pole, 1) ? 0 : EC_READ_FILE_NAMED;
}

// Scales a picture into a window's record at a new size; fatal with the message on failure.
void FlgScaleInto(const BITMAP_INFO* source, u16 window, u16 width, u16 height,
                  const char* failure) {
  u16 status = 0;
  BITMAP_INFO* record = WinMakeBitmapRecord(window, 0, &status);
  if (!record) ErrFatal(status);
  record->format = source->format;
  record->width = width;
  record->height = height;
  record->frame_width = record->frame_height = 0;
  record->source_x = record->source_y = 0;
  if (ImgScaleBitmap(source, record) != 0) ErrFatalF("%s", failure);
}

void FlgScaleFrameInto(u16 window, u16 frame, u16 width, u16 height) {
  const u32 frame_bytes =
      u32{flg.top.width} * flg.top.height * WinBitmapBytesPerPixel(flg.top.format);
  BITMAP_INFO one = flg.top;
  one.pixels = FlgAllocate(frame_bytes);
  std::memcpy(FlgPointer<u8>(one.pixels), FlgPointer<u8>(flg.top.pixels) + frame * frame_bytes,
              frame_bytes);
  FlgScaleInto(&one, window, width, height, "Problem scaling flag \n");
  MemFreeMemory(&one.pixels);
}

void FlgMove(u16 wid, i16 x, i16 y) { FlgSend(wid, MSG_MOVE, WinPackPoint(x, y)); }

void FlgKey(u8* pixel) {
  if (flg.bytes_per_pixel == 3) {
    pixel[0] = 255, pixel[1] = 0, pixel[2] = 255;
  } else if (flg.bytes_per_pixel == 2) {
    std::memcpy(pixel, &DspColourKey, 2);
  } else {
    *pixel = 0;
  }
}

void FlgMirrorRows(BITMAP_INFO* picture) {
  u8* p = FlgPointer<u8>(picture->pixels);
  const u32 row = u32{picture->width} * WinBitmapBytesPerPixel(picture->format);
  for (u16 r = 0; r < picture->height; ++r) ImgMirrorPixels(p + r * row, nullptr, picture->width);
}

void FlgComposite(BITMAP_INFO* target, u16 wid) {
  const u16 window = FlgHandle(wid);
  BITMAP_INFO* picture = window ? WinGetBitmapRecord(window) : nullptr;
  if (!picture || !picture->pixels) return;
  WIN_POINT at;
  WinGetPosition(window, &at);
  const bool mirror = wid == WID_FLAGTIMER && flg.mirrored;
  if (mirror) FlgMirrorRows(picture);
  ScrCompositeImages(target, picture, static_cast<i16>(at.x - flg.x),
                     static_cast<i16>(at.y - flg.y));
  if (mirror) FlgMirrorRows(picture);
}

void FlgPaint(u16 use_occlusion) {
  if (!flg.placed || !flg.composite) return;
  const u32 bpp = flg.bytes_per_pixel;
  const u32 pixels = u32{static_cast<u16>(flg.w)} * static_cast<u16>(flg.h);
  u8* buffer = FlgPointer<u8>(flg.composite);
  for (u32 i = 0; i < pixels; ++i) FlgKey(buffer + i * bpp);
  const u16 screen = FlgHandle(WID_GAMESCREEN);
  const u16 top = FlgHandle(WID_FLAGTIMER);
  if (screen && top && WinHasBitmapData(screen)) {
    u16 top_w = 0, top_h = 0;
    WinGetSize(top, &top_w, &top_h);
    const i16 rows = static_cast<i16>(std::min<i32>(top_h, flg.h));
    WinCopyBitmapRectSized(screen, flg.x, flg.y, flg.w, rows, buffer, pixels * bpp);
  }
  BITMAP_INFO target{};
  target.format = FlgFormat();
  target.width = static_cast<u16>(flg.w);
  target.height = static_cast<u16>(flg.h);
  target.pixels = flg.composite;
  FlgComposite(&target, WID_POLE);
  FlgComposite(&target, WID_FLAGTIMER);
  const i16 rect[4] = {flg.x, flg.y, flg.w, flg.h};
  if (flg.mode == 0) AnmCopyGolferMask(flg.golfer, rect, 0);
  buffer = FlgPointer<u8>(flg.composite);
  const u8* golfer = FlgPointer<u8>(flg.golfer);
  const u8* occlusion = FlgPointer<u8>(flg.occlusion);
  for (u32 i = 0; i < pixels; ++i)
    if ((flg.mode == 0 && golfer[i]) || (use_occlusion && !occlusion[i])) FlgKey(buffer + i * bpp);
  ScrDrawImageKeyed(reinterpret_cast<const u16*>(buffer), flg.x, flg.y, flg.w, flg.h);
}

// The overlap of a window's rectangle with (x, y, w, h), in screen coordinates; false when none.
bool FlgOverlap(u16 wid, i16 x, i16 y, i16 w, i16 h, i16 out[4], u16* window) {
  *window = FlgHandle(wid);
  i16 bounds[4];
  if (!*window || WinGetBoundsFromWindowID(wid, bounds) != 0) return false;
  out[0] = std::max<i16>(bounds[0], x);
  out[1] = std::max<i16>(bounds[1], y);
  out[2] = std::min<i16>(bounds[2], static_cast<i16>(x + w));
  out[3] = std::min<i16>(bounds[3], static_cast<i16>(y + h));
  return out[0] < out[2] && out[1] < out[3];
}
}  // namespace

void FlgSetHooks(const FLG_HOOKS* hooks) { flg_hooks = hooks ? *hooks : FLG_HOOKS{}; }

u16 FlgInit() {
  if (!flg.bytes_per_pixel) flg.bytes_per_pixel = ScrGetBytesPerPixel();
  WinRegisterClass(CLS_FLAG, 4, FlgWindowProc);
  SndPoll();
  if (u16 status = FlgLoadImages()) return status;
  flg.mirrored = WndFlagMirrored();
  return 0;
}

void FlgFree() {
  for (MEMHANDLE* h :
       {&flg.top.pixels, &flg.pole.pixels, &flg.composite, &flg.occlusion, &flg.golfer})
    FlgFreeBlock(h);
}

void FlgPlace() {
  SndPoll();
  flg.mirrored = WndFlagMirrored();
  i32 pin[3];
  CrsGetPinPosition(pin);
  if (!WinIsWindowIDInUse(WID_FLAG) || !flg.pole.height || !flg.top.pixels) {
    flg.shown = flg.placed = 0;
    return;
  }
  i16 at[2];
  const i32 clip = CamProjectPoint(pin, at, 1);
  if (clip != 0) {
    FlgSend(WID_FLAG, MSG_HIDE);
    flg.placed = 0;
    FlgSetFact(0);
    if (clip == CAM_BEHIND || flg.mode != 0) return;
    if (clip & CAM_LEFT) FlgSend(WID_FLAGLEFT, MSG_SHOW);
    if (clip & CAM_RIGHT) FlgSend(WID_FLAGRIGHT, MSG_SHOW);
    return;
  }
  flg.placed = 1;
  flg.depth = CamLastDepth();
  i32 visibility = ZbfPointVisible(pin, 0) ? 1 : 0;
  const i16 pin_x = static_cast<i16>(at[0] >> 1), pin_y = static_cast<i16>(at[1] >> 1);
  const i32 top_point[3] = {pin[0], pin[1] + FLG_PIN_HEIGHT, pin[2]};
  CamProjectPoint(top_point, at, 1);
  const i16 top_y = static_cast<i16>(at[1] >> 1);
  flg.scale = static_cast<f32>(pin_y - top_y) / static_cast<f32>(flg.pole.height);

  const u16 pole = FlgHandle(WID_POLE), top = FlgHandle(WID_FLAGTIMER);
  const u16 pole_w = static_cast<u16>(
      std::max<i32>(1, static_cast<i32>(flg.pole.width * flg.scale + FLG_POLE_WIDTH_ROUNDING)));
  const u16 pole_h = FlgScaledSide(flg.pole.height, 1.0, FLG_MIN_POLE_HEIGHT);
  if (pole) WinSetSize(pole, pole_w, pole_h);
  flg.w = static_cast<i16>(pole_w);
  flg.h = static_cast<i16>(pole_h);
  const u16 flag_w = FlgScaledSide(flg.top.width, FLG_TOP_FACTOR, FLG_MIN_TOP_SIDE);
  i16 x;
  if (flg.mirrored) {
    x = static_cast<i16>(pin_x - flag_w + pole_w / 2);
    flg.pole_offset = static_cast<u16>(std::max(flag_w - pole_w, 0));
  } else {
    x = static_cast<i16>(pin_x - pole_w / 2);
    flg.pole_offset = 0;
  }
  if (pole) FlgScaleInto(&flg.pole, pole, pole_w, pole_h, "Problem scaling flag pole\n");
  const i16 y = static_cast<i16>(pin_y - pole_h);
  // The pole window stands where the pole is drawn: at the rectangle's right when mirrored.
  FlgMove(WID_POLE, static_cast<i16>(x + flg.pole_offset), y);
  SndPoll();

  const u16 top_h = FlgScaledSide(flg.top.height, FLG_TOP_FACTOR, FLG_MIN_TOP_SIDE);
  if (top) {
    WinSetSize(top, flag_w, top_h);
    FlgScaleFrameInto(top, 0, flag_w, top_h);
  }
  flg.w = static_cast<i16>(std::max<u16>(flag_w, pole_w));
  FlgMove(WID_FLAGTIMER, x, y);
  flg.x = x;
  flg.y = y;
  flg.waving_allowed = FlgOverlapsPanels() ? 0 : 1;

  const u32 pixels = u32{static_cast<u16>(flg.w)} * static_cast<u16>(flg.h);
  for (MEMHANDLE* h : {&flg.composite, &flg.golfer, &flg.occlusion}) FlgFreeBlock(h);
  flg.composite = FlgAllocate(pixels * flg.bytes_per_pixel);
  flg.golfer = FlgAllocate(pixels);
  flg.occlusion = FlgAllocate(pixels);
  std::memset(FlgPointer<u8>(flg.golfer), 0, pixels);
  std::memset(FlgPointer<u8>(flg.occlusion), 255, pixels);
  FlgMove(WID_FLAG, x, y);
  WinSetSize(FlgHandle(WID_FLAG), static_cast<u16>(flg.w), static_cast<u16>(flg.h));

  const i16 rect[4] = {x, y, static_cast<i16>(x + flg.w - 1), static_cast<i16>(y + flg.h - 1)};
  if (OccMaskSprite(flg.occlusion, rect, flg.depth, 0, 3) == 0) visibility = 2;
  FlgSetFact(visibility);
  FlgScaleFrame();
  SndPoll();
}

u16 FlgShowIfVisible() {
  const u16 lie = flg_hooks.ball_lie ? flg_hooks.ball_lie() : 0;
  const bool hide = static_cast<u8>(lie) == FLG_MAT_GREEN || !flg.placed;
  FlgSend(WID_FLAG, hide ? MSG_HIDE : MSG_SHOW);
  flg.shown = hide || !WinIsWindowIDInUse(WID_FLAG) ? 0 : 1;
  return flg.shown;
}

void FlgScaleFrame() {
  const u16 top = FlgHandle(WID_FLAGTIMER);
  if (!top || !flg.top.pixels || !flg.frames) return;
  FlgScaleFrameInto(top, flg.frame_index,
                    FlgScaledSide(flg.top.width, FLG_TOP_FACTOR, FLG_MIN_TOP_SIDE),
                    FlgScaledSide(flg.top.height, FLG_TOP_FACTOR, FLG_MIN_TOP_SIDE));
  flg.frame_index = static_cast<u16>((flg.frame_index + 1) % flg.frames);
}

void FlgAnimate(u32 ticks) {
  if (!WinIsWindowIDInUse(WID_FLAG) || !FlgWaveValue()) return;
  if (ticks - flg.last_wave_time <= FlgWaveSpeed() * FLG_WAVE_STEP_MS * FLG_TICKS_PER_MS) return;
  FlgScaleFrame();
  WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  flg.last_wave_time = ticks;
}

u16 FlgWaveSpeed() {
  i32 w = static_cast<i32>(WndGetSpeedMph());
  if (w <= 0) return 5;
  w = std::min(w, 24);
  return static_cast<u16>(((24 - w) >> 3) + 2);
}

u16 FlgWaveValue() {
  if (flg.hold || !flg.shown || !flg.placed) return 0;
  return flg.waving_allowed;
}

u16 FlgOverlapsPanels() {
  if (!FlgIsOnScreen()) return 0;
  const u16 top = FlgHandle(WID_FLAGTIMER);
  if (!top) return 0;
  const auto overlaps = [top](u16 wid) {
    const u16 panel = FlgHandle(wid);
    return panel && WinRectsOverlap(top, panel, 0);
  };
  for (u16 wid : {WID_PLANVIEW, WID_NAMEPANEL, WID_INFOPANEL, WID_WIND})
    if (overlaps(wid)) return 1;
  if (WinIsWindowIDInUse(WID_VIDEO) && WinIsShownByID(WID_VIDEO) && overlaps(WID_VIDEO)) return 1;
  if (AnmIsAltViewShown() && overlaps(WID_SWINGGOLFER)) return 1;
  return 0;
}

u16 FlgMaskSprite(u8* mask, u16 distance, i16 x, i16 y, i16 w, i16 h) {
  if (!FlgIsOnScreen() || distance < (-flg.depth >> 16)) return 0;
  i16 o[4];
  u16 window = 0;
  if (FlgOverlap(WID_FLAGTIMER, x, y, w, h, o, &window)) {
    const BITMAP_INFO* picture = WinGetBitmapRecord(window);
    WIN_POINT at;
    WinGetPosition(window, &at);
    if (picture && picture->pixels && WinBitmapBytesPerPixel(picture->format) == 2) {
      const u16* pixels = FlgPointer<u16>(picture->pixels);
      for (i32 sy = o[1]; sy < o[3]; ++sy)
        for (i32 sx = o[0]; sx < o[2]; ++sx) {
          const i32 r = sy - at.y, c = sx - at.x;
          if (r >= picture->height || c >= picture->width) continue;
          const i32 column = flg.mirrored ? picture->width - 1 - c : c;
          if (pixels[r * picture->width + column] != DspColourKey)
            mask[(sy - y) * w + (sx - x)] = 0;
        }
    }
  }
  if (FlgOverlap(WID_POLE, x, y, w, h, o, &window))
    for (i32 sy = o[1]; sy < o[3]; ++sy)
      std::memset(mask + (sy - y) * w + (o[0] - x), 0, o[2] - o[0]);
  return 0;
}

void FlgClearGolferMask() {
  if (flg.golfer) std::memset(FlgPointer<u8>(flg.golfer), 0, MemGetSizeofMemoryBlock(flg.golfer));
}

i16 FlgWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER:
    case MSG_CREATE:
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_CLICK:
    case MSG_MOUSELEAVE:
    case MSG_RBUTTONDOWN:
    case 72:  // the right button held
    case MSG_RBUTTONUP:
    case MSG_KEY: return 0;
    case MSG_PAINT:
      if (WinTestStyle(window, WSTYLE_HIDDEN)) return 0;
      if (AnmIsAltViewShown() && WinIsWindowIDInUse(WID_SWINGGOLFER))
        WinSendMessageByID(WID_SWINGGOLFER, MSG_COMMAND, FLG_ALT_GOLFER_COMMAND, 0);
      if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
      FlgPaint(flg.hold == 0);
      return 0;
    case MSG_DESTROY:
      WinKillTimers(window, MSG_COMMAND);
      return WinDefWindowProc(window, message, wparam, lparam);
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

void FlgSetMode(u16 mode) { flg.mode = mode; }
void FlgSetWaveHold(u16 hold) { flg.hold = hold; }
u16 FlgGetWaveHold() { return flg.hold; }
void FlgSetWaveValue(u16 allowed) { flg.waving_allowed = allowed; }
u16 FlgGetVisibleWord() { return flg.placed; }
u16 FlgIsShown() { return flg.shown; }
u16 FlgIsOnScreen() {
  return WinIsWindowIDInUse(WID_FLAG) && !WinTestStyleByID(WID_FLAG, WSTYLE_HIDDEN);
}
MEMHANDLE FlgGetOcclusionMask() { return flg.occlusion; }
i32 FlgGetDepth() { return flg.depth; }
void FlgSetLastWaveTime(u32 ticks) { flg.last_wave_time = ticks; }
void FlgGetRect(i16 rect[4]) { rect[0] = flg.x, rect[1] = flg.y, rect[2] = flg.w, rect[3] = flg.h; }
u16 FlgGetPoleOffset() { return flg.pole_offset; }
u16 FlgIsMirrored() { return flg.mirrored; }
u16 FlgGetFrameIndex() { return flg.frame_index; }
void FlgSetShown(u16 shown) { flg.shown = shown; }

void FlgResetModule() { flg = FLAG_STATE{}; }
