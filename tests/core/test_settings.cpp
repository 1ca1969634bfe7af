// The settings file: the reader's rules, the exact writer, the defaults, the accessors, the
// limits of paths and lists, and the file the data kit writes.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/dosfs.h"
#include "support.h"
#include "tools/kit/formats/demo.h"

namespace {
// The lines of a file as the writer ends them.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The line of a saved file that starts with the key, without its line end.
std::string SavedLine(const std::string& file, const std::string& key) {
  size_t at = file.find("\n" + key);
  if (at == std::string::npos) return "";
  size_t end = file.find("\r\n", at + 1);
  return file.substr(at + 1, end - at - 1);
}

// Every key of the file, in the writer's order.
const char* const kKeys[] = {
    "DefaultPath=",
    "HardDriveDataPath=",
    "CourseDataPath=",
    "SwingDataPath=",
    "PlayersPath=",
    "LessonsPath=",
    "SoundPath=",
    "CDPath=",
    "Dirn=",
    "MinX=",
    "MaxX=",
    "MinY=",
    "MaxY=",
    "MouseType=",
    "VesaMode=",
    "BitDepth=",
    "RGBOrder=",
    "ScreenFlip=",
    "UniVBE=",
    "VSyncPort=",
    "VsyncMask=",
    "VsyncValue=",
    "Card=",
    "Port=",
    "IRQ=",
    "LDMA=",
    "HDMA=",
    "Language=",
    "CourseLang=",
    "LessonLang=",
    "CommentLang=",
    "Processor=",
    "AvailMem=",
    "CDROMSpeed=",
    "InstallSize=",
    "Swings=",
    "Courses=",
    "Data=",
    "Lessons=",
    "Sound=",
};

class SettingsTest : public StartupTest {
 protected:
  // Saves the settings (program folder C:) and gives the file.
  std::string Saved() {
    CfgSaveSettings();
    return ReadFile("verdant.ini");
  }
};

// Each case reads a file of its lines and saves it; the saved file holds the expected lines.
// Keys the file lacks keep their defaults.
struct ReaderCase {
  std::vector<std::string> lines;
  std::vector<std::string> saved;
};

const ReaderCase kReaderCases[] = {
    {{"Language=deu"}, {"Language=Deutsch"}},
    {{"Language=Italiano", "Language=ENG"}, {"Language=English"}},      // a later line wins
    {{"Language=Italiano", "Language=German"}, {"Language=Italiano"}},  // "Ger" matches none
    {{"Language=fRA ; comment"}, {"Language=Francais"}},
    {{"CommentLang=esp", "LessonLang=It"}, {"CommentLang=Espanol", "LessonLang=English"}},
    {{"Processor=pentium"}, {"Processor=Pentium"}},
    {{"Processor=486", "Processor=Pentium II"}, {"Processor=486"}},
    {{"InstallSize=verylarge"}, {"InstallSize=VeryLarge"}},
    {{"Dirn=RIGHTHANDED", "Dirn=lefthanded"}, {"Dirn=LEFTHANDED"}},
    {{"Dirn=Left"}, {"Dirn=RIGHTHANDED"}},
    {{"RGBOrder=bgr"}, {"RGBOrder=BGR"}},
    {{"RGBOrder=bgr", "RGBOrder=rgb32"}, {"RGBOrder=RGB"}},
    {{"Port=220"}, {"Port=220"}},                      // hexadecimal both ways
    {{"VSyncPort=986"}, {"VSyncPort=986", "Port=0"}},  // the longer key comes first
    {{"MinX=-300 ;c"}, {"MinX=-300"}},
    {{"MinX=7", " MinX=5"}, {"MinX=0"}},               // a leading blank shifts the value: "=5"
    {{"MaxX=1 MinX=2"}, {"MinX=1", "MaxX=0"}},         // the first key tried takes the line
    {{std::string(254, 'x') + "MinX=7"}, {"MinX=7"}},  // the rest of a long line is a line
    {{"MouseType=-1"}, {"MouseType=-1"}},
    {{"IRQ=70000", "AvailMem=-1"}, {"IRQ=4464", "AvailMem=4294967295"}},
    {{"VsyncMask=300", "VsyncValue=x"}, {"VsyncMask=44", "VsyncValue=0"}},
    {{"BitDepth=15"}, {"BitDepth=15"}},
    {{"BitDepth=32", "BitDepth=12"}, {"BitDepth=32"}},  // no such depth: unchanged
    {{"ScreenFlip=3", "UniVBE=2"}, {"ScreenFlip=1", "UniVBE=0"}},
    {{"Sound=7", "Data=3", "Lessons=2"}, {"Sound=3", "Data=1", "Lessons=0"}},
    {{"[Installed]", "Data=1"}, {"Data=1"}},
    {{R"(DefaultPath=C:\GAME\\\)"}, {R"(DefaultPath=C:\GAME)"}},
    {{"DefaultPath=C:\\A ;x"}, {"DefaultPath=C:\\A "}},  // paths are taken as they stand
    {{"Swings=M01,F03,"}, {"Swings=M01,F03"}},
    {{"Swings=M1,F2"}, {"Swings=M01,F02"}},      // an entry runs to its comma
    {{"Swings=M106,F03"}, {"Swings=M106,F03"}},  // a number above 99 has three digits
    {{"Swings=m05"}, {"Swings=F05"}},            // only 'M' is male
    {{"Courses=01,02,05"}, {"Courses=01,02,05"}},
    {{"Courses=1,2"}, {"Courses=01"}},  // two characters each: "1," then "2" is skipped
};

TEST_F(SettingsTest, TheReaderKeepsItsRules) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.lines.empty() ? "no lines" : c.lines.back());
    CfgResetModule();
    LoadSettings(c.lines);
    std::string file = Saved();
    for (const std::string& line : c.saved)
      EXPECT_NE(file.find("\n" + line + "\r\n"), file.npos) << line;
  }
}

// The mouse status is saved in 16 bits: a value beyond them is not read (the field keeps what
// it held, as for a missing key), so a file saved and read again holds what was read.
TEST_F(SettingsTest, AMouseTypeBeyondSixteenBitsIsNotRead) {
  const struct {
    const char* value;
    bool taken;
  } cases[] = {
      {"65535", false}, {"-32769", false}, {"4294967295", false}, {"32767", true}, {"-32768", true},
  };
  for (const auto& c : cases) {
    for (const char* before : {"", "MouseType=-1"}) {
      SCOPED_TRACE(std::string(before) + " then " + c.value);
      CfgResetModule();
      LoadSettings({before, std::string("MouseType=") + c.value});
      const i32 read = c.taken ? std::atoi(c.value) : *before ? -1 : 0;
      EXPECT_EQ(CfgGetMouseSettings()->mouse_type, read);
      EXPECT_EQ(SavedLine(Saved(), "MouseType="), "MouseType=" + std::to_string(read));
      CfgLoadSettings();
      EXPECT_EQ(CfgGetMouseSettings()->mouse_type, read);
    }
  }
}

TEST_F(SettingsTest, AFileReadAndSavedComesOutInTheWritersForm) {
  WriteFile("verdant.ini",
            "[Directories]\n"
            R"(DefaultPath=C:\GAME\DATA\)"
            "\n"
            R"(HardDriveDataPath=C:\GAME\DATA)"
            "\n"
            R"(CourseDataPath=C:\GAME\coursexx\\\)"
            "\n"
            R"(SwingDataPath=C:\GAME\SWINGS)"
            "\n"
            R"(PlayersPath=C:\GAME\DATA\PLAYERS)"
            "\n"
            R"(LessonsPath=C:\GAME\LESSONS)"
            "\n"
            "SoundPath=SFX\n"
            R"(CDPath=E:\VERDANT\)"
            "\n"
            "; a comment line\n"
            "[Mouse]\nDirn=lefthanded\nMinX=-300 ; measured\nMaxX=280\nMinY=-250\nMaxY=260\n"
            "MouseType=-1\n"
            "[Graphics]\nVesaMode=273\nBitDepth=16\nRGBOrder=bgr\nScreenFlip=1\nUniVBE=0\n"
            "VSyncPort=986\nVsyncMask=8\nVsyncValue=8\n"
            "[SoundCard]\nCard=6\nPort=220\nIRQ=5\nLDMA=1\nHDMA=5\n"
            "[Miscellaneous]\nLanguage=deu\nCourseLang=English\nLessonLang=fra\n"
            "CommentLang=ITA\nProcessor=pentium\nAvailMem=16777216\nCDROMSpeed=10\n"
            "InstallSize=large\n"
            "[Installed]\nSwings=M01,F03,\nCourses=01,02,05\nData=1\nLessons=0\nSound=2\n");
  ASSERT_EQ(CfgLoadSettings(), 1);
  EXPECT_EQ(Saved(), CrLf({
                         "[Directories]",
                         R"(DefaultPath=C:\GAME\DATA)",
                         R"(HardDriveDataPath=C:\GAME\DATA)",
                         R"(CourseDataPath=C:\GAME\coursexx)",
                         R"(SwingDataPath=C:\GAME\SWINGS)",
                         R"(PlayersPath=C:\GAME\DATA\PLAYERS)",
                         R"(LessonsPath=C:\GAME\LESSONS)",
                         "SoundPath=SFX",
                         R"(CDPath=E:\VERDANT)",
                         "",
                         "[Mouse]",
                         "Dirn=LEFTHANDED",
                         "MinX=-300",
                         "MaxX=280",
                         "MinY=-250",
                         "MaxY=260",
                         "MouseType=-1",
                         "",
                         "[Graphics]",
                         "VesaMode=273",
                         "BitDepth=16",
                         "RGBOrder=BGR",
                         "ScreenFlip=1",
                         "UniVBE=0",
                         "VSyncPort=986",
                         "VsyncMask=8",
                         "VsyncValue=8",
                         "",
                         "[SoundCard]",
                         "Card=6",
                         "Port=220",
                         "IRQ=5",
                         "LDMA=1",
                         "HDMA=5",
                         "",
                         "[Miscellaneous]",
                         "Language=Deutsch",
                         "CourseLang=English",
                         "LessonLang=Francais",
                         "CommentLang=Italiano",
                         "Processor=Pentium",
                         "AvailMem=16777216",
                         "CDROMSpeed=10",
                         "InstallSize=Large",
                         "",
                         "[Installed]",
                         "Swings=M01,F03",
                         "Courses=01,02,05",
                         "Data=1",
                         "Lessons=0",
                         "Sound=2",
                     }));

  // In memory, each path with one backslash, and the values through their accessors.
  EXPECT_STREQ(CfgGetPath(PTH_COURSE_DATA), R"(C:\GAME\coursexx\)");
  EXPECT_STREQ(CfgGetPath(PTH_SOUND), "SFX\\");
  EXPECT_STREQ(CfgGetLanguageCode(), "GER");
  EXPECT_EQ(CfgGetLanguage(), CFG_DEUTSCH);
  char code[4];
  CfgGetCommentaryLanguageCode(code);
  EXPECT_STREQ(code, "ITA");
  EXPECT_STREQ(CfgGetCourseLanguage(), "English");
  EXPECT_STREQ(CfgGetLessonLanguage(), "Francais");
  EXPECT_EQ(CfgGetPlayerHandednessDefault(), 0);
  const MOUSE_SETTINGS* mouse = CfgGetMouseSettings();
  EXPECT_EQ(mouse->min_x, -300);
  EXPECT_EQ(mouse->max_y, 260);
  EXPECT_EQ(mouse->mouse_type, -1);
  const GRAPHICS_MODE* graphics = CfgGetGraphicsSettings();
  EXPECT_EQ(graphics->unused, 0);
  EXPECT_EQ(graphics->vesa_mode, 273);
  EXPECT_EQ(graphics->flags, CFG_DEPTH_16 | CFG_GFX_BGR | CFG_GFX_SCREEN_FLIP);
  EXPECT_EQ(graphics->vsync_port, 986);
  EXPECT_EQ(CfgGetCDROMSpeed(), 10u);
  EXPECT_EQ(CfgIsDataInstalled(), 1);
  EXPECT_EQ(CfgIsLessonsInstalled(), 0);
  for (u8 course = 0; course < 255; ++course)
    EXPECT_EQ(CfgIsCourseInstalled(course), course == 1 || course == 2 || course == 5)
        << int(course);
  EXPECT_EQ(CfgIsSwingSetInstalled(1), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(0x83), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(3), 0);
}

TEST_F(SettingsTest, DefaultsSavedInTheCurrentFolderReadBackTheSame) {
  MapDrive('D', "disc", PLT_DRIVE_CDROM);
  std::filesystem::create_directories(root_ + "/game");
  ASSERT_TRUE(PltChangeFolder("C:\\game"));
  ASSERT_EQ(CfgLoadSettings(), 0);
  CfgSaveSettings();
  const std::string first = ReadFile("game/verdant.ini");
  EXPECT_EQ(first, CrLf({
                       "[Directories]",
                       R"(DefaultPath=C:\game\DATA)",
                       R"(HardDriveDataPath=C:\game\DATA)",
                       R"(CourseDataPath=C:\game\coursexx)",
                       R"(SwingDataPath=C:\game\SWINGS)",
                       R"(PlayersPath=C:\game\DATA\PLAYERS)",
                       R"(LessonsPath=C:\game\LESSONS)",
                       "SoundPath=SFX",
                       R"(CDPath=D:\VERDANT)",
                       "",
                       "[Mouse]",
                       "Dirn=RIGHTHANDED",
                       "MinX=0",
                       "MaxX=0",
                       "MinY=0",
                       "MaxY=0",
                       "MouseType=0",
                       "",
                       "[Graphics]",
                       "VesaMode=0",
                       "BitDepth=16",
                       "RGBOrder=RGB",
                       "ScreenFlip=0",
                       "UniVBE=0",
                       "VSyncPort=0",
                       "VsyncMask=0",
                       "VsyncValue=0",
                       "",
                       "[SoundCard]",
                       "Card=0",
                       "Port=0",
                       "IRQ=0",
                       "LDMA=0",
                       "HDMA=0",
                       "",
                       "[Miscellaneous]",
                       "Language=English",
                       "CourseLang=English",
                       "LessonLang=English",
                       "CommentLang=English",
                       "Processor=8086",
                       "AvailMem=0",
                       "CDROMSpeed=0",
                       "InstallSize=Small",
                       "",
                       "[Installed]",
                       "Swings=M01,M02,F01",
                       "Courses=01,02",
                       "Data=1",
                       "Lessons=1",
                       "Sound=2",
                   }));
  EXPECT_FALSE(FileExists("verdant.ini"));  // not at the root of the drive

  // The next start finds it where it was saved.
  CfgResetModule();
  ASSERT_EQ(CfgLoadSettings(), 1);
  CfgSaveSettings();
  EXPECT_EQ(ReadFile("game/verdant.ini"), first);
}

// The file is read over the defaults: an empty, damaged or keyless file leaves them whole (and
// reads as no file), so that a later save never writes a zero record back.
TEST_F(SettingsTest, DamagedFilesLeaveTheDefaults) {
  CfgSetDefaults();
  const std::string defaults = Saved();
  const std::string garbage("\x7f\x45LF\x02\x01\0\0\xff\xfe=;[\x80\n\x01=0", 18),
      nul_keys("Data=0\0Lessons=1\r\nSound=1\0\r\n", 28);
  struct Case {
    const char* what;
    std::string file;
    u16 read;
    std::vector<std::string> changed;  // lines of the saved file that differ from the defaults
  } cases[] = {
      {"an empty file", "", 0, {}},
      {"line ends only", "\r\n\r\n\n", 0, {}},
      {"garbage", garbage, 0, {}},
      {"headers and comments only", "[Mouse]\r\n; MinX=5\r\n[Installed]\r\n", 0, {}},
      {"one key", "Language=deu\r\n", 1, {"Language=Deutsch"}},
      {"keys around NUL bytes", nul_keys, 1, {"Data=0", "Sound=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CfgResetModule();
    WriteFile("verdant.ini", c.file);
    EXPECT_EQ(CfgLoadSettings(), c.read);
    std::string expected = defaults;
    for (const std::string& line : c.changed) {
      const std::string key = line.substr(0, line.find('=') + 1);
      const size_t at = expected.find("\n" + key) + 1;
      expected.replace(at, expected.find('\r', at) - at, line);
    }
    EXPECT_EQ(Saved(), expected);
  }

  // A file that cannot be read at all: the defaults too.
  std::filesystem::remove(root_ + "/verdant.ini");
  std::filesystem::create_directories(root_ + "/verdant.ini");
  CfgResetModule();
  EXPECT_EQ(CfgLoadSettings(), 0);
  EXPECT_STREQ(CfgGetPath(PTH_DEFAULT), "C:\\DATA\\");
  EXPECT_EQ(CfgIsDataInstalled(), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(CFG_FEMALE_SET + 1), 1);
}

// A save goes through a temporary file: one whose write fails half way, or that cannot take the
// file's place, leaves the old file byte for byte and is named on standard error.
TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileAndSaysSo) {
  CfgSetDefaults();
  const std::string old_file = Saved();
  CfgSetPath(PTH_LESSONS, "C:\\ELSEWHERE\\");
  FilFailNextWrite(static_cast<u32>(old_file.size() / 2));
  testing::internal::CaptureStderr();
  EXPECT_EQ(CfgSaveSettings(), ERR_FWRITE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The Verdant: C:\\verdant.ini could not be written; the old file is kept.\n");
  EXPECT_EQ(ReadFile("verdant.ini"), old_file);
  EXPECT_STREQ(CfgGetPath(PTH_LESSONS), "C:\\ELSEWHERE\\");  // kept in memory all the same

  std::filesystem::remove(root_ + "/verdant.ini");
  std::filesystem::create_directories(root_ + "/verdant.ini");
  testing::internal::CaptureStderr();
  EXPECT_EQ(CfgSaveSettings(), ERR_FRENAME);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/verdant.ini"));
  EXPECT_FALSE(FileExists("verdant.ini~"));

  std::filesystem::remove(root_ + "/verdant.ini");
  EXPECT_EQ(CfgSaveSettings(), 0);
  EXPECT_NE(ReadFile("verdant.ini").find("LessonsPath=C:\\ELSEWHERE\r\n"), std::string::npos);
}

TEST_F(SettingsTest, WithoutACdRomDriveTheCdPathIsTheCurrentFolder) {
  std::filesystem::create_directories(root_ + "/game/course03/HOLE01");
  std::filesystem::create_directories(root_ + "/course07");  // at the root: not to be found
  ASSERT_TRUE(PltChangeFolder("C:\\game"));
  CfgLoadSettings();
  EXPECT_STREQ(CfgGetPath(PTH_CD), "");
  CdrScanDrives();  // no CD-ROM drive: empty, and saved
  EXPECT_EQ(SavedLine(ReadFile("game/verdant.ini"), "CDPath="), "CDPath=");
  EXPECT_STREQ(CfgGetPath(PTH_CD), "\\");  // as every saved empty path comes back
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start ? "read back" : "after the save");
    EXPECT_STREQ(PthGetPath(PTH_CD), "");
    EXPECT_EQ(CdrIdentifyCourseDisc(), 0);
    CfgResetModule();
    ASSERT_EQ(CfgLoadSettings(), 1);
  }
  // The course disc search looked in the current folder, not at the root.
  std::filesystem::remove_all(root_ + "/game/course03");
  EXPECT_EQ(CdrIdentifyCourseDisc(), EC_NO_VALID_CD);
}

TEST_F(SettingsTest, SwingSetsAddedAndRemovedOnTheDefaultList) {
  CfgSetDefaults();
  CfgAddSwingSet(0x82);
  EXPECT_EQ(SavedLine(ReadFile("verdant.ini"), "Swings="), "Swings=M01,M02,F01,F02");
  EXPECT_EQ(CfgIsSwingSetInstalled(0x82), 1);

  CfgSetDefaults();
  CfgRemoveSwingSet(2);
  EXPECT_EQ(SavedLine(ReadFile("verdant.ini"), "Swings="), "Swings=M01,F01");
  EXPECT_EQ(CfgIsSwingSetInstalled(2), 0);
  EXPECT_EQ(CfgIsSwingSetInstalled(0x81), 1);
  std::filesystem::remove(root_ + "/verdant.ini");
  CfgRemoveSwingSet(0x85);  // not in the list: unchanged, not saved
  EXPECT_FALSE(FileExists("verdant.ini"));
  EXPECT_NE(Saved().find("Swings=M01,F01\r\n"), std::string::npos);
}

TEST_F(SettingsTest, InstalledSetsAndTheCdDriveAreSavedAtOnce) {
  struct Case {
    void (*change)();
    const char* key;
    const char* line;
  } cases[] = {
      {[] { CfgSetCourseInstalled(7); }, "Courses=", "Courses=01,02,07"},
      {[] { CfgClearCourseInstalled(1); }, "Courses=", "Courses=02,07"},
      {[] { CfgSetCourseInstalled(255); }, "Courses=", "Courses=02,07"},  // no course 255
      {[] { CfgClearDataInstalled(); }, "Data=", "Data=0"},
      {[] { CfgSetDataInstalled(); }, "Data=", "Data=1"},
      {[] { CfgClearLessonsInstalled(); }, "Lessons=", "Lessons=0"},
      {[] { CfgSetLessonsInstalled(); }, "Lessons=", "Lessons=1"},
      {[] { CfgSetCdDrive('F'); }, "CDPath=", R"(CDPath=F:\VERDANT)"},
      {[] { CfgSetCdDrive(0); }, "CDPath=", "CDPath="},
  };
  CfgSetDefaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    c.change();
    EXPECT_EQ(SavedLine(ReadFile("verdant.ini"), c.key), c.line);
  }
  EXPECT_EQ(CfgIsCourseInstalled(7), 1);
  EXPECT_EQ(CfgIsCourseInstalled(255), 0);
}

TEST_F(SettingsTest, GraphicsHandednessAndOtherAccessors) {
  const struct {
    u16 bits;
    u16 code;
  } depths[] = {{8, 0}, {15, 1}, {16, 2}, {24, 3}, {32, 4}, {12, 4}, {0, 4}, {16, 2}};
  for (const auto& d : depths) {
    CfgSetBitDepth(d.bits);
    EXPECT_EQ(CfgGetGraphicsSettings()->flags & CFG_GFX_DEPTH, d.code) << d.bits;
  }
  for (u16 code = 5; code <= 7; ++code) {
    CfgGetGraphicsSettings()->flags = code;
    EXPECT_EQ(CfgGetBitDepth(), 16);
  }
  EXPECT_EQ(SavedLine(Saved(), "BitDepth="), "BitDepth=16");

  char name[16];
  CfgGetGraphicsSettings()->flags = 0;
  CfgSetScreenFlip(3);
  CfgSetUniVBE(1);
  CfgParseRGBOrder("BGR");
  CfgGetRGBOrderName(name);
  EXPECT_STREQ(name, "BGR");
  EXPECT_EQ(CfgGetGraphicsSettings()->flags, CFG_GFX_SCREEN_FLIP | CFG_GFX_UNIVBE | CFG_GFX_BGR);
  CfgSetScreenFlip(2);
  CfgParseRGBOrder("Rgb");
  EXPECT_EQ(CfgGetScreenFlip(), 0);
  EXPECT_EQ(CfgGetUniVBE(), 1);
  CfgGetRGBOrderName(name);
  EXPECT_STREQ(name, "RGB");
  CfgSetVesaMode(0x111);
  EXPECT_EQ(CfgGetVesaMode(), 0x111);

  CfgParseHandedness("LeftHanded please");
  EXPECT_EQ(CfgGetHandednessName(name), 0);
  EXPECT_STREQ(name, "LEFTHANDED");
  EXPECT_EQ(CfgGetPlayerHandednessDefault(), 0);
  CfgParseHandedness("");
  EXPECT_EQ(CfgGetHandednessName(name), 1);
  EXPECT_STREQ(name, "RIGHTHANDED");
  EXPECT_EQ(CfgGetPlayerHandednessDefault(), 1);

  const MOUSE_SETTINGS calibration = {-40, 41, -42, 43, -1};
  std::filesystem::remove(root_ + "/verdant.ini");
  CfgSetMouseSettings(&calibration);
  EXPECT_EQ(CfgGetMouseSettings()->max_x, 41);
  EXPECT_FALSE(FileExists("verdant.ini"));  // the calibration screen saves it
  CfgSetCDROMSpeed(10);
  CfgSetInstallSize(3);
  CfgSetInstallSize(4);  // no such size
  std::string file = Saved();
  EXPECT_EQ(SavedLine(file, "MinY="), "MinY=-42");
  EXPECT_EQ(SavedLine(file, "CDROMSpeed="), "CDROMSpeed=10");
  EXPECT_EQ(SavedLine(file, "InstallSize="), "InstallSize=VeryLarge");

  CfgSetProgramFolder("C:\\game\\");
  std::filesystem::create_directories(root_ + "/game");
  CfgSaveSettings();
  EXPECT_TRUE(FileExists("game/verdant.ini"));
}

TEST_F(SettingsTest, PathsTooLongToHoldKeepTheirDefault) {
  MapDrive('D', "disc", PLT_DRIVE_CDROM);
  const std::string fits = "C:\\" + std::string(115, 'a');  // 118 characters
  const std::string too_long = fits + "b";
  LoadSettings({"DefaultPath=" + fits + "\\\\\\", "PlayersPath=" + too_long,
                "CDPath=E:\\" + std::string(240, 'c'), "LessonsPath=" + too_long + "\\"});
  EXPECT_EQ(CfgGetPath(PTH_DEFAULT), fits + "\\");
  EXPECT_STREQ(CfgGetPath(PTH_PLAYERS), "C:\\DATA\\PLAYERS\\");
  EXPECT_STREQ(CfgGetPath(PTH_LESSONS), "C:\\LESSONS\\");
  EXPECT_STREQ(CfgGetPath(PTH_CD), "D:\\VERDANT\\");
  std::string file = Saved();
  EXPECT_EQ(SavedLine(file, "DefaultPath="), "DefaultPath=" + fits);
  CfgResetModule();
  ASSERT_EQ(CfgLoadSettings(), 1);
  EXPECT_EQ(Saved(), file);

  // The setter refuses what it cannot hold whole with its final backslash.
  const struct {
    std::string text;
    bool kept;
  } sets[] = {
      {fits, true},
      {fits + "\\", true},
      {too_long, false},
      {too_long + "\\", false},
      {fits + "\\\\", false},  // 120 characters with the NUL: no room
      {"", true},
  };
  for (const auto& s : sets) {
    SCOPED_TRACE(s.text.size());
    PthSetPath(PTH_SWING_DATA, "C:\\BEFORE\\");
    PthSetPath(PTH_SWING_DATA, s.text.c_str());
    EXPECT_EQ(CfgGetPath(PTH_SWING_DATA), s.kept ? s.text : "C:\\BEFORE\\");
  }
}

TEST_F(SettingsTest, AProgramFolderTooLongForItsPaths) {
  // 110 characters: the players' folder would not fit below it and is taken relatively.
  const std::string folder = std::string(107, 'p');
  std::filesystem::create_directories(root_ + "/" + folder);
  ASSERT_TRUE(PltChangeFolder(("C:\\" + folder).c_str()));
  ASSERT_EQ(CfgLoadSettings(), 0);
  EXPECT_EQ(CfgGetPath(PTH_DEFAULT), "C:\\" + folder + "\\DATA\\");
  EXPECT_STREQ(CfgGetPath(PTH_PLAYERS), "DATA\\PLAYERS\\");
  CfgSaveSettings();
  EXPECT_TRUE(FileExists(folder + "/verdant.ini"));

  // Deeper than a program folder can hold: the settings live in the current folder all the same.
  const std::string deeper = folder + "/" + std::string(20, 'q');
  std::filesystem::create_directories(root_ + "/" + deeper);
  ASSERT_TRUE(PltChangeFolder(("C:\\" + folder + "\\" + std::string(20, 'q')).c_str()));
  ASSERT_EQ(CfgLoadSettings(), 0);
  EXPECT_STREQ(CfgGetPath(PTH_DEFAULT), ".\\DATA\\");
  CfgSetCourseInstalled(9);
  EXPECT_NE(ReadFile(deeper + "/verdant.ini").find("Courses=01,02,09\r\n"), std::string::npos);
  CfgResetModule();
  EXPECT_EQ(CfgLoadSettings(), 1);
  EXPECT_EQ(CfgIsCourseInstalled(9), 1);
}

TEST_F(SettingsTest, ListsOfAnyLengthAreWrittenSoThatTheyReadBackWhole) {
  CfgSetDefaults();
  CfgParseSwings("");
  for (u32 i = 0; i < 140; ++i) CfgAddSwingSet(static_cast<u8>((i % 2 ? 0x80 : 0) | (i / 2 + 1)));
  // The list holds 127 codes; the 128th and later are refused.
  EXPECT_EQ(CfgIsSwingSetInstalled(0x80 | 63), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(64), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(0x80 | 64), 0);
  for (u8 course = 0; course < 100; ++course) CfgSetCourseInstalled(course);

  std::vector<char> buffer(CFG_LIST_SIZE);  // exactly the promised size, for the sanitizer
  CfgFormatSwings(buffer.data());
  EXPECT_EQ(std::strlen(buffer.data()), 61u * 4 - 1);
  CfgFormatCourses(buffer.data());
  EXPECT_EQ(std::strlen(buffer.data()), 82u * 3 - 1);

  std::string file = Saved();
  for (const char* key : {"Swings=", "Courses="})
    EXPECT_LE(SavedLine(file, key).size() + 1, 254u) << key;  // with its line end, one piece
  CfgResetModule();
  ASSERT_EQ(CfgLoadSettings(), 1);
  for (u32 i = 0; i < 140; ++i) {
    u8 code = static_cast<u8>((i % 2 ? 0x80 : 0) | (i / 2 + 1));
    EXPECT_EQ(CfgIsSwingSetInstalled(code), i < 61 ? 1 : 0) << i;
  }
  for (u8 course = 0; course < 100; ++course)
    EXPECT_EQ(CfgIsCourseInstalled(course), course < 82 ? 1 : 0) << int(course);
  EXPECT_EQ(Saved(), file);
}

TEST_F(SettingsTest, TheDataKitsFileWorksAndReadsBackTheSame) {
  const DEMO_TARGET target{root_ + "/install", root_ + "/disc", true};
  ASSERT_TRUE(DemoWriteSettings(target));
  ASSERT_TRUE(DemoWriteGameText(target));
  const std::string written = ReadFile("install/verdant.ini");
  size_t at = 0;
  for (const char* key : kKeys) {
    at = written.find(std::string("\n") + key, at);
    ASSERT_NE(at, std::string::npos) << key;
  }

  CfgResetModule();
  ASSERT_EQ(CfgLoadSettings(), 1);
  EXPECT_EQ(CfgGetBitDepth(), 16);
  EXPECT_EQ(CfgIsDataInstalled(), 1);
  // A calibration the start-up accepts: beyond 20 each way, made with the mouse there is.
  const MOUSE_SETTINGS* mouse = CfgGetMouseSettings();
  u32 status;
  InpMouseReset();
  InpGetMouseStatus(&status);
  EXPECT_LE(mouse->min_x, -20);
  EXPECT_GE(mouse->max_x, 20);
  EXPECT_LE(mouse->min_y, -20);
  EXPECT_GE(mouse->max_y, 20);
  EXPECT_EQ(static_cast<u32>(mouse->mouse_type), status);
  // Every folder lies on the installation's drives; the game text where PTH_DEFAULT points.
  for (u16 i = 0; i < PTH_COUNT; ++i) {
    std::string path = CfgGetPath(i), host;
    SCOPED_TRACE(path);
    if (i == PTH_SOUND) {
      EXPECT_EQ(path, "SFX\\");
      continue;
    }
    ASSERT_TRUE(PltHostPath(path.c_str(), &host));
    EXPECT_EQ(host.rfind(i == PTH_CD ? target.disc : target.program, 0), 0u) << host;
  }
  EXPECT_STREQ(CfgGetPath(PTH_CD), "D:\\VERDANT\\");
  MEMHANDLE text = 0, index = 0;
  u16 count = 0;
  ASSERT_EQ(TxtLoadGameText(&text, &index, &count), 0);
  EXPECT_GT(count, 0);
  MemFreeMemory(&text);
  MemFreeMemory(&index);

  // The drive scan keeps the disc's drive.
  CdrScanDrives();
  EXPECT_EQ(ReadFile("install/verdant.ini"), written);
  CfgSaveSettings();
  EXPECT_EQ(ReadFile("install/verdant.ini"), written);

  // The system options beside it: one record, the defaults.
  EXPECT_EQ(ReadFile("install/SYSOPTS.CFG").size(), OPT_RECORD_SIZE);
  OptLoadOptions();
  EXPECT_EQ(OptGetOption(OPT_SOUND), 1);
  EXPECT_EQ(OptGetOption(OPT_AMBIENT_VOLUME), 35);
}
}  // namespace
