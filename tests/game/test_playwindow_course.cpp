// The shot cycle on the demo course with two players: hole 1 started on the game screen, its
// first shot played from the play window through PerformSwing with the real flight, the
// after-shot handler handed the rest; the swing mode each kind of shot asks of the mouse swing.
// Frames of the play screen and the pre-shot view are written under /tmp/verdant-play-frames.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/scene/plan.h"
#include "course/views.h"
#include "game/aftershot.h"
#include "game/options.h"
#include "game/roundflow.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotfiles.h"
#include "tools/harness/scene_swing_feed.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "playwindow_fixture.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "screens/framework.h"
#include "shotfile_fixture.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "swing/wind.h"

namespace {
// A lesson's demonstration row and its own swing's row, each in a script: the demonstration
// moves on to the player's turn.
const LESSON_SCRIPT_ROW kDemoRows[] = {{0, LES_OP_DEMO_INTRO, 0, 0, 1, "intro1"},
                                       {0, LES_OP_TRY_INTRO, 1, 1, 0, ""},
                                       {0, LES_OP_END, 0, 0, 0, ""}};
const LESSON_SCRIPT_ROW kTryRows[] = {{0, LES_OP_TRY_INTRO, 1, 1, 0, ""},
                                      {0, LES_OP_END, 0, 0, 0, ""}};
const std::string kFrames = "/tmp/verdant-play-frames/";

// The swing itself, the pre-shot view written out first.
i16 SwingAfterThePreShotView(const i32 ball[3], i16 mode) {
  PltDumpFrame((kFrames + "pre_shot_view.png").c_str());
  return MouControlSwing(ball, mode);
}

i16 mode_asked = -1;
i16 RecordMode(const i32 ball[3], i16 mode) {
  (void)ball;
  mode_asked = mode;
  return MOU_SWING_NONE;
}

class DemoCourseTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    std::filesystem::create_directories(kFrames);
    OptSetOption(OPT_HOLE_INTRO, 0);
    OptSetOption(OPT_VIDEO, 0);
    OptSetOption(OPT_PLAN_VIEW, 1);
    GopSetOption(GOP_MATCH_TYPE, 0);
    ClbLoadDistances();
  }
  void TearDown() override {
    GamSetShotSeam(nullptr);
    PlayScreenTest::TearDown();
  }
};

TEST_F(DemoCourseTest, AHoleStartsAndItsFirstShotIsPlayedFromThePlayWindow) {
  AddPlayer("Ann Lee", 200);
  AddPlayer("Bo Kim", 180);
  BuildScreen();
  u8 wind_before[WND_STATE_BYTES], wind_after[WND_STATE_BYTES];
  WndSaveState(wind_before);
  ASSERT_EQ(GamSetCurrentHole(1), 0);
  ASSERT_EQ(GamStartHole(), 0);

  // The plan picture and camera of hole 1, the wind started, the first player's shot.
  BITMAP_INFO* plan = nullptr;
  ASSERT_EQ(WinGetBitmapInfo(WinGetWinHandleFromWindowID(218), &plan), 0);
  EXPECT_STREQ(plan->name, "GENERAL\\PLAN01.P24");
  EXPECT_GT(plan->width, 0);
  EXPECT_TRUE(Shown(218));
  EXPECT_NE(CamGetView(PLN_VIEW)->scale_x, 0);
  WndSaveState(wind_after);
  EXPECT_NE(std::memcmp(wind_before, wind_after, sizeof wind_before), 0);
  EXPECT_EQ(PlrGetCurrentIndex(), 0);  // on the tee the first in play order
  EXPECT_EQ(Text(228), "Ann");
  EXPECT_EQ(Text(202), "LEE");
  EXPECT_EQ(Text(271), " 1");
  EXPECT_EQ(TextId(278), 51);  // the tee
  EXPECT_EQ(Text(225), "1");
  // The play screen entered: the play window, the aim marker and the golfer shown.
  EXPECT_EQ(MnuGetCurrentScreen(), WID_GAMESCREEN);
  EXPECT_TRUE(Shown(WID_GAMESCREEN));
  EXPECT_TRUE(Shown(GAM_WID_PLAYWINDOW));
  EXPECT_TRUE(Enabled(GAM_WID_PLAYWINDOW));
  EXPECT_TRUE(Shown(250));
  EXPECT_TRUE(Shown(242));
  WinPaintAndFlip(WIN_ROOT);
  ASSERT_TRUE(PltDumpFrame((kFrames + "play_screen.png").c_str()));

  // The player's click plays the swing (the golfer window's scripted mouse reports) through
  // PerformSwing; the after-shot handler gets the ball's rest.
  RunFor(2500);
  GAM_SHOT_SEAM seam{};
  seam.control_swing = SwingAfterThePreShotView;
  GamSetShotSeam(&seam);
  GameSwingFeedInstall();
  SCRIPTED_SWING shot;
  shot.target = 65;
  GameSwingFeedPlan(shot);
  // The clock runs on its reads through the swing, a millisecond every 64 (the swing's passes
  // poll the sound on every memory access).
  PltClockSetVirtual(PltClockMs(), 1);
  PltClockSetReadsPerStep(64);
  i32 tee[3];
  PlrGetBallPosition(tee);
  WinSendMessageByID(GAM_WID_PLAYWINDOW, MSG_CLICK, 0, 0);
  PltClockSetVirtual(PltClockMs(), 0);
  ASSERT_EQ(CycleCalls().calls, std::vector<std::string>{"shot result"});
  i32 rest[3];
  PhyGetRestPosition(rest);
  EXPECT_EQ(std::vector<i32>(CycleCalls().rest, CycleCalls().rest + 3),
            std::vector<i32>(rest, rest + 3));
  EXPECT_EQ(CycleCalls().rest_lie, PhyGetRestLie());
  // A shot of the chosen club towards the pin.
  EXPECT_GT(MthDistance3D(tee, rest), 30 * 65536);
  EXPECT_LT(CrsDistanceToPin(rest), CrsDistanceToPin(tee) - 30 * 65536);
  EXPECT_EQ(MouGetSwing()->mode, MOU_MODE_LIVE);
  EXPECT_GT(GameSwingFeedPasses(), 40u);
  EXPECT_EQ(ScrIsCursorShown(), 1);
}

TEST_F(DemoCourseTest, ThePlanPictureAndItsCameraComeFromTheCoursesGeneralFolder) {
  AddPlayer("Ann Lee", 200);
  BuildScreen();
  BITMAP_INFO photo;
  LoadHole(1, &photo);
  struct Case {
    const char* what;
    bool installed;
    u16 path;
    const char* name;
  } cases[] = {
      {"installed on the hard disk", true, PTH_COURSE_DATA, "GENERAL\\PLAN01.P24"},
      {"on the disc", false, PTH_CD, "course01\\GENERAL\\PLAN01.P24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.installed)
      CfgSetCourseInstalled(1);
    else
      CfgClearCourseInstalled(1);
    ASSERT_EQ(GamLoadPlanImage(), 0);
    BITMAP_INFO* plan = nullptr;
    ASSERT_EQ(WinGetBitmapInfo(WinGetWinHandleFromWindowID(218), &plan), 0);
    EXPECT_EQ(plan->directory, c.path);
    EXPECT_STREQ(plan->name, c.name);
    EXPECT_EQ(PlnLoadCamera(), 0);
  }
}

TEST_F(DemoCourseTest, TheSwingReplaysARecordOnlyWhereOneWasLoadedForTheShot) {
  struct Case {
    const char* what;
    bool human;
    void (*before)();
    i16 mode;
  } cases[] = {
      {"a recorded player's swing entry", false,
       [] {
         ASSERT_EQ(SvrCreateSaveFolders(), 0);
         WriteShotEntries(PlrGetCurrentIndex(), PlrGetHoleNumber(), {{SHT_NORMAL, 0}});
       },
       MOU_MODE_REPLAY},
      {"a human's first shot", true, [] {}, MOU_MODE_LIVE},
      {"after the next-shot button", true,
       [] {
         GamSetAfterShotMode(1);
         GamSetAnnounceFlag(0);
       },
       MOU_MODE_LIVE},
      {"after a mulligan", true, [] { GamSetAfterShotMode(2); }, MOU_MODE_LIVE},
      {"after a drop", true,
       [] {
         GamSetAfterShotMode(2);
         GamSetAnnounceFlag(1);
       },
       MOU_MODE_LIVE},
      {"a lesson's demonstration", true,
       [] {
         PmdSetLesson(1);
         LesSetCurrentRow(kDemoRows);
       },
       MOU_MODE_REPLAY},
      {"a lesson's own swing", true,
       [] {
         PmdSetLesson(1);
         LesSetCurrentRow(kTryRows);
       },
       MOU_MODE_LIVE},
      {"a saved shot's replay", true, [] { GamSetSavedShotReplay(1); }, MOU_MODE_REPLAY},
  };
  static const GAM_SHOT_SEAM seam = [] {
    GAM_SHOT_SEAM s{};
    s.control_swing = RecordMode;
    return s;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlrClearAllSlots(1);
    AddPlayer("Ann Lee", 200, c.human);
    if (!WinIsWindowIDInUse(WID_GAMESCREEN)) BuildScreen();  // with the record symbol
    ASSERT_EQ(GamStartHole(), 0);
    RunFor(50);
    c.before();
    GamSetShotSeam(&seam);
    mode_asked = -1;
    ClockRunsOnPolls(true);
    WinSendMessageByID(GAM_WID_PLAYWINDOW, MSG_CLICK, 0, 0);
    ClockRunsOnPolls(false);
    EXPECT_EQ(mode_asked, c.mode);
    GamSetShotSeam(nullptr);
    SvrDeleteTempFiles();
    PmdSetLesson(0);
    LesSetCurrentRow(&LES_IDLE_ROW);
    GamSetSavedShotReplay(0);
    WinKillTimers(WIN_ANY, WIN_ANY);
  }
}
}  // namespace
