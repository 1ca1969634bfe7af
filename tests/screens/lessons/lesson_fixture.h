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

// The folder's tree linked under another folder: folders made, files linked.
inline void LessonMirror(const std::filesystem::path& from, const std::string& to) {
  if (!std::filesystem::is_directory(from)) {
    std::filesystem::create_symlink(from, to);
    return;
  }
  std::filesystem::create_directories(to);
  for (const auto& e : std::filesystem::directory_iterator(from))
    LessonMirror(e.path(), to + "/" + e.path().filename().string());
}

// The demo's disc, with the lesson course, the lessons and the professional's swing set,
// linked in the folder: the folder to map as D:.
inline std::string MakeLessonDisc(const std::string& root) {
  LessonMirror(std::string(VERDANT_DEMO_DATA) + "/cd", root + "/lessondisc");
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
  // No player file, or these (each of the skill level).
  void UsePlayers(const std::vector<const char*>& names, u16 skill = 1) {
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/SAVED/PLAYERS"))
      std::filesystem::remove_all(e.path());
    for (const char* name : names) WritePlayer(name, skill);
    PlrEnumerateFiles();
  }
  static std::string CurrentName() { return PlrGetSlot(PlrGetCurrentIndex())->profile.name; }
  static bool Shown(u16 wid) { return WinIsWindowIDInUse(wid) && WinIsShownByID(wid); }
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
