/*
 * Drives the swing feedback bar with its putting scale, and the swatches that pick a shirt colour.
 * Player and club facts come through the hooks in fbb_provider, with defaults where a hook is
 * unset. The bar and its notches and labels are created hidden; a later CMD_PUTT_SCALE to the bar
 * checks the club and the feedback mode, then lays the scale out or hides it. Notches and labels
 * are found by window ID, a base plus the entry number, so the bar must be created first. A click
 * on a swatch reports its colour to the shirt button and destroys the group.
 */
#include "gfx/toolkit/feedback.h"

#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
const i16 FBB_X = 138, FBB_Y = 460;
const u16 FBB_CHILD_SLOTS = 20;
const i16 FBB_NOTCH_Y = 462, FBB_LABEL_Y = 470;
const u8 FBB_LABEL_COLOUR = 46, FBB_LABEL_BACKGROUND = 6;
const u8 CLB_PUTT = 18;
// The modes are sums of bits: 10 is 8 + 2, feedback with the putting scale; 6 is 4 + 2, feedback
// without it; 5 is 4 + 1 and has neither bit.
const u16 FBB_MODE_OFF = 5, FBB_MODE_SCRATCH = 6, FBB_MODE_LEARNER = 10;
const u16 PLR_SKILL_LEVEL = 5, PLR_TOP_SKILL = 2;

const i16 FBB_SWATCH_X = 172, FBB_SWATCH_Y = 370;
const u16 FBB_SWATCH_ROW = 12, FBB_SWATCH_PITCH = 11, FBB_SWATCH_SIZE = 10;
const u16 FBB_SWATCH_GROUP_WIDTH = 134, FBB_SWATCH_GROUP_HEIGHT = 24;
const u16 FBB_SWATCH_STYLE = RECT_FILLED | RECT_FRAMED;
const char* const fbb_bar_picture = "FBBAR.P24";
const char* const fbb_notch_picture = "NOTCH.TGA";

FBB_PROVIDER fbb_provider = {};

// Without a hook the club is 0, which differs from CLB_PUTT, so the bar's command then hides the
// scale.
u8 FbbClub() { return fbb_provider.club ? fbb_provider.club() : 0; }
u16 FbbAttribute(u16 attribute) {
  return fbb_provider.attribute ? fbb_provider.attribute(attribute, 0) : 0;
}
u16 FbbIsScratchOrBetter() {
  return fbb_provider.scratch_or_better ? fbb_provider.scratch_or_better() : 1;
}
// A provider must fill the step and all 19 entries, since FbbLayOutScale passes an array it has
// not initialised.
void FbbPuttScale(f32* step, u16 out[FBB_SCALE_ENTRIES]) {
  if (fbb_provider.putt_scale) return fbb_provider.putt_scale(step, out);
  *step = 0;
  for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) out[i] = FBB_NO_NOTCH;
}

void FbbHideScale() {
  for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) {
    WinSendMessageByID(WID_FIRSTNOTCH + i, MSG_HIDE, 0, 0);
    WinSendMessageByID(WID_FIRSTLABEL + i, MSG_HIDE, 0, 0);
  }
}

// The width of a label's text in the labels' own font; the current font stays.
u16 FbbLabelWidth(const char* text) {
  const u16 previous = FntGetCurrentFont();
  FntSelectFont(FBB_FONT);
  u16 width = 0, height = 0;
  FntMeasureText(text, &width, &height);
  FntSelectFont(previous);
  return width;
}

// Notches at entries 0 to 5 and every second one after, labels at the odd entries, each only
// where the scale has a position; 0 or the error of a label text that cannot be set.
i16 FbbLayOutScale() {
  f32 step = 0;
  u16 positions[FBB_SCALE_ENTRIES];
  FbbPuttScale(&step, positions);
  // A part is shown when its counter is 0. The notch counter stays 0 while its period is 1; the
  // period becomes 2 after entry 5, so notches fall on 0 to 5, then 7, 9 and on to 17. The label
  // counter starts at 1 and flips, giving 1, 3 and on to 17.
  u16 notch = 0, notch_period = 1, label = 1;
  for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) {
    const bool exists = positions[i] != FBB_NO_NOTCH;
    const i16 x = static_cast<i16>(positions[i]);
    const u16 notch_wid = WID_FIRSTNOTCH + i, label_wid = WID_FIRSTLABEL + i;
    if (exists && notch == 0) {
      WinSendMessageByID(notch_wid, MSG_MOVE, 0,
                         WinPackPoint(static_cast<i16>(x - 2), FBB_NOTCH_Y));
      WinSendMessageByID(notch_wid, MSG_SHOW, 0, 0);
    } else {
      WinSendMessageByID(notch_wid, MSG_HIDE, 0, 0);
    }
    if (exists && label == 0) {
      char text[16];
      // Entry i stands for i + 1 steps and the cast drops the fraction: with a step of 1.25, entry
      // 1 is 2.5 and reads 2, padded to two characters.
      std::snprintf(text, sizeof text, "%2u", static_cast<unsigned>((i + 1) * step));
      const u16 label_window = WinGetWinHandleFromWindowID(label_wid);
      if (u16 status = WinSetTextString(label_window, text, FBB_TEXT_FLAGS))
        return static_cast<i16>(status);
      // The text ends just left of the notch: with x 300 and a text 14 wide the label starts at
      // 285 and reaches 298.
      const i16 left = static_cast<i16>(x - FbbLabelWidth(text) - 1);
      WinSendMessageByID(label_wid, MSG_MOVE, 0, WinPackPoint(left, FBB_LABEL_Y));
      WinSendMessageByID(label_wid, MSG_SHOW, 0, 0);
    } else {
      WinSendMessageByID(label_wid, MSG_HIDE, 0, 0);
    }
    if (i > 4) notch_period = 2;
    label = (label + 1) % 2;
    notch = (notch + 1) % notch_period;
  }
  return 0;
}
}  // namespace

// The bar comes first because its handle is the parent of the notches and labels. These start at
// the bar's own position as a placeholder; FbbLayOutScale moves them before it shows them.
i16 WinCreateFeedbackBar(u16 parent) {
  u16 bar = 0;
  if (u16 status = WinCreateWindow(&bar, WID_FEEDBACKBAR, CLS_FEEDBACKBAR, WSTYLE_HIDDEN, FBB_X,
                                   FBB_Y, 0, 0, parent, FBB_CHILD_SLOTS))
    return static_cast<i16>(status);
  if (u16 status = WinSetBitmapFromFile(bar, PTH_DEFAULT, fbb_bar_picture, 1))
    return static_cast<i16>(status);
  FntSelectFont(FBB_FONT);
  for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) {
    u16 notch = 0, label = 0;
    if (u16 status = WinCreateWindow(&notch, WID_FIRSTNOTCH + i, CLS_BITMAP, WSTYLE_HIDDEN, FBB_X,
                                     FBB_Y, 0, 0, bar, 0))
      return static_cast<i16>(status);
    if (u16 status = WinSetBitmapFromFile(notch, PTH_DEFAULT, fbb_notch_picture, 1))
      return static_cast<i16>(status);
    if (u16 status = WinCreateWindow(&label, WID_FIRSTLABEL + i, CLS_LABEL, WSTYLE_HIDDEN, FBB_X,
                                     FBB_Y, 0, 0, bar, 0))
      return static_cast<i16>(status);
    if (u16 status = WinSetTextString(label, "  ", FBB_TEXT_FLAGS)) return static_cast<i16>(status);
    WinSetFont(label, FBB_FONT);
    WinSetTextColours(label, FBB_LABEL_COLOUR, FBB_LABEL_BACKGROUND);
  }
  return 0;
}

i16 WinFeedbackBarProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_HIDE:
    case MSG_SHOW: return WinBitmapProc(window, message, 0, lparam);  // the children keep theirs
    case MSG_COMMAND:
      if (wparam != CMD_PUTT_SCALE) return 0;
      // Both conditions must hold, so a player in mode 6 gets no scale while putting. Hiding
      // otherwise also removes a scale left from an earlier putt.
      if (FbbClub() == CLB_PUTT && (WinGetFeedbackMode() & FBB_MODE_PUTT_SCALE)) {
        FbbLayOutScale();
      } else {
        FbbHideScale();
      }
      return 0;
    default: return WinBitmapProc(window, message, wparam, lparam);
  }
}

void WinSetFeedbackProvider(const FBB_PROVIDER* provider) {
  // The structure is copied, so the caller's may go out of scope, but the functions it points to
  // must stay callable.
  fbb_provider = provider ? *provider : FBB_PROVIDER{};
}

u16 WinGetFeedbackMode() {
  if (!OptGetOption(OPT_SWING_FEEDBACK)) return FBB_MODE_OFF;
  // Any level but 2 counts as a learner: with the option on and no provider, attributes read 0 and
  // the mode is 10.
  if (FbbAttribute(PLR_SKILL_LEVEL) != PLR_TOP_SKILL) return FBB_MODE_LEARNER;
  return FbbIsScratchOrBetter() ? FBB_MODE_OFF : FBB_MODE_SCRATCH;
}

u16 WinIsFeedbackOn() { return (WinGetFeedbackMode() & FBB_MODE_FEEDBACK) ? 1 : 0; }

u16 WinIsFeedbackBarShown() {
  const u16 bar = WinGetWinHandleFromWindowID(WID_FEEDBACKBAR);
  if (bar == WIN_NO_INDEX) return 0;
  return WinTestStyle(bar, WSTYLE_HIDDEN) ? 0 : 1;
}

void WinMaskFeedbackBar(MEMHANDLE mask, const i16 rect[4]) {
  // Remembered so that a lock the caller already holds survives the end of this function.
  const u16 was_locked = MemIsMemoryLocked(mask);
  void* p = nullptr;
  if (MemLockMemoryBlock(mask) != 0 || MemGetPointerFromID(mask, &p) != 0) return;
  u8* bytes = static_cast<u8*>(p);
  const u16 bar = WinGetWinHandleFromWindowID(WID_FEEDBACKBAR);
  WIN_POINT at{0, 0};
  BITMAP_INFO* info = nullptr;
  void* pixels = nullptr;
  // Both edges belong to the rectangle: left 0 and right 639 give a pitch of 640.
  const i32 pitch = i32{rect[2]} - rect[0] + 1, rows = i32{rect[3]} - rect[1] + 1;
  // The comma operator fetches the bar's position without testing a result. The sign checks come
  // before the size test because two negative extents would multiply to a plausible positive size.
  if (bar != WIN_NO_INDEX && (WinGetPosition(bar, &at), WinGetBitmapInfo(bar, &info) == 0) &&
      MemGetPointerFromID(info->pixels, &pixels) == 0 && pitch > 0 && rows > 0 &&
      MemGetSizeofMemoryBlock(mask) >= static_cast<u32>(pitch * rows)) {
    const i32 width = info->width, height = info->height;
    MEMHANDLE temporary = 0;
    void* t = nullptr;
    if (u16 status =
            MemAllocateMemory(static_cast<u32>(width * height), &temporary, &t, MID_FEEDBACK, 0)) {
      ErrFatal(status);
    } else {
      u8* key = static_cast<u8*>(t);
      WinMaskFromPixels(key, static_cast<u16*>(pixels), static_cast<u32>(width * height), 1);
      // The overlap of rectangle and picture, in screen coordinates with inclusive edges. For a
      // bar at (138, 460) and a rectangle 0, 400, 639, 479 it begins at mask byte 60 * 640 + 138 =
      // 38538.
      const i32 left = rect[0] > at.x ? rect[0] : at.x, top = rect[1] > at.y ? rect[1] : at.y;
      const i32 right = rect[2] < at.x + width - 1 ? rect[2] : at.x + width - 1;
      const i32 bottom = rect[3] < at.y + height - 1 ? rect[3] : at.y + height - 1;
      // Without an overlap no byte is touched. The AND can clear mask bytes but not set them, so
      // areas cut out earlier stay cut.
      for (i32 row = top; right >= left && row <= bottom; ++row)
        for (i32 column = left; column <= right; ++column)
          bytes[(row - rect[1]) * pitch + (column - rect[0])] &=
              key[(row - at.y) * width + (column - at.x)];
      MemFreeMemory(&temporary);
    }
  }
  if (!was_locked) MemUnLockMemoryBlock(mask);
}

i16 WinCreateSwatches(u16 parent, u8 selected) {
  u16 group = 0;
  // The group's rectangle must enclose the swatches, since WinHitTest looks for children only
  // inside a window that the point hits.
  if (u16 status = WinCreateWindow(&group, WID_SWATCHES, CLS_GROUP, WSTYLE_ENABLED, FBB_SWATCH_X,
                                   FBB_SWATCH_Y, FBB_SWATCH_GROUP_WIDTH, FBB_SWATCH_GROUP_HEIGHT,
                                   parent, FBB_SWATCHES))
    return static_cast<i16>(status);
  for (u16 i = 0; i < FBB_SWATCHES; ++i) {
    u16 swatch = 0;
    // Column and row come from the remainder and quotient by 12: swatch 13 is column 1 of row 1,
    // at (183, 381).
    const i16 x = static_cast<i16>(FBB_SWATCH_X + (i % FBB_SWATCH_ROW) * FBB_SWATCH_PITCH);
    const i16 y = static_cast<i16>(FBB_SWATCH_Y + (i / FBB_SWATCH_ROW) * FBB_SWATCH_PITCH);
    if (u16 status = WinCreateWindow(&swatch, WinAllocWindowID(), CLS_SWATCH, WSTYLE_ENABLED, x, y,
                                     FBB_SWATCH_SIZE, FBB_SWATCH_SIZE, group, 0))
      return static_cast<i16>(status);
    const u8 colour = static_cast<u8>(i);
    // A selected value of 24 or more matches no swatch, and all get the ordinary frame.
    const u8 frame = colour == selected ? FBB_SWATCH_SELECTED_FRAME : FBB_SWATCH_FRAME;
    if (u16 status = WinSetRectStyle(swatch, FBB_SWATCH_STYLE, colour, frame))
      return static_cast<i16>(status);
  }
  return 0;
}

i16 WinSwatchProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT:
      // The shirt palette is chosen just for this rectangle; palette 0 is put back for whatever is
      // painted next.
      ScrSelectPalette(1);
      WinRectProc(window, message, wparam, lparam);
      ScrSelectPalette(0);
      return 0;
    case MSG_CLICK: {
      WinRectProc(window, message, wparam, lparam);
      // The colour is read before the group is destroyed, because this swatch goes with it and its
      // handle must not be used afterwards.
      const u8 colour = WinGetRectColour(window);
      WinSendMessageByID(WID_SHIRTBUTTON, MSG_COMMAND, CMD_SHIRT_COLOUR, colour);
      WinSendMessageByID(WID_SWATCHES, MSG_DESTROY, 0, 0);  // every swatch with it
      // Both remembered windows go back to the root, so the next pointer movement sends no leave
      // message to a destroyed swatch.
      WinResetPreviousPointerWindow();
      WinSetPointerWindow(0);
      WinRedrawAll();
      return 0;
    }
    default: return WinRectProc(window, message, wparam, lparam);
  }
}
