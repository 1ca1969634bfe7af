// The play screen's windows: the golfer's clip clock, the video window's frames and the ball
// pixel drawn into its clip, the small labels' commands and the flag top's timer.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/paths.h"
#include "course/course.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/scoring.h"
#include "game/shotview.h"
#include "game/startup_seam.h"
#include "game/windows.h"
#include "gfx/draw.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "screens/framework.h"
#include "screens/ingameboxes.h"
#include "shot_fixture.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/golfer_fixture.h"
#include "swing/shot.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_clips.h"
#include "video/clip.h"
#include "video/clip_fixture.h"
#include "video/hole_clip.h"

namespace {
const i32 M = 65536;

// The game started in a pixel layout on a virtual clock stopped at 10 s.
class WindowsTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    ShotPageFlipping() = page_flipping_;
    WriteToolkitData();
    GamSetStartupServices(GameViewServices());
    ASSERT_EQ(GamInit(), 0);
    PltClockSetVirtual(10000, 0);
  }
  void TearDown() override {
    GamShutdown();
    LayoutTest::TearDown();
  }
  u16 page_flipping_ = 0;  // the display's, set before the start
  u16 Window(u16 wid, u16 class_id, u32 style = WSTYLE_ENABLED) {
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, wid, class_id, style, 0, 0, 10, 10, WIN_ROOT, 0), 0);
    return window;
  }
};

// A test golfer standing in window 242.
class GolferWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    LoadSettings(TestGolferSettings());
    for (const auto& file : TestGolferFiles()) WriteFile(file.first, file.second);
    background_ = StandTestGolfer();
    golfer_ = Window(WID_GOLFERSPRITE, GAM_CLASS_GOLFER);
  }
  void TearDown() override {
    AnmFreeSwing();
    if (background_) MemFreeMemory(&background_);
    WindowsTest::TearDown();
  }
  MEMHANDLE background_ = 0;
  u16 golfer_ = 0;
};

// Command 32 paints the clip frame due, 15907 ticks a frame from command 31's start, each
// frame once, and answers 0 once the frame due reaches the clip's length.
TEST_P(GolferWindowTest, TheClipStepPaintsTheFrameDueUntilTheLengthIsReached) {
  const u16 length = AnmGetSwingLength();
  ASSERT_GE(length, 2);
  WinSendMessage(golfer_, MSG_COMMAND, GAM_GOLFER_START_CLOCK, 0);
  EXPECT_EQ(GamGetClipClocks()->golfer_last, -1);
  const struct {
    u32 ms;  // since the start
    i16 answer, last;
  } cases[] = {{0, 1, 0}, {13, 1, 0}, {14, 1, 1}, {26, 1, 1}, {27, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    PltClockSetVirtual(10000 + c.ms, 0);
    EXPECT_EQ(WinSendMessage(golfer_, MSG_COMMAND, GAM_GOLFER_STEP, 0),
              c.last < length ? c.answer : 0);
    EXPECT_EQ(GamGetClipClocks()->golfer_last, std::min<i16>(c.last, length - 1));
  }
  // The frame at the length and beyond: 0, and nothing painted.
  const i16 last = GamGetClipClocks()->golfer_last;
  PltClockSetVirtual(10000 + 14u * length, 0);  // 14 ms is past a frame's 13.33
  EXPECT_EQ(WinSendMessage(golfer_, MSG_COMMAND, GAM_GOLFER_STEP, 0), 0);
  EXPECT_EQ(GamGetClipClocks()->golfer_last, last);
  // A new start paints from frame 0 again.
  WinSendMessage(golfer_, MSG_COMMAND, GAM_GOLFER_START_CLOCK, 0);
  EXPECT_EQ(WinSendMessage(golfer_, MSG_COMMAND, GAM_GOLFER_STEP, 0), 1);
  EXPECT_EQ(GamGetClipClocks()->golfer_last, 0);
}

// A paint draws the golfer into the back buffer unless the window is hidden.
TEST_P(GolferWindowTest, AHiddenGolferPaintsNothing) {
  u16 gx = 0, gy = 0;
  AnmGetScreenPos(&gx, &gy);
  for (u16 hidden : {1, 0}) {
    SCOPED_TRACE(hidden);
    FillBack(0x0841);
    WinGetWindowRecord(golfer_)->style = hidden ? u32{WSTYLE_HIDDEN} : u32{WSTYLE_ENABLED};
    EXPECT_EQ(WinSendMessage(golfer_, MSG_PAINT, 0, 0), 0);
    EXPECT_EQ(BackAt(gx + 20, gy + 30) == 0x0841, hidden == 1);
  }
}

// A current player with the new player's bag and 9 iron on the fairway, and the windows the
// club controls write to: the club bag 214 (the club box's parent), the club name 213, the view
// toggle 212, the chip toggle 325 and the game screen 200 with a picture for the preview.
class ClubControlsTest : public GolferWindowTest {
 protected:
  enum : u8 { NINE_IRON = 15, FAIRWAY = 4 };
  void SetUp() override {
    GolferWindowTest::SetUp();
    PLAYER_SLOT player{};
    PlrInitNewSlot(&player);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&player, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    PlrSetBallLie(FAIRWAY);
    PlrSetClub(NINE_IRON);
    u16 bag = 0;
    ASSERT_EQ(WinCreateWindow(&bag, 214, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 2),
              0);
    ASSERT_EQ(PnlBuildClubBox(bag), 0);
    name_ = Window(WID_CLUBNAME, CLS_TEXT);
    ASSERT_EQ(WinSetTextString(name_, "-", 0), 0);
    Window(WID_VIEWTOGGLE, CLS_BITMAP);
    toggle_ = Window(WID_CHIPTOGGLE, GAM_CLASS_CHIP_TOGGLE);
    screen_ = Window(WID_GAMESCREEN, CLS_BITMAP);
    MEMHANDLE pixels = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640u * 480 * 2, &pixels, &p, MID_DATA, 0), 0);
    BITMAP_INFO info{};
    info.format = 6;
    info.width = 640;
    info.height = 480;
    info.pixels = pixels;
    ASSERT_EQ(WinSetBitmapInfo(screen_, &info), 0);
  }
  std::string ClubName() {
    char text[64];
    WinGetText(name_, text, sizeof text);
    return text;
  }
  static std::string NameOf(u8 club) {
    return club == CLB_PUTT ? WinGetTextByID(PLR_TEXT_PUTTER)
                            : " " + std::string(WinGetTextByID(PLR_TEXT_CLUB_NAMES + club)) + " ";
  }
  u16 name_ = 0, toggle_ = 0, screen_ = 0;
};

// The chip toggle flips chip mode and builds the club box again from the bag as it is now, the
// current club's button selected and its name written.
TEST_P(ClubControlsTest, TheChipToggleFlipsChipModeAndRebuildsTheClubBox) {
  ASSERT_EQ(PlrCountClubsInBag(0), 14);
  PlrCurrentSlot()->profile.bag &= ~(1u << CLB_1W | 1u << CLB_3W);  // two clubs fewer
  for (u16 chip : {1, 0}) {
    SCOPED_TRACE(chip);
    EXPECT_EQ(WinSendMessage(toggle_, MSG_CLICK, 0, 0), 0);
    EXPECT_EQ(PlrGetAttribute(13, 0), chip);
    EXPECT_TRUE(WinIsWindowIDInUse(4300));
    EXPECT_TRUE(WinIsWindowIDInUse(4311 + 11));
    EXPECT_FALSE(WinIsWindowIDInUse(4311 + 12));
    const u16 current = static_cast<u16>(4311 + PlrClubIndexInBag());
    EXPECT_TRUE(WinTestStyleByID(current, WSTYLE_SELECTED)) << current;
    EXPECT_EQ(ClubName(), NameOf(NINE_IRON));
  }
}

// A club box button makes its club of the bag current and writes its name, with update also
// choosing its swing and starting the preview over the game screen; nothing on the green, for
// the current club or for a button past the bag.
TEST_P(ClubControlsTest, ChoosingAClubFromTheBagMakesItCurrentOffTheGreen) {
  const struct {
    const char* what;
    u16 lie, update, button;
    u8 club;  // current afterwards; the name written when it changed
    u16 previews;
  } cases[] = {
      {"the bag's third club, with update", FAIRWAY, 1, 4313, CLB_5W, 1},
      {"without update", FAIRWAY, 0, 4313, CLB_5W, 0},
      {"from the tee, the putter", PLR_TEE_LIE, 1, 4311 + 13, CLB_PUTT, 1},
      {"on the green", PLR_MAT_GREEN, 1, 4313, NINE_IRON, 0},
      {"the current club", FAIRWAY, 1, 4311 + 10, NINE_IRON, 0},
      {"past the bag", FAIRWAY, 1, 4311 + 14, NINE_IRON, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlrSetBallLie(c.lie);
    PlrSetClub(NINE_IRON);
    WinSetTextString(name_, "-", 0);
    WinKillTimers(screen_, WIN_ANY);
    GamChooseClubFromBag(c.update, c.button);
    EXPECT_EQ(PlrGetClub(), c.club);
    EXPECT_EQ(ClubName(), c.club == NINE_IRON ? "-" : NameOf(c.club));
    EXPECT_EQ(WinCountTimers(screen_, MSG_GS_GOLFERSWING), c.previews);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GolferWindowTest, testing::Values(16u));
INSTANTIATE_TEST_SUITE_P(Layouts, ClubControlsTest, testing::Values(16u));

using clip_test::Encode;
using clip_test::Frames;
using clip_test::Gradient;

// A hole clip of 8 x 16 frames with a level camera at 2 m looking along -z in every frame, and
// the video window 244 at (360, 24) that shows it inside its 4-pixel frame.
class VideoWindowTest : public WindowsTest {
 protected:
  enum : u16 { W = 8, H = 16, PITCH = 2 * W + 8, ROWS = H + 8, FRAMES = 12 };
  void SetUp() override {
    WindowsTest::SetUp();
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(3);
    CamSetViewport(2 * W, H, 364, 28, VID_CLIP_VIEW);
    WriteHoleFile("B.QVF", Encode(Frames(W, H, FRAMES, Gradient), {true, 4, false, false}).bytes);
    const i32 eye[3] = {0, 2 * M, 0};
    const CAMERA_VIEW camera = {0, 2 * M, 0, 0, 16384, 0, 16384, 8, 8};
    WriteHoleFile("B.VID", DemoEncodeClipCameras(eye, std::vector<CAMERA_VIEW>(FRAMES, camera)));
    video_ = Window(WID_VIDEO, GAM_CLASS_VIDEO);
    MEMHANDLE pixels = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(2u * PITCH * ROWS, &pixels, &p, MID_DATA, 0), 0);
    std::memset(p, 0x3C, 2u * PITCH * ROWS);
    BITMAP_INFO info{};
    info.format = 6;
    info.width = PITCH;
    info.height = ROWS;
    info.pixels = pixels;
    ASSERT_EQ(WinSetBitmapInfo(video_, &info), 0);
    const WIN_POINT at = {360, 24};
    WinSetPosition(video_, &at);
    WinSetSize(video_, PITCH, ROWS);
  }
  // A file of hole 3 in the course's general folder ("HOLE03" + suffix).
  void WriteHoleFile(const std::string& suffix, const std::string& bytes) {
    char folder[128];
    CrsGeneralFolder(-1, folder, sizeof folder);
    WriteProgramFile(folder + std::string("HOLE03") + suffix, bytes);
  }
  // Opens the clip and starts it at first (low half) .. last (high half).
  void Start(u32 frames) {
    WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_OPEN, 0);
    ASSERT_EQ(VidIsOpen(), 1);
    WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_START, frames);
  }
  // The ball still at a point (its playback from there, no shot).
  static void BallAt(i32 x, i32 y, i32 z) {
    const i32 at[3] = {x, y, z};
    PhySetBallStart(at);
    PhyRestartPlayback();
  }
  // Whether each of three steps at the same shot time painted the window, after a start one
  // frame before it.
  std::string PaintsOfThreeSteps() {
    PltClockSetVirtual(20000, 0);
    GamPaceShotFrame(1);
    const u32 frames = GamPackFrames(0, 7);
    PltClockSetVirtual(19900, 0);
    Start(frames);
    std::string seen;
    for (const char* paint : {"new frame", "again", "-"}) {
      FillBack(0x0841);
      WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_SHOT_STEP, frames);
      seen += std::string(seen.empty() ? "" : ", ") + (BackAt(361, 25) != 0x0841 ? paint : "-");
    }
    return seen;
  }
  u16 video_ = 0;
};
class FlippingVideoWindowTest : public VideoWindowTest {
 protected:
  FlippingVideoWindowTest() { page_flipping_ = 1; }
};

// Command 23 decodes the frame the shot clock's target asks: (target + 49710 - start) / 99420
// past the first frame, kept within first..last; a step that is not past the current frame
// decodes nothing.
TEST_P(VideoWindowTest, TheShotStepDecodesTheFrameOfTheShotClockWithinTheRange) {
  PltClockSetVirtual(20000, 0);
  GamPaceShotFrame(1);
  const u32 target = GamGetShotClock()->target;
  ASSERT_GE(target, TimGetTicks());
  ASSERT_LT(target - TimGetTicks(), 40000u) << "the target lies within two refresh periods";
  const u16 first = 2, last = 7;
  const struct {
    i32 start_ms;  // the clip's start, from the pace at 20 s
    u16 frame;
  } cases[] = {{+500, 2}, {0, 2}, {-83, 3}, {-166, 4}, {-250, 5}, {-5000, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start_ms);
    PltClockSetVirtual(static_cast<u32>(20000 + c.start_ms), 0);
    Start(GamPackFrames(first, last));
    ASSERT_EQ(VidGetCurrentFrame(), first);
    EXPECT_EQ(WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_SHOT_STEP, GamPackFrames(first, last)),
              1);
    EXPECT_EQ(VidGetCurrentFrame(), c.frame);
    EXPECT_EQ(GamGetClipClocks()->video_time, target + 49710);
  }
}

// A step that is not past the current frame repaints the window only when a frame decoded on a
// display that flips pages is still to be painted on the other page.
TEST_P(VideoWindowTest, AStepBeforeTheNextFrameRepaintsNothing) {
  EXPECT_EQ(PaintsOfThreeSteps(), "new frame, -, -");
}
TEST_P(FlippingVideoWindowTest, AFrameIsPaintedAgainForTheOtherPage) {
  EXPECT_EQ(PaintsOfThreeSteps(), "new frame, again, -");
}

// The ball is one pixel of colour 83 up and left of its projection into the clip's view, over
// the window's inner area; the next step puts back what it covered unless the window was
// painted since. The clip's depth matte hides a ball behind it, and a ball over the window's
// frame is not drawn.
TEST_P(VideoWindowTest, TheBallPixelIsPutBackAndHiddenByTheMatte) {
  const auto picture = [&](i16 x, i16 y) {
    MEMHANDLE pixels = 0;
    WinGetBitmapPixels(video_, &pixels);
    return Block(pixels, PITCH * ROWS)[(y - 24) * PITCH + (x - 360)];
  };
  PhySetInPlay(0);
  BallAt(0, 2 * M, -50 * M);
  PltClockSetVirtual(20000, 0);
  Start(GamPackFrames(0, 7));
  EXPECT_EQ(GamGetClipClocks()->ball_x, 371);
  EXPECT_EQ(GamGetClipClocks()->ball_y, 35);
  EXPECT_EQ(BackAt(371, 35), MainColour(83));
  // Moved along: the old pixel back as the picture has it, the new one drawn.
  BallAt(-25 * M, 2 * M, -50 * M);
  i16 screen[2];
  i32 moved[3] = {-25 * M, 2 * M, -50 * M};
  ASSERT_EQ(CamProjectPoint(moved, screen, VID_CLIP_VIEW), 0);
  ASSERT_LT(screen[0], 371);
  WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_SHOT_STEP, GamPackFrames(0, 0));
  EXPECT_EQ(BackAt(371, 35), picture(371, 35));
  EXPECT_EQ(BackAt(screen[0] - 1, screen[1] - 1), MainColour(83));
  // Over the frame (x 360..363) nothing is drawn, and nothing is put back after it.
  BallAt(-50 * M, 2 * M, -50 * M);
  FillBack(0x0841);
  WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_SHOT_STEP, GamPackFrames(0, 0));
  EXPECT_LT(GamGetClipClocks()->ball_x, 364);
  EXPECT_EQ(BackAt(screen[0] - 1, screen[1] - 1), picture(screen[0] - 1, screen[1] - 1));
  for (i16 x = 360; x < 364; ++x)
    for (i16 y = 24; y < 48; ++y) EXPECT_EQ(BackAt(x, y), 0x0841) << x << " " << y;

  // A matte with a ridge 5 m out across the view hides the ball 50 m out.
  DEMO_ZB matte{};
  matte.camera = {0, 2 * M, 0, 0, 16384, 0, 16384, 8, 8};
  matte.first_column = 0;
  matte.end_column = 100;
  matte.no_occluder_row = 480;
  matte.angle = 0.02f;
  const f32 five = static_cast<f32>(5.0 * M * 5.0 * M);
  matte.columns.assign(100, {ZBF_SPAN{five, 0.5f}});
  std::string bytes, error;
  DEMO_ZB decoded;
  ASSERT_TRUE(DemoEncodeZbCompressed(matte, &bytes, &decoded, &error)) << error;
  WriteHoleFile("B.VZB", bytes);
  BallAt(0, 2 * M, -50 * M);
  FillBack(0x0841);
  Start(GamPackFrames(0, 7));
  ASSERT_EQ(VidHasDepthMatte(), 1);
  EXPECT_EQ(BackAt(371, 35), picture(371, 35));
  // In front of the ridge it shows.
  BallAt(0, 2 * M, -4 * M);
  WinSendMessage(video_, MSG_COMMAND, GAM_VIDEO_SHOT_STEP, GamPackFrames(0, 0));
  EXPECT_EQ(BackAt(371, 35), MainColour(83));
}

INSTANTIATE_TEST_SUITE_P(Layouts, VideoWindowTest, testing::Values(16u, 15u));
INSTANTIATE_TEST_SUITE_P(Layouts, FlippingVideoWindowTest, testing::Values(16u));

// Command 28 on label 617 hides it and shows 616; command 33 on 619 hides it; both cancel the
// label's own timed commands. Elsewhere the commands go to the default procedure.
TEST_P(WindowsTest, LabelCommandsHideTheirLabels) {
  const u16 shown = Window(GAM_WID_LABEL_SHOWN_AFTER, CLS_LABEL, WSTYLE_HIDDEN);
  const struct {
    u16 wid, code;
    bool hides, shows_616;
  } cases[] = {{GAM_WID_LABEL_HIDE_AND_SHOW, GAM_LABEL_HIDE_AND_SHOW, true, true},
               {GAM_WID_LABEL_HIDE, GAM_LABEL_HIDE, true, false},
               {GAM_WID_LABEL_HIDE_AND_SHOW, GAM_LABEL_HIDE, false, false},
               {GAM_WID_LABEL_HIDE, GAM_LABEL_HIDE_AND_SHOW, false, false},
               {615, GAM_LABEL_HIDE, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wid) + " " + std::to_string(c.code));
    WinGetWindowRecord(shown)->style = WSTYLE_HIDDEN;
    u16 label = Window(c.wid, CLS_LABEL);
    WinSetTimer(500, label, MSG_COMMAND, c.code, 0);
    WinSendMessage(label, MSG_COMMAND, c.code, 0);
    EXPECT_EQ(WinTestStyle(label, WSTYLE_HIDDEN) != 0, c.hides);
    EXPECT_EQ(WinTestStyle(shown, WSTYLE_HIDDEN) == 0, c.shows_616);
    EXPECT_EQ(WinCountTimers(label, MSG_COMMAND), c.hides ? 0 : 1);
    WinDestroyWindow(&label);
  }
  // A hide cancels the label's timed commands, not those of other windows.
  u16 label = Window(GAM_WID_LABEL_HIDE, CLS_LABEL);
  WinSetTimer(500, label, MSG_COMMAND, GAM_LABEL_HIDE, 0);
  WinSetTimer(500, shown, MSG_COMMAND, GAM_LABEL_HIDE, 0);
  WinSetTimer(500, label, MSG_PAINT, 0, 0);
  WinSendMessage(label, MSG_HIDE, 0, 0);
  EXPECT_EQ(WinCountTimers(label, MSG_COMMAND), 0);
  EXPECT_EQ(WinCountTimers(label, MSG_PAINT), 1);
  EXPECT_EQ(WinCountTimers(shown, MSG_COMMAND), 1);
  // The pointer's messages and the creation answer 1.
  for (u16 message : {MSG_MOUSEENTER, MSG_MOUSELEAVE, MSG_CREATE})
    EXPECT_EQ(WinSendMessage(label, message, 0, 0), 1) << message;
}

// The flag top's timer: its destruction cancels its commands.
TEST_P(WindowsTest, TheFlagTopsDestructionCancelsItsTimer) {
  MnuSetCurrentScreen(WID_GAMESCREEN);
  u16 top = Window(WID_FLAGTIMER, CLS_FLAGTIMER);
  EXPECT_EQ(WinSendMessage(top, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0), 0);
  EXPECT_EQ(WinCountTimers(top, MSG_COMMAND), 1) << "set again";
  EXPECT_EQ(WinSendMessage(top, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0), 0);
  EXPECT_EQ(WinCountTimers(top, MSG_COMMAND), 1) << "the earlier one cancelled";
  const u16 handle = top;
  WinDestroyWindow(&top);
  EXPECT_EQ(WinCountTimers(handle, WIN_ANY), 0);
  MnuSetCurrentScreen(0);
}

// The close-the-hole text closes the options box, stops the flag's waving timer and asks over
// the game screen, the question's first button of class 136.
TEST_P(WindowsTest, TheCloseTheHoleTextAsksOverTheGameScreen) {
  static std::vector<u16> clicks;
  clicks.clear();
  WinRegisterClass(45, 4, [](u16 window, u16 message, u16, u32) -> i16 {
    if (message == MSG_CLICK) clicks.push_back(WinGetWindowID(window));
    return 0;
  });
  u16 screen = 0;
  ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480,
                            WIN_ROOT, 4),
            0);
  Window(WID_OPTIONSBOX, 45);
  const u16 top = Window(WID_FLAGTIMER, CLS_FLAGTIMER);
  WinSetTimer(100, top, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0);
  const u16 text = Window(0x9000, GAM_CLASS_INFO_TEXT);
  EXPECT_EQ(WinSendMessage(text, MSG_CLICK, 0, 0), 0);
  EXPECT_EQ(clicks, std::vector<u16>{WID_OPTIONSBOX});
  EXPECT_EQ(WinCountTimers(top, WIN_ANY), 0);
  ASSERT_TRUE(WinIsMessageBoxOpen());
  const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
  EXPECT_EQ(WinGetParent(box), screen);
  char line[128];
  WinGetText(WinGetChildSlot(box, 0), line, sizeof line);
  EXPECT_STREQ(line, WinGetTextByID(GAM_TEXT_CLOSE_HOLE_QUESTION));
  bool yes = false;
  for (u16 n = 0; n < WinGetChildCount(box); ++n)
    yes = yes || (WinGetChildSlot(box, n) &&
                  WinGetClassID(WinGetChildSlot(box, n)) == GAM_CLASS_CLOSE_HOLE_YES);
  EXPECT_TRUE(yes);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowsTest, testing::Values(16u));
}  // namespace
