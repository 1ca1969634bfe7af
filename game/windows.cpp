// The play screen's window procedures (see windows.h).
#include "game/windows.h"

#include <algorithm>

#include "core/error.h"
#include "core/maths.h"
#include "core/soundhook.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/shadow.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shotview.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/lessonmode.h"
#include "screens/framework.h"
#include "screens/ingameboxes.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clips.h"
#include "swing/clubs.h"
#include "swing/shot.h"
#include "video/clip.h"
#include "video/hole_clip.h"
#include "video/named.h"

namespace {
enum : u16 { GAM_KEY_ESCAPE = 27, GAM_VIDEO_BALL_COLOUR = 83, GAM_VIDEO_BORDER = 4 };

struct GAM_WINDOWS {
  GAM_CLIP_CLOCKS clocks;
  u16 golfer_frame;   // the animation frame last drawn
  u16 ball_pixel[2];  // what the video ball covered
  u16 ball_saved;     // ball_pixel holds the pixel at (ball_x, ball_y)
};

GAM_WINDOWS GamWindowsAtStart() {
  GAM_WINDOWS w{};
  w.clocks.golfer_last = -1;
  w.clocks.ball_x = w.clocks.ball_y = -1;
  return w;
}
GAM_WINDOWS gam_windows = GamWindowsAtStart();

u16 GamHandleOf(u16 wid) { return WinIsWindowIDInUse(wid) ? WinGetWinHandleFromWindowID(wid) : 0; }

// The shadow window painted for a golfer frame: its picture made for the frame, then drawn.
void GamPaintShadow(u16 frame) {
  if (WinIsWindowIDInUse(WID_SHADOW)) WinSendMessageByID(WID_SHADOW, MSG_PAINT, 0, frame);
}

// The golfer's frame at a time (1/75 s since the swing's start) and its shadow.
void GamDrawGolferAt(u16 time) {
  AnmDrawFrameAtTime(time, &gam_windows.golfer_frame);
  GamPaintShadow(gam_windows.golfer_frame);
}

i16 GamGolferCommand(u16 window, u16 code, u32 lparam) {
  GAM_CLIP_CLOCKS& c = gam_windows.clocks;
  switch (code) {
    case GAM_GOLFER_SHADOW: GamPaintShadow(gam_windows.golfer_frame); return 0;
    case GAM_GOLFER_PREFETCH:
    case GAM_GOLFER_BUILD: {
      const u32 clip = SwgGetSwingCount() + lparam;
      const u16 status =
          code == GAM_GOLFER_PREFETCH ? AnmPrefetchSwing(clip) : AnmPrefetchSwingBuild(clip);
      if (status) ErrFatal(status);
      return 0;
    }
    case GAM_GOLFER_START_CLOCK:
      c.golfer_start = TimGetTicks();
      c.golfer_last = -1;
      return 0;
    case GAM_GOLFER_STEP: {
      const u32 frame = (TimGetTicks() - c.golfer_start) / GAM_GOLFER_FRAME_TICKS;
      if (static_cast<i32>(frame) > c.golfer_last) {
        if (frame >= AnmGetSwingLength()) return 0;
        WinSendMessage(window, MSG_PAINT, 0, frame);
        c.golfer_last = static_cast<i16>(frame);
      }
      return 1;
    }
    case GAM_GOLFER_DRAW: GamDrawGolferAt(static_cast<u16>(lparam)); return 0;
    default: return 0;
  }
}

// The video window's inner area, inside its frame.
bool GamInVideoInner(u16 window, i16 x, i16 y) {
  i16 wx, wy;
  u16 ww, wh;
  WinGetRect(window, &wx, &wy, &ww, &wh);
  return x >= wx + GAM_VIDEO_BORDER && x <= wx + ww - 2 * GAM_VIDEO_BORDER &&
         y >= wy + GAM_VIDEO_BORDER && y <= wy + wh - 2 * GAM_VIDEO_BORDER;
}

MEMHANDLE GamWindowPixels(u16 window) {
  MEMHANDLE pixels = 0;
  WinGetBitmapPixels(window, &pixels);
  return pixels;
}

// The video window and the alternative-view golfer over it.
void GamPaintVideo(u16 window, u16 wparam) {
  WinSendMessage(window, MSG_PAINT, wparam, 0);
  if (WinIsWindowIDInUse(WID_SWINGGOLFER))
    WinSendMessageByID(WID_SWINGGOLFER, MSG_PAINT, wparam, 0);
}

// The paint of a freshly shown frame: twice on a display that flips pages, so both pages
// show it.
void GamPaintVideoFrame(u16 window) {
  WinSendMessage(window, MSG_PAINT, 0, 0);
  if (GamIsPageFlipping()) WinSendMessage(window, MSG_PAINT, WIN_PAINT_KEEP_DISPLAY_MODE, 0);
}

i16 GamVideoCommand(u16 window, u16 code, u32 lparam) {
  GAM_CLIP_CLOCKS& c = gam_windows.clocks;
  const u16 first = static_cast<u16>(lparam & 0xFFFF), last = static_cast<u16>(lparam >> 16);
  switch (code) {
    case GAM_VIDEO_OPEN:
      if (u16 status = VidOpenHoleClip()) ErrFatal(status);
      return 1;
    case GAM_VIDEO_START:
      if (FlgOverlapsPanels()) FlgSetWaveValue(0);
      VidSeekFrame(GamWindowPixels(window), first);
      GamPaintVideoFrame(window);
      c.video_start = TimGetTicks();
      GamDrawBallInVideo(1);
      return 1;
    case GAM_VIDEO_SHOT_STEP: {
      c.video_time = GamGetShotClock()->target + GAM_VIDEO_LEAD_TICKS;
      const i32 since = static_cast<i32>(c.video_time - c.video_start);
      const i32 frame =
          std::clamp<i32>(since / static_cast<i32>(GAM_VIDEO_FRAME_TICKS) + first, first, last);
      u16 painted = 0;
      if (frame > VidGetCurrentFrame()) {
        VidDecodeFrame(GamWindowPixels(window), static_cast<u16>(frame));
        if (GamIsPageFlipping()) c.repaint = 1;
        GamPaintVideo(window, 0);
        painted = 1;
      } else if (c.repaint) {
        GamPaintVideo(window, 0);
        c.repaint = 0;
        painted = 1;
      }
      GamDrawBallInVideo(painted);
      return 1;
    }
    case GAM_VIDEO_SHOW:
      VidShowFrame(GamWindowPixels(window), static_cast<u16>(lparam), window);
      GamPaintVideoFrame(window);
      c.video_start = TimGetTicks();
      return 1;
    case GAM_VIDEO_NAMED_STEP: {
      const u32 ticks = VidGetFrameTicks();
      if (!ticks) return 1;
      const u32 frame = (TimGetTicks() - c.video_start) / ticks + first;
      if (frame > VidGetCurrentFrame()) {
        if (frame < last)
          VidDecodeFrameToWindow(GamWindowPixels(window), static_cast<u16>(frame), window);
        else
          VidSetFinished(1);
      }
      WinRedrawWindow(window);
      return 1;
    }
    case GAM_VIDEO_RESTART: c.video_start = TimGetTicks(); return 1;
    default: return 1;
  }
}
}  // namespace

i16 GamGolferWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT:
      if (GamIsExtraClipBusy() || WinTestStyle(window, WSTYLE_HIDDEN)) return 0;
      if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
      AnmDrawFrameAtTime(static_cast<u16>(lparam), &gam_windows.golfer_frame);
      SndPoll();
      if (WinIsWindowIDInUse(WID_FLAG)) WinSendMessageByID(WID_FLAG, MSG_PAINT, wparam, 0);
      ScrSetWriteToDisplay(0);
      GamPaintShadow(gam_windows.golfer_frame);
      return 0;
    case MSG_DESTROY: AnmFreeSwing(); return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_HIDE:
    case MSG_SHOW: return WinDefWindowProc(window, message, 1, lparam);
    case MSG_ENABLE:
    case MSG_DISABLE:
    case MSG_CREATE: return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_KEY:
      if (wparam != GAM_KEY_ESCAPE) return WinDefWindowProc(window, message, wparam, lparam);
      GamGoBack();
      return 0;
    case MSG_COMMAND: return GamGolferCommand(window, wparam, lparam);
    default: return 0;
  }
}

i16 GamVideoWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT: return WinBitmapProc(window, message, wparam, lparam);
    case MSG_ENABLE:
    case MSG_DISABLE:
    case MSG_HIDE:
    case MSG_SHOW:
    case MSG_DESTROY: WinDefWindowProc(window, message, wparam, lparam); return 1;
    case MSG_COMMAND: return GamVideoCommand(window, wparam, lparam);
    default: return 1;
  }
}

void GamDrawBallInVideo(u16 repainted) {
  GAM_CLIP_CLOCKS& c = gam_windows.clocks;
  const u16 window = GamHandleOf(WID_VIDEO);
  if (!window) return;
  if (gam_windows.ball_saved && !repainted && GamInVideoInner(window, c.ball_x, c.ball_y)) {
    ScrSetWriteToDisplay(0);
    ScrDrawImage(gam_windows.ball_pixel, c.ball_x, c.ball_y, 1, 1);
  }
  gam_windows.ball_saved = 0;
  const GAM_SHOT_CLOCK* clock = GamGetShotClock();
  i32 ball[3], ground[3];
  PhyBallAtTime(static_cast<i32>(clock->target - static_cast<u32>(clock->offset)), ball, ground);
  i16 screen[2];
  const bool inside = CamProjectPoint(ball, screen, VID_CLIP_VIEW) == 0;
  const i16 x = static_cast<i16>(screen[0] - 1), y = static_cast<i16>(screen[1] - 1);
  if (inside && GamInVideoInner(window, x, y) &&
      (!VidHasDepthMatte() || ZbfPointVisible(ball, VID_MATTE_SLOT_KIND))) {
    WinCopyBitmapRectSized(window, x, y, 1, 1, reinterpret_cast<u8*>(gam_windows.ball_pixel),
                           sizeof gam_windows.ball_pixel);
    ScrSetWriteToDisplay(0);
    ScrPlotPixel(x, y, GAM_VIDEO_BALL_COLOUR);
    gam_windows.ball_saved = 1;
  }
  c.ball_x = x;
  c.ball_y = y;
}

i16 GamLabelWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT: return WinTextProc(window, message, wparam, lparam);
    case MSG_HIDE:
      WinKillTimers(window, MSG_COMMAND);
      return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_COMMAND: {
      const u16 wid = WinGetWindowID(window);
      const bool hide_and_show =
          wparam == GAM_LABEL_HIDE_AND_SHOW && wid == GAM_WID_LABEL_HIDE_AND_SHOW;
      if (!hide_and_show && !(wparam == GAM_LABEL_HIDE && wid == GAM_WID_LABEL_HIDE))
        return WinDefWindowProc(window, message, wparam, lparam);
      WinSendMessage(window, MSG_HIDE, 0, 0);
      if (hide_and_show) WinSendMessageByID(GAM_WID_LABEL_SHOWN_AFTER, MSG_SHOW, 0, 0);
      WinKillTimers(window, MSG_COMMAND);
      WinRedrawAll();
      return 0;
    }
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_CLICK:
    case MSG_RBUTTONUP: GamPanelCommand(window, message); return 0;
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
    case MSG_CREATE: return 1;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 GamFlagTimerWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_CREATE) return 0;
  if (message == MSG_DESTROY) {
    WinKillTimers(window, MSG_COMMAND);
    return WinBitmapProc(window, message, wparam, lparam);
  }
  if (message != MSG_COMMAND || wparam != GAM_FLAG_TIMER_CODE)
    return WinBitmapProc(window, message, wparam, lparam);
  if (MnuGetCurrentScreen() != WID_GAMESCREEN) return 0;
  if (!GamIsAimDragging() && FlgWaveValue()) {
    FlgScaleFrame();
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
    WinSendMessage(window, MSG_PAINT, 0, 0);
  }
  WinKillTimers(window, MSG_COMMAND);
  WinSetTimer(u32{FlgWaveSpeed()} * 25, window, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0);
  return 0;
}

i16 GamChipToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinRadioButtonProc(window, message, wparam, lparam);
  PlrToggleChipMode();
  GamRebuildClubBox();
  if (u16 name = GamHandleOf(WID_CLUBNAME)) WinRedrawWindow(name);
  WinRedrawWindow(window);
  return 0;
}

i16 GamViewPanelButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) {
    WinXButtonProc(window, message, wparam, lparam);
    return 0;
  }
  if (message != MSG_CLICK) return WinXButtonProc(window, message, wparam, lparam);
  GamSetRightClickMode(0);
  GamSetRightClickToggle(0);
  u16 photo, hole, course;
  PlrGetPhotoKey(&photo, &hole, &course);
  PHOTO_KEY key = PhoMakeKey(photo, hole, course);
  PhoDecideGrid(&key);
  MEMHANDLE image = 0;
  PhoMakeCurrent(&key, &image, 1);
  PhoSetCurrent(key);
  if (u16 screen = GamHandleOf(WID_GAMESCREEN)) WinSetBitmapPixels(screen, image);
  AnmSetBackgroundImage(image);
  if (LesIsLessonActive() || LesIsPracticeActive()) {
    LesPrepareNextShot();
    WinRedrawAll();
  } else {
    GamSetupPlayScreen();
  }
  return 0;
}

i16 GamInfoTextProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinTextProc(window, message, wparam, lparam);
  WinSendMessageByID(WID_OPTIONSBOX, MSG_CLICK, 0, 0);
  if (u16 top = GamHandleOf(WID_FLAGTIMER)) WinKillTimers(top, MSG_COMMAND);
  WinMessageBox(WinGetWinHandleFromWindowID(WID_GAMESCREEN), 1,
                WinGetTextByID(GAM_TEXT_CLOSE_HOLE_QUESTION), GAM_CLASS_CLOSE_HOLE_YES, 0);
  return 0;
}

void GamShowStanceBox() {
  PnlRefreshStanceBox();
  const u16 box = WinGetWinHandleFromWindowID(WID_STANCEBOX);
  WinSendMessage(box, MSG_DISABLE, 1, 0);
  WinSendMessage(box, MSG_ENABLE, 0, 0);
  WinSendMessage(box, MSG_SHOW, 1, 0);
  for (u16 wid : {GAM_WID_STANCE_OK, GAM_WID_STANCE_TOGGLE, GAM_WID_STANCE_FEET})
    WinSendMessageByID(wid, MSG_ENABLE, 0, 0);
  if (PlrLieGround(PlrGetBallLie()) == PLR_GND_TEE) {
    WinSendMessageByID(GAM_WID_TEE_SLIDER, MSG_ENABLE, 0, 0);
  } else {
    WinSendMessageByID(GAM_WID_TEE_SLIDER, MSG_DISABLE, 0, 0);
    WinSendMessageByID(GAM_WID_TEE_SLIDER, MSG_HIDE, 0, 0);
    WinSendMessageByID(GAM_WID_TEE_PICTURE, MSG_HIDE, 0, 0);
  }
}

void GamChooseClubFromBag(u16 update, u16 button) {
  const u16 club = PlrNthClubInBag(static_cast<u16>(button - (WID_FIRST_CLUB_BUTTON - 1)));
  if (club >= CLB_ALL || club == PlrGetClub()) return;
  if (PlrLieMaterial(PlrGetBallLie()) == PLR_MAT_GREEN) return;
  PlrSetClub(static_cast<u8>(club));
  PlrShowClubName();
  if (!update) return;
  u16 swing = 0;
  PlrUpdateStanceAndAim(club, &swing);
  GamLoadSwingPreview(swing);
}

const GAM_CLIP_CLOCKS* GamGetClipClocks() { return &gam_windows.clocks; }

void GamWindowsResetModule() { gam_windows = GamWindowsAtStart(); }
