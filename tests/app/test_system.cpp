// The game main's order of steps, its start-up decisions, and the staged shutdown.
#include <algorithm>
#include <filesystem>

#include "app/system.h"
#include "core/error.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/scene/ballview.h"
#include "game/commentary/commentary.h"
#include "game/game.h"
#include "game/music.h"
#include "game/options.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/msgbox.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "platform/sysinfo.h"
#include "platform/window.h"
#include "support.h"
#include "swing/clubs.h"
#include "tools/kit/pictures/calibration.h"
#include "tools/kit/pictures/pictures.h"

namespace {
std::string disc_folder;
std::string commentary_step;  // the commentary start as it should be recorded, once it ran

class GameMainTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::filesystem::create_directories(root_ + "/course01/HOLE01");
    WriteWarnings();
    WriteScreenData();
    WriteToolkitData();
    WriteIntroData();
    WriteGroundEffects();
    // The installation's calibration: no calibration screen.
    StoreMouseCalibration(DemoMouseCalibration());
    PhyInitClubTable();  // as the process start does
    WriteSoundBanks();
    WriteCommentary();
    // The screen layer's start measures the display's refresh: on a clock that never waits.
    PltClockSetVirtual(0, 1);
    ASSERT_EQ(ErrLoadWarnings(), 0);
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    commentary_step.clear();
    SysSetRecorder(Record);
    QuitByScript();
  }
  // A fresh start for another run of the game main in the same test.
  void ResetForAnotherRun() {
    SysResetModule();
    CfgResetModule();
    OptResetModule();
    MemResetModule();
    WinResetModule();
    CmtResetModule();
    GamResetModule();
    GamBallViewResetModule();
    GopResetModule();
    calls_.clear();
    commentary_step.clear();
    SysSetRecorder(Record);
    QuitByScript();
  }
  // Records a start-up step; at the commentary's start, the values it should be given.
  static void Record(const char* call) {
    calls_.push_back(call);
    if (std::string(call).rfind("CmtStartup(", 0) != 0) return;
    char language[4];
    CfgGetCommentaryLanguageCode(language);
    commentary_step =
        "CmtStartup(" + std::to_string(MemGetFreeMemory()) + ", \"" + language + "\")";
  }
  bool Called(const std::string& call) {
    return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
  }
};

const std::vector<std::string> kShutdownCalls = {
    "stage 0",
    "ErrSetShutdownGuard()",
    "stage 1",
    "stage 2",
    "CmtShutdown()",
    "stage 3",
    "GamStopMusic(2)",
    "sound_hook_shutdown()",
    "stage 4",
    "SndShutdown()",
    "stage 5",
    "GamShutdown()",
    "stage 6",
    "CrsShutdown()",
    "stage 7",
    "PreShutdown()",
    "stage 8",
    "ScrShutdown()",
    "stage 9",
    "InpRemoveKeyboard()",
    "stage 10",
    "InpRemoveMouse()",
    "stage 11",
    "stage 12",
    "MemRestore()",
    "stage 13",
    "FilReportOpenFiles()",
    "stage 14",
    "CdrStopHook()",
};

TEST_F(GameMainTest, RunsEveryStepInOrderThenShutsDownInStages) {
  ASSERT_EQ(SysGameMain(), 0);
  std::vector<std::string> expected = {
      "PlrClearAllSlots(0)",
      "IntSetIntroPending()",
      "MemSelectMode()",
      "InpMouseReset()",
      "CdrStartHook()",
      "MemInit(8912896, 17301504)",
      "CfgLoadSettings()",
      "CdrScanDrives()",
      "OptLoadOptions()",
      "OptSetOption(" + std::to_string(OPT_PHOTO_GAMMA) + ", 0)",
      "CdrIdentifyCourseDisc()",
      "DspInit(0, 0)",
      "InpInitDirectInput()",
      "SndInit(22050)",
      "SndSetOutputFormat(22050, 60)",
      commentary_step,
      "sound_hook_startup()",
      "LesEnableSpeech()",
      "ClbLoadGroundEffects()",
      "ClbStartup()",
      "TerBuildSplineTable()",
      "InpInstallKeyboard()",
      "ScrInit()",
      "SndSetOutputFormat(44100, 6)",
      R"(SndPlayStream("sfx\4b.am4", 1, 1, 1))",
      "CrsClearCourseData()",
      "GamInit()",
      "PlrResetAll()",
      "PreInit()",
      "CrsClearCourseData()",
      "WndSetActive(1)",
      "GamFadeOutMusic(3)",
      "GamStartMusic(0)",
      "MouLoadCalibration()",
      "LesIsLessonMarkerPresent()",
      "GamGoToMainMenu()",
      "IntCloseIntro()",
      "WinRunMainLoop()",
  };
  expected.insert(expected.end(), kShutdownCalls.begin(), kShutdownCalls.end());
  EXPECT_EQ(calls_, expected);
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
  EXPECT_EQ(OptGetOption(OPT_PHOTO_GAMMA), 0);
}

// The game's own start-up runs inside the game main: its ball drawing blocks exist from there
// on, and its stage of the shutdown frees them.
TEST_F(GameMainTest, TheGameStartsWithItsBallBlocksAndItsShutdownStageLeavesNone) {
  static std::vector<u16> counts;  // at the call after GamInit and as the stage after it begins
  counts.clear();
  SysSetRecorder([](const char* call) {
    Record(call);
    const std::string c = call;
    if (c == "PlrResetAll()" || c == "stage 6")
      counts.push_back(MemCountBlocks(GAM_BALL_DRAWING_ID));
  });
  ASSERT_EQ(SysGameMain(), 0);
  EXPECT_EQ(counts, (std::vector<u16>{4, 0}));
}

// A stored calibration the start-up refuses runs the calibration screen with its intro; Escape
// there is fatal.
TEST_F(GameMainTest, InvalidCalibrationRunsTheCalibrationScreenWhoseEscapeIsFatal) {
  for (const DEMO_FILE& f : DemoCalibrationPictures()) WriteFile("DATA/" + f.name, f.bytes);
  StoreMouseCalibration({-19, 256, -256, 256, -1});
  // Escape held from the moment the screen starts.
  SysSetRecorder([](const char* call) {
    Record(call);
    std::string error;
    if (std::string(call) == "MouCalibrationScreen(1)") {
      ASSERT_TRUE(PltScriptLoadText("0 key escape down\n", PltClockMs(), &error)) << error;
    }
  });
  EXPECT_EQ(FatalText([] { SysGameMain(); }), ErrGetText(EC_MOUSE_ABORT));
  auto at = std::find(calls_.begin(), calls_.end(), "MouLoadCalibration()");
  ASSERT_NE(at, calls_.end());
  ASSERT_NE(at + 1, calls_.end());
  EXPECT_EQ(at[1], "MouCalibrationScreen(1)");
  EXPECT_FALSE(Called("WinRedrawAll()"));
  EXPECT_FALSE(Called("LesIsLessonMarkerPresent()"));
}

TEST_F(GameMainTest, LooseCourseDataSkipsTheDriveScan) {
  SysCourseDataSwitch = 0;
  ASSERT_EQ(SysGameMain(), 0);
  EXPECT_FALSE(Called("CdrScanDrives()"));
  EXPECT_TRUE(Called("CdrIdentifyCourseDisc()"));
}

// The marker starts lesson mode before any menu is built; with the lesson data taken as
// installed but no game-screen pictures here, building its game screen is the fatal step.
TEST_F(GameMainTest, LessonMarkerStartsLessonModeBeforeAnyMenu) {
  WriteFile("lesson.txt", "");
  // The lesson intro's picture, on which the intro ends.
  WriteFile("DATA/INTROBG.TGA", DemoEncodeTga(DemoMakePicture(640, 480, 20, 60, 30), {}));
  const std::string text = FatalText([] { SysGameMain(); });
  EXPECT_NE(text.find("QCBEDGE.TGA"), std::string::npos) << text;
  auto at = std::find(calls_.begin(), calls_.end(), "LesIsLessonMarkerPresent()");
  ASSERT_NE(at, calls_.end());
  ASSERT_GE(calls_.end() - at, 4);
  // Straight from the lesson mode's start to the shutdown of the fatal error.
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
            (std::vector<std::string>{"WinKillTimers(32767, 32767)", "LesStartLessonMode()",
                                      "stage 0"}));
  EXPECT_FALSE(Called("GamGoToMainMenu()"));
  EXPECT_FALSE(FileExists("lesson.txt")) << "the marker is used once";
}

// One row: memory class, OPT_SOUND, OPT_COMMENTARY, OPT_MUSIC, whether the commentary's bank is
// there (its start-up result);
// then sound started, commentary asked to start, OPT_COMMENTARY afterwards, speech enabled,
// start-up music played, start-up music faded.
struct Decision {
  u16 memory_class, sound, commentary, music, commentary_starts;
  bool sound_started, commentary_asked;
  u16 commentary_after;
  bool speech, startup_music, fade;
};

// "SYSOPTS.CFG" with the default options but these three, from the options' own writer.
void WriteOptions(u16 sound, u16 commentary, u16 music) {
  OptResetModule();
  OptLoadOptions();
  const u16 wanted[][2] = {{OPT_SOUND, sound}, {OPT_COMMENTARY, commentary}, {OPT_MUSIC, music}};
  for (const auto& w : wanted)
    if (OptGetOption(w[0]) != w[1]) OptToggleOption(w[0]);
  OptSaveOptions();
  OptResetModule();
}

const Decision kDecisions[] = {
    // class 4: sound always starts; the commentary always tries.
    {4, 0, 0, 0, 0, true, true, 0, true, false, false},
    {4, 0, 0, 0, 1, true, true, 0, true, false, false},
    {4, 0, 0, 1, 0, true, true, 0, true, false, true},
    {4, 0, 0, 1, 1, true, true, 0, true, false, true},
    {4, 0, 1, 0, 0, true, true, 0, true, false, false},
    {4, 0, 1, 0, 1, true, true, 1, true, false, false},
    {4, 0, 1, 1, 0, true, true, 0, true, false, true},
    {4, 0, 1, 1, 1, true, true, 1, true, false, true},
    {4, 1, 0, 0, 0, true, true, 0, true, false, false},
    {4, 1, 0, 0, 1, true, true, 0, true, false, false},
    {4, 1, 0, 1, 0, true, true, 0, true, true, true},
    {4, 1, 0, 1, 1, true, true, 0, true, true, true},
    {4, 1, 1, 0, 0, true, true, 0, true, false, false},
    {4, 1, 1, 0, 1, true, true, 1, true, false, false},
    {4, 1, 1, 1, 0, true, true, 0, true, true, true},
    {4, 1, 1, 1, 1, true, true, 1, true, true, true},
    // class 2: sound off means no sound, no commentary, no speech.
    {2, 0, 0, 0, 0, false, false, 0, false, false, false},
    {2, 0, 0, 0, 1, false, false, 0, false, false, false},
    {2, 0, 0, 1, 0, false, false, 0, false, false, true},
    {2, 0, 0, 1, 1, false, false, 0, false, false, true},
    {2, 0, 1, 0, 0, false, false, 0, false, false, false},
    {2, 0, 1, 0, 1, false, false, 0, false, false, false},
    {2, 0, 1, 1, 0, false, false, 0, false, false, true},
    {2, 0, 1, 1, 1, false, false, 0, false, false, true},
    // class 2 with sound: the commentary option decides whether it tries.
    {2, 1, 0, 0, 0, true, false, 0, true, false, false},
    {2, 1, 0, 0, 1, true, false, 0, true, false, false},
    {2, 1, 0, 1, 0, true, false, 0, true, true, true},
    {2, 1, 0, 1, 1, true, false, 0, true, true, true},
    {2, 1, 1, 0, 0, true, true, 0, true, false, false},
    {2, 1, 1, 0, 1, true, true, 1, true, false, false},
    {2, 1, 1, 1, 0, true, true, 0, true, true, true},
    {2, 1, 1, 1, 1, true, true, 1, true, true, true},
};

TEST_F(GameMainTest, SoundCommentarySpeechAndMusicDecisions) {
  for (const Decision& d : kDecisions) {
    SCOPED_TRACE(testing::Message()
                 << "class " << d.memory_class << " sound " << d.sound << " commentary "
                 << d.commentary << " music " << d.music << " starts " << d.commentary_starts);
    ResetForAnotherRun();
    // 16 MB of physical memory gives class 2, 32 MB class 4.
    PltSetPhysicalMemory(d.memory_class == 4 ? 32u << 20 : 16u << 20);
    WriteOptions(d.sound, d.commentary, d.music);
    WriteCommentary("ENG", d.commentary_starts == 1);

    ASSERT_EQ(SysGameMain(), 0);
    EXPECT_EQ(Called("SndInit(22050)"), d.sound_started);
    EXPECT_EQ(Called("SndSetOutputFormat(22050, 60)"), d.sound_started);
    EXPECT_EQ(OptGetOption(OPT_SOUND), d.sound_started ? d.sound : 0);
    EXPECT_EQ(Called(commentary_step), d.commentary_asked);
    EXPECT_EQ(OptGetOption(OPT_COMMENTARY), d.commentary_after);
    EXPECT_EQ(Called("LesEnableSpeech()"), d.speech);
    EXPECT_EQ(Called("sound_hook_startup()"), d.speech);
    EXPECT_EQ(Called(R"(SndPlayStream("sfx\4b.am4", 1, 1, 1))"), d.startup_music);
    EXPECT_EQ(Called("GamFadeOutMusic(3)"), d.fade);
    EXPECT_TRUE(Called("GamStartMusic(0)"));
  }
}

// The commentary starts from its scripts and bank and stops in its stage of the shutdown; with
// the commentary on, a missing script ends the start-up with the file layer's text naming it.
TEST_F(GameMainTest, TheCommentaryStartsFromItsFilesAndAMissingScriptIsFatal) {
  static u16 running_in_loop;
  running_in_loop = 0;
  SysSetRecorder([](const char* call) {
    Record(call);
    if (std::string(call) == "WinRunMainLoop()") running_in_loop = CmtIsActive();
  });
  ASSERT_EQ(SysGameMain(), 0);
  EXPECT_EQ(running_in_loop, 1);
  EXPECT_EQ(CmtIsActive(), 0);
  EXPECT_EQ(OptGetOption(OPT_COMMENTARY), 1);
}

TEST_F(GameMainTest, AMissingCommentaryScriptIsFatal) {
  std::filesystem::remove(root_ + "/DATA/intheair.ENG");
  const std::string text = FatalText([] { SysGameMain(); });
  EXPECT_NE(text.find("Failed to open "), std::string::npos) << text;
  EXPECT_NE(text.find("intheair.ENG (for read access)"), std::string::npos) << text;
}

TEST_F(GameMainTest, DisplayOrInputFailureShutsDownAndReportsFailure) {
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE(failing ? "input" : "display");
    ResetForAnotherRun();
    PltMsgBoxReset();
    if (failing)
      PltInputSetFault(PLT_INPUT_FAULT_ACQUIRE_MOUSE);
    else
      PltDisplaySetFault(PLT_DISPLAY_FAULT_MODE);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SysGameMain(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Called("PrtDestroyMainWindow()"));
    EXPECT_FALSE(PltIsWindow(PrtMainWindow));
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);  // for the next round
    PltInputSetFault(PLT_INPUT_FAULT_NONE);
    PltDisplaySetFault(PLT_DISPLAY_FAULT_NONE);
    EXPECT_FALSE(Called("SndInit(22050)"));
    EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
    const auto& boxes = PltMsgBoxHistory();
    if (failing) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_NE(err.find("keyboard and mouse"), std::string::npos);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "Error in Direct Draw");
      EXPECT_EQ(boxes[0].caption, "The Verdant");
    }
  }
}

TEST_F(GameMainTest, CourseDiscRetryThenCancelExitsWithoutAReport) {
  std::filesystem::remove_all(root_ + "/course01");
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  int code = ExpectExit([] { SysGameMain(); });
  EXPECT_EQ(code, 0);
  const auto& boxes = PltMsgBoxHistory();
  ASSERT_EQ(boxes.size(), 2u);  // Retry, then the unscripted answer: Cancel
  EXPECT_EQ(boxes[0].text, "Warning 5.\n");
  EXPECT_EQ(boxes[0].caption, "The Verdant");
  EXPECT_EQ(boxes[0].type, MBX_RETRYCANCEL | MBX_ICONEXCLAMATION);
  EXPECT_EQ(boxes[1].answer, MBX_IDCANCEL);
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "CdrIdentifyCourseDisc()"), 2);
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
  EXPECT_FALSE(FileExists("error.txt"));
  EXPECT_TRUE(launches_.empty());
  EXPECT_FALSE(Called("DspInit(0, 0)"));
}

TEST_F(GameMainTest, CourseDiscFoundAfterRetry) {
  std::filesystem::remove_all(root_ + "/course01");
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  // The recorder puts the disc in while the box is up.
  disc_folder = root_ + "/COURSE02";
  SysSetRecorder([](const char* call) {
    Record(call);
    if (std::string(call) == "CdrIdentifyCourseDisc()" &&
        std::count(calls_.begin(), calls_.end(), call) == 2)
      std::filesystem::create_directories(disc_folder);
  });
  EXPECT_EQ(SysGameMain(), 0);
  EXPECT_EQ(PltMsgBoxHistory().size(), 1u);
  EXPECT_TRUE(Called("WinRunMainLoop()"));
}

// A shutdown that a step enters again continues after that step; nothing runs twice.
class ShutdownTest : public GameMainTest {
 protected:
  void SetUp() override {
    GameMainTest::SetUp();
    MemInit(0, 1);
    InpInstallKeyboard();
  }
};

TEST_F(ShutdownTest, FatalErrorInsideAStageReturnsAndLaterStagesRunOnce) {
  SysSetRecorder([](const char* call) {
    Record(call);
    if (std::string(call) == "GamShutdown()") ErrFatalUnlessClosing(EC_BAD_HANDLE);
  });
  testing::internal::CaptureStdout();
  EXPECT_EQ(RestoreMachineState(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(calls_, kShutdownCalls);
  EXPECT_FALSE(ErrIsErrorPending());
}

// A fatal error that cannot return, raised inside a stage, reports nothing of its own: the
// stages after it still run once each, and the exit path ends the program with the report of
// the error that began the shutdown, or without a report after a plain one.
TEST_F(ShutdownTest, AFatalErrorThatCannotReturnInsideAStageEndsTheShutdownAndTheProgram) {
  const struct {
    const char* what;
    void (*begin)();
    int code;
    const char* report;  // error.txt, "-" for none
  } cases[] = {
      {"the shutdown of a fatal error", [] { ErrFatal(EC_OPEN_FILE_NAMED, "X.BIN"); }, 1,
       "Unable to open file (X.BIN)"},
      {"a plain shutdown", [] { RestoreMachineState(); }, 0, "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) {  // a fresh process for each
      TearDown();
      SetUp();
    }
    SysSetRecorder([](const char* call) {
      Record(call);
      if (std::string(call) == "GamShutdown()") ErrFatal(EC_BAD_HANDLE);
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExpectExit(c.begin), c.code);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Invalid memory handle"), std::string::npos) << out;
    EXPECT_EQ(calls_, kShutdownCalls);
    EXPECT_EQ(FileExists("error.txt") ? ReadFile("error.txt") : "-", c.report);
  }
}

TEST_F(ShutdownTest, NestedShutdownContinuesWithTheStagesAfterIt) {
  SysSetRecorder([](const char* call) {
    Record(call);
    if (std::string(call) == "GamShutdown()") {
      calls_.push_back("nested");
      RestoreMachineState();
      calls_.push_back("back in stage 5");
    }
  });
  RestoreMachineState();
  std::vector<std::string> expected(
      kShutdownCalls.begin(), std::find(kShutdownCalls.begin(), kShutdownCalls.end(), "stage 6"));
  expected.push_back("nested");
  expected.insert(expected.end(),
                  std::find(kShutdownCalls.begin(), kShutdownCalls.end(), "stage 6"),
                  kShutdownCalls.end());
  expected.push_back("back in stage 5");
  EXPECT_EQ(calls_, expected);

  calls_.clear();
  RestoreMachineState();
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
}
}  // namespace
