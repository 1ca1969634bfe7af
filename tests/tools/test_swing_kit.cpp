// The data kit's swing sets: the animation file's layout, the linkage and identity the builder
// derives from a film, the checker's refusals, and the demo sets read back by the program.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/settings.h"
#include "support.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/meter.h"
#include "swing/rle.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"

namespace {
const u16 KEY = 0xF81F;

class SwingKitTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
  }
};

// A small film: frames at the progress given, each with one opaque pixel per frame at the
// column given (relative to the ball), and a shirt pixel beside it; a shade map per frame.
DEMO_SWING TinyFilm(const std::vector<f64>& progress, u32 mask, i16 column = 3, i16 height = 8) {
  DEMO_SWING s{};
  s.code[0] = 'T';
  s.code[1] = 'F';
  s.club_mask = mask;
  s.reference_club = CLB_7I;
  s.width = 210;
  s.height = height;
  s.ball_x = 25;
  s.ball_y = static_cast<i16>(height - 1);
  s.foot_across = 40;
  s.foot_offset = -6;
  s.foot_spacing = 30;
  for (f64 p : progress) {
    const size_t area = size_t{210} * static_cast<size_t>(height);
    DEMO_SWING_FRAME f{std::vector<u16>(area, KEY), std::vector<u8>(area, 0), p};
    f.pixels[3 * 210 + s.ball_x + column] = 0x07E0;
    f.pixels[3 * 210 + s.ball_x + 4] = 200;
    f.shirt[3 * 210 + s.ball_x + 4] = 1;
    s.frames.push_back(f);
    s.shade.maps.push_back(std::vector<u8>(GOL_SHADE_CELLS, GOL_SHADE_NONE));
    s.shade.maps.back()[64 * 128 + 70] = 0;
  }
  s.shade.ball_x = s.shade.ball_y = 64;
  return s;
}
// The films as a set, with one-pixel stills from the twelve directions.
DEMO_SWING_SET TinySet(const std::vector<DEMO_SWING>& films) {
  DEMO_SWING_SET set;
  set.swings = films;
  DEMO_SWING still = TinyFilm({3}, 0);
  still.shade.maps.clear();
  for (auto& stills : set.stills) stills.assign(DEMO_STILL_ANGLES, still);
  return set;
}
const std::vector<f64> kSevenFrames = {0, 0.5, 1, 1.5, 2, 2.5, 3};

TEST_F(SwingKitTest, AnAnimationIsLaidOutAsTheProgramReadsIt) {
  const DEMO_S16 animation{30, 8, 5, 7, {"\x03\x07", "\x05\x03\x07", "\x07"}};
  const std::string bytes = DemoEncodeS16(animation);
  ASSERT_EQ(bytes.size(), 48u + 6 + 3 * 6);
  u8 header[48];
  std::memcpy(header, bytes.data(), 48);
  S16_HEADER h;
  RleParseHeader(header, &h);
  EXPECT_EQ(h.version, 0x0201);
  EXPECT_EQ(h.frame_count, 3);
  EXPECT_EQ(h.width, 30);
  EXPECT_EQ(h.height, 8);
  EXPECT_EQ(h.ball_x, 5);
  EXPECT_EQ(h.ball_y, 7);
  EXPECT_EQ(h.duration, 3);
  EXPECT_EQ(h.index_offset, 54u);
  for (u32 at : {0u, 1u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 24u, 25u, 30u, 40u, 47u})
    EXPECT_EQ(header[at], 0) << at;
  EXPECT_EQ(bytes.substr(48, 6), std::string("\x03\x07\x05\x03\x07\x07", 6));
  // Entries: the offset past each frame, then its time stamp.
  const std::string index = bytes.substr(54);
  EXPECT_EQ(index, std::string("\x32\0\0\0\0\0\x35\0\0\0\x01\0\x36\0\0\0\x02\0", 18));
}

TEST_F(SwingKitTest, TheLinkageFollowsTheReferenceClubsMeter) {
  // A film of 119 frames: an eased backswing to 50, a downswing even in its arc to 68.
  DEMO_SWING film = TinyFilm({}, 1);
  for (int f = 0; f <= 118; ++f) {
    const f64 p = f <= 50   ? (1 - std::cos(3.14159265358979 * f / 50)) / 2
                  : f <= 68 ? 1 + (f - 50) / 18.0
                            : 2 + (f - 68) / 50.0;
    film.frames.push_back({{}, {}, p});
  }
  SWING_LINKAGE l;
  std::string error;
  ASSERT_TRUE(DemoComputeLinkage(film, &l, &error)) << error;
  EXPECT_EQ(l.animation_tempo, 50);
  EXPECT_EQ(l.backswing_tempo, 50);
  EXPECT_EQ(l.top_frame, 50 * 32);
  EXPECT_EQ(l.impact_frame, 68 * 32);
  EXPECT_EQ(l.last_frame, 118 * 32);
  const i16 meters[8] = {0, 457, 914, 1371, 1828, 2285, 2742, 3200};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.rows[i].meter, meters[i]);
    // Where the film puts the club at the backswing frame, the 7 iron's meter reads the row.
    const f64 frame = l.rows[i].backswing / 32.0;
    const f64 u = (1 - std::cos(3.14159265358979 * frame / 50)) / 2;
    f64 ease = 0;
    EXPECT_NEAR(MouMeterBackswingPercent(CLB_7I, u, &ease), meters[i] / 32.0, 0.15);
    // The same point of the arc on the way down, and the same share of the follow-through.
    EXPECT_NEAR(l.rows[i].downswing, 32 * (50 + 18 * (1 - u)), 1.0);
    EXPECT_NEAR(l.rows[i].finish, 32 * (68 + 50 * u), 2.0);
  }
  EXPECT_EQ(l.rows[0].backswing, 0);
  EXPECT_EQ(l.rows[0].downswing, l.impact_frame);
  EXPECT_EQ(l.rows[0].finish, l.impact_frame);
  EXPECT_EQ(l.rows[7].backswing, l.top_frame);
  EXPECT_EQ(l.rows[7].finish, l.last_frame);
  EXPECT_TRUE(SwgIsLinkageSound(&l));

  // A film whose progress does not rise through the three phases has no linkage.
  for (const std::vector<f64>& bad :
       {std::vector<f64>{0, 1, 1, 2, 3}, {0, 0.5, 1.5, 2.5, 3}, {0, 1, 2}}) {
    EXPECT_FALSE(DemoComputeLinkage(TinyFilm(bad, 1), &l, &error));
  }
}

TEST_F(SwingKitTest, TheFeetAreMeasuredInGolferUnits) {
  // One film pixel at 100 % is 1144 / 764 golfer units before the course kit's cameras.
  EXPECT_NEAR(DemoGolferUnitsPerPixel(), 1144.4 / 764, 0.001);
  SWING_INFO info;
  std::string error;
  DEMO_SWING film = TinyFilm(kSevenFrames, 0x40000);
  film.stance_angle = -7;
  film.slope_across = 3;
  film.slope_along = -2;
  ASSERT_TRUE(DemoMakeSwingInfo(film, 4, &info, &error)) << error;
  EXPECT_EQ(info.identity.foot_across, 60);  // 40 x 1.498
  EXPECT_EQ(info.identity.foot_offset, -9);
  EXPECT_EQ(info.identity.foot_spacing, 45);
  EXPECT_EQ(info.identity.swing_id, 4);
  EXPECT_EQ(info.identity.stance_angle, -7);
  EXPECT_EQ(info.identity.slope_across, 3);
  EXPECT_EQ(info.identity.slope_along, -2);
  EXPECT_EQ(info.club_mask, 0x40000u);
  film.foot_across = 1000;
  film.foot_offset = -1000;
  ASSERT_TRUE(DemoMakeSwingInfo(film, 4, &info, &error));
  EXPECT_EQ(info.identity.foot_across, 255);
  EXPECT_EQ(info.identity.foot_offset, -128);
}

TEST_F(SwingKitTest, TheCheckerRefusesWhatTheProgramCouldNotPlay) {
  const std::string folder = root_ + "/SWINGS/MPLR0001";
  std::string error;
  // A sound set: one swing for every club.
  ASSERT_TRUE(DemoBuildSwingSet(folder, TinySet({TinyFilm(kSevenFrames, 0x7FFFF)}), &error))
      << error;
  ASSERT_TRUE(DemoCheckSwingSet(1, &error)) << error;

  struct Case {
    const char* what;
    std::vector<DEMO_SWING> swings;
    void (*damage)(std::string* animation);
    const char* fault;
    const char* file = "TF000.S16";  // the file damaged
  } cases[] = {
      {"a club without a swing",
       {TinyFilm(kSevenFrames, 0x3FFFF)},
       nullptr,
       "no swing serves club 18"},
      {"a pixel beyond the golfer's span",
       {TinyFilm(kSevenFrames, 0x7FFFF, 181)},
       nullptr,
       "golfer's span"},
      {"a pixel left of the span",
       {TinyFilm(kSevenFrames, 0x7FFFF, -21)},
       nullptr,
       "golfer's span"},
      {"a wrong time stamp",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       [](std::string* bytes) { (*bytes)[bytes->size() - 2] = 9; },  // the last frame's stamp
       "time stamp 9"},
      {"a frame whose colours run past its code",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       // Frame 0's first row end becomes 66 literal pixels.
       [](std::string* bytes) { (*bytes)[48] = static_cast<char>(RLE_LONG_LITERAL); },
       "frame 0 does not decode"},
      {"a frame short of the linkage",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       [](std::string* bytes) { (*bytes)[12] = 6; },
       "does not match its linkage"},
      {"a shade file of another version",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       [](std::string* bytes) { (*bytes)[4] = 4; },
       "TF000.SHD: not of version 0x105",
       "TF000.SHD"},
      {"a shade file short of a map",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       [](std::string* bytes) { (*bytes)[22] = 6; },
       "TF000.SHD: its frame count is not its film's 7",
       "TF000.SHD"},
      {"a shade file whose index runs past its end",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       [](std::string* bytes) { bytes->pop_back(); },
       "its index and data do not fill it",
       "TF000.SHD"},
      {"a missing shade file",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       nullptr,
       "TF000.SHD: missing",
       "TF000.SHD"},
      {"a missing still",
       {TinyFilm(kSevenFrames, 0x7FFFF)},
       nullptr,
       "PTS330.S16: missing",
       "PTS330.S16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(DemoBuildSwingSet(folder, TinySet(c.swings), &error)) << error;
    const std::string file = std::string("SWINGS/MPLR0001/") + c.file;
    if (c.damage) {
      std::string bytes = ReadFile(file);
      c.damage(&bytes);
      WriteFile(file, bytes);
    } else if (std::string(c.file) != "TF000.S16") {
      std::filesystem::remove(root_ + "/" + file);
    }
    EXPECT_FALSE(DemoCheckSwingSet(1, &error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_NE(error.find("MPLR0001\\"), std::string::npos) << error;
  }
  // Films the program could not build at 150 %: one too tall for its maps with the shear of a
  // slope of 0.3 (258 rows make 387, and 315 columns a shear of 94), one mostly shirt, whose
  // tinted pixels take two bytes each once re-encoded, beyond the program's estimate.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(
      DemoBuildSwingSet(folder, TinySet({TinyFilm(kSevenFrames, 0x7FFFF, 3, 258)}), &error));
  EXPECT_FALSE(DemoCheckSwingSet(1, &error));
  EXPECT_NE(error.find("TF000.S16: at 150 % on a slope of 0.3 it outgrows"), std::string::npos)
      << error;
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(
      DemoBuildSwingSet(folder, TinySet({TinyFilm(kSevenFrames, 0x7FFFF, 3, 257)}), &error));
  EXPECT_TRUE(DemoCheckSwingSet(1, &error)) << error;
  DEMO_SWING shirt = TinyFilm(kSevenFrames, 0x7FFFF);
  for (DEMO_SWING_FRAME& f : shirt.frames)
    for (i32 at = 0; at < 210 * 8; ++at)
      if (at % 210 >= 25 && at % 210 < 175) {
        f.pixels[at] = 180;
        f.shirt[at] = 1;
      }
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(DemoBuildSwingSet(folder, TinySet({shirt}), &error));
  EXPECT_NE(FatalText([&] { DemoCheckSwingSet(1, &error); }).find("Insuff. mem for resizing anim"),
            std::string::npos);
  EXPECT_STREQ(DemoCheckedFile(), "C:\\SWINGS\\MPLR0001\\TF000.S16");

  // A missing animation, and a catalogue the program's reader refuses: fatal, naming the file.
  std::filesystem::remove(folder + "/TF000.S16");
  EXPECT_FALSE(DemoCheckSwingSet(1, &error));
  EXPECT_NE(error.find("C:\\SWINGS\\MPLR0001\\TF000.S16: missing"), std::string::npos) << error;
  WriteFile("SWINGS/MPLR0001/SWING.BIN", std::string("\x02\x02\x01\x00\xFF\x00", 6));
  EXPECT_EQ(FatalText([&] { DemoCheckSwingSet(1, &error); }),
            "Mismatch of swing info size and number of swings\r\n");
  EXPECT_STREQ(DemoCheckedFile(), "C:\\SWINGS\\MPLR0001\\SWING.BIN");
}

TEST_F(SwingKitTest, TheQuickDemoSetReadsBackThroughTheProgram) {
  DEMO_TARGET target{root_, root_ + "/cd", true};
  ASSERT_TRUE(DemoWriteSettings(target));
  ASSERT_TRUE(DemoWriteSwingSets(target));
  // Sets 1 and 129 (the man's and the woman's of model 1), installed; their golfers alone in
  // the list.
  ASSERT_EQ(CfgLoadSettings(), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(1), 1);
  EXPECT_EQ(CfgIsSwingSetInstalled(2), 0);
  EXPECT_EQ(CfgIsSwingSetInstalled(129), 1);
  EXPECT_EQ(ReadFile("golfers.ini"),
            "[Male]\r\nAlastair Reid, 1, 0\r\n[Female]\r\nFiona Lennox, 1, 0\r\n");
  // The generator is deterministic: the files are those of the test run's installation, byte
  // for byte, and no more.
  const std::string fixture = std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001";
  u32 files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(fixture)) {
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(ReadFile("SWINGS/MPLR0001/" + name) == bytes) << name;
    ++files;
  }
  // The catalogue, three swings with their shade files, three clips with theirs, 24 stills.
  EXPECT_EQ(files, 1u + 3 * 2 + 3 * 2 + 24);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/SWINGS/MPLR0001"),
                          std::filesystem::directory_iterator()),
            files);
  SwgLoadSwingInfo(1);
  ASSERT_EQ(SwgGetSwingCount(), 3);
  const struct {
    const char* file;
    u32 mask;
    i16 top, impact, last;
  } swings[3] = {{"DR000", 0x7F, 50, 68, 118},
                 {"IR000", 0x3FF80, 50, 68, 118},
                 {"PT000", 0x40000, 30, 45, 75}};
  for (u8 s = 0; s < 3; ++s) {
    SCOPED_TRACE(swings[s].file);
    SWING_IDENTITY id;
    SWING_LINKAGE link;
    SwgGetSwingInfo(&id, s);
    SwgGetSwingLinkage(&link, s);
    char name[64] = "";
    SwgAppendSwingFileName(name, sizeof name, s);
    EXPECT_STREQ(name, swings[s].file);
    EXPECT_EQ(id.swing_id, s);
    EXPECT_EQ(id.stance_angle, 0);
    EXPECT_EQ(id.slope_across, 0);
    EXPECT_EQ(id.slope_along, 0);
    // The feet of a man of 1.80 m: half a metre to 1.2 m from the ball, a stance of 0.2 to
    // 0.6 m, the ball between the feet (124 units a metre).
    EXPECT_GT(id.foot_across, 62);
    EXPECT_LT(id.foot_across, 149);
    EXPECT_GT(id.foot_spacing, 25);
    EXPECT_LT(id.foot_spacing, 75);
    EXPECT_GT(id.foot_offset, 0);
    EXPECT_LT(id.foot_offset, id.foot_spacing);
    EXPECT_EQ(link.top_frame, swings[s].top * 32);
    EXPECT_EQ(link.impact_frame, swings[s].impact * 32);
    EXPECT_EQ(link.last_frame, swings[s].last * 32);
    for (u16 club = 0; club < TOTAL_CLUBS; ++club) {
      MEMHANDLE list = 0;
      const u16 found = SwgListValidSwings(&list, club);
      SWING_IDENTITY first{};
      void* p = nullptr;
      if (found && MemGetPointerFromID(list, &p) == 0) std::memcpy(&first, p, sizeof first);
      MemFreeMemory(&list);
      EXPECT_EQ(found, 1) << club;
      if (swings[s].mask >> club & 1) {
        EXPECT_EQ(first.swing_id, s) << club;
      }
    }
  }
  std::string error;
  EXPECT_TRUE(DemoCheckSwingSet(1, &error)) << error;
}

TEST_F(SwingKitTest, TheFilmShowsALeftHandedGolferRightOfTheBall) {
  for (u8 kind : {DEMO_DRIVER, DEMO_IRON, DEMO_PUTTER}) {
    SCOPED_TRACE(int(kind));
    DEMO_SWING film = DemoFilmSwing(demo_golfer_models[2], kind);
    ASSERT_EQ(film.frames.size(), kind == DEMO_PUTTER ? 76u : 119u);
    EXPECT_LT(film.ball_x, film.width / 4);
    // At address the golfer stands right of the ball with the club's head at it.
    const DEMO_SWING_FRAME& address = film.frames[0];
    i64 sum = 0, count = 0;
    bool at_ball = false;
    for (i32 y = 0; y < film.height; ++y)
      for (i32 x = 0; x < film.width; ++x) {
        const size_t at = static_cast<size_t>(y) * film.width + x;
        if (address.pixels[at] == KEY && !address.shirt[at]) continue;
        sum += x;
        ++count;
        at_ball |= std::abs(x - film.ball_x) <= 3 && std::abs(y - film.ball_y) <= 3;
      }
    EXPECT_GT(sum / count, film.ball_x + 40);
    EXPECT_TRUE(at_ball);
    // Every frame within the span, and decodable, through the checker.
    std::string error;
    film.club_mask = 0x7FFFF;
    ASSERT_TRUE(DemoBuildSwingSet(root_ + "/SWINGS/MPLR0001", TinySet({film}), &error)) << error;
    EXPECT_TRUE(DemoCheckSwingSet(1, &error)) << error;
  }
}
}  // namespace
