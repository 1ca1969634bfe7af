// The demo course's presentations: the kit's rules for chalk, times and caption sections, every
// caption it can write in each language laid out in the caption panel, and the quick
// installation's hole 1 read by the program: every script starts, its photos are the hole's,
// its chalk stays in the picture, its sections and samples load, its times leave the speech
// room, its captions fit the panel and give the length of the tee they name; and a run over the
// game screen, with frames dumped to look at.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../course/scene/photo_fixture.h"
#include "core/files.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "tools/kit/course/presentation.h"
#include "video/presentation.h"

namespace {
enum : u16 { kPanelWidth = 236, kPanelHeight = 56 };  // the caption panel, window 297

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), {}};
}
// A section's words without its timing marks.
std::vector<std::string> SectionWords(const char* text) {
  std::string words;
  for (const char* p = text; *p;) {
    if (*p == '#') {
      p = std::strchr(p + 1, '#') + 1;
      continue;
    }
    words += *p == '\n' || *p == '\r' ? ' ' : *p;
    ++p;
  }
  return Words(words);
}
// Channel 3 typed to the end of its text: the words its four lines show.
std::vector<std::string> TypeToTheEnd() {
  for (int i = 0; i < 100000 && !(TypStepChannel(3, nullptr) & 1); ++i) PltClockAdvance(5);
  std::string shown;
  for (const auto& line : TypGetChannel(3)->line) shown += std::string(" ") + line;
  return Words(shown);
}
// Channel 3's lines as the panel draws them, 13 pixels apart from its top: each within the
// panel's width and above its bottom.
void ExpectLinesInsideThePanel() {
  FntSelectFont(TYP_FONT);
  for (u16 i = 0; i < TYP_LINES; ++i) {
    const char* line = TypGetChannel(3)->line[i];
    u16 width = 0, height = 0;
    ASSERT_EQ(FntMeasureText(line, &width, &height), 0);
    if (!line[0]) continue;
    EXPECT_LE(width, kPanelWidth) << line;
    EXPECT_LE(i * TYP_LINE_PITCH + height, kPanelHeight) << line;
  }
}

TEST(PresentationKit, AFrameLastsLongEnoughForItsChalkAndItsSpeech) {
  const struct {
    u32 chalk, speech, expected;
  } cases[] = {
      {0, 0, 5000}, {3999, 100, 5000}, {4500, 100, 5500}, {200, 6000, 7000}, {7000, 6999, 8000}};
  for (const auto& c : cases) EXPECT_EQ(DemoQcbFrameMs(c.chalk, c.speech), c.expected) << c.chalk;
  EXPECT_EQ(DemoQcbChalkMs({{1, 1, 20 << 1}, {2, 2, 15 << 1 | 1}, {-1, 0, 99}}), 35u);
}

TEST(PresentationKit, SectionsMarkEachSentenceWhenItIsSpoken) {
  EXPECT_EQ(DemoQcbSection("H01F0", "Q0100.SPK", {"One.", "Two.", "Three."}, {0, 1200, 2500}),
            "[H01F0] Q0100.SPK\r\nOne.\r\n#1200#Two.\r\n#2500#Three.\r\n");
  EXPECT_EQ(DemoQcbSectionName(7, 2), "H07F2");
  EXPECT_EQ(DemoQcbSampleName(12, 1), "Q1201.SPK");
  EXPECT_EQ(DemoQcbChalkName(3, 0), "C0300.CHK");
}

// The frame is opaque inside its rounded corners and transparent outside them; the caption
// panel's rectangle (236 x 56 at (12, 214)) lies on its board, of one colour.
TEST(PresentationKit, TheFrameIsTransparentOutsideItsRoundedCornersAndHoldsTheCaptionBoard) {
  const DEMO_PICTURE edge = DemoQcbEdge();
  ASSERT_EQ(edge.width, QCB_WINDOW_WIDTH);
  ASSERT_EQ(edge.height, DEMO_QCB_EDGE_HEIGHT);
  auto at = [&](i32 x, i32 y, int channel) {
    return edge.rgba[(y * edge.width + x) * 4 + channel];
  };
  for (auto corner : {std::pair<i32, i32>{0, 0}, {263, 0}, {0, 273}, {263, 273}})
    EXPECT_EQ(at(corner.first, corner.second, 3), 0);
  for (auto point : {std::pair<i32, i32>{132, 0}, {0, 100}, {263, 100}, {132, 273}, {132, 3}})
    EXPECT_EQ(at(point.first, point.second, 3), 255);
  for (i32 y = 214; y < 270; ++y)
    for (i32 x = 12; x < 248; ++x)
      for (int channel = 0; channel < 4; ++channel)
        ASSERT_EQ(at(x, y, channel), at(12, 214, channel)) << x << "," << y;
}

class InstalledPresentationTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    PltClockSetVirtual(5000, 1);
    ASSERT_EQ(FntLoadFonts(), 0);
    ASSERT_EQ(WinStartup(), 0);
    WinCreateRootWindow(8);
    QcbRegisterClasses();
    TypRegisterPanelClass();
    TypInitQcbChannel();
    SysCourseDataSwitch = 1;
    PthSetPath(PTH_CD, "D:\\VERDANT\\");
    CrsSetCurrentCourse(1);
    CrsSetCurrentHole(1);
    u16 count = 0;
    ASSERT_EQ(PhoLoadDatabase(1, &database_, &count), 0);
    char folder[240];
    CrsGeneralFolder(-1, folder, sizeof folder);
    general_ = folder;
  }
  struct FOLDER_SCRIPT {
    u8 hole;
    std::string folder, code;
    QCB_SCRIPT script;
  };
  // The scripts the installation holds, of every hole in every language folder under every
  // code, hole after hole.
  std::vector<FOLDER_SCRIPT> Scripts() {
    std::vector<FOLDER_SCRIPT> out;
    for (u8 hole = 1; hole <= CRS_HOLES; ++hole)
      for (const char* folder : {"English", "Deutsch", "Francais", "Espanol", "Italiano"})
        for (const char* code : demo_language_codes) {
          FOLDER_SCRIPT s{hole, folder, code, {}};
          char name[16];
          std::snprintf(name, sizeof name, "\\HOLE%02u.", hole);
          const std::string path = general_ + folder + name + code;
          if (FilAccess(path.c_str(), 0) != 0) continue;
          EXPECT_EQ(QcbReadScript(path.c_str(), &s.script), 1) << path;
          out.push_back(s);
        }
    return out;
  }
  // Makes a hole current with its photo database.
  void UseHole(u8 hole) {
    if (hole == CrsGetCurrentHole() && database_) return;
    MemFreeMemory(&database_);
    CrsSetCurrentHole(hole);
    u16 count = 0;
    ASSERT_EQ(PhoLoadDatabase(hole, &database_, &count), 0);
  }
  std::string general_;
  QCB_SCRIPT script_{};
};

TEST_P(InstalledPresentationTest, EveryScriptStartsOnTheHolesPhotosWithChalkInThePicture) {
  const std::vector<FOLDER_SCRIPT> scripts = Scripts();
  ASSERT_GE(scripts.size(), 5u);  // English under every code at least
  for (const FOLDER_SCRIPT& s : scripts) {
    SCOPED_TRACE(std::to_string(s.hole) + " " + s.folder + " " + s.code);
    ASSERT_NO_FATAL_FAILURE(UseHole(s.hole));
    EXPECT_EQ(s.script.last, DEMO_QCB_FRAMES - 1);
    for (u16 f = 0; f <= s.script.last; ++f) {
      const QCB_FRAME& frame = s.script.frames[f];
      bool known = false;
      for (u16 i = 0; i < PhoDatabaseCount(); ++i) {
        PHOTO_RECORD r;
        PhoGetRecord(i, &r);
        known |= r.photo == frame.photo;
      }
      EXPECT_TRUE(known) << "frame " << f << " photo " << frame.photo;
      std::vector<u8> chalk(QCB_CHALK_BUFFER_SIZE);
      const u16 count = QcbReadChalk((general_ + frame.chalk).c_str(), chalk.data());
      EXPECT_GT(count, 1u) << frame.chalk;
      EXPECT_EQ(QcbChalkEntry(chalk.data(), count - 1).x, -1) << "the file ends its strokes";
      for (u16 i = 0; i + 1 < count; ++i) {
        const QCB_CHALK_ENTRY e = QcbChalkEntry(chalk.data(), i);
        EXPECT_TRUE(e.x >= 0 && e.x < 256 && e.y >= 0 && e.y < 192) << frame.chalk << " " << i;
        const u32 pause = e.word >> 1;
        EXPECT_TRUE(pause >= 10 && pause <= 20) << pause;
        // A line is drawn between close points: the chalk follows its path.
        if (i > 0 && (e.word & 1)) {
          const QCB_CHALK_ENTRY p = QcbChalkEntry(chalk.data(), static_cast<u16>(i - 1));
          EXPECT_LE(std::hypot(e.x - p.x, e.y - p.y), 4.0) << frame.chalk << " " << i;
        }
      }
      EXPECT_EQ(QcbChalkEntry(chalk.data(), 0).word & 1, 0u) << "a stroke starts with a move";
    }
  }
}

// Each frame's section is in the caption file with a sample that loads; the frame's time leaves
// the speech, and the chalk, a second to end before the next one loads; the caption, typed to
// its end in channel 3, still shows every word in the panel's four lines.
TEST_P(InstalledPresentationTest, EverySectionLoadsItsSpeechFitsItsTimeAndItsCaptionThePanel) {
  const std::vector<FOLDER_SCRIPT> scripts = Scripts();
  ASSERT_FALSE(scripts.empty());
  u16 panel = 0;
  ASSERT_EQ(WinCreateWindow(&panel, WID_QCBTEXT, CLS_DEFAULT, WSTYLE_HIDDEN, 262, 264, kPanelWidth,
                            kPanelHeight, WIN_ROOT, 0),
            0);
  for (const FOLDER_SCRIPT& s : scripts) {
    SCOPED_TRACE(std::to_string(s.hole) + " " + s.folder + " " + s.code);
    const std::string folder = general_ + s.folder + "\\";
    const std::string captions = folder + "QCBTXT." + s.code;
    u32 previous = 0;
    for (u16 f = 0; f <= s.script.last; ++f) {
      const QCB_FRAME& frame = s.script.frames[f];
      TypClearChannel(3);
      TypLoadText(3, captions.c_str(), frame.section);
      const std::string sample = TypGetSectionSound();
      ASSERT_FALSE(sample.empty()) << frame.section;
      const TYPE_CHANNEL* c = TypGetChannel(3);
      ASSERT_NE(c->text[0], 0) << frame.section;
      const std::vector<std::string> wanted = SectionWords(c->text);
      MEMHANDLE speech = 0;
      const u32 bytes = TypLoadSpeech((folder + sample).c_str(), &speech);
      EXPECT_GT(bytes, 1000u) << sample;
      MemFreeMemory(&speech);
      const u32 speech_ms = (bytes * 2000 + 22049) / 22050;  // its duration, rounded up
      std::vector<u8> chalk(QCB_CHALK_BUFFER_SIZE);
      u32 chalk_ms = 0;
      for (u16 i = 0, n = QcbReadChalk((general_ + frame.chalk).c_str(), chalk.data()); i < n; ++i)
        chalk_ms += QcbChalkEntry(chalk.data(), i).word >> 1;
      EXPECT_GE(frame.time - previous, std::max(speech_ms, chalk_ms) + 1000) << "frame " << f;
      EXPECT_GE(frame.time - previous, 5000u);
      previous = frame.time;
      EXPECT_EQ(TypeToTheEnd(), wanted) << frame.section;
      ExpectLinesInsideThePanel();
      for (const auto& w : wanted) EXPECT_EQ(w.find('['), std::string::npos);
    }
  }
}

// The first caption of every hole gives the hole's par and its length from the tee it names,
// as the course file holds them (in metres, from the yards the course builder measured).
TEST_P(InstalledPresentationTest, EachHoleIsIntroducedByItsParAndTheLengthOfTheTeeNamed) {
  const std::vector<FOLDER_SCRIPT> scripts = Scripts();
  ASSERT_FALSE(scripts.empty());
  for (const FOLDER_SCRIPT& s : scripts) {
    if (s.folder != "English") continue;
    SCOPED_TRACE(std::to_string(s.hole) + " " + s.code);
    TypClearChannel(3);
    TypLoadText(3, (general_ + "English\\QCBTXT." + s.code).c_str(), s.script.frames[0].section);
    unsigned hole = 0, par = 0, yards = 0;
    int end = 0;
    const char* text = TypGetChannel(3)->text;
    ASSERT_EQ(std::sscanf(text, "Hole %u, par %u, %u yards from the championship tee.%n", &hole,
                          &par, &yards, &end),
              3)
        << text;
    EXPECT_GT(end, 0) << text;
    EXPECT_EQ(hole, s.hole);
    EXPECT_EQ(par, CrsGetInfo(CRSINFO_HOLE_PAR, s.hole, TEE_CHM));
    EXPECT_EQ(static_cast<u16>(yards * 0.9144), CrsGetInfo(CRSINFO_HOLE_LENGTH, s.hole, TEE_CHM));
  }
}

// Hole 1's presentation in English over the game screen, frames dumped mid-wipe, after frame
// 0's chalk and with the caption half typed: the reduced photo fills the frame's inside, the
// chalk lies on it in colour 20, and the caption types in step with its speech.
TEST_P(InstalledPresentationTest, HoleOnesPresentationRunsOverTheGameScreen) {
  static std::string prefix;
  prefix = std::string("presentation_") + (Wide() ? "565" : "555") + "_";
  static u32 paints_in_wipe;
  paints_in_wipe = 0;
  static bool wiping;
  wiping = false;
  WinRegisterClass(CLS_QCB, 4, [](u16 w, u16 m, u16 a, u32 b) -> i16 {
    if (m == MSG_COMMAND && a == QCB_CMD_NEXT_FRAME) wiping = true;
    const i16 r = QcbWindowProc(w, m, a, b);
    if (m == MSG_PAINT && wiping && ++paints_in_wipe == 12)
      PltDumpFrame((prefix + "mid_wipe.png").c_str());
    if (m == MSG_COMMAND && a == QCB_CMD_NEXT_FRAME) wiping = false;
    return r;
  });
  u16 screen = 0, qcb = 0, text = 0;
  ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, CLS_BITMAP, WSTYLE_ENABLED, 0, 0, 640, 480,
                            WIN_ROOT, 16),
            0);
  BITMAP_INFO photo{};
  CrsFreeHoleData();
  ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &photo));
  ASSERT_EQ(WinSetBitmapInfo(screen, &photo), 0);
  ASSERT_EQ(WinCreateWindow(&qcb, WID_QCB, CLS_QCB, WSTYLE_HIDDEN, 250, 50, 0, 0, screen, 4), 0);
  ASSERT_EQ(WinSetBitmapFromFile(qcb, PTH_DEFAULT, "QCBEDGE.TGA", 1), 0);
  ASSERT_EQ(
      WinCreateWindow(&text, WID_QCBTEXT, CLS_TYPEPANEL, WSTYLE_HIDDEN, 262, 264, 236, 56, qcb, 0),
      0);
  ASSERT_EQ(QcbReadScript((general_ + "English\\HOLE01.ENG").c_str(), &script_), 1);
  // What an earlier run left in the window goes: it is rebuilt from its frame picture.
  BITMAP_INFO* info = nullptr;
  ASSERT_EQ(WinGetBitmapInfo(qcb, &info), 0);
  const u16 board = Bytes(info->pixels)[240 * 264 + 132];
  {
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(info->pixels, &p), 0);
    std::fill_n(static_cast<u16*>(p), 264 * 274, u16{0x1234});
  }
  QcbStart();
  ASSERT_EQ(QcbIsRunning(), 1);
  ASSERT_EQ(WinGetBitmapInfo(qcb, &info), 0);
  std::vector<u16> window = Bytes(info->pixels);
  EXPECT_EQ(window[240 * 264 + 132], board);
  // The reduced tee photo inside the frame.
  BITMAP_INFO tee{};
  ASSERT_EQ(PhoLoadHolePhotoNoGrid(1, script_.frames[0].photo, &tee), 0);
  std::vector<u16> reduced(256 * 192);
  QcbReducePhoto(Bytes(tee.pixels).data(), reduced.data());
  PhoRedisplayCurrent();
  for (u32 y = 0; y < 192; y += 37)
    for (u32 x = 0; x < 256; x += 29)
      ASSERT_EQ(window[(y + 4) * 264 + x + 4], reduced[y * 256 + x]);
  // Half the caption typed.
  const TYPE_CHANNEL* c = TypGetChannel(3);
  for (int i = 0; i < 400 && std::strlen(c->line[3]) < 12; ++i) {
    PltClockAdvance(10);
    WinDispatchTimers();
  }
  EXPECT_NE(TypGetSpeechEnd(), 0u) << "the speech plays while the caption types";
  EXPECT_LT(std::strlen(c->line[3]), 40u) << "only part of the caption is typed";
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame((prefix + "caption_typing.png").c_str()));
  // Frame 0's chalk drawn: chalk colour along the line of play.
  for (int i = 0; i < 2000 && WinCountTimers(qcb, MSG_COMMAND) < 2; ++i) {
    PltClockAdvance(10);
    WinDispatchTimers();
  }
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame((prefix + "frame_0_chalk.png").c_str()));
  u16 chalk = 0;
  if (Wide())
    ScrPaletteTo565(QCB_CHALK_COLOUR, &chalk);
  else
    ScrPaletteTo555(QCB_CHALK_COLOUR, &chalk);
  window = Bytes(info->pixels);
  u32 chalked = 0;
  for (u16 v : window) chalked += v == chalk;
  EXPECT_GT(chalked, 100u);
  // On to the end: each frame wipes in, and the play screen is asked back once.
  for (int i = 0; i < 3000 && QcbIsRunning(); ++i) {
    PltClockAdvance(10);
    WinDispatchTimers();
  }
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_GE(paints_in_wipe, 12u);
  CrsFreeHoleData();
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledPresentationTest, ::testing::Values(15u, 16u));

// The kit's captions in the kit's fonts.
class CaptionLayoutTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    PltClockSetVirtual(5000, 1);
    WriteToolkitData();
    ASSERT_EQ(FntLoadFonts(), 0);
    ASSERT_EQ(WinStartup(), 0);
    WinCreateRootWindow(8);
    TypInitQcbChannel();
    u16 panel = 0;
    ASSERT_EQ(WinCreateWindow(&panel, WID_QCBTEXT, CLS_DEFAULT, WSTYLE_HIDDEN, 262, 264,
                              kPanelWidth, kPanelHeight, WIN_ROOT, 0),
              0);
  }
};

// Every caption the kit can write in each language, the longest among them: the widest facts
// (hole 18, par 5, three digits of yards) with each tee shot, each approach and each green,
// each typed alone into the cleared panel as the presentation types a frame's caption. Each
// ends with all its words on the panel's four lines, none wider than the panel nor below it.
TEST_P(CaptionLayoutTest, EveryCaptionOfEachLanguageReadsWholeInThePanel) {
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    SCOPED_TRACE(demo_language_codes[language]);
    std::vector<std::vector<std::string>> captions;
    for (u32 tee = 0; tee < DEMO_QCB_TEE_TEXTS; ++tee)
      for (u32 approach = 0; approach < 8; ++approach)
        for (u32 slope = 0; slope < 4; ++slope) {
          const bool water = approach & 1, guarded = approach & 2, raised = approach & 4;
          const DEMO_QCB_FACTS facts{18, 5, 888, tee, water, guarded, raised, slope};
          std::vector<std::string> sentences[DEMO_QCB_FRAMES];
          std::string error;
          ASSERT_TRUE(DemoQcbCaptions(facts, language, sentences, &error)) << error;
          for (const auto& caption : sentences)
            if (std::find(captions.begin(), captions.end(), caption) == captions.end())
              captions.push_back(caption);
        }
    std::string file;
    for (size_t i = 0; i < captions.size(); ++i)
      file += DemoQcbSection("C" + std::to_string(i), "S.SPK", captions[i], {0, 100});
    WriteFile("DATA/QCBTXT.TST", file);
    const std::string path = std::string(PthGetPath(PTH_DEFAULT)) + "QCBTXT.TST";
    for (size_t i = 0; i < captions.size(); ++i) {
      TypClearChannel(3);
      TypLoadText(3, path.c_str(), ("C" + std::to_string(i)).c_str());
      std::string text;
      for (const std::string& sentence : captions[i]) text += sentence + " ";
      EXPECT_EQ(TypeToTheEnd(), Words(text));
      ExpectLinesInsideThePanel();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout16, CaptionLayoutTest, ::testing::Values(16u));
}  // namespace
