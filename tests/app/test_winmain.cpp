// The process entry: command line, single instance, CD refusal, start-up checks, exit path.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "app/system.h"
#include "app/winmain.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/port.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/surface.h"
#include "platform/sysinfo.h"
#include "support.h"
#include "tools/kit/pictures/calibration.h"

namespace {
// Drives the program's process entry from command line to exit status inside the test process. The
// tests prepare a folder, a drive type, a system version or a device fault, run the entry until it
// exits, then check the status, message boxes, launched programs and files left behind. A start
// meant to get as far as the game main needs the installation files in place first. State kept by
// the process, such as the instance lock and the shutdown stage, outlives a run, so tests that run
// the entry in a loop reset it before each round.
class ProcessEntryTest : public StartupTest {
 protected:
  // The entry leaves by exiting, so the status comes from ExpectExit and not from a return value.
  int RunWinMain() {
    return ExpectExit([] { WinMain(nullptr, nullptr, PltGetCommandLine(), 0); });
  }
  void InstallForStart() {
    WriteWarnings();
    WriteScreenData();
    WriteToolkitData();
    WriteIntroData();
    WriteGroundEffects();
    WriteSoundBanks();
    WriteCommentary();
    StoreMouseCalibration(DemoMouseCalibration());  // the installation's: no calibration screen
    PltClockSetVirtual(0, 1);  // the display's refresh is measured without waiting
    // An empty course folder is enough for the disc check; without one a Retry/Cancel box would
    // come up.
    std::filesystem::create_directories(root_ + "/course01");
    QuitByScript();  // the main loop ends as soon as it can
  }
};

TEST_F(ProcessEntryTest, CourseDataSwitchCountsOnlyAsTheLastWord) {
  struct Case {
    std::vector<const char*> args;
    u16 expected;
  } cases[] = {
      {{"verdant", "-j"}, 0},       {{"verdant", "-J"}, 0},      {{"verdant", "x", "-j"}, 0},
      {{"verdant", "-a", "-j"}, 0}, {{"verdant", "-j", "x"}, 1}, {{"verdant", "-jx"}, 1},
      {{"verdant", "-j", ""}, 1},   {{"verdant", "-j "}, 1},     {{"verdant"}, 1},
      {{"verdant", "j"}, 1},        {{"verdant", "--j"}, 1},
  };
  for (const Case& c : cases) {
    PltSetCommandLine(static_cast<int>(c.args.size()), c.args.data());
    SCOPED_TRACE(PltGetCommandLine());
    // Set back to 1 each round, so a 0 left by an earlier case cannot pass for this one.
    SysCourseDataSwitch = 1;
    PrtParseCommandLine();
    EXPECT_EQ(SysCourseDataSwitch, c.expected);
  }
}

TEST_F(ProcessEntryTest, SecondInstanceEndsSilently) {
  InstallForStart();
  // flock ties a lock to the open file, not the process, so this separate descriptor blocks the
  // entry's own attempt just as another process would.
  int holder = open((root_ + "/instance.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWinMain(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(PltMsgBoxHistory().empty());
  EXPECT_TRUE(calls_.empty());
  close(holder);
  // Once the first instance is gone the lock can be taken.
  EXPECT_EQ(PltTakeInstanceLock("The Verdant"), PLT_LOCK_TAKEN);
}

TEST_F(ProcessEntryTest, StartFromTheCdIsRefused) {
  // Longer than the box shows: of the 1500 characters only the first 1023 are expected.
  const std::string long_text(1500, 'x');
  for (bool with_file : {true, false}) {
    SCOPED_TRACE(with_file ? "with cdinsert.txt" : "without cdinsert.txt");
    PltMsgBoxReset();
    // The previous round ran in this same process, so its lock must not make this one look like a
    // second instance.
    PltReleaseInstanceLock();
    std::filesystem::remove(root_ + "/cdinsert.txt");
    if (with_file) WriteFile("cdinsert.txt", long_text);
    PltMapDrive('C', root_.c_str(), PLT_DRIVE_CDROM);
    EXPECT_EQ(RunWinMain(), 0);
    const auto& boxes = PltMsgBoxHistory();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, with_file ? long_text.substr(0, 1023)
                                       : "The Verdant will not run directly from the CD");
    EXPECT_EQ(boxes[0].caption, "The Verdant");
    EXPECT_EQ(boxes[0].type, MBX_ICONEXCLAMATION | MBX_OK);
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(FileExists("error.txt"));
  }
}

TEST_F(ProcessEntryTest, MissingWarningsFileIsFatal) {
  // InstallForStart is left out on purpose, so the warnings file is missing.
  std::filesystem::create_directories(root_ + "/course01");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWinMain(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "There is no WARNINGS.TXT file available\n X:  0.0, Y:  0.0, Z:  0.0\n");
  EXPECT_EQ(ReadFile("error.txt"), "There is no WARNINGS.TXT file available");
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(std::filesystem::path(launches_[0].program).filename(), "verdant-error");
  EXPECT_EQ(launches_[0].folder, root_);
  // The shutdown ran before the game main existed.
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
}

// The platform is judged before the version: platform 0 with version 0 gives warning 1, while
// platform 1 with version 0 gives warning 2.
TEST_F(ProcessEntryTest, UnsuitableSystemGivesTheFirstWarningThatApplies) {
  struct Case {
    u32 platform, version;
    const char* text;
  } cases[] = {
      // "error.txt" is a DOS text file: the warning's line end is written as CR LF.
      {2, 0x501, "Warning 1.\r\n"}, {0, 0, "Warning 1.\r\n"},     {1, 0, "Warning 2.\r\n"},
      {1, 0x300, "Warning 3.\r\n"}, {1, 0x100, "Warning 3.\r\n"},
  };
  InstallForStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ErrResetModule();
    // A shutdown that has reached its last stage does not run again, so the stage count starts
    // afresh for each case.
    SysResetModule();
    PltReleaseInstanceLock();
    launches_.clear();
    PltSetSystemVersion(c.platform, c.version);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWinMain(), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile("error.txt"), c.text);
    EXPECT_EQ(launches_.size(), 1u);
  }
}

TEST_F(ProcessEntryTest, CleanRunEndsWithStatusZero) {
  InstallForStart();
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWinMain(), 0);
  // Sound starts on the virtual device, its banks loaded in this order.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Initialising memory.\nLoading file: SFX/PHYSICAL.22C\n"
            "Loading file: SFX/COMMENTS.22C\nLoading file: SFX/AMBIENTS.22C\n");
  EXPECT_FALSE(PltAudioIsOpen());  // and is shut down
  EXPECT_EQ(PrtFullScreen, 1u);
  EXPECT_EQ(PrtScreenWidth, 640);
  EXPECT_EQ(PrtScreenHeight, 480);
  EXPECT_EQ(PrtScreenBits, 16);
  EXPECT_EQ(SysGetShutdownStage(), SYS_SHUTDOWN_STAGES);
  EXPECT_FALSE(FileExists("error.txt"));
  EXPECT_TRUE(launches_.empty());
}

// Status 1 here comes from the game main's failure result, not from a fatal error, hence no
// error.txt and no error program.
TEST_F(ProcessEntryTest, FailedDisplaySetUpEndsWithStatusOne) {
  InstallForStart();
  PltDisplaySetFault(PLT_DISPLAY_FAULT_MODE);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWinMain(), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(FileExists("error.txt"));
  EXPECT_TRUE(launches_.empty());
}
}  // namespace
