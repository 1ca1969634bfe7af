/*
 * Shows a still of the golfer, scaled to the ball's distance, in a picture window. AnmLoadAltView
 * measures the golfer in the chosen view, reads and decodes the still into alt.sprite, creates the
 * window and hands over to AnmScaleAltView, which puts a scaled copy into the window.
 * AnmBuildAltViewMask comes after that and writes the colour key over the hidden pixels of that
 * copy. All of them share alt: while alt.invalid is set, scaling and masking return at once, so a
 * load that passes the measuring has to come first.
 */
#include "swing/altview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/soundhook.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/views.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/animation_build.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/rle.h"

namespace {
const u8 ALT_FORMAT = 0x86;  // 16-bit pixels drawn keyed
const u16 ALT_AIM_ATTRIBUTE = 30;

// The header and sprite describe the unscaled still, so it can be scaled again without reading the
// file. The scale is a percentage, and screen is the ball's point in the view.
struct ALT_STATE {
  S16_HEADER header;
  MEMHANDLE sprite;
  u16 scale;
  i32 depth;
  u16 shown;
  u16 invalid;
  u16 window;
  i16 screen[2];
  char name[ANM_NAME_SIZE];
};
ALT_STATE AltStartState() {
  ALT_STATE s{};
  s.invalid = 1;
  return s;
}
ALT_STATE alt = AltStartState();

u16 AltNotInView() {
  alt.invalid = 1;
  return EC_POSITION_NOT_IN_PHOTO;
}

// The ball's screen point, the golfer's scale and depth in view 2 (the inset): 0 or 55.
u16 AltMeasureInset(const i32 ball[3]) {
  i16 height = 0;
  if (CamGolferHeightPixels(ball, alt.screen, &height) != 0 || height < ANM_ALT_MIN_INSET)
    return AltNotInView();
  // The golfer's height in pixels serves directly as the percentage: 60 pixels high gives scale
  // 60.
  alt.scale = static_cast<u16>(height);
  alt.depth = CamLastDepth();
  return 0;
}

// The window's place: the still's ball on the ball (the mirrored still's ball counts from the
// right edge).
void AltPlace(i16* x, i16* y) {
  // Mirroring moves the ball to width - ball_x. With width 200, ball_x 80 and scale 50, a
  // right-handed still starts 120 * 50 / 100 = 60 pixels left of the ball, a left-handed one 40.
  const i32 ball_x = PrvIsLeftHanded() ? alt.header.ball_x : alt.header.width - alt.header.ball_x;
  *x = static_cast<i16>(alt.screen[0] - ball_x * alt.scale / 100);
  *y = static_cast<i16>(alt.screen[1] - alt.header.ball_y * alt.scale / 100);
}

// Reads the still's header and frame code; 0 or the memory status (nothing held then).
u16 AltReadStill(MEMHANDLE* code, u32* bytes) {
  i16 file = -1;
  FilOpen(&file, alt.name, sizeof alt.name, FIL_READ | FIL_FATAL);
  // Reading the header leaves the file just past it, where the frame code starts, so the read
  // below needs no seek. The code runs up to index_offset; the index itself is not needed for a
  // single frame.
  AnmReadCheckedHeader(file, alt.name, &alt.header);
  *bytes = alt.header.index_offset - S16_HEADER_SIZE;
  void* p = nullptr;
  const u16 status = MemAllocateMemory(*bytes, code, &p, MID_SWING, 0);
  if (status) {
    FilClose(file);
    return status;
  }
  if (FilRead(file, p, *bytes) != static_cast<i32>(*bytes)) {
    MemFreeMemory(code);
    FilClose(file);
    ErrFatalF("%s is not a valid swing animation\n", alt.name);
  }
  FilClose(file);
  return 0;
}

// Frame 0 of the code into the still's pixels, mirrored for a right-handed player; 0, 53 or
// the memory status.
u16 AltDecodeStill(MEMHANDLE code, u32 bytes) {
  const i32 w = alt.header.width, h = alt.header.height;
  const u32 pixels = static_cast<u32>(w) * static_cast<u32>(h);
  void* p = nullptr;
  const u16 status = MemAllocateMemory(pixels * 2, &alt.sprite, &p, MID_SWING, 0);
  if (status) return status;
  u16* sprite = static_cast<u16*>(p);
  // Pixels that the frame's code does not write keep this fill.
  std::fill(sprite, sprite + pixels, static_cast<u16>(ANM_FILL));
  u32 used = 0;
  const u8* frame = AnmPointer<u8>(code);
  if (RleDecodeSprite(sprite, static_cast<i16>(w), static_cast<i16>(h), static_cast<i16>(w), frame,
                      frame + bytes, &used))
    return EC_BAD_SPRITE_FRAME;
  if (DspColourDepth == 15) AnmConvertTo555(sprite, pixels);
  // Stills are used as stored for a left-handed player and mirrored row by row otherwise. AltPlace
  // and the sign change in AnmAltViewAngle depend on the same choice, so the three must change
  // together.
  if (!PrvIsLeftHanded())
    for (i32 r = 0; r < h; ++r) {
      SndPoll();
      ImgMirrorPixels(reinterpret_cast<u8*>(sprite + static_cast<size_t>(r) * w), nullptr,
                      static_cast<u32>(w));
    }
  return 0;
}

bool AltScaleShowsNothing(u16 minimum) {
  return alt.scale < minimum || alt.scale > ANM_ALT_MAX_SCALE;
}

u16 AltWindow() { return WinGetWinHandleFromWindowID(WID_SWINGGOLFER); }
}  // namespace

// Takes the bearing from the camera to the ball off the player's aim, in whole degrees. The result
// changes sign for a right-handed player because that still is mirrored. With aim 100 and bearing
// 40, a left-handed player gets 60 and a right-handed one -60, which becomes 300.
u16 AnmAltViewAngle(u16 view) {
  const i32 aim = static_cast<i16>(AnmPlayerAttribute(ALT_AIM_ATTRIBUTE));
  i32 ball[3], eye[3];
  PrvBallPosition(ball);
  CamGetEye(eye, static_cast<i16>(view));
  const f64 bearing =
      std::atan2(static_cast<f64>(ball[0]) - eye[0], static_cast<f64>(eye[2]) - ball[2]) * 180 /
      3.1415927;
  i32 a = static_cast<i16>(MthTruncToI32(aim - bearing));
  if (!PrvIsLeftHanded()) a = -a;
  const u8 golfer = SwgGetLoadedGolfer();
  // These corrections follow the sign change, so they turn the same way for both hands. For golfer
  // 2 an angle of 50 becomes 35 and picks still 30 instead of 60.
  if (golfer == 2) a -= 15;
  if (golfer == (1 | SWG_FEMALE)) a -= 5;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  // Rounds to the nearest 30 degrees: 344 gives 330, while 345 gives 360, which the last remainder
  // turns into 0.
  return static_cast<u16>((a + 15) / 30 * 30 % 360);
}

u16 AnmLoadAltView(const i32 ball[3], u16 flags, u16 parent) {
  u16 view;
  if (flags & 1) {
    view = ANM_ALT_VIEW_PHOTO;
    alt.shown = 1;
  } else if (flags & 2) {
    view = ANM_ALT_VIEW_INSET;
    alt.shown = 2;
    if (WinIsWindowIDInUse(WID_SWINGGOLFER)) WinSendMessageByID(WID_SWINGGOLFER, MSG_DESTROY, 0, 0);
  } else {
    alt.shown = 0;
    alt.invalid = 1;
    return EC_REVERSE_VIEW_ONLY;
  }
  if (view == ANM_ALT_VIEW_PHOTO) {
    if (CamProjectPoint(ball, alt.screen, ANM_ALT_VIEW_PHOTO) != 0) return AltNotInView();
    // The depth is that of the projection just made, so nothing may project another point in
    // between. The scale is limited before it is narrowed to 16 bits; otherwise 65636 would wrap
    // to an acceptable 100.
    alt.depth = CamLastDepth();
    alt.scale =
        static_cast<u16>(std::min<i32>(std::max<i32>(CamDepthToScale(alt.depth), 0), 65535));
  } else if (u16 status = AltMeasureInset(ball)) {
    return status;
  }
  // A photo scale under the minimum is not refused here: the still is loaded and AnmScaleAltView
  // hides the window.
  if (alt.scale > ANM_ALT_MAX_SCALE) return AltNotInView();
  // Has to be cleared before AnmScaleAltView runs at the end, which gives up while it is set.
  alt.invalid = 0;
  SwgGetGolferFolder(alt.name, sizeof alt.name);
  const size_t used = std::strlen(alt.name);
  // Angle 30 gives MIS030.S16, or PTS030.S16 with the putter, in the golfer's folder.
  std::snprintf(alt.name + used, sizeof alt.name - used, "%s%03u.S16",
                PrvClub() == CLB_PUTT ? "PTS" : "MIS",
                static_cast<unsigned>(AnmAltViewAngle(view)));
  MEMHANDLE code = 0;
  u32 bytes = 0;
  u16 status = AltReadStill(&code, &bytes);
  if (status) return status;
  // AltDecodeStill allocates into alt.sprite, so the previous still must be freed first or its
  // block would be lost.
  MemFreeMemory(&alt.sprite);
  status = AltDecodeStill(code, bytes);
  MemFreeMemory(&code);
  if (status) {
    MemFreeMemory(&alt.sprite);
    alt.invalid = 1;
    return status;
  }
  i16 x, y;
  AltPlace(&x, &y);
  status = WinCreateWindow(&alt.window, WID_SWINGGOLFER, ANM_CLS_ALTVIEWGOLFER, 1, x, y, 0, 0,
                           parent, 0);
  if (status) return status;
  return AnmScaleAltView(ball, view);
}

u16 AnmScaleAltView(const i32 ball[3], u16 view) {
  if (alt.invalid) return EC_POSITION_NOT_IN_PHOTO;
  u16 minimum = ANM_ALT_MIN_PHOTO;
  const u16 window = AltWindow();
  if (view == ANM_ALT_VIEW_INSET) {
    i16 height = 0;
    if (CamGolferHeightPixels(ball, alt.screen, &height) != 0) return AltNotInView();
    alt.scale = static_cast<u16>(std::max<i16>(height, 0));
    alt.depth = CamLastDepth();
    i16 x, y;
    AltPlace(&x, &y);
    // Both coordinates go through u16 so that the sign bits of a negative x do not spill into y: x
    // -2 and y 10 pack to 0x000AFFFE.
    WinSendMessage(window, MSG_MOVE, 0,
                   static_cast<u32>(static_cast<u16>(x)) | static_cast<u32>(static_cast<u16>(y))
                                                               << 16);
    minimum = ANM_ALT_MIN_INSET;
  }
  if (AltScaleShowsNothing(minimum)) {
    WinSendMessage(window, MSG_HIDE, 0, 0);
    return 0;
  }
  // The window's present pixels are freed because the scaled bitmap replaces them. This comes
  // after the bounds test, so a hidden window keeps its old picture.
  MEMHANDLE old = 0;
  WinGetBitmapPixels(window, &old);
  MemFreeMemory(&old);
  BITMAP_INFO source{};
  source.format = ALT_FORMAT;
  source.width = static_cast<u16>(alt.header.width);
  source.height = static_cast<u16>(alt.header.height);
  source.pixels = alt.sprite;
  BITMAP_INFO scaled{};
  scaled.format = ALT_FORMAT;
  // A side never falls to 0: width 10 at scale 5 gives 0 and is raised to 1.
  scaled.width = static_cast<u16>(std::max(1, alt.header.width * alt.scale / 100));
  scaled.height = static_cast<u16>(std::max(1, alt.header.height * alt.scale / 100));
  if (ImgScaleBitmap(&source, &scaled) != 0) ErrFatalF("Problem scaling alternative view sprite\n");
  return WinSetBitmapInfo(window, &scaled);
}

u16 AnmBuildAltViewMask(u16 flags) {
  if (alt.invalid) return 1;
  u16 minimum;
  if (flags & 1)
    minimum = ANM_ALT_MIN_PHOTO;
  else if (flags & 2)
    minimum = ANM_ALT_MIN_INSET;
  else
    ErrFatalF("Error: Generating mask for invalid alternative view.");
  if (AltScaleShowsNothing(minimum)) return 1;
  const u16 window = AltWindow();
  i16 x = 0, y = 0;
  u16 w = 0, h = 0;
  WinGetRect(window, &x, &y, &w, &h);
  const u32 bytes = u32{w} * h;
  MEMHANDLE mask = 0;
  void* p = nullptr;
  // With an empty window or no memory for the mask, the whole view is closed, not shown unmasked.
  if (bytes == 0 || MemAllocateMemory(bytes, &mask, &p, MID_SWING, 0) != 0 || !p) {
    AnmCloseAltView();
    return 1;
  }
  std::memset(p, 255, bytes);
  // The corners are inclusive: x 100 and width 50 end at 149.
  const i16 rect[4] = {x, y, static_cast<i16>(x + w - 1), static_cast<i16>(y + h - 1)};
  if (flags & 1) {
    OccMaskSprite(mask, rect, alt.depth, ANM_ALT_VIEW_PHOTO, 3);
    if (u16 status = MemGetPointerFromID(mask, &p)) ErrFatal(status);
  } else {
    i16 clip[4] = {0, 0, 0, 0};
    i16 vx = 0, vy = 0;
    u16 vw = 0, vh = 0;
    if (WinIsWindowIDInUse(WID_VIDEO) &&
        WinGetRectFromWindowID(WID_VIDEO, &vx, &vy, &vw, &vh) == 0) {
      clip[0] = static_cast<i16>(vx + 4);
      clip[1] = static_cast<i16>(vy + 4);
      clip[2] = static_cast<i16>(vx + vw - 4);
      clip[3] = static_cast<i16>(vy + vh - 4);
    }
    WinMaskClipRect(rect, clip, mask, 2);
  }
  const u8* m = AnmPointer<u8>(mask);
  MEMHANDLE pixels = 0;
  WinGetBitmapPixels(window, &pixels);
  if (pixels) {
    u8* picture = AnmPointer<u8>(pixels);
    const u16 key = DspColourKey;  // the picture holds 16-bit pixels
    // The window's rectangle and its picture may differ in size, so the loop stops at the smaller
    // count and stays inside both blocks.
    const u32 count = std::min<u32>(bytes, MemGetSizeofMemoryBlock(pixels) / 2);
    for (u32 i = 0; i < count; ++i) {
      // The key overwrites the picture itself, so a hidden part can come back only after
      // AnmScaleAltView has made a new copy.
      if (!m[i]) std::memcpy(picture + i * 2, &key, 2);
    }
  }
  MemFreeMemory(&mask);
  WinSendMessage(window, MSG_SHOW, 0, 0);
  return 1;
}

void AnmFreeAltView() { MemFreeMemory(&alt.sprite); }

u16 AnmCloseAltView() {
  AnmFreeAltView();
  alt.shown = 0;
  alt.invalid = 1;
  if (!WinIsWindowIDInUse(WID_SWINGGOLFER)) return 0;
  return static_cast<u16>(WinSendMessageByID(WID_SWINGGOLFER, MSG_DESTROY, 0, 0));
}

u16 AnmIsAltViewShown() { return alt.shown; }
const char* AnmAltViewName() { return alt.name; }
u16 AnmAltViewScale() { return alt.scale; }
u16 AnmAltViewInvalid() { return alt.invalid; }

void AnmSetAltViewShown(u16 shown) { alt.shown = shown; }

void AnmAltViewResetModule() { alt = AltStartState(); }
