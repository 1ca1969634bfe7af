// Drive classes, the drive scan, the first CD-ROM drive, drive sizes and the disc request.
#include <filesystem>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"
#include "support.h"

namespace {
// Exercises the drive functions against a simulated drive table: tests map letters to host folders
// with a chosen drive kind, call the Cdr functions and compare the result with the path table, the
// message box history or the spin offset. The table, the clock and the queued answers belong to
// the platform layer, so a test sets them before the call that reads them. CdrIsCdDrive answers
// from what CdrScanDrives recorded, which is why tests that rely on it scan after mapping. The
// other queries work on a drive that was mapped but not scanned.
class DriveTest : public StartupTest {
 protected:
  std::string CurrentFolder() {
    char folder[64];
    PltGetCurrentFolder(folder, sizeof folder);
    return folder;
  }
};

TEST_F(DriveTest, DriveClassesFromTheDriveTable) {
  struct Case {
    u32 kind;
    i32 drive_class;
  } cases[] = {
      {PLT_DRIVE_NO_ROOT, CDR_OTHER},   {PLT_DRIVE_REMOVABLE, CDR_REMOVABLE},
      {PLT_DRIVE_FIXED, CDR_FIXED},     {PLT_DRIVE_REMOTE, CDR_OTHER},
      {PLT_DRIVE_CDROM, CDR_CDROM},     {PLT_DRIVE_RAMDISK, CDR_OTHER},
      {PLT_DRIVE_UNKNOWN, CDR_UNKNOWN},
  };
  // The same letter is mapped again for each kind, so the class has to follow the current table
  // and not an earlier answer.
  for (const Case& c : cases) {
    MapDrive('K', "k", c.kind);
    EXPECT_EQ(CdrGetDriveType('K'), c.drive_class) << c.kind;
    EXPECT_EQ(CdrGetDriveType('k'), c.drive_class) << c.kind;
  }
  EXPECT_EQ(CdrGetDriveType('Q'), CDR_OTHER);
  // '@' and '[' are the ASCII neighbours of 'A' and 'Z', and 0xFF is negative where char is
  // signed. An index taken as letter minus 'A' without a range check would leave the table.
  for (char letter : {'\0', static_cast<char>(0xFF), '\\', '[', '@'})
    EXPECT_EQ(CdrGetDriveType(letter), CDR_OTHER);
}

TEST_F(DriveTest, OnlyTheScanMakesADriveCountAsCdRom) {
  MapDrive('D', "d", PLT_DRIVE_CDROM);
  MapDrive('F', "f", PLT_DRIVE_CDROM);
  MapDrive('G', "g", PLT_DRIVE_REMOVABLE);
  for (u8 i = 0; i < 26; ++i) EXPECT_EQ(CdrIsCdDrive(i), 0) << int(i);
  CdrScanDrives();
  // Index 0 is A:, so 3 and 5 are D: and F:. G: at index 6 is removable and stays 0 after the
  // scan.
  for (u8 i = 0; i < 26; ++i) EXPECT_EQ(CdrIsCdDrive(i), i == 3 || i == 5 ? 1 : 0) << int(i);
  EXPECT_EQ(CdrIsCdDrive(26), 0);
  EXPECT_EQ(CdrIsCdDrive(255), 0);
}

TEST_F(DriveTest, ScanKeepsTheStoredCdDriveOrTakesTheFirst) {
  struct Case {
    const char* stored;
    bool cd_drives;
    const char* path;
  } cases[] = {
      {"F:\\VERDANT\\", true, "F:\\VERDANT\\"},
      {"f:\\OTHER\\", true, "F:\\VERDANT\\"},
      {"C:\\VERDANT\\", true, "D:\\VERDANT\\"},  // a fixed disc
      {"G:\\VERDANT\\", true, "D:\\VERDANT\\"},  // removable
      {"", true, "D:\\VERDANT\\"},
      {"\xFF:\\VERDANT\\", true, "D:\\VERDANT\\"},
      {"C:\\VERDANT\\", false, ""},
  };
  // Only the stored drive letter matters to the scan; the folder is set afresh. "f:\OTHER\"
  // therefore becomes "F:\VERDANT\", while a letter that is no CD drive gives way to D:, the first
  // one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The last case needs D: and F: gone again. The reset clears C: too, so it is mapped back to
    // the test folder before anything is written there.
    PltResetDrives();
    PltMapDrive('C', root_.c_str(), PLT_DRIVE_FIXED);
    MapDrive('G', "g", PLT_DRIVE_REMOVABLE);
    if (c.cd_drives) {
      MapDrive('D', "d", PLT_DRIVE_CDROM);
      MapDrive('F', "f", PLT_DRIVE_CDROM);
    }
    PthSetPath(PTH_CD, c.stored);
    // With the old file gone, the text found below can only come from this scan.
    std::filesystem::remove(root_ + "/verdant.ini");
    CdrScanDrives();
    EXPECT_STREQ(PthGetPath(PTH_CD), c.path);
    // The settings file is written again, the path without its final backslash.
    std::string saved = c.path;
    if (!saved.empty()) saved.pop_back();
    // The line break on either side pins the whole line: without a CD drive the key must be there
    // with nothing after it.
    EXPECT_NE(ReadFile("verdant.ini").find("\nCDPath=" + saved + "\r\n"), std::string::npos);
  }
}

TEST_F(DriveTest, FirstCdDriveRestoresTheCurrentDriveAndEveryFolder) {
  EXPECT_EQ(CdrGetFirstCdDrive(), CDR_NO_CD_DRIVE);
  std::string d = MapDrive('D', "d", PLT_DRIVE_FIXED);
  std::string e = MapDrive('E', "e", PLT_DRIVE_CDROM);
  MapDrive('G', "g", PLT_DRIVE_CDROM);
  std::filesystem::create_directories(root_ + "/A");
  std::filesystem::create_directories(d + "/B");
  std::filesystem::create_directories(e + "/C");
  ASSERT_TRUE(PltChangeFolder("D:\\B"));
  ASSERT_TRUE(PltChangeFolder("E:\\C"));
  ASSERT_TRUE(PltSetCurrentDrive('D'));
  // Changing the folder of C: leaves D: the current drive, so three drives now hold a folder of
  // their own that the search must put back.
  ASSERT_TRUE(PltChangeFolder("C:\\A"));

  EXPECT_EQ(CdrGetFirstCdDrive(), 'E');
  EXPECT_EQ(CurrentFolder(), "D:\\B");
  PltSetCurrentDrive('C');
  EXPECT_EQ(CurrentFolder(), "C:\\A");
  PltSetCurrentDrive('E');
  EXPECT_EQ(CurrentFolder(), "E:\\C");
  // Found without the scan.
  EXPECT_EQ(CdrIsCdDrive(4), 0);
}

TEST_F(DriveTest, DriveSizes) {
  EXPECT_GT(CdrGetClusterSize('C'), 0u);
  EXPECT_GT(CdrGetFreeBytes('c'), 0u);
  EXPECT_EQ(CdrGetClusterSize('Q'), 0u);
  EXPECT_EQ(CdrGetFreeBytes('Q'), 0u);
  EXPECT_EQ(CdrGetFreeBytes(static_cast<char>(0xFF)), 0u);
}

TEST_F(DriveTest, DiscRequestUsesThePlatformBox) {
  CdrSetDiscState(1);
  PltMsgBoxQueueAnswer(MBX_IDRETRY);
  EXPECT_EQ(CdrPromptForCourseDisc(), 1);
  EXPECT_EQ(CdrPromptForCourseDisc(), 0);  // no answer: Cancel
  PltMsgBoxQueueAnswer(MBX_IDCANCEL);
  EXPECT_EQ(CdrPromptForCourseDisc(), 0);
  const auto& boxes = PltMsgBoxHistory();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Please insert the course disc:\n  Harrowmere Disc 1");
  EXPECT_EQ(boxes[0].caption, "The Verdant");
  EXPECT_EQ(boxes[0].type, MBX_RETRYCANCEL | MBX_ICONEXCLAMATION);
}

TEST_F(DriveTest, CourseDiscIsFoundThroughTheFileLayer) {
  std::string e = MapDrive('E', "e", PLT_DRIVE_CDROM);
  std::string f = MapDrive('F', "f", PLT_DRIVE_CDROM);
  CdrScanDrives();
  ASSERT_STREQ(PthGetPath(PTH_CD), "E:\\VERDANT\\");
  EXPECT_EQ(CdrIdentifyCourseDisc(), EC_NO_VALID_CD);
  // Found on the second CD drive, back nine (no HOLE01).
  std::filesystem::create_directories(f + "/verdant/COURSE07/HOLE10");
  std::filesystem::create_directories(f + "/verdant/course02");
  WriteFile("f/verdant/courses.txt", "not a folder");
  EXPECT_EQ(CdrIdentifyCourseDisc(), 0);
  // The request is shown only to read the identified disc from its text. The empty course02 does
  // not make it Disc 1; the hole01 folder added below does.
  CdrPromptForCourseDisc();
  EXPECT_EQ(PltMsgBoxHistory().back().text, "Please insert the course disc:\n  Harrowmere Disc 2");
  std::filesystem::create_directories(f + "/verdant/course02/hole01");
  EXPECT_EQ(CdrIdentifyCourseDisc(), 0);
  CdrPromptForCourseDisc();
  EXPECT_EQ(PltMsgBoxHistory().back().text, "Please insert the course disc:\n  Harrowmere Disc 1");
}
TEST_F(DriveTest, KeepAliveReadsOncePerSecondAndWrapsAtSixteenMegabytes) {
  PltClockSetVirtual(0, 0);
  WriteFile("SPIN.CMP", std::string(4096, 'x'));
  PltSrand(7);
  CdrSpinOpen("c:\\spin.cmp");  // case-insensitive, on a drive letter
  const u32 first = CdrSpinOffset();
  EXPECT_GE(first, 16384u);
  EXPECT_LT(first, 32768u);
  PltClockSetVirtual(500, 0);
  CdrKeepSpinning(0);
  EXPECT_EQ(CdrSpinOffset(), first);  // half a second: no read
  PltClockSetVirtual(1100, 0);
  CdrKeepSpinning(0);
  const u32 second = CdrSpinOffset();
  EXPECT_GE(second, first + 16384);
  CdrKeepSpinning(0);
  EXPECT_EQ(CdrSpinOffset(), second);
  // Less than one step below 16 MB: the advance goes back to 0.
  CdrSetSpinOffset(16777216 - 16000);
  PltClockSetVirtual(2200, 0);
  CdrKeepSpinning(0);
  EXPECT_EQ(CdrSpinOffset(), 0u);
  // The keep-alive file is not one of the file layer's.
  i16 handles = 0, streams = 0;
  FilGetOpenCounts(&handles, &streams);
  EXPECT_EQ(streams, 0);
  CdrSpinClose();
  PltClockSetVirtual(9000, 0);
  CdrKeepSpinning(1);
  EXPECT_EQ(CdrSpinOffset(), 0u);
  // A file that does not open, or a path too long to keep, makes every call do nothing.
  CdrSpinOpen("c:\\missing.cmp");
  // The clock moves far ahead so that an unchanged offset cannot be put down to the one-second
  // wait.
  PltClockSetVirtual(20000, 0);
  CdrKeepSpinning(0);
  EXPECT_EQ(CdrSpinOffset(), 0u);
  CdrSpinOpen((std::string("c:\\") + std::string(300, 'a')).c_str());
  CdrKeepSpinning(1);
  EXPECT_EQ(CdrSpinOffset(), 0u);
}

TEST_F(DriveTest, RuntimeRandomNumbersRepeatFromTheirSeed) {
  PltSrand(42);
  u16 first[8];
  for (u16& v : first) {
    v = PltRand();
    EXPECT_LE(v, 32767);
  }
  PltSrand(42);
  for (u16 v : first) EXPECT_EQ(PltRand(), v);
}
}  // namespace
