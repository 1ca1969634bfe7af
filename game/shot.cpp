// One shot from the swing to the rest (see shot.h).
#include "game/shot.h"

#include <cstdio>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "core/seam.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/ballview.h"
#include "course/scene/divot.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/scene/overlay.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/scene/shadow.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "game/commentary/engine.h"
#include "game/commentary/facts.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shot_seam.h"
#include "game/shotview.h"
#include "game/windows.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "swing/altview.h"
#include "swing/animation.h"
#include "swing/clips.h"
#include "swing/clubs.h"
#include "swing/faults.h"
#include "swing/model.h"
#include "swing/mouse.h"
#include "swing/obstruction.h"
#include "swing/shot.h"
#include "video/clip.h"
#include "video/hole_clip.h"

namespace {
// Plays one shot as a frame loop: PerformSwing lets the player swing, then repeats GamFlightPass
// while the result stays MOU_SWING_DONE. Each pass steps the golfer and, once the physics report
// the shot done, works through view stages 0 to 3: choose the extra views, start them, await the
// reverse photo, follow the flight. One shot's state travels in GAM_SWING_RUN, while the module
// variables keep what the getters give out. After the loop the analysis clip is wound up first,
// then the rest is judged, and last the position is handed back.
const GAM_SHOT_SEAM gam_real_seam = {
    MouControlSwing,         MouSwingStep,        MouGetSwingFrame,  MouImpactTimeoutPassed,
    PhyIsShotDone,           PhyIsBallMoving,     PhyGetRemainingMs, PhyGetRestLie,
    PhyGetRestPosition,      PhySetRestLie,       PhyBallAtTime,     PhySimulateShot,
    PhyGetFlightTimeMs,      PhyGetLandingTimeMs, PhyGetShotHint,    VidIsOpen,
    VidChooseClip,           VidFindShotFrames,   VidGetFrameCamera, PhoSelectForPosition,
    PhoMakeCurrent,          PhoPrefetchHandle,   PhoSetSecondView,  PhoPointVisible,
    CrsLoadPhotoWithoutGrid, SolSwingObstructed,  ShdLoadPending,    ShdWaitForLoad,
    FlgClearGolferMask,      AnmGetPrefetchSlot,  AnmCancelPrefetch, AnmRefreshGolferMatte,
};
// Starts as a copy of the real table, so every entry can be called before GamSetShotSeam has run.
GAM_SHOT_SEAM gam_seam = gam_real_seam;

const u8 GAM_MATERIAL_GREEN = 1, GAM_MATERIAL_APRON = 2;
const u8 GAM_PUTTER = 18;
const u8 GAM_LAST_GROUND = 12;  // ground codes above are no ground a swing is tested on
// All three are compared with the time left in the flight: a reverse view needs more than 2000 ms,
// a video more than 5000, and the switch to the reverse photo is no longer made at 1000 or less.
const i32 GAM_REVERSE_LEFT_MS = 2000, GAM_VIDEO_LEFT_MS = 5000, GAM_SWITCH_FLOOR_MS = 1000;
const i32 GAM_FIRST_COMMENTARY_MS = 32767, GAM_COMMENTARY_GAP_MS = 800;
const u32 GAM_COMMENTARY_DELAY_MS = 1800;
const u16 GAM_REST_WAIT_MS = 1000;
const u32 GAM_REVERSE_LEAD_PERIODS = 6;
const PHOTO_KEY GAM_KEY_GRID = 1u << 29;  // bit 13 of the key's high word
const u16 GAM_BEEP_HZ = 1046, GAM_BEEP_MS = 200;
const i16 GAM_SCREEN_MIDDLE = 320, GAM_VIDEO_RIGHT_X = 360, GAM_VIDEO_LEFT_END = 280;
const i16 GAM_VIDEO_BORDER = 4;

u16 gam_extra_clip_busy = 0, gam_view_mask = 0;
i32 gam_shot_hint = -1;
u32 gam_flag_stamp = 0;

// A message to a window of the play screen when it exists; 0 otherwise.
i16 GamSend(u16 wid, u16 message, u16 wparam, u32 lparam) {
  // The 0 for a missing window also matters to GamFinishAnalysisClip, whose last loop steps the
  // clip until the answer is 0.
  return WinIsWindowIDInUse(wid) ? WinSendMessageByID(wid, message, wparam, lparam) : 0;
}
i16 GamCommand(u16 wid, u16 code, u32 lparam = 0) {
  return GamSend(wid, MSG_COMMAND, code, lparam);
}

u16 GamButtons() {
  u16 buttons = 0;
  InpGetMouseButtons(&buttons);
  return buttons;
}

// The locals of one PerformSwing call.
struct GAM_SWING_RUN {
  // MOU_SWING_DONE keeps the frame loop going; another value ends it after the current pass.
  i16 result;
  i16 golfer_state;
  u16 frame, length;  // the golfer's frame and the animation's length (time units)
  u16 stage;          // of the views: 0 to 3
  u16 mask;
  u16 rest_lie;
  i32 start[3], rest[3];
  u32 frames;  // the clip's first frame (low half) and the one whose camera is used (high)
  i16 clip_end;
  u16 video_running;
  PHOTO_KEY reverse_key;
  // The item is 0 when no load is being waited for. The wanted flag is cleared when the photo
  // fails to load or does not show the rest, which rules the switch out for this shot.
  u16 reverse_item, reverse_wanted;
  u16 clip_pending, clip_started, extra_stage, extra_item;
  // A threshold on the time left, so it falls as the flight goes on.
  i32 next_commentary;
};

void GamFrame() { GamShotViewFrame(0); }

// The golfer's state machine, from state 4 once the impact has timed out.
void GamStepGolfer(GAM_SWING_RUN* r) {
  // State 6 is the end of the golfer's own animation. With a clip pending, GamRunAnalysisClip
  // steps the golfer instead, so the two do not both paint him in one pass.
  if (r->golfer_state == 6 || r->clip_pending) return;
  // Swing states 1 and 2 only lead to each other, so the impact timeout is what brings the golfer
  // to state 4, where the ball is put in play.
  const i16 from = gam_seam.impact_timeout_passed() ? 4 : r->golfer_state;
  r->golfer_state = GamSwingAnimStep(from, &r->frame);
}

// Views stage 1: where the clip's camera sees the rest, no reverse view; a reverse photo found
// is loaded in the background; the analysis clip is armed.
void GamStartViews(GAM_SWING_RUN* r) {
  // Stage 3 is the normal way on; it becomes 2 below only when a reverse photo has to be awaited.
  r->stage = 3;
  if (r->mask & GAM_VIEW_VIDEO) {
    GamGetClipFrames(&r->frames, &r->clip_end, r->rest);
    CAMERA_VIEW camera{};
    if (gam_seam.frame_camera(&camera, static_cast<u16>(r->frames >> 16)) == 0)
      CamSetView(&camera, 2);
    if (CamPointOnScreen(r->rest, 2)) r->mask &= static_cast<u16>(~GAM_VIEW_REVERSE);
  }
  if (r->mask & GAM_VIEW_REVERSE) {
    PHOTO_KEY key = 0;
    if (gam_seam.select_photo(r->rest, &key, PHO_MODE_FLIGHT, PlrLieMaterial(r->rest_lie)) == 0) {
      r->stage = 2;
      GamFrame();
      r->reverse_wanted = 1;
      // Without the grid bit the same key serves the load here, the second view in stage 2 and the
      // photo number at the switch.
      r->reverse_key = key & ~GAM_KEY_GRID;
      MEMHANDLE image = 0;
      // Wait 0 leaves the photo loading in the background. Its prefetch item is fetched right
      // afterwards, and GamAwaitReversePhoto polls that.
      if (u16 status = gam_seam.make_photo_current(&r->reverse_key, &image, 0)) ErrFatal(status);
      r->reverse_item = gam_seam.photo_prefetch();
      GamFrame();
      r->mask &= static_cast<u16>(~GAM_VIEW_VIDEO);
    }
  }
  if (r->mask & GAM_VIEW_ANALYSIS) r->clip_pending = 1;
  GamFrame();
  GamSetShotViewBusy(0);
}

// Views stage 2: the reverse photo, once loaded, becomes view 4 when it shows the rest.
void GamAwaitReversePhoto(GAM_SWING_RUN* r) {
  // An item of 0 means there is nothing to wait for and counts as loaded.
  if (r->reverse_item == 0 || PreGetItemState(r->reverse_item) == PRE_FINISHED) {
    if (gam_seam.set_second_view(&r->reverse_key) == 0 && gam_seam.point_visible(r->rest, 4)) {
      GamFrame();
      AnmLoadAltView(r->start, r->mask, WID_GAMESCREEN);
    } else {
      r->reverse_wanted = 0;
    }
    PreRemoveItem(r->reverse_item);
    r->reverse_item = 0;
    r->stage = 3;
  } else if (!gam_seam.is_ball_moving()) {
    // With the ball at rest there is no flight left to animate, so the pass may block here; the
    // next pass finds the item finished and takes the first branch.
    PreWaitForItem(r->reverse_item);
  }
  GamFrame();
}

// The reverse photo on the screen, the flight shown from there to the rest.
void GamSwitchToReverse(GAM_SWING_RUN* r) {
  const GAM_SHOT_CLOCK* clock = GamGetShotClock();
  i32 ball[3], ground[3];
  gam_seam.ball_at_time(static_cast<i32>(clock->target - static_cast<u32>(clock->offset)), ball,
                        ground);
  GamFrame();
  // The wanted flag stays set on this return, so GamFollowFlight tries again each pass until the
  // ball comes into view 4 or the time window closes.
  if (!CamPointOnScreen(ball, 4)) return;
  BITMAP_INFO record{};
  const u16 photo = PhoKeyPhoto(r->reverse_key);
  if (gam_seam.load_photo(&record, photo) != 0) {
    r->reverse_wanted = 0;
    return;
  }
  // The busy flag covers the whole change of photo. Solids, masks and flag are all set for the new
  // photo before the root window is painted.
  GamSetShotViewBusy(1);
  FlgSetMode(1);
  if (WinIsWindowIDInUse(WID_GAMESCREEN))
    WinSetBitmapInfo(WinGetWinHandleFromWindowID(WID_GAMESCREEN), &record);
  GamSend(WID_GOLFERSPRITE, MSG_HIDE, 0, 0);
  GamSend(WID_FEEDBACKBAR, MSG_HIDE, 0, 0);
  SolSelectForPhoto(photo);
  SolBuildViewObjectTable(0);
  AnmBuildAltViewMask(r->mask);
  FlgPlace();
  FlgShowIfVisible();
  // Taking six periods off the offset raises the time given to the ball by the same amount: with a
  // period of 50, an offset of 200 becomes -100, and target - offset grows by 300.
  GamSetShotClockOffset(clock->offset - static_cast<i32>(GAM_REVERSE_LEAD_PERIODS * clock->period));
  DivSettleAll();
  if (LesIsLessonActive()) LesHideLessonPanel();
  WinSendMessage(WIN_ROOT, MSG_PAINT, 0, 0);
  GamShotViewFrame(1);
  // With page flipping the other page still holds the old picture, so everything is painted a
  // second time.
  if (GamIsPageFlipping()) {
    WinSendMessage(WIN_ROOT, MSG_PAINT, 0, 0);
    GamFrame();
  }
  GamSetShotViewBusy(0);
  // This loop takes over from the one in PerformSwing until the ball stops, so no commentary,
  // golfer step or clip runs during it. The result set after it then ends the outer loop.
  while (gam_seam.is_ball_moving()) {
    GamAnimateFlagDuringShot(0);
    GamDiscardKey();
    GamFrame();
  }
  r->result = GAM_SWING_RESTED;
}

// The hole's clip in the video window once the time left reaches the clip's start.
void GamRunVideo(GAM_SWING_RUN* r, i32 left) {
  // The time left counts down: with clip_end 4000, a pass at 4100 does nothing and one at 3990
  // starts the clip.
  if (!(r->mask & GAM_VIEW_VIDEO) || left >= r->clip_end) return;
  // The first call only shows the window and starts the clip; stepping begins with the next pass.
  if (!r->video_running) {
    r->video_running = 1;
    GamSend(WID_VIDEO, MSG_SHOW, 0, 0);
    GamSetVideoClipStarted(1);
    GamCommand(WID_VIDEO, GAM_VIDEO_START, r->frames);
    if (AnmLoadAltView(r->start, r->mask, WID_GAMESCREEN) == 0)
      AnmBuildAltViewMask(ANM_ALT_VIEW_INSET);
    return;
  }
  GamCommand(WID_VIDEO, GAM_VIDEO_SHOT_STEP, r->frames);
  if (!WinIsWindowIDInUse(WID_SWINGGOLFER)) return;
  // A nonzero answer means there is no usable inset golfer, so his window is hidden rather than
  // left with a stale picture.
  if (AnmScaleAltView(r->start, ANM_ALT_VIEW_INSET) != 0)
    GamSend(WID_SWINGGOLFER, MSG_HIDE, 0, 0);
  else
    AnmBuildAltViewMask(ANM_ALT_VIEW_INSET);
}

void GamAskForClip(GAM_SWING_RUN* r) {
  GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_PREFETCH, static_cast<u32>(gam_shot_hint));
  // The item belongs to the prefetch just commanded, so it is taken before anything else is asked
  // for.
  r->extra_item = gam_seam.clip_item();
  r->extra_stage = 1;
  gam_extra_clip_busy = 1;
}

// The clip's last step of loading: the built clip drawn from here on.
void GamClipReady(GAM_SWING_RUN* r) {
  PreRemoveItem(r->extra_item);
  r->extra_item = 0;
  // The golfer window paints nothing while the busy flag is set. Clock and matte are therefore
  // prepared first, then the flag is cleared, and only then is the first frame stepped.
  GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_START_CLOCK);
  gam_seam.refresh_matte();
  gam_extra_clip_busy = 0;
  GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_STEP);
  r->clip_started = 1;
  r->golfer_state = 6;
}

// The analysis clip: the golfer's own animation played out, then the clip read, built and
// played a frame at a time.
void GamRunAnalysisClip(GAM_SWING_RUN* r) {
  if (!r->clip_pending) return;
  // With length 30 and frame 28, three passes paint 28, 29 and 30, and the third asks for the
  // clip. If the golfer had already reached state 6, this part is skipped and stage 0 asks for it.
  if (r->frame <= r->length && r->golfer_state != 6) {
    r->golfer_state = GamSwingAnimStep(5, &r->frame);
    ++r->frame;
    if (r->frame > r->length) {
      r->golfer_state = 6;
      GamAskForClip(r);
    }
    return;
  }
  // One stage per pass keeps the flight drawing while the clip loads: 0 asks, 1 waits for the
  // read, 2 starts the build, 3 waits for it, 5 waits for the shade file, 7 shows the first frame,
  // and from 8 on each pass steps the clip. Stages 4 and 6 just let a pass go by.
  switch (r->extra_stage) {
    case 0: GamAskForClip(r); break;
    case 1:
      gam_extra_clip_busy = 1;
      if (PreGetItemState(r->extra_item) == PRE_FINISHED) r->extra_stage = 2;
      break;
    case 2:
      PreRemoveItem(r->extra_item);
      GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_BUILD, static_cast<u32>(gam_shot_hint));
      r->extra_item = gam_seam.clip_item();
      r->extra_stage = 3;
      break;
    case 3:
      if (PreGetItemState(r->extra_item) == PRE_FINISHED) r->extra_stage = 4;
      break;
    case 5:
      if (!gam_seam.shade_pending()) r->extra_stage = 6;
      break;
    case 4:
    case 6: ++r->extra_stage; break;
    case 7:
      GamClipReady(r);
      r->extra_stage = 8;
      break;
    default: GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_STEP); break;
  }
}

// After the loop: a clip still loading is abandoned or finished by its stage, a playing one
// played to its end.
void GamFinishAnalysisClip(GAM_SWING_RUN* r) {
  if (!r->clip_pending) return;
  u16 stage = r->extra_stage;
  if (stage == 0) return;
  // Up to stage 2 nothing has been built yet, so the clip is dropped.
  if (stage <= 2) {
    gam_seam.cancel_clip(r->extra_item);
    gam_extra_clip_busy = 0;
    return;
  }
  // From here the local stage falls through the remaining steps without drawing: a clip caught in
  // stage 3 waits for its build, then for the shade file, and is made ready as stage 6. A clip at
  // stage 8 skips all this and only plays out.
  if (stage == 3) {
    PreWaitForItem(r->extra_item);
    stage = 4;
  }
  if (stage <= 5) {
    while (gam_seam.shade_pending()) gam_seam.shade_wait();
    stage = 6;
  }
  if (stage <= 7) {
    PreRemoveItem(r->extra_item);
    r->extra_item = 0;
    gam_extra_clip_busy = 0;
    gam_seam.refresh_matte();
    if (!r->clip_started) GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_START_CLOCK);
  }
  while (GamCommand(WID_GOLFERSPRITE, GAM_GOLFER_STEP) != 0) GamFrame();
}

// Views stage 3: the rest reached, the reverse view switched to, or the clips run.
void GamFollowFlight(GAM_SWING_RUN* r, i32 left) {
  if (!gam_seam.is_ball_moving()) r->result = GAM_SWING_RESTED;
  // A flight of 6000 ms with a landing time of 4000 gives 4000, so the switch may happen while
  // between 1000 and 4000 ms are left, both ends excluded.
  const i32 switch_at = gam_seam.flight_time_ms() - gam_seam.landing_time_ms() / 2;
  if (r->reverse_wanted && left < switch_at && left > GAM_SWITCH_FLOOR_MS) {
    GamSwitchToReverse(r);
    return;
  }
  GamFrame();
  GamRunVideo(r, left);
  GamRunAnalysisClip(r);
}

// One pass of the frame loop.
void GamFlightPass(GAM_SWING_RUN* r) {
  GamStepGolfer(r);
  // Until the shot is done the rest is not read, so the pass only waves the flag and draws.
  if (!gam_seam.is_shot_done()) {
    GamAnimateFlagDuringShot(0);
    GamFrame();
    return;
  }
  const i32 left = gam_seam.remaining_ms();
  GamAnimateFlagDuringShot(0);
  // With 5000 ms left and a speech of 1200, the next one waits until less than 5000 - 1200 - 800 =
  // 3000 ms are left. The starting value of 32767 lets the first speech come as soon as less than
  // that is left.
  if (left < r->next_commentary)
    r->next_commentary = left - CmtSpeakPending(static_cast<u32>(left)) - GAM_COMMENTARY_GAP_MS;
  switch (r->stage) {
    case 0:
      r->rest_lie = gam_seam.rest_lie();
      gam_seam.rest_position(r->rest);
      r->mask = GamChooseShotViews(&r->rest_lie, r->start, r->rest);
      GamFrame();
      r->stage = 1;
      break;
    case 1: GamStartViews(r); break;
    case 2: GamAwaitReversePhoto(r); break;
    default: GamFollowFlight(r, left); break;
  }
}

// The rest out of play where no photo shows it or the next swing is blocked; else its photo
// kept for the player.
void GamJudgeRest(GAM_SWING_RUN* r) {
  u16 lie = gam_seam.rest_lie();
  // A rest already out of play keeps its ground code, and no photo is stored for it.
  if (!(lie & LIE_IN_PLAY)) return;
  // Index 1 is the height. It is changed in r->rest itself, so PerformSwing hands the corrected
  // height back as well.
  if (LesIsLessonActive() && LesGetCurrentOpcode() == 0) r->rest[1] = TerGroundHeight(r->rest);
  // The photo choice works on a copy, which keeps the rest position handed back to the caller
  // untouched by it.
  i32 point[3] = {r->rest[0], r->rest[1], r->rest[2]};
  u16 photo = 0;
  u8 ground = 0;
  if (PhoChoosePhoto(point, &photo, PHO_MODE_GOLFER, PlrLieMaterial(lie)) != 0) {
    ground = GAM_LIE_NOT_SHOWN;
  } else if (PlrLieGround(lie) <= GAM_LAST_GROUND) {
    u8 bytes[2] = {static_cast<u8>(lie), static_cast<u8>(lie >> 8)};
    if (gam_seam.swing_possible(r->rest, photo, bytes) == 0) ground = GAM_LIE_BLOCKED;
  }
  if (ground) {
    // The low byte stays and the high byte is replaced: 0x0305 blocked (17) becomes 0x1105, and
    // not shown (22) becomes 0x1605.
    lie = static_cast<u16>((lie & 0xFF) | ground << 8);
    gam_seam.set_rest_lie(&lie);
    CmtSetVariable(GAM_FACT_REST_GROUND, ground);
    return;
  }
  PlrSetPendingPhoto(photo);
}
}  // namespace

void GamSetShotSeam(const GAM_SHOT_SEAM* seam) { gam_seam = SemWithReal(seam, gam_real_seam); }
const GAM_SHOT_SEAM* GamShotSeam() { return &gam_seam; }

void GamKeepAlivePath(char* out, u32 size) {
  const u32 hole = CrsGetCurrentHole();
  // Course 3, hole 7 gives course03\HOLE07\HOLE07.CMP after the CD path. The remainder keeps the
  // course number to two digits.
  std::snprintf(out, size, "%scourse%02u\\HOLE%02u\\HOLE%02u.CMP", PthGetPath(PTH_CD),
                CrsGetCurrentCourse() % 100, hole, hole);
}

// Each choice assigns the mask instead of adding to it, so at most one view is chosen and the
// later wins: reverse and video both possible give video, and a putt with a shot hint gives the
// analysis clip.
u16 GamChooseShotViews(u16* rest_lie, const i32 start[3], const i32 rest[3]) {
  u16 mask = 0;
  if (*rest_lie & LIE_IN_PLAY) {
    const i32 left = gam_seam.remaining_ms();
    if (OptGetOption(OPT_REVERSE_VIEW) == 1 && left > GAM_REVERSE_LEFT_MS) mask = GAM_VIEW_REVERSE;
    // This is the material of the player's stored lie, not of the rest: a stroke from the green or
    // the apron gets no video.
    const u8 before = PlrLieMaterial(PlrGetBallLie());
    // GamPlaceVideoWindow moves the window and sets view 2's viewport, so it stands last, reached
    // only when every other condition holds.
    if (OptGetOption(OPT_VIDEO) == 1 && gam_seam.clip_open() && before != GAM_MATERIAL_GREEN &&
        before != GAM_MATERIAL_APRON && left > GAM_VIDEO_LEFT_MS &&
        gam_seam.choose_clip(start, rest) && GamPlaceVideoWindow())
      mask = GAM_VIEW_VIDEO;
    const i32 hint = gam_seam.shot_hint();
    if (OptGetOption(OPT_SHOT_ANALYSIS) == 1 && PlrGetClub() == GAM_PUTTER && hint != -1) {
      mask = GAM_VIEW_ANALYSIS;
      gam_shot_hint = hint;
    }
  }
  gam_view_mask = mask;
  return mask;
}

void GamGetClipFrames(u32* frames, i16* clip_end, const i32 rest[3]) {
  const i32 left = gam_seam.remaining_ms();
  u16 first = 0, last = 0;
  gam_seam.find_shot_frames(rest, static_cast<i16>(left), &first, &last, clip_end);
  *frames = GamPackFrames(first, last);
}

u16 GamPlaceVideoWindow() {
  // A missing window does not rule the video out; later messages to it are simply not sent.
  if (!WinIsWindowIDInUse(WID_VIDEO)) return 1;
  const u16 window = WinGetWinHandleFromWindowID(WID_VIDEO);
  u16 golfer_x = 0, golfer_y = 0, width = 0, height = 0;
  AnmGetScreenPos(&golfer_x, &golfer_y);
  WIN_POINT at{};
  WinGetPosition(window, &at);
  WinGetSize(window, &width, &height);
  const bool golfer_left = golfer_x < GAM_SCREEN_MIDDLE;
  // The window moves only when it shares the golfer's half. A golfer at x 200 sends it to 360; one
  // at 400 sends a window 200 wide to 280 - 200 = 80, so that its right edge ends at 280.
  if (golfer_left == (at.x < GAM_SCREEN_MIDDLE)) {
    at.x = golfer_left ? GAM_VIDEO_RIGHT_X : static_cast<i16>(GAM_VIDEO_LEFT_END - width);
    WinSetPosition(window, &at);
  }
  // The border comes off both sides: a window 200 wide at x 360 gives a viewport 192 wide starting
  // at 364.
  CamSetViewport(static_cast<i16>(width - 2 * GAM_VIDEO_BORDER),
                 static_cast<i16>(height - 2 * GAM_VIDEO_BORDER),
                 static_cast<i16>(at.x + GAM_VIDEO_BORDER),
                 static_cast<i16>(at.y + GAM_VIDEO_BORDER), 2);
  return 1;
}

i16 GamSwingAnimStep(i16 state, u16* frame) {
  const auto paint = [frame] { GamSend(WID_GOLFERSPRITE, MSG_PAINT, 0, *frame); };
  switch (state) {
    case 0:
    case 1:
    case 2: {
      const u16 more = gam_seam.swing_step();
      if (more) *frame = static_cast<u16>(gam_seam.swing_frame());
      // States 0 and 1 paint even without a new step, repeating the last frame; state 2 paints
      // only when the swing has moved on.
      if (more || state != 2) paint();
      return more ? 1 : 2;
    }
    case 3: return 4;
    case 4:
      paint();
      PhySetInPlay(1);
      return 6;
    case 5: paint(); return 5;
    default: return 6;
  }
}

void GamAnimateFlagDuringShot(u16 restart) {
  const u32 now = TimGetTicks();
  if (restart) {
    gam_flag_stamp = now;
    FlgSetLastWaveTime(now);
    return;
  }
  FlgAnimate(now);
  // The unsigned difference stays right even when the tick counter wraps past zero.
  if (PlrIsRecorded()) GamCommand(WID_RECSYMBOL, GAM_RECORDING_FLAG_TIME, now - gam_flag_stamp);
}

void GamDiscardKey() {
  if (InpKeyPressed()) InpReadKey();
}

void GamBeep(u16 kind) {
  if (kind != 3) return;
  PrtSound(GAM_BEEP_HZ);
  // The wait blocks the caller for the whole length of the tone.
  MouWaitMilliseconds(GAM_BEEP_MS);
  PrtNoSound();
}

u16 GamIsExtraClipBusy() { return gam_extra_clip_busy; }
i32 GamGetShotHint() { return gam_shot_hint; }
u16 GamGetShotViewMask() { return gam_view_mask; }

i16 PerformSwing(i32 position[3], i16 mode) {
  SndPoll();
  // Paired with OvlEndShot on both ways out, including the early return without a swing.
  OvlBeginShot();
  char keep_alive[256];
  GamKeepAlivePath(keep_alive, sizeof keep_alive);
  CdrSpinOpen(keep_alive);
  FlgSetMode(0);
  // The shadow must not paint from a shade buffer still being filled.
  while (gam_seam.shade_pending()) gam_seam.shade_wait();
  gam_seam.clear_golfer_mask();
  GAM_SWING_RUN r{};
  // Kept apart because position is overwritten with the rest at the end, while the views need the
  // place the shot was played from.
  r.start[0] = position[0];
  r.start[1] = position[1];
  r.start[2] = position[2];
  r.result = gam_seam.control_swing(position, mode);
  CdrSpinClose();
  GamAnimateFlagDuringShot(1);
  if (r.result == MOU_SWING_NONE) {
    OvlEndShot();
    return MOU_SWING_NONE;
  }
  GamSetShotViewBusy(1);
  GamButtons();
  r.frame = static_cast<u16>(gam_seam.swing_frame());
  r.length = AnmGetSwingLength();
  GamSetVideoClipStarted(0);
  gam_shot_hint = -1;
  gam_view_mask = 0;
  r.next_commentary = GAM_FIRST_COMMENTARY_MS;
  // Result 1 skips the flight and leaves position as it was, yet the steps after the loop still
  // run for it, the judging of the rest among them.
  if (r.result != 1) {
    do {
      GamFlightPass(&r);
      GamDiscardKey();
      GamButtons();
    } while (r.result == MOU_SWING_DONE);
  }
  GamSetShotViewBusy(0);
  AnmCloseAltView();
  GamFinishAnalysisClip(&r);
  i32 ball[3], ground[3];
  gam_seam.ball_at_time(0, ball, ground);
  DivWaitUntilDone();
  MouSetSwingActive(0);
  // Read again because stage 0, which also reads it, is not reached when the loop was skipped.
  gam_seam.rest_position(r.rest);
  // Must come before position is filled, since it can change the height of the rest.
  GamJudgeRest(&r);
  MouChooseSwingTip(1);
  while (!gam_seam.simulate_shot(0)) {
  }
  if (r.result != 1) {
    position[0] = r.rest[0];
    position[1] = r.rest[1];
    position[2] = r.rest[2];
    if (!GamIsNextShotMode()) CmtSpeakSection(GAM_COMMENTARY_AT_REST, GAM_LONGEST_SPEECH_MS);
    if (WinIsWindowIDInUse(WID_GAMESCREEN))
      WinSetTimer(GAM_COMMENTARY_DELAY_MS, WinGetWinHandleFromWindowID(WID_GAMESCREEN),
                  GAM_MSG_COMMENTARY, GAM_COMMENTARY_AT_REST, 0);
    MouWaitMilliseconds(GAM_REST_WAIT_MS);
  }
  if (r.reverse_item) PreWaitForItem(r.reverse_item);
  while (GamButtons() != 0) SndPoll();
  i16 dx = 0, dy = 0;
  InpClearMouseMotion(&dx, &dy);
  DivEndAll();
  SndPoll();
  OvlEndShot();
  return r.result;
}

void GamShotResetModule() {
  gam_seam = gam_real_seam;
  gam_extra_clip_busy = gam_view_mask = 0;
  gam_shot_hint = -1;
  gam_flag_stamp = 0;
}
