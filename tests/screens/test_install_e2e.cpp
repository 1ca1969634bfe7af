// The install screens in the real main loop on a copy of the quick installation, driven as a
// player would: course 1 removed and installed again from the course selection, the lessons
// installed and removed from the lessons menu, and a swing set removed and installed from the
// player creation screen; after each answer the files, the settings and the caption, and where
// the program then reads the item from; the disc's files, to which the installed ones are hard
// links, stay as they were. The course selection with its button and the question
// are left in the frames folder (install_course_selection.png, install_question.png), and the
// screen after the install (install_course_installed.png).
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "screens/courseselect.h"
#include "screens/framework.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/install.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/screen_run_fixture.h"
#include "swing/catalogue.h"

namespace {
// Queues a list of driver steps first and then runs the main loop, which works through them:
// waits, clicks, frame dumps and checks. A check runs inside the loop between clicks and writes
// what it sees into g_seen as text; nothing is compared until the loop has ended, when the whole
// map is held against the expected one. The order of the steps matters, since each part starts
// from the state the part before left. The last check loads a script that quits the program.
const u32 kStartDeadlineMs = 600000;
// Twenty seconds for a step, against ten minutes for the first wait, which also covers the
// program's start.
const u32 kDeadlineMs = 20000;
const u16 kPlayButton = 5, kPracticeButton = 4;
// The set whose files lie in SWINGS/FPLR0001, the folder compared and removed below.
const u8 kFemaleSet = 0x81;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }

std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  // A missing folder gives an empty map instead of an exception, so a check inside the running
  // loop can record a count of 0.
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().lexically_relative(folder).string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}
// The files of a folder and of one of its language folders.
std::map<std::string, std::string> FilesWithLanguage(const std::string& folder,
                                                     const std::string& language) {
  std::map<std::string, std::string> files;
  for (const auto& f : Files(folder)) {
    const size_t slash = f.first.find('/');
    // Keeps names without a slash, which lie in the folder itself, and names whose first part is
    // the language: English/A.TXT stays and Deutsch/A.TXT is dropped. This matches an install,
    // which copies one language only.
    if (slash == std::string::npos || f.first.substr(0, slash) == language) files.insert(f);
  }
  return files;
}

// What the checks saw, by name.
std::map<std::string, std::string> g_seen;
std::string Caption(u16 wid) {
  // A button that is missing shows up as a plain wrong text in the final comparison, and no handle
  // is looked up for an id that is not in use.
  if (!WinIsWindowIDInUse(wid)) return "(none)";
  char text[128];
  WinGetText(WinGetWinHandleFromWindowID(wid), text, sizeof text);
  return text;
}
std::string Folder(u32 course) {
  char folder[160];
  CrsGeneralFolder(static_cast<i32>(course), folder, sizeof folder);
  return folder;
}

class InstallRunTest : public ScreenRunTest {
 protected:
  void Check(DEMO_SCREEN_DRIVER* d, std::function<void()> action) {
    // Only queues the action; it runs later, when the driver reaches it. Anything it captures must
    // therefore still be valid during the run.
    ScreenRunTest::Check(d, std::move(action), kDeadlineMs);
  }
  // The button clicked, and the question's first button of that class.
  static void Answer(DEMO_SCREEN_DRIVER* d, u16 button, u16 yes_class) {
    // The box closing is not taken as the end of the work. The steps also wait until the program
    // is idle and the pointer is the arrow again, so the next check sees the finished copy or
    // removal.
    for (const DEMO_STEP& s :
         {DemoWaitStep({DEMO_WHEN_CLICKABLE, button}, kDeadlineMs), DemoClickStep(button),
          DemoWaitStep(BoxOpen(true), kDeadlineMs), DemoClickChildStep(WID_MSGBOX, yes_class),
          DemoWaitStep(BoxOpen(false), kDeadlineMs), DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs),
          DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs)})
      d->steps.push_back(s);
  }
};

TEST_F(InstallRunTest, ACourseTheLessonsAndASwingSetAreRemovedAndInstalledFromTheirScreens) {
  const std::string disc = std::string(VERDANT_DEMO_DATA) + "/cd/VERDANT/";
  const std::string course = "course01/GENERAL";
  // Read before the run, so the same maps serve as the expected content of the installs and, for
  // the course and the swing set, as the proof at the end that the disc was left alone.
  const std::map<std::string, std::string> disc_course = FilesWithLanguage(disc + course, "English");
  const std::map<std::string, std::string> disc_lessons = FilesWithLanguage(disc + "LESSONS", "English");
  const std::map<std::string, std::string> disc_set = Files(disc + "SWINGS/FPLR0001");
  // With an empty map an install that copied nothing would count as equal, so missing demo data
  // has to stop the test here.
  ASSERT_FALSE(disc_course.empty());
  ASSERT_FALSE(disc_lessons.empty());
  ASSERT_FALSE(disc_set.empty());
  // A global outlives a test, and entries from an earlier run would break the comparison of the
  // whole map.
  g_seen.clear();
  // A local copy that the checks can capture by value, without reaching for the fixture's member.
  const std::string root = root_;

  DEMO_SCREEN_DRIVER d;
  d.watch = CheckpointWatch;
  d.steps = {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
             DemoClickStep(kPlayButton),
             DemoWaitStep(Screen(MNU_WID_COURSESELECT), kDeadlineMs)};
  // The first course's row chosen.
  d.steps.push_back(DemoClickStep(MNU_WID_FIRST_COURSE_ROW));
  // The install button belongs to the chosen course, so the test waits for its window after the
  // row is clicked.
  d.steps.push_back(DemoWaitStep({DEMO_WHEN_IN_USE, INS_WID_COURSE}, kDeadlineMs));
  d.steps.push_back(DemoDumpStep("install_course_selection"));
  Check(&d, [] { g_seen["course caption before"] = Caption(INS_WID_COURSE); });
  // Written out instead of calling Answer, because the frame has to be dumped while the question
  // is still open.
  d.steps.push_back(DemoClickStep(INS_WID_COURSE));
  d.steps.push_back(DemoWaitStep(BoxOpen(true), kDeadlineMs));
  d.steps.push_back(DemoDumpStep("install_question"));
  d.steps.push_back(DemoClickChildStep(WID_MSGBOX, INS_CLS_REMOVE_COURSE_YES));
  Check(&d, [root, course] {
    // Counts files in all subfolders, so 0 means that the language folder was emptied too; that
    // the folder itself stays is recorded separately.
    g_seen["course files after removal"] = std::to_string(Files(root + "/" + course).size());
    g_seen["course folders kept"] =
        std::filesystem::is_directory(root + "/" + course + "/English") ? "yes" : "no";
    g_seen["course marked after removal"] = std::to_string(CfgIsCourseInstalled(1));
    g_seen["course caption after removal"] = Caption(INS_WID_COURSE);
    g_seen["course folder after removal"] = Folder(1);
    // Loading the hole while the course folder is on D: shows that the program can really read
    // from there, beyond giving the right path. The hole stays selected for the same load after
    // the install.
    CrsSetCurrentHole(1);
    g_seen["hole 1 from the disc"] = std::to_string(CrsLoadHoleInfo());
  });
  // The course is put back from the disc, which also returns the copy to the state it started in
  // before the test leaves this screen.
  Answer(&d, INS_WID_COURSE, INS_CLS_COURSE_YES);
  d.steps.push_back(DemoDumpStep("install_course_installed"));
  Check(&d, [root, course, disc_course] {
    g_seen["course files equal after install"] =
        FilesWithLanguage(root + "/" + course, "English") == disc_course ? "yes" : "no";
    g_seen["course marked after install"] = std::to_string(CfgIsCourseInstalled(1));
    g_seen["course caption after install"] = Caption(INS_WID_COURSE);
    g_seen["course folder after install"] = Folder(1);
    // The same load as after the removal, now with the folder on C:, so the installed files are
    // proved readable and not only equal.
    g_seen["hole 1 from C:"] = std::to_string(CrsLoadHoleInfo());
  });
  d.steps.push_back(DemoClickStep(MNU_WID_COURSE_BACK));
  d.steps.push_back(DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs));
  d.steps.push_back(DemoWaitStep({DEMO_WHEN_CLICKABLE, kPracticeButton}, kDeadlineMs));
  d.steps.push_back(DemoClickStep(kPracticeButton));
  d.steps.push_back(DemoWaitStep(Screen(LES_WID_MENU), kDeadlineMs));
  Check(&d, [] { g_seen["lessons caption before"] = Caption(INS_WID_LESSONS); });
  // The lessons go the other way round from the course: the quick installation does not have them,
  // so they are installed first and removed afterwards.
  Answer(&d, INS_WID_LESSONS, INS_CLS_LESSONS_YES);
  Check(&d, [root, disc_lessons] {
    g_seen["lessons files equal after install"] =
        FilesWithLanguage(root + "/LESSONS", "English") == disc_lessons ? "yes" : "no";
    g_seen["lessons marked after install"] = std::to_string(CfgIsLessonsInstalled());
    g_seen["lessons caption after install"] = Caption(INS_WID_LESSONS);
  });
  Answer(&d, INS_WID_LESSONS, INS_CLS_REMOVE_LESSONS_YES);
  Check(&d, [root] {
    g_seen["lessons files after removal"] = std::to_string(Files(root + "/LESSONS").size());
    g_seen["lessons marked after removal"] = std::to_string(CfgIsLessonsInstalled());
    g_seen["lessons caption after removal"] = Caption(INS_WID_LESSONS);
    // The player creation screen as the player screens show it for a golfer: its swing set's
    // button and the golfer's name.
    WinSendMessageByID(LES_WID_MENU, MSG_DISABLE, 1, 0);
    WinSendMessageByID(LES_WID_MENU, MSG_HIDE, 1, 0);
    // Written only on failure. The expected map has no such key, so its presence alone fails the
    // test and names the step.
    if (MnuBuildPlayerMenu() != 0) g_seen["player screens"] = "not built";
    WinSendMessageByID(MNU_WID_PLAYERCREATE, MSG_ENABLE, 1, 0);
    WinSendMessageByID(MNU_WID_PLAYERCREATE, MSG_SHOW, 1, 0);
    MnuSetCurrentScreen(MNU_WID_PLAYERCREATE);
    // Done by hand because no golfer was chosen through the screens.
    WinSetTextString(WinGetWinHandleFromWindowID(INS_WID_GOLFER_NAME), "Fiona Lennox", 0);
    if (InsShowSwingsInstallButton(kFemaleSet) != 0) g_seen["swings button"] = "not made";
    WinRedrawAll();
    g_seen["swings caption before"] = Caption(INS_WID_SWINGS);
  });
  Answer(&d, INS_WID_SWINGS, INS_CLS_REMOVE_SWINGS_YES);
  Check(&d, [root] {
    g_seen["swing files after removal"] = std::to_string(Files(root + "/SWINGS/FPLR0001").size());
    g_seen["swing folder kept"] =
        std::filesystem::is_directory(root + "/SWINGS/FPLR0001") ? "yes" : "no";
    g_seen["swing set listed after removal"] = std::to_string(CfgIsSwingSetInstalled(kFemaleSet));
    g_seen["swings caption after removal"] = Caption(INS_WID_SWINGS);
    // Loads the golfer first, because the folder asked for next is the one this load settled on;
    // the swing data is freed only after that.
    g_seen["golfer from the disc"] = std::to_string(SwgLoadSwingInfo(kFemaleSet));
    char folder[160];
    SwgGetGolferFolder(folder, sizeof folder);
    g_seen["golfer folder after removal"] = folder;
    SwgFreeSwingInfo();
  });
  Answer(&d, INS_WID_SWINGS, INS_CLS_SWINGS_YES);
  Check(&d, [root, disc_set] {
    // The whole folder is compared, without picking a language, because a swing set is copied as
    // one folder.
    g_seen["swing files equal after install"] =
        Files(root + "/SWINGS/FPLR0001") == disc_set ? "yes" : "no";
    g_seen["swing set listed after install"] = std::to_string(CfgIsSwingSetInstalled(kFemaleSet));
    g_seen["swings caption after install"] = Caption(INS_WID_SWINGS);
    std::string error;
    // Loaded from the last check, so the quit cannot come before the steps queued ahead of it have
    // been done.
    PltScriptLoadText("0 quit\n", PltClockMs(), &error);
  });

  // As in the demo, the installed copies are hard links to the disc's files: neither the
  // removal nor the install may write through them.
  const int status = RunDriven(&d, [root, disc, course] {
    for (const std::string& folder : {course, std::string("SWINGS/FPLR0001")})
      for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + folder)) {
        const std::string name = e.path().lexically_relative(root + "/" + folder).string();
        const std::string original = disc + folder + "/" + name;
        // Folders are skipped, and so is a file without a namesake on the disc, which stays an
        // ordinary copy.
        if (!e.is_regular_file() || !std::filesystem::exists(original)) continue;
        std::filesystem::remove(e.path());
        std::filesystem::create_hard_link(original, e.path());
      }
  });
  ExpectCleanEnd(d, status);
  // The English captions of the demo's game text.
  const std::string install_caption = "Install", remove_caption = "Remove";
  // The text 0 has three readings here: no files left, a setting that is cleared, and a load that
  // returned without an error.
  const std::map<std::string, std::string> expected = {
      {"course caption before", remove_caption},
      {"course files after removal", "0"},
      {"course folders kept", "yes"},
      {"course marked after removal", "0"},
      {"course folder after removal", "D:\\VERDANT\\course01\\GENERAL\\"},
      {"hole 1 from the disc", "0"},
      {"course files equal after install", "yes"},
      {"course marked after install", "1"},
      {"course folder after install", "C:\\course01\\GENERAL\\"},
      {"hole 1 from C:", "0"},
      {"lessons caption before", install_caption},
      {"lessons files equal after install", "yes"},
      {"lessons marked after install", "1"},
      {"lessons caption after install", remove_caption},
      {"lessons files after removal", "0"},
      {"lessons marked after removal", "0"},
      {"lessons caption after removal", install_caption},
      {"swings caption before", remove_caption},
      {"swing files after removal", "0"},
      {"swing folder kept", "yes"},
      {"swing set listed after removal", "0"},
      {"swings caption after removal", install_caption},
      {"golfer from the disc", "0"},
      {"golfer folder after removal", "D:\\VERDANT\\SWINGS\\FPLR0001\\"},
      {"swing files equal after install", "yes"},
      {"swing set listed after install", "1"},
      {"swings caption after install", remove_caption},
      {"course caption after removal", install_caption},
      {"course caption after install", remove_caption},
  };
  // Comparing whole maps also catches a check that never ran, since its keys would be missing, and
  // one of the failure notes, which would be an extra key.
  EXPECT_EQ(g_seen, expected);
  // The disc's copies are untouched.
  EXPECT_EQ(FilesWithLanguage(disc + course, "English"), disc_course);
  // Had the removal or the install written through one of the links made above, the bytes read
  // here would differ from those taken before the run.
  EXPECT_EQ(Files(disc + "SWINGS/FPLR0001"), disc_set);
}
}  // namespace
