// The per-hole presentation: the script reader's rules and refusals, the picture reduction, the
// seven wipes between two pictures in both pixel layouts, the chalk line and chalk files, and
// whole runs over a hole's photos under the virtual clock: frame timing, the chalk steps, the
// captions one after another, the window's messages, the replay button and the services it
// calls above it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../course/scene/photo_fixture.h"
#include "audio/sound_fixture.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/playmode.h"
#include "corruption.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "tools/kit/course/presentation.h"
#include "video/presentation.h"

namespace {
enum : u16 { kStandIn = 120, kOther = 201 };

struct QCB_RECORD {
  u32 clicks_266 = 0, pre_shot = 0, aim_drag_ends = 0, ambient_stops = 0, box_closes = 0;
  u32 paints = 0;
  std::vector<u32> paints_at;  // the window's repaints before each command
  u16 speaking = 1, commentary = 1, box_open = 0;
  std::vector<u16> speaking_set;
  std::vector<std::pair<u16, u32>> commands;  // code, clock ms
};
QCB_RECORD& Rec() {
  static QCB_RECORD r;
  return r;
}
u32 ClockMs() {
  WinAdvanceClock();
  WIN_CLOCK c;
  WinGetClock(&c);
  return c.low;
}
i16 CountingQcbProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) ++Rec().paints;
  if (message == MSG_COMMAND) {
    Rec().commands.push_back({wparam, ClockMs()});
    Rec().paints_at.push_back(Rec().paints);
  }
  return QcbWindowProc(window, message, wparam, lparam);
}
i16 StandInProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_CLICK) ++Rec().clicks_266;
  return WinDefWindowProc(window, message, wparam, lparam);
}

const QCB_HOOKS kHooks = {
    [] { return Rec().commentary; },
    [] { return Rec().speaking; },
    [](u16 on) { Rec().speaking_set.push_back(on); },
    [] { ++Rec().aim_drag_ends; },
    [] { ++Rec().pre_shot; },
    [] { return Rec().box_open; },
    [] { ++Rec().box_closes; },
    [] { ++Rec().ambient_stops; },
};

// Two pictures that differ at every pixel, each pixel telling its place.
std::vector<u16> Picture(u16 base) {
  std::vector<u16> p(QCB_PICTURE_WIDTH * QCB_PICTURE_HEIGHT);
  for (u32 i = 0; i < p.size(); ++i) p[i] = static_cast<u16>(base + (i % 0x7000) * 2);
  return p;
}

class QcbTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    PltClockSetVirtual(5000, 1);  // every read moves on: the speech waits end
    WriteToolkitData();
    ASSERT_EQ(FntLoadFonts(), 0);
    ASSERT_EQ(WinStartup(), 0);
    WinCreateRootWindow(8);
    QcbRegisterClasses();
    WinRegisterClass(CLS_QCB, 4, CountingQcbProc);
    WinRegisterClass(kStandIn, 0, StandInProc);
    TypRegisterPanelClass();
    Rec() = QCB_RECORD{};
    QcbSetHooks(&kHooks);
    MthRandSeed(1234);
  }
  void TearDown() override {
    QcbStop();
    PhotoTest::TearDown();
  }

  // The game screen as its builder makes it: 200 with another child, the presentation's 290
  // (its 264 x 200 frame picture) and 297, and the view panel button 266 of a stand-in class.
  void Screen() {
    ASSERT_EQ(WinCreateWindow(&screen_, WID_GAMESCREEN, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480,
                              WIN_ROOT, 16),
              0);
    ASSERT_EQ(
        WinCreateWindow(&other_, kOther, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 20, 20, screen_, 0), 0);
    ASSERT_EQ(WinCreateWindow(&qcb_, WID_QCB, CLS_QCB, WSTYLE_HIDDEN, 250, 50, 0, 0, screen_, 4),
              0);
    BITMAP_INFO frame{};
    frame.format = 6 | 2 << IMG_FORMAT_BYTES_SHIFT;
    frame.width = QCB_WINDOW_WIDTH;
    frame.height = QCB_WINDOW_HEIGHT;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(QCB_WINDOW_WIDTH * QCB_WINDOW_HEIGHT * 2, &frame.pixels, &p,
                                MID_BITMAP, 0),
              0);
    std::memset(p, 0, QCB_WINDOW_WIDTH * QCB_WINDOW_HEIGHT * 2);
    ASSERT_EQ(WinSetBitmapInfo(qcb_, &frame), 0);
    ASSERT_EQ(WinCreateWindow(&text_, WID_QCBTEXT, CLS_TYPEPANEL, WSTYLE_HIDDEN, 262, 264, 236, 56,
                              qcb_, 0),
              0);
    ASSERT_EQ(WinCreateWindow(&view_, WID_VIEWPANELBUTTON, kStandIn, WSTYLE_ENABLED, 248, 440, 20,
                              20, screen_, 0),
              0);
  }
  u16* Pixels() {
    MEMHANDLE block = 0;
    EXPECT_EQ(WinGetBitmapPixels(qcb_, &block), 0);
    void* p = nullptr;
    MemGetPointerFromID(block, &p);
    return static_cast<u16*>(p);
  }

 public:
  std::vector<u16> Inner() {
    const u16* px = Pixels();
    std::vector<u16> out;
    for (u32 y = 0; y < QCB_PICTURE_HEIGHT; ++y)
      out.insert(out.end(), px + (y + 4) * QCB_WINDOW_WIDTH + 4,
                 px + (y + 4) * QCB_WINDOW_WIDTH + 260);
    return out;
  }

 protected:
  // Hole 1's photos 1 to 3 and its database.
  void Photos() {
    WritePhotos(MakePhotos(3, 3));
    LoadDatabase(true);
  }
  static std::string Folder() { return "DISC/course01/GENERAL/"; }
  void Script(const std::string& text) { WriteFile(Folder() + "English/HOLE01.ENG", text); }
  void Captions(const std::string& text) { WriteFile(Folder() + "English/QCBTXT.ENG", text); }
  static std::string Chalk(const std::vector<QCB_CHALK_ENTRY>& entries) {
    std::string out;
    for (const QCB_CHALK_ENTRY& e : entries) {
      const u32 b[8] = {u32(u16(e.x)) & 255, u32(u16(e.x)) >> 8, u32(u16(e.y)) & 255,
                        u32(u16(e.y)) >> 8,  e.word & 255,       e.word >> 8 & 255,
                        e.word >> 16 & 255,  e.word >> 24};
      for (u32 c : b) out += static_cast<char>(c);
    }
    return out;
  }
  // The main loop's timed messages over ms milliseconds, a pass every 10.
  void Run(u32 ms) {
    for (u32 t = 0; t < ms; t += 10) {
      PltClockAdvance(10);
      WinDispatchTimers();
    }
  }
  std::vector<u32> Arrivals(u16 code) {
    std::vector<u32> out;
    for (auto& c : Rec().commands)
      if (c.first == code) out.push_back(c.second);
    return out;
  }
  // The reduced photo n as the presentation shows it.
  std::vector<u16> Reduced(u16 photo) {
    BITMAP_INFO info{};
    EXPECT_EQ(PhoLoadHolePhotoNoGrid(1, photo, &info), 0);
    std::vector<u16> full = Bytes(info.pixels), small(QCB_PICTURE_WIDTH * QCB_PICTURE_HEIGHT);
    QcbReducePhoto(full.data(), small.data());
    return small;
  }

  u16 screen_ = 0, other_ = 0, qcb_ = 0, text_ = 0, view_ = 0;
};

// --- The script ---

TEST_P(QcbTest, TheScriptReaderKeepsItsRulesAndRefusesWhatItMust) {
  struct {
    const char* what;
    std::string text;
    bool starts;
  } cases[] = {
      {"a key of 39 characters is read", std::string(39, 'k') + "=1\nFrame=2\n", true},
      {"a key of 40 characters fails", std::string(40, 'k') + "=1\n", false},
      {"Frame=49 is the last", "Frame=49\n", true},
      {"Frame=50 fails", "Frame=50\n", false},
      {"Frame=-3 fails", "Frame=-3\n", false},
      {"a section name of 19 characters", "SoundFile=" + std::string(19, 's') + "\n", true},
      {"a section name of 20 characters fails", "SoundFile=" + std::string(20, 's') + "\n", false},
      {"a chalk name of 12 characters", "ChalkFile=ABCDEFGH.CHK\n", true},
      {"a chalk name of 13 characters fails", "ChalkFile=ABCDEFGHI.CHK\n", false},
      {"a chalk name with a backslash fails", "ChalkFile=..\\X.CHK\n", false},
      {"a chalk name with a slash fails", "ChalkFile=A/X.CHK\n", false},
      {"a chalk name with a colon fails", "ChalkFile=C:X.CHK\n", false},
      {"a chalk name with two dots fails", "ChalkFile=X..CHK\n", false},
      {"a commentary name of 23 characters", "Commentary=" + std::string(23, 'c') + "\n", true},
      {"a commentary name of 24 characters fails", "Commentary=" + std::string(24, 'c') + "\n",
       false},
      {"a line of 120 characters", "Time=" + std::string(115, '1').replace(0, 1, "9") + "\n", true},
      {"a line of 121 characters fails", "Time=" + std::string(116, '1') + "\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("S.TXT", c.text);
    QCB_SCRIPT s;
    EXPECT_EQ(QcbReadScript("S.TXT", &s), c.starts ? 1 : 0);
  }
  QCB_SCRIPT s;
  EXPECT_EQ(QcbReadScript("NONE.TXT", &s), 0);
}

TEST_P(QcbTest, TheScriptSetsTheFramesFields) {
  WriteFile("S.TXT",
            "Frame=1\r\nphotono=7\r\nTime = x1500\r\nwIpE=9\r\nChalkFile= C.CHK \r\n"
            "SOUNDFILE=H01F1\r\nabc\r\nFrame=3\r\nWipe=4\r\nWipe=-1\r\nFrame=2\r\nCommentary=C\n");
  MthRandSeed(77);
  QCB_SCRIPT s;
  ASSERT_EQ(QcbReadScript("S.TXT", &s), 1);
  MthRandSeed(77);
  const i32 first = MthRandRange(QCB_WIPES), second = MthRandRange(QCB_WIPES);
  EXPECT_EQ(s.last, 3);
  EXPECT_EQ(s.frames[1].photo, 7);
  EXPECT_EQ(s.frames[1].time, 1500u);
  EXPECT_EQ(s.frames[1].wipe, first);
  EXPECT_STREQ(s.frames[1].chalk, "C.CHK");
  EXPECT_STREQ(s.frames[1].section, "H01F1");
  EXPECT_EQ(s.frames[3].wipe, second);  // "Wipe=-1" drew after the 4
  EXPECT_STREQ(s.commentary, "C");
  // The defaults of a frame the script does not name.
  EXPECT_EQ(s.frames[0].photo, QCB_NO_PHOTO);
  EXPECT_EQ(s.frames[0].time, QCB_DEFAULT_TIME);
  EXPECT_EQ(s.frames[0].wipe, -1);
  EXPECT_EQ(s.frames[2].chalk[0], 0);
}

// A number too long for its field saturates at the field's range: a photo of 65535 is none,
// a wipe of 127 is drawn, a frame out of range still refuses the script.
TEST_P(QcbTest, LongNumbersSaturateAtTheirFieldsRange) {
  struct {
    const char* line;
    bool starts;
    u16 photo;
    u32 time;
    i8 wipe;  // 99: drawn
  } cases[] = {
      {"Time=99999999999", true, QCB_NO_PHOTO, 4294967295u, -1},
      {"Time=4294967295", true, QCB_NO_PHOTO, 4294967295u, -1},
      {"Time=4294967294", true, QCB_NO_PHOTO, 4294967294u, -1},
      {"Time=-99999999999", true, QCB_NO_PHOTO, 0, -1},
      {"PhotoNo=99999999", true, QCB_NO_PHOTO, QCB_DEFAULT_TIME, -1},
      {"PhotoNo=65534", true, 65534, QCB_DEFAULT_TIME, -1},
      {"PhotoNo=-99999999999", true, 0, QCB_DEFAULT_TIME, -1},
      {"Wipe=99999999999", true, QCB_NO_PHOTO, QCB_DEFAULT_TIME, 99},
      {"Wipe=-99999999999", true, QCB_NO_PHOTO, QCB_DEFAULT_TIME, -128},
      {"Wipe=-2", true, QCB_NO_PHOTO, QCB_DEFAULT_TIME, -2},
      {"Frame=99999999999", false, 0, 0, 0},
      {"Frame=-1", false, 0, 0, 0},
      {"Frame=-99999999999", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFile("S.TXT", std::string("Frame=1\n") + c.line + "\n");
    QCB_SCRIPT s;
    ASSERT_EQ(QcbReadScript("S.TXT", &s), c.starts ? 1 : 0);
    if (!c.starts) continue;
    EXPECT_EQ(s.frames[1].photo, c.photo);
    EXPECT_EQ(s.frames[1].time, c.time);
    if (c.wipe == 99) {
      EXPECT_GE(s.frames[1].wipe, 0);
      EXPECT_LT(s.frames[1].wipe, QCB_WIPES);
    } else {
      EXPECT_EQ(s.frames[1].wipe, c.wipe);
    }
  }
}

// A script that cannot start leaves the game as it was: nothing hidden, no service asked.
TEST_P(QcbTest, AScriptThatFailsLeavesThePresentationUnstarted) {
  Screen();
  for (const char* text :
       {"Frame=50\n", "Frame=-3\n", "Kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk=1\n", ""}) {
    SCOPED_TRACE(text);
    if (*text)
      Script(text);
    else
      FilDelete("DISC\\course01\\GENERAL\\English\\HOLE01.ENG");
    QcbStart();
    EXPECT_EQ(QcbIsRunning(), 0);
    EXPECT_TRUE(WinTestStyle(qcb_, WSTYLE_HIDDEN));
    EXPECT_FALSE(WinTestStyle(other_, WSTYLE_HIDDEN));
    EXPECT_EQ(Rec().clicks_266, 0u);
    EXPECT_TRUE(Rec().speaking_set.empty());
  }
}

// --- Pictures and wipes ---

TEST_P(QcbTest, APhotoIsReducedByTakingEveryPixelOfItsRule) {
  std::vector<u16> photo(640 * 480);
  for (u32 i = 0; i < photo.size(); ++i) photo[i] = static_cast<u16>(i * 7 + i / 640);
  std::vector<u16> small(QCB_PICTURE_WIDTH * QCB_PICTURE_HEIGHT);
  QcbReducePhoto(photo.data(), small.data());
  for (u32 r : {0u, 1u, 95u, 191u})
    for (u32 c : {0u, 1u, 2u, 128u, 255u})
      EXPECT_EQ(small[r * 256 + c], photo[(r * 480 / 192) * 640 + c * 640 / 256]) << r << "," << c;
}

TEST_P(QcbTest, EveryWipeBringsInTheNewPictureAndRepaintsAsOften) {
  Screen();
  const u32 paints[QCB_WIPES] = {31, 25, 25, 32, 32, 32, 32};
  const std::vector<u16> old_picture = Picture(1), next = Picture(2);
  for (u16 wipe = 0; wipe < QCB_WIPES; ++wipe) {
    SCOPED_TRACE("wipe " + std::to_string(wipe));
    u16* px = Pixels();
    for (u32 y = 0; y < 192; ++y)
      std::memcpy(px + (y + 4) * 264 + 4, old_picture.data() + y * 256, 512);
    // At every repaint each pixel is the old picture's or the new one's (at its own place; the
    // slide takes the new pixels from the same row), and a pixel once new stays new.
    std::vector<bool> was_new(256 * 192, false);
    bool wrong = false, changed_back = false;
    u32 count = 0;
    static std::function<void()> check;
    check = [&] {
      ++count;
      const std::vector<u16> in = Inner();
      for (u32 i = 0; i < in.size(); ++i) {
        const bool is_new = in[i] == next[i];
        if (!is_new && in[i] != old_picture[i]) {
          const auto row = next.begin() + i / 256 * 256;
          if (wipe != 5 || std::find(row, row + 256, in[i]) == row + 256) wrong = true;
        }
        if (wipe != 5 && was_new[i] && !is_new) changed_back = true;
        was_new[i] = is_new;
      }
    };
    WinRegisterClass(CLS_QCB, 4, [](u16 w, u16 m, u16 a, u32 b) -> i16 {
      if (m == MSG_PAINT) check();
      return QcbWindowProc(w, m, a, b);
    });
    QcbWipe(wipe, next.data(), Pixels(), qcb_);
    WinRegisterClass(CLS_QCB, 4, CountingQcbProc);
    EXPECT_EQ(Inner(), next);
    EXPECT_EQ(count, paints[wipe] + 1);  // and the repaint after the full copy
    EXPECT_FALSE(wrong);
    EXPECT_FALSE(changed_back);
  }
}

// The dissolve's register runs through all 262,143 non-zero values; on the way it names every
// pixel of the picture.
TEST_P(QcbTest, TheDissolveTouchesEveryPixelBeforeItsRegisterReturns) {
  for (u32 seed : {1u, 0x1235u, 0xFFFFu}) {
    std::vector<bool> seen(256 * 192, false);
    u32 s = seed, steps = 0;
    do {
      u16 x, y;
      QcbDissolvePixel(s, &x, &y);
      ASSERT_LT(x, 256);
      ASSERT_LT(y, 192);
      seen[y * 256 + x] = true;
      s = QcbDissolveNext(s);
      ++steps;
    } while (s != seed && steps < 300000);
    EXPECT_EQ(steps, 262143u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 49152);
  }
}

// --- Chalk ---

TEST_P(QcbTest, AChalkLineIsThePlusBrushInColourTwentyClippedToThePicture) {
  u16 chalk = 0;
  if (GetParam() == 15)
    ScrPaletteTo555(QCB_CHALK_COLOUR, &chalk);
  else
    ScrPaletteTo565(QCB_CHALK_COLOUR, &chalk);
  ASSERT_NE(chalk, 0x1234);
  struct {
    i16 x0, y0, x1, y1;
    std::set<std::pair<i32, i32>> expected;  // picture points
  } cases[] = {
      {10,
       10,
       12,
       10,
       {{9, 10},
        {10, 10},
        {11, 10},
        {12, 10},
        {13, 10},
        {10, 9},
        {11, 9},
        {12, 9},
        {10, 11},
        {11, 11},
        {12, 11}}},
      {0, 0, 0, 0, {{0, 0}, {1, 0}, {0, 1}}},
      {255, 191, 255, 191, {{255, 191}, {254, 191}, {255, 190}}},
      {-3, 5, -1, 5, {{0, 5}}},
      {5,
       5,
       7,
       7,
       {{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}, {6, 6}, {7, 6}, {6, 7}, {7, 7}, {8, 7}, {7, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0));
    std::vector<u16> window(264 * 200, 0x1234);
    QcbDrawChalkLine(window.data(), c.x0, c.y0, c.x1, c.y1);
    std::set<std::pair<i32, i32>> drawn;
    for (i32 y = 0; y < 200; ++y)
      for (i32 x = 0; x < 264; ++x) {
        const u16 v = window[y * 264 + x];
        if (v == 0x1234) continue;
        EXPECT_EQ(v, chalk);
        drawn.insert({x - 4, y - 4});
      }
    EXPECT_EQ(drawn, c.expected);
  }
}

TEST_P(QcbTest, AChalkFileReadsAtMostAThousandEntriesAndEndsAfterThem) {
  std::vector<QCB_CHALK_ENTRY> many;
  for (u16 i = 0; i < 1200; ++i) many.push_back({static_cast<i16>(i % 256), 3, 5});
  WriteFile("C.CHK", Chalk(many));
  WriteFile("S.CHK", Chalk({{1, 2, 3}, {4, 5, 6}}) + "xyz");  // a cut entry and no end
  std::vector<u8> bytes(QCB_CHALK_BUFFER_SIZE, 7);
  EXPECT_EQ(QcbReadChalk("C.CHK", bytes.data()), 1000);
  EXPECT_EQ(QcbChalkEntry(bytes.data(), 999).x, 999 % 256);
  EXPECT_EQ(QcbChalkEntry(bytes.data(), 1000).x, -1);
  EXPECT_EQ(QcbReadChalk("S.CHK", bytes.data()), 2);
  EXPECT_EQ(QcbChalkEntry(bytes.data(), 1).word, 6u);
  EXPECT_EQ(QcbChalkEntry(bytes.data(), 1).y, 5);
  EXPECT_EQ(QcbChalkEntry(bytes.data(), 2).x, -1);
  EXPECT_EQ(QcbReadChalk("NONE.CHK", bytes.data()), 0);
  EXPECT_EQ(QcbChalkEntry(bytes.data(), 0).x, -1);
}

// --- Whole runs ---

TEST_P(QcbTest, FramesGiveWayAtTheirTimesFromTheStart) {
  Screen();
  Photos();
  Script(
      "Frame=0\nPhotoNo=1\nTime=3000\nFrame=1\nPhotoNo=2\nTime=6000\n"
      "Frame=2\nPhotoNo=3\nTime=9000\nWipe=1\n");
  WinSetTimer(100, screen_, QCB_SCENE_REDRAW_MESSAGE, 0, 0);
  QcbStart();
  ASSERT_EQ(QcbIsRunning(), 1);
  EXPECT_EQ(WinCountTimers(screen_, QCB_SCENE_REDRAW_MESSAGE), 0);
  const u32 start = Arrivals(QCB_CMD_START).at(0);
  EXPECT_TRUE(WinTestStyle(other_, WSTYLE_HIDDEN));
  EXPECT_FALSE(WinTestStyle(other_, WSTYLE_ENABLED));
  EXPECT_FALSE(WinTestStyle(qcb_, WSTYLE_HIDDEN));
  EXPECT_TRUE(WinTestStyle(qcb_, WSTYLE_ENABLED));
  EXPECT_FALSE(WinTestStyle(text_, WSTYLE_HIDDEN));
  EXPECT_FALSE(WinTestStyle(screen_, WSTYLE_HIDDEN));
  EXPECT_EQ(Rec().aim_drag_ends, 1u);
  EXPECT_EQ(Inner(), Reduced(1));
  Run(9500);
  const std::vector<u32> next = Arrivals(QCB_CMD_NEXT_FRAME);
  ASSERT_EQ(next.size(), 3u);
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_GE(next[i] - start, 3000 * (i + 1));
    EXPECT_LE(next[i] - start, 3000 * (i + 1) + 30);
  }
  // Frame 1, without a Wipe line, comes in by the dissolve (31 repaints), frame 2 by the box
  // closing in (25), each with the repaint of its full copy.
  std::vector<u32> wipe_paints;
  for (size_t i = 0; i + 1 < Rec().commands.size(); ++i)
    if (Rec().commands[i].first == QCB_CMD_NEXT_FRAME && i + 1 < Rec().paints_at.size())
      wipe_paints.push_back(Rec().paints_at[i + 1] - Rec().paints_at[i]);
  EXPECT_EQ(wipe_paints, (std::vector<u32>{32, 26, 0}));
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_EQ(Rec().clicks_266, 1u);
  EXPECT_EQ(Rec().pre_shot, 1u);
  EXPECT_TRUE(WinTestStyle(qcb_, WSTYLE_HIDDEN));
  // The commentary was silenced for the run and given its switch back.
  EXPECT_EQ(Rec().speaking_set, (std::vector<u16>{0, 1}));
}

TEST_P(QcbTest, ChalkStepsWaitTheirPausesAndAFramePastItsTimeGivesWayAtOnce) {
  Screen();
  Photos();
  WriteFile(Folder() + "A.CHK", Chalk({{10, 10, 0},
                                       {50, 10, 41 << 1 | 1},
                                       {50, 60, 30 << 1 | 1},
                                       {100, 100, 20 << 1},
                                       {120, 100, 1},
                                       {-1, 0, 0}}));
  Script("Frame=0\nPhotoNo=1\nTime=10\nChalkFile=A.CHK\nFrame=1\nPhotoNo=2\nTime=5000\n");
  QcbStart();
  Run(300);
  std::vector<u32> steps = Arrivals(QCB_CMD_CHALK_STEP);
  ASSERT_GE(steps.size(), 6u);
  // The first step comes at once; each next one after the entry's pause.
  const u32 pauses[] = {0, 41, 30, 20, 0};
  for (u32 i = 0; i < 5; ++i) {
    EXPECT_GE(steps[i + 1] - steps[i], pauses[i]) << i;
    EXPECT_LE(steps[i + 1] - steps[i], pauses[i] + 20) << i;
  }
  // Frame 0's time passed long before its strokes ended: 1002 right after the end entry.
  const std::vector<u32> next = Arrivals(QCB_CMD_NEXT_FRAME);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_LE(next[0] - steps[5], 20u);
}

TEST_P(QcbTest, APenMoveDrawsNothingAndAFrameWithoutChalkDrawsNoOldStrokes) {
  Screen();
  Photos();
  WriteFile(Folder() + "A.CHK",
            Chalk({{10, 10, 0}, {60, 10, 1}, {60, 80, 0}, {90, 80, 1}, {-1, 0, 0}}));
  Script(
      "Frame=0\nPhotoNo=1\nTime=500\nChalkFile=A.CHK\nFrame=1\nPhotoNo=2\nTime=1500\nWipe=3\n"
      "Frame=2\nPhotoNo=3\nTime=2500\nChalkFile=MISSING.CHK\n");
  QcbStart();
  Run(300);
  std::vector<u16> with_chalk = Reduced(1);
  std::vector<u16> window(264 * 200, 0);
  for (u32 y = 0; y < 192; ++y)
    std::memcpy(window.data() + (y + 4) * 264 + 4, with_chalk.data() + y * 256, 512);
  QcbDrawChalkLine(window.data(), 10, 10, 60, 10);
  QcbDrawChalkLine(window.data(), 60, 80, 90, 80);
  std::vector<u16> expected;
  for (u32 y = 0; y < 192; ++y)
    expected.insert(expected.end(), window.begin() + (y + 4) * 264 + 4,
                    window.begin() + (y + 4) * 264 + 260);
  EXPECT_EQ(Inner(), expected);  // and no line from (60, 10) down to (60, 80)
  Run(1000);
  EXPECT_EQ(Inner(), Reduced(2));
  Run(1000);
  EXPECT_EQ(Inner(), Reduced(3));
}

TEST_P(QcbTest, AScriptWithoutPhotosEndsWhenItsCaptionIsTyped) {
  Screen();
  Photos();
  Captions("[INTRO] \nWelcome to the first hole.\n");
  Script("Commentary=INTRO\nFrame=0\nTime=3000\nFrame=1\nTime=6000\n");
  QcbStart();
  ASSERT_EQ(QcbIsRunning(), 1);
  Run(2000);
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_EQ(Rec().clicks_266, 1u);
  EXPECT_EQ(Rec().pre_shot, 1u);
  EXPECT_STREQ(TypGetChannel(3)->line[3], "Welcome to the first hole.");
  EXPECT_TRUE(Arrivals(QCB_CMD_NEXT_FRAME).empty());
}

TEST_P(QcbTest, TheWindowStopsOnAClickEscapeAndCommandThreeAndDumpsOnD) {
  Screen();
  Photos();
  Script("Frame=0\nPhotoNo=1\nTime=5000\nFrame=1\nPhotoNo=2\nTime=9000\n");
  struct {
    const char* what;
    u16 message, wparam;
    bool stops;
  } cases[] = {
      {"a click", MSG_CLICK, 0, true},
      {"Escape", MSG_KEY, 27, true},
      {"command 3", MSG_COMMAND, 3, true},
      {"D", MSG_KEY, 'D', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rec().clicks_266 = 0;
    QcbStart();
    Run(100);
    ASSERT_EQ(QcbIsRunning(), 1);
    const bool had_report = FileExists("DEFRAG");
    WinSendMessage(qcb_, c.message, c.wparam, 0);
    EXPECT_EQ(QcbIsRunning(), c.stops ? 0 : 1);
    EXPECT_EQ(FileExists("DEFRAG"), had_report || (c.message == MSG_KEY && c.wparam == 'D'));
    EXPECT_EQ(Rec().clicks_266, c.stops ? 1u : 0u);
    if (c.stops) {
      EXPECT_EQ(WinCountTimers(qcb_, WIN_ANY), 0);
    }
    QcbStop();
  }
}

// Escape pressed while a wipe runs reaches the window through the main loop, after the wipe.
TEST_P(QcbTest, EscapeDuringAWipeStopsWhenTheWipeHasFinished) {
  Screen();
  Photos();
  Script("Frame=0\nPhotoNo=1\nTime=100\nFrame=1\nPhotoNo=2\nTime=9000\nWipe=1\n");
  QcbStart();
  static std::vector<u16> at_key;
  static bool pressed;
  static QcbTest* test;
  at_key.clear();
  pressed = false;
  test = this;
  WinRegisterClass(CLS_QCB, 4, [](u16 w, u16 m, u16 a, u32 b) -> i16 {
    // The first repaint of the wipe presses the key.
    if (m == MSG_PAINT && !pressed &&
        std::any_of(Rec().commands.begin(), Rec().commands.end(),
                    [](const std::pair<u16, u32>& c) { return c.first == QCB_CMD_NEXT_FRAME; })) {
      pressed = true;
      WinSetTimer(0, w, MSG_KEY, 27, 0);
    }
    if (m == MSG_KEY) at_key = test->Inner();
    return CountingQcbProc(w, m, a, b);
  });
  Run(400);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(at_key, Reduced(2));  // the wipe had run to its end
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_EQ(Rec().clicks_266, 1u);
}

TEST_P(QcbTest, HidingTheWindowRemovesItsTimedCommandsAndThirtyEightRestarts) {
  Screen();
  Photos();
  Script("Frame=0\nPhotoNo=1\nTime=5000\nFrame=1\nPhotoNo=2\nTime=9000\n");
  QcbStart();
  Run(100);
  ASSERT_GT(WinCountTimers(qcb_, MSG_COMMAND), 0);
  WinSendMessage(qcb_, MSG_HIDE, 0, 0);
  EXPECT_EQ(WinCountTimers(qcb_, MSG_COMMAND), 0);
  Rec().box_open = 1;
  Rec().commands.clear();
  WinSendMessage(qcb_, MSG_COMMAND, QCB_CMD_RESTART, 0);
  EXPECT_EQ(QcbIsRunning(), 1);
  EXPECT_EQ(Rec().box_closes, 1u);
  EXPECT_EQ(Rec().ambient_stops, 1u);
  EXPECT_EQ(Arrivals(QCB_CMD_START).size(), 1u);
  EXPECT_FALSE(WinTestStyle(qcb_, WSTYLE_HIDDEN));
  EXPECT_EQ(Inner(), Reduced(1));
  // Destroyed with the game screen, it leaves no presentation running and no timer.
  WinDestroyWindow(&screen_);
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_EQ(WinCountTimers(WIN_ANY, MSG_COMMAND), 0);
}

TEST_P(QcbTest, NothingStartsWhileASavedShotIsReplayed) {
  Screen();
  Photos();
  Script("Frame=0\nPhotoNo=1\nTime=5000\n");
  PmdSetReplay(1);
  QcbStart();
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_FALSE(WinTestStyle(other_, WSTYLE_HIDDEN));
}

TEST_P(QcbTest, TheReplayButtonShowsItsPressAndStartsThePresentation) {
  Screen();
  Photos();
  Script("Frame=0\nPhotoNo=1\nTime=5000\n");
  u16 button = 0;
  ASSERT_EQ(WinCreateWindow(&button, WID_QCBREPLAY, CLS_QCBREPLAYBUTTON, WSTYLE_ENABLED, 10, 400, 0,
                            0, screen_, 0),
            0);
  MEMHANDLE caption = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(7, &caption, &p, MID_WIN, 0), 0);
  std::memcpy(p, "Replay", 7);
  ASSERT_EQ(WinSetButtonText(button, caption, 0x818), 0);
  WinSetTextColours(button, QCB_NORMAL_COLOUR, 53);
  auto colour = [&] { return WinGetTextRecord(button)->text_colour; };
  WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(colour(), QCB_PRESS_COLOUR);
  WinSendMessage(button, MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(colour(), QCB_NORMAL_COLOUR);
  EXPECT_EQ(QcbIsRunning(), 0);
  WinSendMessage(button, MSG_LBUTTONDOWN, 0, 0);
  WinSendMessage(button, MSG_CLICK, button, 0);
  EXPECT_EQ(QcbIsRunning(), 1);
  EXPECT_EQ(Rec().box_closes, 1u);
  EXPECT_EQ(Rec().ambient_stops, 1u);
  EXPECT_EQ(colour(), QCB_NORMAL_COLOUR);
}

// With the saved switch on, the frame's sample plays as speech, heard in the capture at the
// level of speech, while its section types in 297; with it off the section still types and
// nothing is heard.
TEST_P(QcbTest, ACaptionTypesWithAndWithoutTheSpeakingSwitch) {
  Screen();
  Photos();
  ASSERT_EQ(StartSound(), 1);
  WriteFile(Folder() + "English/Q0100.SPK",
            sound_test::Segment(sound_test::Cosine(22050, 441, 8000)));
  Captions("[H01F0] Q0100.SPK\nHole one, par four.\n");
  Script("Frame=0\nPhotoNo=1\nTime=4000\nSoundFile=H01F0\n");
  // The level of the capture over 200 ms from the first sound heard after frame `from`.
  auto level_after = [](size_t from) {
    const std::vector<i16>& c = PltAudioCaptured();
    size_t onset = from;
    while (2 * onset < c.size() && c[2 * onset] == 0) ++onset;
    return sound_test::Rms(sound_test::Channel(0, onset, 4410));
  };
  // The sample played as speech on its own, at the format the presentation sets.
  SndSetOutputFormat(22050, 60);
  MEMHANDLE block = 0;
  size_t before = sound_test::CapturedFrames();
  TypPlaySpeech(TypLoadSpeech("DISC\\course01\\GENERAL\\English\\Q0100.SPK", &block), &block);
  Run(2500);
  const f64 level = level_after(before);
  ASSERT_GT(level, 500);
  MemFreeMemory(&block);
  for (u16 speaking : {1, 0}) {
    SCOPED_TRACE(speaking);
    Rec().speaking = speaking;
    before = sound_test::CapturedFrames();
    QcbStart();
    Run(50);
    bool speech = false;
    for (u32 v = 0; v < VOICE_COUNT; ++v)
      speech |= voice_get(v)->effect == SFX_SPEECH && dsound_is_playing(v);
    EXPECT_EQ(speech, speaking == 1);
    Run(1500);
    EXPECT_NEAR(level_after(before), speaking ? level : 0, level * 0.05);
    EXPECT_STREQ(TypGetChannel(3)->line[3], "Hole one, par four.");
    QcbStop();
  }
}

// The caption panel's lines, top first, joined by single spaces.
std::string PanelText() {
  std::string out;
  for (const char* line : TypGetChannel(3)->line) {
    std::string text(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) out += (out.empty() ? "" : " ") + text;
  }
  return out;
}

// Each frame's caption types into the cleared panel once the one before has been typed and
// spoken to its end: whatever the panel shows is the start of one caption, the captions come
// whole and one after another. Frame 1's speech outlasts its frame, so frame 2's caption waits
// for it while frame 2's photo shows.
TEST_P(QcbTest, EachCaptionReadsWholeInTheClearedPanelAfterTheOneBefore) {
  Screen();
  Photos();
  ASSERT_EQ(StartSound(), 1);
  WriteFile(Folder() + "English/Q0101.SPK",
            sound_test::Segment(sound_test::Cosine(22050 * 4, 441, 8000)));  // 4 s
  static const std::vector<std::string> captions = {
      "Hole 1, par 4, 424 yards from the championship tee. Keep right: bunkers guard the left "
      "of the fairway.",
      "Bunkers guard the green. The green sits above the fairway.",
      "The green slopes from right to left."};
  Captions("[H01F0]\n" + captions[0] + "\n[H01F1] Q0101.SPK\n" + captions[1] + "\n[H01F2]\n" +
           captions[2] + "\n");
  Script(
      "Frame=0\nPhotoNo=1\nTime=3000\nSoundFile=H01F0\nFrame=1\nPhotoNo=2\nTime=5000\n"
      "SoundFile=H01F1\nFrame=2\nPhotoNo=3\nTime=6000\nSoundFile=H01F2\n");
  // The panel after each of the window's messages (the caption types in them), and as frame 2
  // has come in.
  static std::vector<std::string> shown;
  static std::string frame_2_in;
  static u32 lines, next_frames;
  shown.clear();
  frame_2_in.clear();
  lines = next_frames = 0;
  WinRegisterClass(CLS_QCB, 4, [](u16 w, u16 m, u16 a, u32 b) -> i16 {
    const i16 r = CountingQcbProc(w, m, a, b);
    const std::string text = PanelText();
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    if (m == MSG_COMMAND && a == QCB_CMD_NEXT_FRAME && ++next_frames == 2) frame_2_in = text;
    u32 n = 0;
    for (const char* line : TypGetChannel(3)->line) n += line[0] != 0;
    lines = std::max(lines, n);
    return r;
  });
  QcbStart();
  Run(20000);
  EXPECT_EQ(QcbIsRunning(), 0);
  EXPECT_EQ(Inner(), Reduced(3));
  EXPECT_GE(lines, 3u) << "caption 0 scrolls";
  size_t caption = 0;
  std::vector<std::string> whole;
  for (const std::string& text : shown) {
    while (caption < captions.size() && captions[caption].compare(0, text.size(), text) != 0)
      ++caption;
    ASSERT_LT(caption, captions.size()) << "not the start of a caption in turn: " << text;
    if (text == captions[caption]) whole.push_back(text);
  }
  EXPECT_EQ(whole, captions);
  EXPECT_FALSE(frame_2_in.empty());
  EXPECT_EQ(captions[1].compare(0, frame_2_in.size(), frame_2_in), 0) << frame_2_in;
}

INSTANTIATE_TEST_SUITE_P(Layouts, QcbTest, ::testing::Values(15u, 16u));

// --- Damaged files ---

// The presentation's files through the corruption harness: a script of two frames, its first
// frame's chalk file and the caption file, each cut, with its numbers or fields at their edge
// values, and randomly changed. Each case runs the presentation under the virtual clock until
// it ends, or clicks it away after 20 s (a long pause is a wait, not a hang). A script that
// cannot be read does not start; a photo that is not the hole's is fatal through the photo
// cache; damaged chalk or captions leave that frame without strokes or caption. Nothing of
// the presentation's is left after it.
class QcbCorruptionTest : public QcbTest {
 protected:
  void SetUp() override {
    QcbTest::SetUp();
    Ready();
  }
  void Ready() {
    Screen();
    Photos();
    Script(ValidScript());
    WriteFile(Folder() + "C0100.CHK", ValidChalk());
    Captions(ValidCaptions());
  }
  static std::string ValidScript() {
    return "Commentary=H01F9\r\nFrame=0\r\nPhotoNo=1\r\nTime=1500\r\nWipe=2\r\n"
           "ChalkFile=C0100.CHK\r\nSoundFile=H01F0\r\nFrame=1\r\nPhotoNo=2\r\nTime=3000\r\n"
           "Wipe=5\r\n";
  }
  static std::string ValidChalk() {
    return DemoQcbEncodeChalk({{10, 10, 0},
                               {60, 10, 30 << 1 | 1},
                               {60, 80, 20 << 1 | 1},
                               {90, 80, 0},
                               {120, 100, 1},
                               {-1, 0, 0}});
  }
  static std::string ValidCaptions() {
    return DemoQcbSection("H01F9", "", {"Hole one."}, {0}) +
           DemoQcbSection("H01F0", "", {"Aim at the left of the bunker.", "Then a short iron."},
                          {0, 700});
  }
  // The presentation run to its end or clicked away; the fatal text of a refusal ("" for
  // none). Nothing of it is left after it, a refusal stopped.
  std::string Present() {
    const std::string refusal = CorruptFatalText([&] {
      QcbStart();
      for (u32 t = 0; t < 20000 && QcbIsRunning(); t += 250) Run(250);
      if (QcbIsRunning()) WinSendMessage(qcb_, MSG_CLICK, 0, 0);
    });
    QcbStop();
    EXPECT_EQ(QcbIsRunning(), 0);
    EXPECT_EQ(MemCountBlocks(MID_QCB), 0u);
    return refusal;
  }
  // Runs the cases with the file at `name` below the general folder; the counts of runs that
  // started, and of those refused by a fatal error (which must be the photo cache's: a photo
  // the hole's pack does not hold, or one that does not load).
  void RunCases(const std::string& name, const std::vector<CORRUPT_CASE>& cases, u32* started,
                u32* fatal) {
    const std::string valid = ReadFile(Folder() + name);
    CorruptRun(cases, [&](const CORRUPT_CASE& c) {
      SCOPED_TRACE(c.what);
      WriteFile(Folder() + name, c.bytes);
      const u32 before = static_cast<u32>(Arrivals(QCB_CMD_START).size());
      const std::string refusal = Present();
      if (!refusal.empty()) {
        ++*fatal;
        const bool photo_cache =
            refusal.rfind("The hole presentation could not load photo ", 0) == 0 ||
            (refusal.rfind("Unable to find ", 0) == 0 &&
             refusal.find(" in the photo pack") != std::string::npos);
        EXPECT_TRUE(photo_cache) << refusal;
      } else if (Arrivals(QCB_CMD_START).size() > before) {
        ++*started;
      }
      if (c.bytes == valid) {
        EXPECT_EQ(refusal, "");
      }
      WriteFile(Folder() + name, valid);
    });
  }
};

TEST_P(QcbCorruptionTest, ADamagedScriptDoesNotStartIsFatalForAPhotoNotTheHolesOrRuns) {
  const std::string script = ValidScript();
  u32 started = 0, fatal = 0;
  RunCases("English/HOLE01.ENG", CorruptCases(script, CorruptNumbersOf(script), 120, 45006),
           &started, &fatal);
  EXPECT_GT(started, 1u);
  EXPECT_GT(fatal, 0u);
}

TEST_P(QcbCorruptionTest, ADamagedChalkFileDrawsWhatItHoldsWithinThePicture) {
  const std::string chalk = ValidChalk();
  std::vector<CORRUPT_CASE> cases = CorruptCases(chalk,
                                                 CorruptTable(0, 6, QCB_CHALK_ENTRY_SIZE,
                                                              {{"x", 0, 2, CORRUPT_INTEGER},
                                                               {"y", 2, 2, CORRUPT_INTEGER},
                                                               {"word", 4, 4, CORRUPT_INTEGER}}),
                                                 120, 45007);
  // A file of 9000 bytes without an end mark: its first 1000 entries are drawn.
  std::vector<QCB_CHALK_ENTRY> long_run;
  for (u32 i = 0; i < 1125; ++i)
    long_run.push_back({static_cast<i16>(i % 300 - 20), static_cast<i16>(i % 211 - 10), 1});
  cases.push_back({"9000 bytes without an end mark", DemoQcbEncodeChalk(long_run)});
  u32 started = 0, fatal = 0;
  RunCases("C0100.CHK", cases, &started, &fatal);
  EXPECT_EQ(started, cases.size());
  EXPECT_EQ(fatal, 0u);
}

TEST_P(QcbCorruptionTest, ADamagedCaptionFileLeavesTheFrameWithoutItsCaption) {
  const std::string captions = ValidCaptions();
  const std::vector<CORRUPT_CASE> cases =
      CorruptCases(captions, CorruptNumbersOf(captions), 120, 45008);
  u32 started = 0, fatal = 0;
  RunCases("English/QCBTXT.ENG", cases, &started, &fatal);
  EXPECT_EQ(started, cases.size());
  EXPECT_EQ(fatal, 0u);
}

// A chalk file of exactly 1000 entries is read whole with the end after it; one more is cut.
TEST_P(QcbCorruptionTest, AChalkFileOfAThousandEntriesIsReadWholeAndOneMoreIsCut) {
  for (u16 count : {999, 1000, 1001}) {
    SCOPED_TRACE(count);
    std::vector<QCB_CHALK_ENTRY> entries(count, QCB_CHALK_ENTRY{7, 9, 1});
    WriteFile("C.CHK", DemoQcbEncodeChalk(entries));
    const std::unique_ptr<u8[]> exact = CorruptExactCopy(std::string(QCB_CHALK_BUFFER_SIZE, 0));
    EXPECT_EQ(QcbReadChalk("C.CHK", exact.get()), std::min<u16>(count, QCB_CHALK_ENTRIES));
    EXPECT_EQ(QcbChalkEntry(exact.get(), std::min<u16>(count, QCB_CHALK_ENTRIES)).x, -1);
    EXPECT_EQ(QcbChalkEntry(exact.get(), static_cast<u16>(std::min<u16>(count, 1000) - 1)).y, 9);
  }
}

INSTANTIATE_TEST_SUITE_P(Layout16, QcbCorruptionTest, ::testing::Values(16u));
}  // namespace
