// One shot from the swing to the rest, with the swing, the ball's physics, the clip, the photos
// and the shade file scripted: what the swing is given, the views chosen and run, the golfer's
// states, the rest judged, the commentary, the waits and the order of the swing's preparation.
#include <algorithm>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/scene/overlay.h"
#include "course/scene/photochoice.h"
#include "course/scene/photochoice_seam.h"
#include "game/aftershot_seam.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotview.h"
#include "game/windows.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "shot_fixture.h"
#include "swing/animation.h"
#include "swing/golfer_fixture.h"
#include "swing/impact.h"
#include "swing/mouse.h"

namespace {
const i32 M = 65536;
const u16 kRecorder = 480;  // the class of the play screen's stand-in windows
const u16 kFairwayLie = LIE_IN_PLAY | GND_FAIRWAY << 8 | 4;
const u16 kPhoto = 7;

// What one of the stand-in windows was sent.
struct EVENT {
  u16 wid, message, wparam;
  u32 lparam;
};
std::vector<EVENT> events;
u16 clip_frames_left = 0;  // command 32 answers 1 while frames are left

i16 RecorderProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const u16 wid = WinGetWindowID(window);
  if (message == MSG_PAINT || message == MSG_COMMAND || message == MSG_SHOW ||
      message == MSG_HIDE || message >= MSG_PRIVATE_BASE)
    events.push_back({wid, message, wparam, lparam});
  if (message == MSG_COMMAND && wparam == GAM_GOLFER_STEP) {
    if (clip_frames_left == 0) return 0;
    --clip_frames_left;
    return 1;
  }
  return WinDefWindowProc(window, message, wparam, lparam);
}

// The scripted shot. Time goes on with the frames drawn: the playback has `flight_ms` left at
// the first and `step_ms` less at each one after it.
struct SCRIPT {
  i16 result = MOU_SWING_DONE;
  std::vector<i16> modes;
  std::vector<std::string> calls;  // the swing's preparation and the clip's items, in order
  i32 flight_ms = 3000, step_ms = 100;
  u32 done_after = 2;  // frames before the simulation reaches its end
  u32 frames = 0;
  std::vector<i32> seen;  // remaining_ms's answers
  u16 rest_lie = kFairwayLie;
  i32 rest[3] = {5 * M, 0, -80 * M};
  i32 ball[3] = {0, 2 * M, -50 * M};
  i32 flight_time = 3000, landing_time = 1000;
  i32 hint = -1;
  u16 swing_more = 2;
  i16 swing_frame = 0;
  u16 timed_out = 0;
  u16 clip_open = 1, clip_fits = 0;
  i16 clip_duration = 2500;
  u16 photo_found = 0, photo_visible = 1, photo_loads = 0;
  std::vector<i32> photo_loaded_at;  // the time left at each load of the reverse photo
  i32 offset_at_load = 0;            // the shot clock's offset then
  u16 photo_shows_rest = 1, swing_possible = 1;
  u16 shade_polls = 0;
  std::vector<u32> deadlines;
  std::vector<u16> items;  // the clip's items, in the order taken
  bool rested = false;
};
SCRIPT s;

i32 Left() { return std::max<i32>(0, s.flight_ms - static_cast<i32>(s.frames) * s.step_ms); }
u16 ItemStep(u16 op, u32, u16 slot) {
  if (op == PRE_OP_STEP) PreSetItemState(slot, PRE_FINISHED);
  return 0;
}

GAM_SHOT_SEAM Seam() {
  GAM_SHOT_SEAM f{};
  f.control_swing = [](const i32*, i16 mode) {
    s.modes.push_back(mode);
    s.calls.push_back("swing");
    return s.result;
  };
  f.swing_step = []() -> u16 {
    if (s.swing_more == 0) return 0;
    --s.swing_more;
    ++s.swing_frame;
    return 1;
  };
  f.swing_frame = [] { return s.swing_frame; };
  f.impact_timeout_passed = [] { return s.timed_out; };
  f.is_shot_done = [] { return static_cast<u16>(s.frames >= s.done_after); };
  f.is_ball_moving = []() -> u16 {
    if (Left() > 0) return 1;
    if (!s.rested) events.push_back({0, 0, 0, 0});  // the mark of the rest
    s.rested = true;
    return 0;
  };
  f.remaining_ms = [] {
    s.seen.push_back(Left());
    return Left();
  };
  f.rest_lie = [] { return s.rest_lie; };
  f.rest_position = [](i32 out[3]) { std::copy(s.rest, s.rest + 3, out); };
  f.set_rest_lie = [](const u16* lie) { s.rest_lie = *lie; };
  f.ball_at_time = [](i32, i32 ball[3], i32 ground[3]) -> u16 {
    std::copy(s.ball, s.ball + 3, ball);
    std::copy(s.ball, s.ball + 3, ground);
    return 1;
  };
  f.simulate_shot = [](u32 deadline) -> u16 {
    s.deadlines.push_back(deadline);
    return 1;
  };
  f.flight_time_ms = [] { return s.flight_time; };
  f.landing_time_ms = [] { return s.landing_time; };
  f.shot_hint = [] { return s.hint; };
  f.clip_open = [] { return s.clip_open; };
  f.choose_clip = [](const i32*, const i32*) { return s.clip_fits; };
  f.find_shot_frames = [](const i32*, i16, u16* first, u16* last, i16* duration) {
    *first = 5;
    *last = 9;
    *duration = s.clip_duration;
  };
  f.frame_camera = [](CAMERA_VIEW* out, u16) -> u16 {
    *out = GameViewTest::kPixels;
    return 0;
  };
  f.select_photo = [](i32*, PHOTO_KEY* key, u32, u8) -> u16 {
    *key = kPhoto | 1u << 29;
    return s.photo_found ? 0 : EC_NO_PHOTO_FOR_POSITION;
  };
  f.make_photo_current = [](const PHOTO_KEY*, MEMHANDLE*, u32) -> u16 { return 0; };
  f.photo_prefetch = []() -> u16 { return 0; };
  f.set_second_view = [](const PHOTO_KEY*) -> u16 { return 0; };
  f.point_visible = [](const i32*, i16) { return s.photo_visible; };
  f.load_photo = [](BITMAP_INFO*, u16) -> u16 {
    s.photo_loaded_at.push_back(Left());
    s.offset_at_load = GamGetShotClock()->offset;
    return s.photo_loads ? 0 : 1;
  };
  f.swing_possible = [](const i32*, u16, u8*) { return s.swing_possible; };
  f.shade_pending = [] { return static_cast<u16>(s.shade_polls != 0); };
  f.shade_wait = [] {
    s.calls.push_back("shade wait");
    s.shade_polls = 0;
  };
  f.clear_golfer_mask = [] { s.calls.push_back("clear golfer mask"); };
  f.clip_item = []() -> u16 {
    u16 id = 0;
    EXPECT_EQ(PreAddItem("clip", 0, 1, ItemStep, &id), 0);
    s.items.push_back(id);
    return id;
  };
  f.cancel_clip = [](u16 item) {
    s.calls.push_back("cancel " + std::to_string(item));
    PreRemoveItem(item);
  };
  f.refresh_matte = [] { s.calls.push_back("refresh matte"); };
  return f;
}

u32 begun = 0, ended = 0;
const OVL_CLIENT kClient = {[] { ++begun; }, [] { ++ended; }, [] { ++s.frames; }};

class PerformSwingTest : public GameViewTest {
 protected:
  void SetUp() override {
    GameViewTest::SetUp();
    PltClockSetVirtual(100000, 1);
    LoadSettings(TestGolferSettings());
    for (const auto& file : TestGolferFiles()) WriteFile(file.first, file.second);
    background_ = StandTestGolfer();
    s = SCRIPT{};
    events.clear();
    clip_frames_left = 0;
    begun = ended = 0;
    static const GAM_SHOT_SEAM seam = Seam();
    GamSetShotSeam(&seam);
    OvlSetClient(&kClient);
    PhoSetChooserOverride([](i32*, u16* photo, u32, u8) -> u16 {
      *photo = kPhoto;
      return s.photo_shows_rest ? 0 : EC_NO_PHOTO_FOR_POSITION;
    });
    GamSetShotRefreshPeriod(20000);
    WinRegisterClass(kRecorder, 4, RecorderProc);  // room for a picture
    for (u16 wid : {u16{WID_GAMESCREEN}, u16{WID_GOLFERSPRITE}, u16{WID_FEEDBACKBAR}}) Window(wid);
    video_ = Window(WID_VIDEO, 100, 50, 168, 128);
    PLAYER_SLOT player{};
    PlrInitNewSlot(&player);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&player, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    PlrCurrentSlot()->lie = kFairwayLie;
    PlrCurrentSlot()->club = 1;
    // View 4 sees the ball in flight, the start behind its eye.
    CamSetViewport(640, 480, 0, 0, 4);
    CamSetView(&kPixels, 4);
  }
  void TearDown() override {
    OvlSetClient(nullptr);
    PhoSetChooserOverride(nullptr);
    GamSetShotSeam(nullptr);
    AnmFreeSwing();
    if (background_) MemFreeMemory(&background_);
    GameViewTest::TearDown();
  }
  u16 Window(u16 wid, i16 x = 0, i16 y = 0, u16 w = 10, u16 h = 10) {
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, wid, kRecorder, 0, x, y, w, h, WIN_ROOT, 0), 0);
    return window;
  }
  // A shot from behind view 4's eye: the result, the position left in pos.
  i16 Play(i16 mode = MOU_MODE_LIVE) {
    pos_[0] = 0;
    pos_[1] = 0;
    pos_[2] = 10 * M;
    return PerformSwing(pos_, mode);
  }
  std::vector<EVENT> Sent(u16 wid, u16 message) {
    std::vector<EVENT> out;
    for (const EVENT& e : events)
      if (e.wid == wid && e.message == message) out.push_back(e);
    return out;
  }
  // The codes of the commands the golfer window got, with 0 marking the rest.
  std::vector<u16> GolferCommands() {
    std::vector<u16> out;
    for (const EVENT& e : events) {
      if (e.wid == 0) out.push_back(0);
      if (e.wid == WID_GOLFERSPRITE && e.message == MSG_COMMAND) out.push_back(e.wparam);
    }
    return out;
  }
  MEMHANDLE background_ = 0;
  u16 video_ = 0;
  i32 pos_[3] = {};
};

// Without a swing nothing is left running and the position stays; the mode reaches the swing
// as it is given, and a struck ball leaves its rest in the position.
TEST_P(PerformSwingTest, TheSwingGetsTheModeAndNoSwingChangesNothing) {
  struct {
    i16 mode, result, returned;
  } cases[] = {{MOU_MODE_LIVE, MOU_SWING_NONE, MOU_SWING_NONE},
               {MOU_MODE_REPLAY, MOU_SWING_NONE, MOU_SWING_NONE},
               {MOU_MODE_LIVE, MOU_SWING_DONE, GAM_SWING_RESTED},
               {MOU_MODE_REPLAY, MOU_SWING_DONE, GAM_SWING_RESTED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.result));
    s = SCRIPT{};
    s.result = c.result;
    begun = ended = 0;
    EXPECT_EQ(Play(c.mode), c.returned);
    EXPECT_EQ(s.modes, std::vector<i16>{c.mode});
    EXPECT_EQ(begun, 1u);
    EXPECT_EQ(ended, 1u);
    const bool none = c.result == MOU_SWING_NONE;
    EXPECT_EQ(s.frames == 0, none);
    const i32 expected[3] = {none ? 0 : s.rest[0], none ? 0 : s.rest[1], none ? 10 * M : s.rest[2]};
    EXPECT_TRUE(std::equal(pos_, pos_ + 3, expected));
    EXPECT_EQ(GamIsExtraClipBusy(), 0);
  }
}

// The views of a shot from its time left, the options, the lie before it, the clip and the club.
TEST_P(PerformSwingTest, TheViewChoice) {
  enum : u16 { R = 1, V = 2, A = 4 };
  struct {
    const char* name;
    u16 options;  // R, V, A: the options on
    i32 left;
    u8 material_before;
    u16 clip_open, clip_fits;
    u8 club;
    i32 hint;
    u16 rest_lie, mask;
  } cases[] = {
      {"reverse above 2000 ms", R, 2001, 4, 1, 1, 1, -1, kFairwayLie, R},
      {"reverse at 2000 ms", R, 2000, 4, 1, 1, 1, -1, kFairwayLie, 0},
      {"video above 5000 ms", R | V, 5001, 4, 1, 1, 1, -1, kFairwayLie, V},
      {"video at 5000 ms", R | V, 5000, 4, 1, 1, 1, -1, kFairwayLie, R},
      {"no clip fits", R | V, 5001, 4, 1, 0, 1, -1, kFairwayLie, R},
      {"no clip list", R | V, 5001, 4, 0, 1, 1, -1, kFairwayLie, R},
      {"video from the green", R | V, 5001, 1, 1, 1, 1, -1, kFairwayLie, R},
      {"video from the apron", R | V, 5001, 2, 1, 1, 1, -1, kFairwayLie, R},
      {"a putt with a hint", R | V | A, 5001, 4, 1, 1, 18, 3, kFairwayLie, A},
      {"a putt without a hint", R | V | A, 5001, 4, 1, 1, 18, -1, kFairwayLie, V},
      {"a hint without the putter", R | V | A, 5001, 4, 1, 1, 17, 3, kFairwayLie, V},
      {"analysis off", R | V, 5001, 4, 1, 1, 18, 3, kFairwayLie, V},
      {"out of play", R | V | A, 5001, 4, 1, 1, 18, 3, kFairwayLie & ~LIE_IN_PLAY, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OptSetOption(OPT_REVERSE_VIEW, c.options & R ? 1 : 0);
    OptSetOption(OPT_VIDEO, c.options & V ? 1 : 0);
    OptSetOption(OPT_SHOT_ANALYSIS, c.options & A ? 1 : 0);
    s = SCRIPT{};
    s.flight_ms = c.left;
    s.clip_open = c.clip_open;
    s.clip_fits = c.clip_fits;
    s.hint = c.hint;
    PlrCurrentSlot()->lie = static_cast<u16>(kFairwayLie & 0xFF00) | c.material_before;
    PlrCurrentSlot()->club = c.club;
    u16 lie = c.rest_lie;
    const i32 start[3] = {0, 0, 0};
    EXPECT_EQ(GamChooseShotViews(&lie, start, s.rest), c.mask);
    EXPECT_EQ(GamGetShotViewMask(), c.mask);
    if (c.mask == A) {
      EXPECT_EQ(GamGetShotHint(), c.hint);
    }
  }
}

// The video window keeps to the side away from the golfer; view 2 fits inside its border.
TEST_P(PerformSwingTest, TheVideoWindowKeepsAwayFromTheGolfer) {
  u16 gx = 0, gy = 0;
  AnmGetScreenPos(&gx, &gy);
  const bool golfer_left = gx < 320;
  for (i16 x : {100, 400}) {
    SCOPED_TRACE(x);
    const WIN_POINT at = {x, 50};
    WinSetPosition(video_, &at);
    EXPECT_EQ(GamPlaceVideoWindow(), 1);
    WIN_POINT now{};
    WinGetPosition(video_, &now);
    const bool same_side = (x < 320) == golfer_left;
    EXPECT_EQ(now.x, !same_side ? x : golfer_left ? 360 : 280 - 168);
    const VIEWPORT* v = CamGetViewport(2);
    EXPECT_EQ(v->left, now.x + 4);
    EXPECT_EQ(v->right, now.x + 4 + 160 - 1);
    EXPECT_EQ(v->top, 54);
    EXPECT_EQ(v->bottom, 54 + 120 - 1);
  }
}

// Each state's step, its paint of the golfer window and the ball let go.
TEST_P(PerformSwingTest, TheGolferStates) {
  struct {
    i16 state;
    u16 more;  // the swing reports more
    i16 next;
    bool paints, takes_frame;
  } cases[] = {{0, 1, 1, true, true},   {0, 0, 2, true, false}, {1, 1, 1, true, true},
               {1, 0, 2, true, false},  {2, 1, 1, true, true},  {2, 0, 2, false, false},
               {3, 1, 4, false, false}, {4, 1, 6, true, false}, {5, 1, 5, true, false},
               {6, 1, 6, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    events.clear();
    s.swing_more = c.more;
    s.swing_frame = 40;
    PhyGetBallState()->in_play = 0;
    u16 frame = 7;
    EXPECT_EQ(GamSwingAnimStep(c.state, &frame), c.next);
    EXPECT_EQ(frame, c.takes_frame ? 41 : 7);
    const std::vector<EVENT> paints = Sent(WID_GOLFERSPRITE, MSG_PAINT);
    ASSERT_EQ(paints.size(), c.paints ? 1u : 0u);
    if (c.paints) {
      EXPECT_EQ(paints[0].lparam, frame);
    }
    EXPECT_EQ(PhyGetBallState()->in_play, c.state == 4 ? 1 : 0);
  }
}

// Once the impact has timed out the golfer steps from state 4: painted once, then left alone.
TEST_P(PerformSwingTest, TheImpactTimeOutEndsTheFollowThrough) {
  for (u16 timed_out : {0, 1}) {
    SCOPED_TRACE(timed_out);
    s = SCRIPT{};
    events.clear();
    s.timed_out = timed_out;
    s.swing_more = 3;
    s.swing_frame = 20;
    Play();
    std::vector<u32> painted;
    for (const EVENT& e : Sent(WID_GOLFERSPRITE, MSG_PAINT)) painted.push_back(e.lparam);
    const std::vector<u32> expected =
        timed_out ? std::vector<u32>{20} : std::vector<u32>{21, 22, 23, 23};
    EXPECT_EQ(painted, expected);
  }
}

// Where no photo shows the rest, or the next swing from it is blocked, the ball is out of
// play with its ground code, also told to the commentary; else its photo is the player's next.
TEST_P(PerformSwingTest, TheRestIsJudged) {
  struct {
    const char* name;
    u16 lie;
    u16 shown, possible;
    u16 lie_after;
    i32 fact;
    u16 pending_photo;
  } cases[] = {
      {"no photo", kFairwayLie, 0, 1, GAM_LIE_NOT_SHOWN << 8 | 4, GAM_LIE_NOT_SHOWN, 0},
      {"blocked", kFairwayLie, 1, 0, GAM_LIE_BLOCKED << 8 | 4, GAM_LIE_BLOCKED, 0},
      {"playable", kFairwayLie, 1, 1, kFairwayLie, CMT_NOT_SET, kPhoto},
      {"beyond the grounds", LIE_IN_PLAY | 14 << 8 | 4, 1, 0, LIE_IN_PLAY | 14 << 8 | 4,
       CMT_NOT_SET, kPhoto},
      {"out of play already", 18 << 8 | 4, 0, 0, 18 << 8 | 4, CMT_NOT_SET, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s = SCRIPT{};
    CmtTraceReset();
    PlrSetPendingPhoto(0);
    s.rest_lie = c.lie;
    s.photo_shows_rest = c.shown;
    s.swing_possible = c.possible;
    EXPECT_EQ(Play(), GAM_SWING_RESTED);
    EXPECT_EQ(s.rest_lie, c.lie_after);
    EXPECT_EQ(CmtTrace()->facts[GAM_FACT_REST_GROUND], c.fact);
    EXPECT_EQ(PlrCurrentSlot()->pending_photo, c.pending_photo);
  }
}

// The reverse view comes once the time left falls below flight - landing / 2, never with a
// second or less left; its photo is loaded a frame later.
TEST_P(PerformSwingTest, TheReverseViewSwitchesOnlyWithMoreThanASecondLeft) {
  OptSetOption(OPT_REVERSE_VIEW, 1);
  struct {
    i32 flight, landing, first_load;  // -1: never loaded
  } cases[] = {{3000, 1000, 2300}, {2200, 2000, 1000}, {2100, 2000, -1}, {2000, 2000, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flight);
    s = SCRIPT{};
    s.flight_ms = 6000;  // the views chosen and the photo loaded well before the switch
    s.photo_found = 1;
    s.flight_time = c.flight;
    s.landing_time = c.landing;
    Play();
    if (c.first_load < 0) {
      EXPECT_TRUE(s.photo_loaded_at.empty());
    } else {
      ASSERT_FALSE(s.photo_loaded_at.empty());
      EXPECT_EQ(s.photo_loaded_at[0], c.first_load);
    }
  }
}

// The switch itself: the golfer and the feedback bar hidden, the shot clock 6 periods ahead,
// the flight drawn to its end from the new photo.
TEST_P(PerformSwingTest, TheReverseViewTakesTheScreen) {
  OptSetOption(OPT_REVERSE_VIEW, 1);
  s.photo_found = 1;
  s.photo_loads = 1;
  EXPECT_EQ(Play(), GAM_SWING_RESTED);
  ASSERT_EQ(s.photo_loaded_at.size(), 1u);
  EXPECT_EQ(Sent(WID_GOLFERSPRITE, MSG_HIDE).size(), 1u);
  EXPECT_EQ(Sent(WID_FEEDBACKBAR, MSG_HIDE).size(), 1u);
  EXPECT_EQ(GamGetShotClock()->offset, s.offset_at_load - 6 * 20000);
  EXPECT_EQ(Left(), 0) << "drawn until the ball rests";
}

// A putt's analysis clip: the golfer's own frames to the end of its animation, then the clip's
// commands in the order of its stages; whatever stage the rest finds it in, it is finished:
// still reading, the read is abandoned; later, the clip is made ready (31 once) and played
// until the golfer window says it is over.
TEST_P(PerformSwingTest, TheAnalysisClipRunsItsStagesAndIsFinishedFromAny) {
  OptSetOption(OPT_SHOT_ANALYSIS, 1);
  PlrCurrentSlot()->club = 18;
  const u16 length = AnmGetSwingLength();
  bool abandoned = false, finished_loading = false, played_in_loop = false;
  for (i32 frames = 1; frames <= 14; ++frames) {
    SCOPED_TRACE(frames);
    s = SCRIPT{};
    events.clear();
    s.hint = 2;
    s.swing_more = 0;
    s.swing_frame = static_cast<i16>(length);  // the golfer's animation at its last frame
    s.done_after = 0;
    s.flight_ms = 100 * frames;
    clip_frames_left = 3;
    EXPECT_EQ(Play(), GAM_SWING_RESTED);
    std::vector<u16> commands = GolferCommands();
    commands.erase(std::remove(commands.begin(), commands.end(), 0), commands.end());
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], GAM_GOLFER_PREFETCH);
    for (const EVENT& e : Sent(WID_GOLFERSPRITE, MSG_COMMAND))
      if (e.wparam == GAM_GOLFER_PREFETCH || e.wparam == GAM_GOLFER_BUILD) {
        EXPECT_EQ(e.lparam, 2u) << "the clip of the hint";
      }
    EXPECT_EQ(GamIsExtraClipBusy(), 0);
    const std::string cancel = "cancel " + std::to_string(s.items[0]);
    const bool cancelled = std::find(s.calls.begin(), s.calls.end(), cancel) != s.calls.end();
    const auto refreshes = std::count(s.calls.begin(), s.calls.end(), "refresh matte");
    if (commands.size() == 1) {
      abandoned = true;
      EXPECT_TRUE(cancelled);
      EXPECT_EQ(refreshes, 0);
      continue;
    }
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(refreshes, 1);
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[1], GAM_GOLFER_BUILD);
    EXPECT_EQ(commands[2], GAM_GOLFER_START_CLOCK);
    for (size_t i = 3; i < commands.size(); ++i) EXPECT_EQ(commands[i], GAM_GOLFER_STEP);
    EXPECT_EQ(clip_frames_left, 0) << "played until the window answered 0";
    const size_t played = commands.size() - 3;
    if (played == 4) finished_loading = true;  // 3 frames and the answer 0, all after the loop
    if (played > 4) played_in_loop = true;
  }
  EXPECT_TRUE(abandoned);
  EXPECT_TRUE(finished_loading);
  EXPECT_TRUE(played_in_loop);
}

// The video clip: shown and started once the time left falls below the clip's end, a frame
// step each frame after; the ball is not drawn over it meanwhile.
TEST_P(PerformSwingTest, TheVideoClipStartsAtItsEndTimeAndSteps) {
  OptSetOption(OPT_VIDEO, 1);
  s.clip_fits = 1;
  s.flight_ms = 6000;
  s.clip_duration = 2500;
  s.rest[2] = 80 * M;  // behind the clip's camera: no reverse view dropped, none chosen
  Play();
  const std::vector<EVENT> commands = Sent(WID_VIDEO, MSG_COMMAND);
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0].wparam, GAM_VIDEO_START);
  for (size_t i = 1; i < commands.size(); ++i) EXPECT_EQ(commands[i].wparam, GAM_VIDEO_SHOT_STEP);
  for (const EVENT& e : commands) EXPECT_EQ(e.lparam, 5u | 9u << 16);
  EXPECT_EQ(Sent(WID_VIDEO, MSG_SHOW).size(), 1u);
  // Started at the first pass below 2500 ms, stepped at every pass to the rest.
  EXPECT_EQ(commands.size(), 25u);
}

// The commentary's pending sections whenever the time left falls below the next time, which
// becomes the time left - the answer (2000) - 800.
TEST_P(PerformSwingTest, PendingCommentaryFollowsItsNextTime) {
  s.flight_ms = 9000;
  s.done_after = 0;
  Play();
  const std::vector<u32>& asked = CmtTrace()->pending_ms;
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[0], static_cast<u32>(s.seen[0]));
  for (size_t i = 1; i < asked.size(); ++i) {
    // The first time seen below the previous answer's next time.
    const i32 next = static_cast<i32>(asked[i - 1]) - 2000 - 800;
    const auto first = std::find_if(s.seen.begin(), s.seen.end(), [&](i32 t) { return t < next; });
    ASSERT_NE(first, s.seen.end());
    EXPECT_EQ(asked[i], static_cast<u32>(*first)) << i;
  }
}

// At rest section 4 is spoken at once (not in next-shot mode), message 528 with section 4 is
// posted to the game screen for 1800 ms later, and the return comes after 1000 ms more.
TEST_P(PerformSwingTest, TheRestIsAnnounced) {
  for (u16 mode : {0, 1}) {
    SCOPED_TRACE(mode);
    s = SCRIPT{};
    events.clear();
    CmtResetModule();
    WinKillTimers(WIN_ANY, WIN_ANY);
    GamSetAfterShotMode(mode);
    Play();
    const CMT_TRACE* trace = CmtTrace();
    ASSERT_EQ(trace->ask_count, mode == 1 ? 0u : 1u);
    if (mode == 0) {
      EXPECT_EQ(trace->asks[0].section, GAM_COMMENTARY_AT_REST);
      EXPECT_EQ(trace->asks[0].longest_ms, GAM_LONGEST_SPEECH_MS);
    }
    WinAdvanceClock();
    const u32 due = WinTimeToNextTimer(5000);
    EXPECT_GE(due, 700u);
    EXPECT_LE(due, 800u);
    PltClockAdvance(due + 1);
    WinAdvanceClock();
    ASSERT_EQ(WinDispatchTimers(), 1);
    const std::vector<EVENT> posted = Sent(WID_GAMESCREEN, GAM_MSG_COMMENTARY);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wparam, GAM_COMMENTARY_AT_REST);
  }
  GamSetAfterShotMode(0);
}

// A held mouse button at the end keeps the shot from returning until it is let go.
u32 release_at = 0;
void ReleaseWhenDue() {
  if (release_at && static_cast<i32>(PltClockMs() - release_at) >= 0) {
    PltMouseFeedButton(0, false, PltClockMs());
    release_at = 0;
  }
}
TEST_P(PerformSwingTest, AHeldButtonDelaysTheReturn) {
  ASSERT_EQ(InpInitDirectInput(), 1u);
  for (bool held : {false, true}) {
    SCOPED_TRACE(held);
    s = SCRIPT{};
    if (held) PltMouseFeedButton(0, true, PltClockMs());
    const u32 start = PltClockMs();
    release_at = start + 60000;
    SetPollHook(ReleaseWhenDue);
    Play();
    SetPollHook(nullptr);
    EXPECT_EQ(static_cast<i32>(PltClockMs() - (start + 60000)) >= 0, held);
    release_at = 0;
  }
  InpReleaseDirectInput();
}

// The shadow's shade file finishes loading before the swing, and the golfer's mask is cleared
// before it.
TEST_P(PerformSwingTest, APendingShadeLoadEndsBeforeTheSwing) {
  for (u16 pending : {0, 1}) {
    SCOPED_TRACE(pending);
    s = SCRIPT{};
    s.result = MOU_SWING_NONE;
    s.shade_polls = pending;
    Play();
    std::vector<std::string> expected = {"clear golfer mask", "swing"};
    if (pending) expected.insert(expected.begin(), "shade wait");
    EXPECT_EQ(s.calls, expected);
  }
}

// Nothing in the shot draws the shared generator, whatever views run, in either mode.
TEST_P(PerformSwingTest, TheShotDrawsNothingFromTheSharedGenerator) {
  OptSetOption(OPT_REVERSE_VIEW, 1);
  OptSetOption(OPT_VIDEO, 1);
  OptSetOption(OPT_SHOT_ANALYSIS, 1);
  struct {
    u16 clip, putt;
  } views[] = {{0, 0}, {1, 0}, {0, 1}};
  for (i16 mode : {MOU_MODE_LIVE, MOU_MODE_REPLAY})
    for (const auto& v : views) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(v.clip) + std::to_string(v.putt));
      s = SCRIPT{};
      s.flight_ms = 7000;
      s.photo_found = s.photo_loads = 1;
      s.clip_fits = v.clip;
      s.hint = 1;
      PlrCurrentSlot()->club = v.putt ? 18 : 1;
      clip_frames_left = 2;
      MthRandSeed(4321);
      const u32 first = MthRandNext();
      MthRandSeed(4321);
      Play(mode);
      EXPECT_EQ(MthRandNext(), first);
    }
}

// The keep-alive file is the hole's data file in its folder on the CD.
TEST_P(PerformSwingTest, TheKeepAliveFileIsTheHolesDataFile) {
  PthSetPath(PTH_CD, "D:\\VERDANT\\");
  struct {
    u32 course;
    u8 hole;
    const char* path;
  } cases[] = {{1, 1, "D:\\VERDANT\\course01\\HOLE01\\HOLE01.CMP"},
               {12, 18, "D:\\VERDANT\\course12\\HOLE18\\HOLE18.CMP"}};
  for (const auto& c : cases) {
    CrsSetCourseNumber(c.course);
    CrsSetCurrentHole(c.hole);
    char path[160];
    GamKeepAlivePath(path, sizeof path);
    EXPECT_STREQ(path, c.path);
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, PerformSwingTest, testing::Values(16u));
}  // namespace
