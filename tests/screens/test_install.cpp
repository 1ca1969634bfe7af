// The install screens on small trees: C: the program folder (fixed), D: a disc (CD-ROM) with
// the drive's sizes from a seam. The measure, the making of paths, the copy of a folder and its
// language folder and its undoing, the removal that touches only the item's folder, and the
// buttons with their questions and answers on top windows of the test's own.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "game/game_classes_fixture.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/windowids.h"
#include "platform/dosfs.h"
#include "screens/install.h"
#include "screens/msgbox_probe.h"

namespace {
// Runs the install code against small host folders mapped as C: and D:, with disk space reported
// by a seam that reads two globals. The first tests call the measure, path making, copy and delete
// directly; the later ones click a button, click the first button of the question that opens, then
// compare files, settings and captions. Trees are compared as maps from relative path to bytes, so
// missing, extra and changed files all show. The hook functions capture nothing, so what they
// share with a test sits in statics or globals.
u32 g_cluster = 4096, g_free = 1u << 30;
// Answers for whatever drive is asked and reports success even when the cluster size is 0, so a
// drive without a cluster size is played by setting g_cluster to 0, not by a failing call.
bool SeamSpace(char, u32* cluster, u32* free) {
  *cluster = g_cluster;
  *free = g_free;
  return true;
}

// Every file below a host folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  // Keys are relative to the root, which lets a tree on the disc be compared directly with its
  // copy on C:. Only regular files are entered, so an empty folder leaves no trace here and has to
  // be checked with is_directory. The root must exist, because the iterator throws on a missing
  // folder.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().lexically_relative(root).string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class InstallTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    MapDrive('D', "cd", PLT_DRIVE_CDROM);
    CfgSetProgramFolder("C:\\");
    PthSetPath(PTH_CD, "D:\\VERDANT\\");
    PthSetPath(PTH_COURSE_DATA, "C:\\coursexx\\");
    PthSetPath(PTH_SWING_DATA, "C:\\SWINGS\\");
    PthSetPath(PTH_LESSONS, "C:\\LESSONS\\");
    // Tests change these two globals, so each test starts again from 4096-byte clusters and 1 GiB
    // free.
    g_cluster = 4096;
    g_free = 1u << 30;
    CdrSetDiskSpaceSeam(SeamSpace);
  }
  // n bytes of a pattern that differs by file.
  static std::string Bytes(size_t n, char seed) {
    std::string s(n, 0);
    // The cast keeps the low byte: seed 'a' (97) gives 97, 104, 111 and so on, and the pattern
    // repeats after 256 bytes because 7 has no factor in common with 256. Different seeds give
    // different first bytes, so a file copied under the wrong name is noticed.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7);
    return s;
  }
  // A top window of a screen's id with room for its button (and the golfer's name).
  static u16 Screen(u16 wid) {
    u16 top = 0;
    EXPECT_EQ(WinCreateWindow(&top, wid, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 4),
              0);
    return top;
  }
  // Course 1's file in the program folder and its folders on the disc: holes 1 and the files
  // of GENERAL and its English folder.
  void UseDiscCourseOne() {
    CopyDemoFolders({"COURSES"});
    // Mapped once more after the demo folders are copied, so that D: is the cd folder the lines
    // below fill.
    MapDrive('D', "cd", PLT_DRIVE_CDROM);
    std::filesystem::create_directories(root_ + "/cd/VERDANT/course01/HOLE01");
    WriteFile("cd/VERDANT/course01/GENERAL/HOLE01.CIF", Bytes(5000, 'a'));
    WriteFile("cd/VERDANT/course01/GENERAL/01_066.CFG", Bytes(300, 'b'));
    WriteFile("cd/VERDANT/course01/GENERAL/English/CRSDSC01.TXT", Bytes(90, 'c'));
    WriteFile("cd/VERDANT/course01/GENERAL/Deutsch/CRSDSC01.TXT", Bytes(91, 'd'));
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on with its
    // next line.
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    CrsSetCourseNumber(1);
    // The course starts as not installed, so its button offers the install and its GENERAL folder
    // is read from the disc.
    CfgClearCourseInstalled(1);
  }
  std::string Caption(u16 wid) { return Text(Window(wid)); }
  // The first button of the open question, clicked.
  void Answer() {
    // Looked up at the moment of the call, so a second Answer after a follow-up question clicks
    // that question's button. A handle of 0 means that there is no such button, which fails here
    // before a message is sent.
    const u16 yes = MsgBoxButton(0);
    ASSERT_NE(yes, 0);
    WinSendMessage(yes, MSG_CLICK, 0, 0);
  }
  void Click(u16 wid) { WinSendMessage(Window(wid), MSG_CLICK, 0, 0); }
  std::map<std::string, std::string> Installed(const std::string& folder) {
    // A folder that was never made counts as one without files; without this test Snapshot would
    // throw on it.
    return std::filesystem::exists(root_ + "/" + folder) ? Snapshot(root_ + "/" + folder)
                                                         : std::map<std::string, std::string>{};
  }
};

// ---- the measure, the paths, the copy ----

struct MEASURE_CASE {
  // One row of the measure. The expected value is the sum of (size / cluster + 1) * cluster over
  // the folder's own files and its language folder's files, with whole-number division.
  const char* name;
  std::vector<u32> files, language_files;
  u32 cluster;
  bool unreadable;  // the first size cannot be read
  u32 expected;
};
// With 4096-byte clusters a file of 4096 bytes counts 4096 / 4096 + 1 = 2 clusters, so three of
// them take 6; sizes 1 and 4095 take one each and 8192 takes 3. In the last row two empty files
// take one cluster of 0x40000000 each, and the sum 0x80000000 is already refused.
const MEASURE_CASE kMeasureCases[] = {
    {"ThreeFilesOfOneClusterTakeSix", {4096, 4096, 4096}, {}, 4096, false, 6 * 4096},
    {"AnEmptyFileTakesOne", {0}, {}, 4096, false, 4096},
    {"PartClustersAndTheLanguageFolder", {1, 4095}, {8192}, 4096, false, 4096 + 4096 + 3 * 4096},
    {"NoFilesTakeNothing", {}, {}, 512, false, 0},
    {"ASizeThatCannotBeReadFailsTheCheck", {10, 20}, {}, 4096, true, INS_UNMEASURABLE},
    {"NoClusterSizeFailsTheCheck", {10}, {}, 0, false, INS_UNMEASURABLE},
    {"ASumThatReachesTheLimitFailsTheCheck", {0, 0}, {}, 0x40000000, false, INS_UNMEASURABLE},
};

TEST_F(InstallTest, TheMeasureCountsOneClusterMoreThanEachFilesWholeClusters) {
  for (const MEASURE_CASE& c : kMeasureCases) {
    SCOPED_TRACE(c.name);
    // The files of the row before must go, or they would be added to this row's sum.
    std::filesystem::remove_all(root_ + "/cd/M");
    std::filesystem::create_directories(root_ + "/cd/M/English");
    for (size_t i = 0; i < c.files.size(); ++i)
      WriteFile("cd/M/F" + std::to_string(i) + ".DAT", std::string(c.files[i], 'x'));
    for (size_t i = 0; i < c.language_files.size(); ++i)
      WriteFile("cd/M/English/L" + std::to_string(i), std::string(c.language_files[i], 'y'));
    WriteFile("cd/M/OTHER/NOT.DAT", std::string(99999, 'z'));  // another folder: not counted
    g_cluster = c.cluster;
    // Armed after the files are written, so that the failing open is one made by the measure.
    if (c.unreadable) FilFailNextOpen();
    EXPECT_EQ(InsMeasureFolder("D:\\M\\", "English"), c.expected);
  }
  // The last row leaves a cluster of 0x40000000 behind. With a normal size again, a folder that
  // does not exist measures 0, the same as an empty one, and not INS_UNMEASURABLE.
  g_cluster = 4096;
  EXPECT_EQ(InsMeasureFolder("D:\\NONE\\", "English"), 0u);
}

struct PATH_CASE {
  // The folders named in made are those expected to exist after the call, written relative to the
  // host root with forward slashes.
  const char* name;
  const char* path;
  bool a_exists;
  std::vector<const char*> made;
};
const PATH_CASE kPathCases[] = {
    {"BothFolders", "C:\\A\\B\\", false, {"A", "A/B"}},
    {"AnExistingFolderStays", "C:\\A\\B\\", true, {"A", "A/B"}},
    {"WithoutTheLastBackslashTheLastNameIsNotAFolder", "C:\\A\\B", false, {"A"}},
};

TEST_F(InstallTest, MakingAPathMakesEachFolderAfterTheDrive) {
  for (const PATH_CASE& c : kPathCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_ + "/A");
    // Writing the file also creates folder A, and its text shows afterwards that the folder was
    // kept and not made anew.
    if (c.a_exists) WriteFile("A/KEEP.TXT", "kept");
    InsMakePath(c.path);
    for (const char* folder : c.made) EXPECT_TRUE(std::filesystem::is_directory(root_ + "/" + folder));
    // Works in both directions: B must exist in the rows that list two folders and must be absent
    // in the row that lists one.
    EXPECT_EQ(std::filesystem::exists(root_ + "/A/B"), c.made.size() == 2);
    if (c.a_exists) {
      EXPECT_EQ(ReadFile("A/KEEP.TXT"), "kept");
    }
  }
}

TEST_F(InstallTest, ACopyTakesTheFolderAndItsLanguageFolderByteEqualAndNothingElse) {
  // The source holds one case of each kind: a large file, an empty file that must still be
  // created, the wanted language, another language, and a folder that is no language at all. Only
  // the first three may arrive.
  WriteFile("cd/S/ONE.DAT", Bytes(70000, 'a'));  // more than one piece of the copy
  WriteFile("cd/S/TWO.DAT", "");
  WriteFile("cd/S/English/TEXT.ENG", Bytes(33, 'e'));
  WriteFile("cd/S/Deutsch/TEXT.GER", Bytes(34, 'g'));
  WriteFile("cd/S/MORE/DEEP.DAT", Bytes(10, 'm'));
  // A null language asks for the folder's own files alone, so the second pass expects no English
  // folder's file. The target is removed before each pass, or the first pass would leave its
  // English text behind.
  for (const char* language : {"English", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(language ? language : "no language");
    std::filesystem::remove_all(root_ + "/DST");
    // Neither DST nor X exists at this point, so the copy has to make the whole target path
    // itself.
    ASSERT_EQ(InsCopyFolder("C:\\DST\\X\\", "D:\\S\\", language), 0);
    std::map<std::string, std::string> expected = {{"ONE.DAT", Bytes(70000, 'a')}, {"TWO.DAT", ""}};
    if (language) expected["English/TEXT.ENG"] = Bytes(33, 'e');
    EXPECT_EQ(Snapshot(root_ + "/DST/X"), expected);
  }
}

// A copy that fails at a file after the first leaves nothing it wrote, and no temporary.
TEST_F(InstallTest, ACopyThatFailsDeletesWhatItWrote) {
  WriteFile("cd/S/A.DAT", Bytes(100, 'a'));
  WriteFile("cd/S/B.DAT", Bytes(100, 'b'));
  WriteFile("cd/S/English/C.DAT", Bytes(100, 'c'));
  // Static because the poll hook's lambda captures nothing and can still reach statics. They are
  // set anew for each case.
  static std::string first;
  static void (*fail)();
  struct CASE {
    const char* name;
    void (*fail)();
    u16 expected;
  } const cases[] = {
      {"AWriteFails", [] { FilFailNextWrite(10); }, ERR_FWRITE},
      {"ASourceDoesNotOpen", [] { FilFailNextOpen(); }, ERR_FOPEN},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_ + "/DST");
    // Armed once the first file is in place.
    first = root_ + "/DST/A.DAT";
    fail = c.fail;
    // Waiting for A.DAT to appear puts the fault on a later file, so there is something to undo.
    // Both expressions joined by the comma belong to the if, which makes the fault fire once and
    // then clears the pointer.
    SetPollHook([] {
      if (fail && std::filesystem::exists(first)) fail(), fail = nullptr;
    });
    EXPECT_EQ(InsCopyFolder("C:\\DST\\", "D:\\S\\", "English"), c.expected);
    SetPollHook(nullptr);
    // A null pointer proves that the hook did arm the fault; otherwise the case would have tested
    // nothing.
    EXPECT_EQ(fail, nullptr);
    // Snapshot needs an existing folder, so this also relies on DST itself staying after the
    // undoing, with no file in it or below it.
    EXPECT_EQ(Snapshot(root_ + "/DST"), (std::map<std::string, std::string>{}));
  }
  // A source folder that does not exist is an error for the copy, although the measure gives 0 for
  // one.
  EXPECT_EQ(InsCopyFolder("C:\\DST\\", "D:\\MISSING\\", "English"), ERR_FOPEN);
}

// A removal deletes only inside the item's folder when it is there: never the program folder's
// own files, whatever the current folder.
TEST_F(InstallTest, ARemovalDeletesOnlyTheFilesOfAFolderThatExists) {
  // These files lie in the root, where a removal that fell back to the current folder would hit
  // them. KEEP.DAT does the same service for the case that starts inside HOLE01.
  WriteFile("verdant.ini", "[Directories]\r\n");
  WriteFile("SYSOPTS.CFG", Bytes(24, 's'));
  WriteFile("course01/HOLE01/KEEP.DAT", "hole");
  const std::map<std::string, std::string> before = Snapshot(root_);
  struct CASE {
    const char* name;
    const char* folder;
    const char* current;
  } const cases[] = {
      {"AMissingFolder", "C:\\course01\\GENERAL\\", "C:\\"},
      {"AMissingFolderFromInsideIt", "C:\\course01\\GENERAL\\", "C:\\course01\\HOLE01"},
      {"ARelativeFolder", "course01\\HOLE01\\", "C:\\"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PltChangeFolder(c.current));
    InsDeleteFolderFiles(c.folder, "English");
    EXPECT_EQ(Snapshot(root_), before);
  }
  ASSERT_TRUE(PltChangeFolder("C:\\"));
  // Now GENERAL exists, with one file of its own and one in each of two language folders. The
  // first two must go, while the Deutsch file stays because only English was named.
  WriteFile("course01/GENERAL/HOLE01.CIF", "x");
  WriteFile("course01/GENERAL/English/D.TXT", "y");
  WriteFile("course01/GENERAL/Deutsch/D.TXT", "z");
  InsDeleteFolderFiles("C:\\course01\\GENERAL\\", "English");
  std::map<std::string, std::string> after = before;
  after["course01/GENERAL/Deutsch/D.TXT"] = "z";
  EXPECT_EQ(Snapshot(root_), after);
  // Removal takes files and leaves folders: the emptied English folder is still there.
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/course01/GENERAL/English"));
}

// ---- the buttons and their questions ----

struct BUTTON_CASE {
  // Gives the screen that must own the button, the button's id, class and place, the setting to
  // start from, and the caption that must follow from it.
  const char* name;
  u16 screen, wid, class_id;
  i16 x, y;
  bool installed;
  u16 caption;
};
const BUTTON_CASE kButtonCases[] = {
    {"ACourseNotInstalled", 1000, INS_WID_COURSE, INS_CLS_COURSE, 51, 387, false, INS_TEXT_INSTALL},
    {"AnInstalledCourse", 1000, INS_WID_COURSE, INS_CLS_COURSE, 51, 387, true, INS_TEXT_REMOVE},
    {"ASwingSetNotInstalled", 600, INS_WID_SWINGS, INS_CLS_SWINGS, 53, 414, false,
     INS_TEXT_INSTALL},
    {"AnInstalledSwingSet", 600, INS_WID_SWINGS, INS_CLS_SWINGS, 53, 414, true, INS_TEXT_REMOVE},
    {"LessonsNotInstalled", 1200, INS_WID_LESSONS, INS_CLS_LESSONS, 57, 435, false,
     INS_TEXT_INSTALL},
    {"InstalledLessons", 1200, INS_WID_LESSONS, INS_CLS_LESSONS, 57, 435, true, INS_TEXT_REMOVE},
};

// Course 7 and swing set 0x83 are the values the end of the test reads back through InsGetCourse
// and InsGetSwingSet.
u16 ShowFor(u16 wid) {
  switch (wid) {
    case INS_WID_COURSE: return InsShowCourseInstallButton(7);
    case INS_WID_SWINGS: return InsShowSwingsInstallButton(0x83);
    default: return InsShowLessonsInstallButton();
  }
}

TEST_F(InstallTest, EachButtonShowsWhatTheSettingsSayOnItsScreenOnceHoweverOftenItIsMade) {
  for (const BUTTON_CASE& c : kButtonCases) {
    SCOPED_TRACE(c.name);
    // Holds in every round only because the round before destroyed its top window at the end.
    EXPECT_EQ(ShowFor(c.wid), EC_BAD_WINDOW_HANDLE);  // no screen yet
    u16 top = Screen(c.screen);
    if (c.installed) {
      // All three settings are switched together, so one branch serves every row, whichever button
      // it is about.
      CfgSetCourseInstalled(7), CfgAddSwingSet(0x83), CfgSetLessonsInstalled();
    } else {
      CfgClearCourseInstalled(7), CfgRemoveSwingSet(0x83), CfgClearLessonsInstalled();
    }
    // The button itself has font 6. Selecting font 3 first shows that making the button puts the
    // caller's font back.
    FntSelectFont(3);
    ASSERT_EQ(ShowFor(c.wid), 0);
    // The second call must find the button already there: the count below has to give 1, not 2.
    ASSERT_EQ(ShowFor(c.wid), 0);
    EXPECT_EQ(FntGetCurrentFont(), 3);
    u16 buttons = 0;
    for (u16 n = 0; n < WinGetChildCount(top); ++n)
      if (WinGetChildSlot(top, n)) ++buttons;
    EXPECT_EQ(buttons, 1);
    const u16 button = Window(c.wid);
    const WINDOW_RECORD* r = WinGetWindowRecord(button);
    EXPECT_EQ(r->class_id, c.class_id);
    EXPECT_EQ(WinGetParent(button), top);
    EXPECT_EQ(r->x, c.x);
    EXPECT_EQ(r->y, c.y);
    EXPECT_EQ(WinGetFont(button), 6);
    EXPECT_EQ(Caption(c.wid), WinGetTextByID(c.caption));
    EXPECT_EQ(InsGetButtonMode(c.wid), c.installed ? INS_MODE_REMOVE : INS_MODE_INSTALL);
    WinDestroyWindow(&top);
  }
  EXPECT_EQ(InsGetCourse(), 7u);
  EXPECT_EQ(InsGetSwingSet(), 0x83);
}

TEST_F(InstallTest, AClickAsksWithTheItemOnTheSecondLineAndTheAnswerOfItsMode) {
  UseDiscCourseOne();
  Screen(1000);
  u16 player = Screen(600);
  u16 name = 0;
  // The question about a swing set takes the golfer's name from this text window, so it must exist
  // and be filled before the click.
  ASSERT_EQ(WinCreateWindow(&name, INS_WID_GOLFER_NAME, CLS_TEXT, WSTYLE_ENABLED, 10, 10, 0, 0,
                            player, 0),
            0);
  ASSERT_EQ(WinSetTextString(name, "Fiona Lennox", 0), 0);
  Screen(1200);
  // The order of words differs: for a course its name comes before the word, for a swing set the
  // word comes before the golfer's name, and the lessons have the word alone.
  const std::string course = std::string("Harrowmere ") + WinGetTextByID(INS_TEXT_COURSE);
  const std::string swings = std::string(WinGetTextByID(INS_TEXT_SWINGS)) + " Fiona Lennox";
  const std::string lessons = WinGetTextByID(INS_TEXT_LESSONS);
  struct CASE {
    u16 wid;
    bool installed;
    std::string item;
    u16 first_class;
  } const cases[] = {
      {INS_WID_COURSE, false, course, INS_CLS_COURSE_YES},
      {INS_WID_COURSE, true, course, INS_CLS_REMOVE_COURSE_YES},
      {INS_WID_SWINGS, false, swings, INS_CLS_SWINGS_YES},
      {INS_WID_SWINGS, true, swings, INS_CLS_REMOVE_SWINGS_YES},
      {INS_WID_LESSONS, false, lessons, INS_CLS_LESSONS_YES},
      {INS_WID_LESSONS, true, lessons, INS_CLS_REMOVE_LESSONS_YES},
  };
  // The three screens stay open through the loop, so from the second case on the Show calls meet
  // existing buttons, which must take their mode from the changed settings.
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.wid) + (c.installed ? " installed" : " not installed"));
    if (c.installed) {
      CfgSetCourseInstalled(1), CfgAddSwingSet(0x81), CfgSetLessonsInstalled();
    } else {
      CfgClearCourseInstalled(1), CfgRemoveSwingSet(0x81), CfgClearLessonsInstalled();
    }
    InsShowCourseInstallButton(1), InsShowSwingsInstallButton(0x81), InsShowLessonsInstallButton();
    Click(c.wid);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    const u16 ask = c.installed ? INS_TEXT_ASK_REMOVE : INS_TEXT_ASK_INSTALL;
    EXPECT_EQ(MsgBoxText(), std::string(WinGetTextByID(ask)) + "\n" + c.item);
    // The class of the first button carries the decision: install and remove use different classes
    // for the same item, and its click runs the matching work.
    EXPECT_EQ(WinGetClassID(MsgBoxButton(0)), c.first_class);
    EXPECT_NE(MsgBoxButton(1), 0);
    EXPECT_EQ(ScrGetCursor(), CUR_ARROW);
    // Closed without an answer, so nothing is copied or deleted and the next case can open its own
    // question.
    WinCloseMessageBox();
  }
  EXPECT_EQ(InsGetCourse(), 1u);
}

// ---- the answers: install, remove, and what stops an install ----

TEST_F(InstallTest, ACourseIsInstalledAndRemovedFromItsButtonAndTheReadersFollow) {
  UseDiscCourseOne();
  Screen(1000);
  ASSERT_EQ(InsShowCourseInstallButton(1), 0);
  // Taken before the first click, and used twice: as the expected content of the install and, at
  // the end, as proof that the disc was not changed.
  const std::map<std::string, std::string> disc = Snapshot(root_ + "/cd/VERDANT/course01/GENERAL");
  Click(INS_WID_COURSE);
  Answer();
  EXPECT_FALSE(WinIsMessageBoxOpen());
  std::map<std::string, std::string> expected = disc;
  expected.erase("Deutsch/CRSDSC01.TXT");  // only the course language
  EXPECT_EQ(Installed("course01/GENERAL"), expected);
  EXPECT_EQ(CfgIsCourseInstalled(1), 1);
  // The setting is checked in memory and in verdant.ini, because the answer has to save it as well
  // as set it.
  EXPECT_NE(ReadFile("verdant.ini").find("Courses=01"), std::string::npos);
  EXPECT_EQ(Caption(INS_WID_COURSE), WinGetTextByID(INS_TEXT_REMOVE));
  char folder[160];
  CrsGeneralFolder(1, folder, sizeof folder);
  // The readers' folder follows the installed mark: C: while the course is marked, the disc's path
  // again once it is removed.
  EXPECT_STREQ(folder, "C:\\course01\\GENERAL\\");
  EXPECT_EQ(ScrGetCursor(), CUR_ARROW);

  Click(INS_WID_COURSE);
  Answer();
  EXPECT_EQ(Installed("course01/GENERAL"), (std::map<std::string, std::string>{}));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/course01/GENERAL/English"));
  EXPECT_EQ(CfgIsCourseInstalled(1), 0);
  EXPECT_EQ(ReadFile("verdant.ini").find("Courses=01"), std::string::npos);
  EXPECT_EQ(Caption(INS_WID_COURSE), WinGetTextByID(INS_TEXT_INSTALL));
  CrsGeneralFolder(1, folder, sizeof folder);
  EXPECT_STREQ(folder, "D:\\VERDANT\\course01\\GENERAL\\");
  EXPECT_EQ(Snapshot(root_ + "/cd/VERDANT/course01/GENERAL"), disc);
}

// Too little room, a drive without a cluster size, a source that does not open and a write that
// fails: nothing recorded, nothing of the install left on C:, the install caption.
TEST_F(InstallTest, AnInstallThatCannotFinishLeavesNothingAndRecordsNothing) {
  UseDiscCourseOne();
  Screen(1000);
  static bool armed;
  // The notice is set for the two cases that stop at the space check; the other two get past it
  // and fail during the copy, without a notice.
  struct CASE {
    const char* name;
    void (*prepare)();
    bool notice;
  } const cases[] = {
      {"TooLittleRoom", [] { g_free = 4 * 4096 - 1; }, true},
      {"NoClusterSize", [] { g_cluster = 0; }, true},
      {"ASourceDoesNotOpen",
       [] {
         // Once the copy has begun (the busy pointer), the next open for reading fails.
         armed = false;
         // The measure opens files too, and a failed open there would end in the notice about
         // space. Waiting for the hourglass lets the measure pass, so the fault meets the copy.
         SetPollHook([] {
           if (!armed && ScrGetCursor() == CUR_HOURGLASS) FilFailNextOpen(), armed = true;
         });
       },
       false},
      {"AWriteFails", [] { FilFailNextWrite(100); }, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the case before set, so each case has one cause of failure only.
    g_cluster = 4096;
    g_free = 1u << 30;
    ASSERT_EQ(InsShowCourseInstallButton(1), 0);
    c.prepare();
    Click(INS_WID_COURSE);
    Answer();
    SetPollHook(nullptr);
    EXPECT_EQ(WinIsMessageBoxOpen(), c.notice);
    if (c.notice) {
      EXPECT_EQ(MsgBoxText(), WinGetTextByID(INS_TEXT_NO_SPACE));
    }
    WinCloseMessageBox();
    // Looks at the whole course01 folder and not just GENERAL, so a file left anywhere below it
    // would show.
    EXPECT_EQ(Installed("course01"), (std::map<std::string, std::string>{}));
    EXPECT_EQ(CfgIsCourseInstalled(1), 0);
    EXPECT_EQ(Caption(INS_WID_COURSE), WinGetTextByID(INS_TEXT_INSTALL));
    EXPECT_EQ(InsGetButtonMode(INS_WID_COURSE), INS_MODE_INSTALL);
  }
  // Room for exactly the measure: two clusters and one more for HOLE01.CIF, two for the others.
  g_free = 4 * 4096;
  // With 16384 bytes free the same install goes through: free space equal to the measure is
  // enough. It also shows that the failures before left the button usable.
  Click(INS_WID_COURSE);
  Answer();
  EXPECT_EQ(CfgIsCourseInstalled(1), 1);
}

TEST_F(InstallTest, WithoutTheDiscTheQuestionAsksForItAndItsFirstButtonInstalls) {
  UseDiscCourseOne();
  Screen(1000);
  Screen(1200);
  // Mapping D: to nothing takes the disc out. The host folder stays, so the test can go on writing
  // files below cd.
  PltMapDrive('D', nullptr, PLT_DRIVE_CDROM);
  const std::string disc_line = std::string(WinGetTextByID(INS_TEXT_DISC_LINE)) + "\n  ";
  const std::string word = WinGetTextByID(INS_TEXT_DISC_WORD);
  struct CASE {
    u16 wid, yes;
    const char* title;
    u16 (*installed)();
  } const cases[] = {
      {INS_WID_COURSE, INS_CLS_COURSE_YES, "Harrowmere", [] { return CfgIsCourseInstalled(1); }},
      {INS_WID_LESSONS, INS_CLS_LESSONS_YES, "Harrowmere", CfgIsLessonsInstalled},
  };
  CfgClearLessonsInstalled();
  // Written straight to the host folder while D: is empty; the program sees them once the disc is
  // mapped again.
  WriteFile("cd/VERDANT/LESSONS/LESSONS.TXT", "note");
  WriteFile("cd/VERDANT/LESSONS/English/LESSONS.TXT", "English note");
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.wid);
    // The case before ended with the disc in the drive, so it is taken out again.
    PltMapDrive('D', nullptr, PLT_DRIVE_CDROM);
    InsShowCourseInstallButton(1), InsShowLessonsInstallButton();
    Click(c.wid);
    // This yes finds no disc and opens the second question. Its first button has the same class as
    // the first question's, so answering it simply tries the install again.
    Answer();
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(MsgBoxText(), disc_line + c.title + " " + word + " 1");
    EXPECT_EQ(WinGetClassID(MsgBoxButton(0)), c.yes);
    EXPECT_EQ(c.installed(), 0);
    MapDrive('D', "cd", PLT_DRIVE_CDROM);
    Answer();
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_EQ(c.installed(), 1);
  }
  EXPECT_EQ(ReadFile("LESSONS/English/LESSONS.TXT"), "English note");
  EXPECT_EQ(ReadFile("LESSONS/LESSONS.TXT"), "note");
}

TEST_F(InstallTest, ASwingSetIsRemovedAndInstalledAndWithoutADiscTheDriveLayerAsks) {
  Screen(600);
  WriteFile("cd/VERDANT/SWINGS/FPLR0001/SWING.S16", Bytes(9000, 'f'));
  WriteFile("cd/VERDANT/SWINGS/FPLR0001/SWING.SHD", Bytes(900, 'h'));
  // C: starts as an exact copy of the disc's set, so the removal has real files to delete and the
  // later install can be compared with the same content.
  std::filesystem::copy(root_ + "/cd/VERDANT/SWINGS", root_ + "/SWINGS",
                        std::filesystem::copy_options::recursive);
  // The drive layer takes the disc as present only with this folder on it; without it the install
  // below runs into the prompt.
  std::filesystem::create_directories(root_ + "/cd/VERDANT/course01/HOLE01");
  // Set 0x81 is the entry F01 and its files lie in FPLR0001, as the checks below show; M01 is
  // there to prove that its neighbour in the list survives.
  CfgParseSwings("M01,F01");
  CfgSaveSettings();
  ASSERT_EQ(InsShowSwingsInstallButton(0x81), 0);
  EXPECT_EQ(Caption(INS_WID_SWINGS), WinGetTextByID(INS_TEXT_REMOVE));
  const std::map<std::string, std::string> set = Installed("SWINGS/FPLR0001");
  Click(INS_WID_SWINGS);
  Answer();
  EXPECT_EQ(Installed("SWINGS/FPLR0001"), (std::map<std::string, std::string>{}));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/SWINGS/FPLR0001"));
  // The carriage return pins the end of the line: Swings=M01,F01 would not match, so F01 must
  // really be gone.
  EXPECT_NE(ReadFile("verdant.ini").find("Swings=M01\r"), std::string::npos);
  EXPECT_EQ(Caption(INS_WID_SWINGS), WinGetTextByID(INS_TEXT_INSTALL));

  // No course folder on the disc: the drive layer's question, nothing copied.
  std::filesystem::remove_all(root_ + "/cd/VERDANT/course01");
  static u16 prompts;
  prompts = 0;
  // Returning 0 declines the request, and the install then gives up. The counter is static because
  // the lambda captures nothing.
  CdrSetPrompt([]() -> u16 {
    ++prompts;
    return 0;
  });
  Click(INS_WID_SWINGS);
  Answer();
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(0x81), 0);

  std::filesystem::create_directories(root_ + "/cd/VERDANT/course01/HOLE01");
  Click(INS_WID_SWINGS);
  Answer();
  // Still 1: with the course folder back on the disc, the second install did not have to ask.
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(Installed("SWINGS/FPLR0001"), set);
  EXPECT_NE(ReadFile("verdant.ini").find("Swings=M01,F01\r"), std::string::npos);
  EXPECT_EQ(Caption(INS_WID_SWINGS), WinGetTextByID(INS_TEXT_REMOVE));
  // The prompt is set outside this fixture's own state, so it is taken out before the test ends.
  CdrSetPrompt(nullptr);
}
}  // namespace
