// Lesson mode on the play screen's fixture: the quick installation with small pictures of the
// lesson screens of its own, and a disc (drive D:) that mirrors the installation's with the
// lesson course folder "course00" (the demo's, or course 1's files under its number), the lesson
// media's picture behind the videos and the tee preview.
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
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/video/clip.h"

struct LESSON_PICTURE {
  const char* name;
  u16 width, height;
};
// The pictures the lesson screens load from the data folder, at sizes of the fixture's own.
inline const std::vector<LESSON_PICTURE>& LessonPictures() {
  static const std::vector<LESSON_PICTURE> pictures = {
      {"PRACBACK.TGA", 640, 480}, {"INTROBG.TGA", 640, 480}, {"SMALLPAN.TGA", 205, 112},
      {"PANEL.TGA", 620, 112},    {"VDX_LOGO.TGA", 60, 40},  {"PLAYPAN.TGA", 280, 30},
      {"FEEDPAN.TGA", 280, 36},   {"HISTOGRM.TGA", 256, 8},  {"BALL1.TGA", 6, 6},
      {"BALL2.TGA", 6, 6},        {"ARROW.TGA", 9, 12},      {"MOUSE1.TGA", 14, 18},
      {"MOUSE1B.TGA", 14, 18},    {"MOUSE1D.TGA", 14, 18},   {"MOUSE2.TGA", 14, 18},
      {"MOUSE2B.TGA", 14, 18},    {"MOUSE2D.TGA", 14, 18},   {"MOUSE3B.TGA", 14, 18},
      {"MOUSE3D.TGA", 14, 18},    {"MOUSE4B.TGA", 14, 18},   {"MOUSE4D.TGA", 14, 18},
  };
  return pictures;
}

class LessonTest : public PlayScreenTest {
 protected:
  static constexpr u8 kLessonClipFrames = 5;
  void SetUp() override {
    PlayScreenTest::SetUp();
    for (const LESSON_PICTURE& p : LessonPictures())
      WriteFile(std::string("DATA/") + p.name,
                DemoEncodeTga(DemoMakePicture(p.width, p.height, 40, 90, 60), {}));
    const std::string demo = VERDANT_DEMO_DATA;
    const std::string disc = root_ + "/lessondisc/VERDANT";
    std::filesystem::create_directories(disc);
    for (const auto& e : std::filesystem::directory_iterator(demo + "/cd/VERDANT"))
      Mirror(e.path(), disc + "/" + e.path().filename().string(), "", "");
    if (!std::filesystem::exists(disc + "/course00"))
      Mirror(demo + "/cd/VERDANT/course01", disc + "/course00", "01_", "00_");
    // The professional's golfer (model 2), which the quick installation leaves out: the first
    // model's films under its number.
    if (!std::filesystem::exists(disc + "/SWINGS/MPLR0002"))
      Mirror(demo + "/cd/VERDANT/SWINGS/MPLR0001", disc + "/SWINGS/MPLR0002", "", "");
    std::filesystem::create_directories(disc + "/LESSONS");
    WriteFile("lessondisc/VERDANT/LESSONS/VIDBACK.P24",
              DemoEncodeTga(DemoMakePicture(160, 120, 10, 10, 10), {}));
    // The welcome and the question of the hand: a few frames each, at 12.5 a second.
    for (const char* clip : {"intro.qvf", "handed.qvf"}) {
      std::vector<DEMO_PICTURE> frames;
      for (u8 f = 0; f < kLessonClipFrames; ++f)
        frames.push_back(DemoMakePicture(160, 120, static_cast<u8>(30 * f), 100, 50));
      DEMO_CLIP encoded;
      std::string error;
      ASSERT_TRUE(DemoEncodeClip(frames, {true, 1, false, false}, &encoded, &error)) << error;
      if (!std::filesystem::exists(disc + "/LESSONS/" + clip))
        WriteFile(std::string("lessondisc/VERDANT/LESSONS/") + clip, encoded.bytes);
    }
    if (!std::filesystem::exists(disc + "/course00/HOLE01/TEEPOS.JPG")) {
      std::string jpeg;
      ASSERT_TRUE(DemoEncodeJpeg(DemoMakePicture(640, 480, 70, 120, 80), 80, &jpeg));
      WriteFile("lessondisc/VERDANT/course00/HOLE01/TEEPOS.JPG", jpeg);
    }
    // The professional's welcome and question, each with its speech.
    if (!std::filesystem::exists(disc + "/LESSONS/English/Ardley.ENG")) {
      std::filesystem::create_directories(disc + "/LESSONS/English");
      WriteFile("lessondisc/VERDANT/LESSONS/English/Ardley.ENG",
                "[NEWINTRO] NEWINTRO.RAW\r\nWelcome to the lesson.\r\n"
                "[NEWHANDED] NEWHANDED.RAW\r\nWhich hand do you play with?\r\n");
      for (const char* sample : {"NEWINTRO.RAW", "NEWHANDED.RAW"})
        WriteFile(std::string("lessondisc/VERDANT/LESSONS/English/") + sample,
                  std::string(2205, '\x77'));
    }
    PltMapDrive('D', (root_ + "/lessondisc").c_str(), PLT_DRIVE_CDROM);
    if (!FileExists("COURSES/COURSE00.INF"))
      std::filesystem::copy_file(root_ + "/COURSES/COURSE01.INF", root_ + "/COURSES/COURSE00.INF");
    // The game's state as the main menu leaves it.
    PlrClearAllSlots(1);
    MnuSetCurrentScreen(0);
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

 private:
  // The folder's tree under another name: folders made, files linked, a file name's prefix
  // changed from one to another.
  static void Mirror(const std::filesystem::path& from, const std::string& to,
                     const std::string& prefix, const std::string& renamed) {
    if (!std::filesystem::is_directory(from)) {
      std::string name = std::filesystem::path(to).filename().string();
      if (!prefix.empty() && name.rfind(prefix, 0) == 0) name = renamed + name.substr(prefix.size());
      std::filesystem::create_symlink(from, std::filesystem::path(to).parent_path() / name);
      return;
    }
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from))
      Mirror(e.path(), to + "/" + e.path().filename().string(), prefix, renamed);
  }
};
