// Lesson mode on the play screen's fixture: the quick installation, and a disc (drive D:) that
// mirrors its disc with what the quick installation leaves out of the lessons.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/paths.h"
#include "course/scene/loader.h"
#include "game/playwindow_fixture.h"
#include "game/profile.h"
#include "platform/dosfs.h"
#include "screens/framework.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"

// The pictures of the lesson screens in the data folder.
inline const std::vector<std::string>& LessonPictures() {
  static const std::vector<std::string> pictures = {
      "PRACBACK.TGA", "INTROBG.TGA", "SMALLPAN.TGA", "PANEL.TGA",   "VDX_LOGO.TGA",
      "PLAYPAN.TGA",  "FEEDPAN.TGA", "HISTOGRM.TGA", "BALL1.TGA",   "BALL2.TGA",
      "ARROW.TGA",    "MOUSE1.TGA",  "MOUSE1B.TGA",  "MOUSE1D.TGA", "MOUSE2.TGA",
      "MOUSE2B.TGA",  "MOUSE2D.TGA", "MOUSE3B.TGA",  "MOUSE3D.TGA", "MOUSE4B.TGA",
      "MOUSE4D.TGA"};
  return pictures;
}

// The folder's tree under another name: folders made, files linked, a file name's prefix
// changed from one to another.
inline void LessonMirror(const std::filesystem::path& from, const std::string& to,
                         const std::string& prefix = "", const std::string& renamed = "") {
  if (!std::filesystem::is_directory(from)) {
    std::string name = std::filesystem::path(to).filename().string();
    if (!prefix.empty() && name.rfind(prefix, 0) == 0) name = renamed + name.substr(prefix.size());
    std::filesystem::create_symlink(from, std::filesystem::path(to).parent_path() / name);
    return;
  }
  std::filesystem::create_directories(to);
  for (const auto& e : std::filesystem::directory_iterator(from))
    LessonMirror(e.path(), to + "/" + e.path().filename().string(), prefix, renamed);
}

// The demo's disc mirrored in the folder with what the quick installation leaves out of the
// lessons: the professional's golfer (model 2; the first model's films under its number) and
// the lesson course's club distances (course 1's under its number). The folder to map as D:.
inline std::string MakeLessonDisc(const std::string& root) {
  const std::string demo = std::string(VERDANT_DEMO_DATA) + "/cd/VERDANT";
  const std::string disc = root + "/lessondisc/VERDANT";
  std::filesystem::create_directories(disc);
  for (const auto& e : std::filesystem::directory_iterator(demo))
    LessonMirror(e.path(), disc + "/" + e.path().filename().string());
  if (!std::filesystem::exists(disc + "/SWINGS/MPLR0002"))
    LessonMirror(demo + "/SWINGS/MPLR0001", disc + "/SWINGS/MPLR0002");
  const std::string course1 = std::string(VERDANT_DEMO_DATA) + "/verdant/course01/GENERAL";
  for (const auto& e : std::filesystem::directory_iterator(course1)) {
    const std::string name = e.path().filename().string();
    const std::string lesson = disc + "/course00/GENERAL/00_" + name.substr(3);
    if (name.rfind("01_", 0) == 0 && !std::filesystem::exists(lesson))
      std::filesystem::create_symlink(e.path(), lesson);
  }
  return root + "/lessondisc";
}

class LessonTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    PltMapDrive('D', MakeLessonDisc(root_).c_str(), PLT_DRIVE_CDROM);
    // The game's state as the main menu leaves it; the clock runs on while the lessons wait
    // (the music's fade, a clip's frames).
    PlrClearAllSlots(1);
    MnuSetCurrentScreen(0);
    ClockRunsOnPolls(true);
  }
  void TearDown() override {
    ClockRunsOnPolls(false);
    PlayScreenTest::TearDown();
  }

  // A player file of that name (and skill level): its number.
  u16 WritePlayer(const char* name, u16 skill = 1) {
    PlrStartNewPlayer();
    PlrSetEditName(name);
    PlrSetProfileAttribute(nullptr, 5, skill);
    const u16 number = PlrNextFreeFileNumber();
    PlrWriteFile(number);
    return number;
  }
  // The lessons menu up, as the main menu's practice button leaves it.
  void OpenLessonsMenu() {
    ASSERT_EQ(LesBuildLessonsMenu(), 0);
    ASSERT_EQ(MnuGetCurrentScreen(), LES_WID_MENU);
  }
  void Click(u16 wid) {
    ASSERT_TRUE(WinIsWindowIDInUse(wid)) << wid;
    WinSendMessageByID(wid, MSG_CLICK, 0, 0);
  }
  // Practice at the lesson group of a hot spot (0..7), from the lessons menu.
  void PractiseAt(u16 spot) {
    OpenLessonsMenu();
    Click(static_cast<u16>(LES_WID_FIRST_SPOT + spot));
    ASSERT_TRUE(LesIsPracticeActive());
  }

};
