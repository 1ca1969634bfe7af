// The lesson course and the lessons' media of the data kit: the description builds one hole,
// the course file's other lines repeating it; its checks pass as built and catch a hole that
// no longer fits the lessons' starts; the demo's disc holds the course with its tee preview,
// the clips and the ground behind them, the installation the course file and the lesson
// pictures, with the lessons menu's features under its hot spots.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/paths.h"
#include "core/settings.h"
#include "screens/lessons/scripts.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "support.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/lesson_course.h"
#include "tools/kit/pictures/lesson_screens.h"
#include "tools/kit/pictures/pictures.h"
#include "video/clip.h"
#include "video/named.h"

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
bool Exists(const std::string& path) { return std::filesystem::exists(path); }
const std::string demo = VERDANT_DEMO_DATA;

class LessonCourseTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::string error;
    ASSERT_TRUE(CbParseCourse(CbLessonCourseText(), &course_, &error)) << error;
    ASSERT_TRUE(CbBuildCourse(course_, CB_BUILD{}, false, &built_, &error)) << error;
    built_.holes.resize(1);
  }
  void TearDown() override {
    CbFreeHole(&info_);
    StartupTest::TearDown();
  }
  CB_COURSE course_;
  CB_BUILT built_;
  HOLE_INFO info_{};
};

TEST_F(LessonCourseTest, OneHoleIsBuiltAndTheCourseFilesOtherLinesRepeatIt) {
  EXPECT_EQ(course_.number, 0u);
  ASSERT_EQ(course_.holes.size(), u32{CRS_HOLES});
  for (const CB_HOLE_LINE& line : course_.holes) {
    EXPECT_EQ(line.design, "lesson");
    for (u32 t = 0; t < CB_TEE_SETS; ++t) EXPECT_EQ(line.stroke[t], course_.holes[0].stroke[t]);
  }
  const CB_HOLE& hole = *built_.holes[0];
  // The fixed tee of the lessons is the championship tee's middle; play runs toward -z.
  EXPECT_DOUBLE_EQ(hole.positions[TEE_CHM][0], -5.0);
  EXPECT_DOUBLE_EQ(hole.positions[TEE_CHM][1], 8.5);
  EXPECT_LT(hole.positions[CB_PIN][1], -400.0);
  const DEMO_COURSE values = CbCourseValues(course_, built_.holes);
  EXPECT_NEAR(values.holes[0].yards[TEE_CHM] * 0.9144, 430.0, 15.0);
  for (const DEMO_COURSE_HOLE& h : values.holes)
    for (u32 t = 0; t < CB_TEE_SETS; ++t) {
      EXPECT_EQ(h.par[t], 4);
      EXPECT_EQ(h.yards[t], values.holes[0].yards[t]);
    }
}

// The hole written and loaded through the program; each case changes what the checks are given.
TEST_F(LessonCourseTest, TheStartsChecksPassAsBuiltAndCatchAHoleThatNoLongerFits) {
  const DEMO_TARGET target{root_ + "/lesson/verdant", root_ + "/lesson/cd", true};
  std::string error;
  ASSERT_TRUE(CbWriteHoles(target, course_, built_.holes, &error)) << error;
  ASSERT_TRUE(DemoMapDrives(target));
  PthSetPath(PTH_CD, "D:\\VERDANT\\");
  CrsSetCurrentCourse(0);
  ASSERT_TRUE(CbLoadHole(1, &info_));
  CrsLoadHoleInfo();
  ASSERT_TRUE(CbCheckHole(*built_.holes[0], 1, &error)) << error;
  const struct {
    const char* what;
    std::function<void(CB_HOLE*)> change;
    const char* failure;  // "" passes
  } cases[] = {
      {"as built", [](CB_HOLE*) {}, ""},
      {"the pin 25 m further back", [](CB_HOLE* h) { h->positions[CB_PIN][1] -= 25; },
       "m from the pin"},
      {"the pin beside the first putting start",
       [](CB_HOLE* h) { h->positions[CB_PIN][0] = 7.5, h->positions[CB_PIN][1] = -414.5; },
       "first putting start is"},
      {"the pin far to the right", [](CB_HOLE* h) { h->positions[CB_PIN][0] += 80; },
       "lands off the fairway"},
      {"the green 40 m nearer the tee",
       [](CB_HOLE* h) {
         for (auto& v : h->areas[5].outline) v.second += 40;
       },
       "short of the green"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CB_HOLE hole = *built_.holes[0];
    c.change(&hole);
    error.clear();
    const bool passed = CbCheckLessonStarts(hole, &error);
    EXPECT_EQ(passed, !*c.failure) << error;
    if (*c.failure) {
      EXPECT_NE(error.find(c.failure), std::string::npos) << error;
    }
  }
}

TEST(LessonDemoDataTest, TheDiscHoldsTheLessonCourseAndTheInstallationItsCourseFile) {
  const std::string disc = demo + "/cd/VERDANT/", program = demo + "/verdant/";
  for (const char* name :
       {"course00/GENERAL/HOLE01.INF", "course00/GENERAL/HOLE01.LND", "course00/GENERAL/HOLE01.BRD",
        "course00/GENERAL/HOLE01.CIF", "course00/GENERAL/HOLE01.DBF", "course00/GENERAL/MATTER.TXT",
        "course00/GENERAL/divot00.grp", "course00/HOLE01/HOLE01.IND", "course00/HOLE01/HOLE01.CMP",
        "course00/HOLE01/TEEPOS.JPG", "LESSONS/intro.qvf", "LESSONS/handed.qvf",
        "LESSONS/VIDBACK.P24"})
    EXPECT_TRUE(Exists(disc + name)) << name;
  // Hole 1 alone; nothing of the course in the installation but its course file.
  EXPECT_FALSE(Exists(disc + "course00/GENERAL/HOLE02.INF"));
  EXPECT_TRUE(Exists(program + "COURSES/COURSE00.INF"));
  EXPECT_FALSE(Exists(program + "course00"));
  EXPECT_FALSE(Exists(demo + "/verdant.lesson-course"));
  u32 w = 0, h = 0;
  std::vector<u8> bgr;
  ASSERT_TRUE(DemoDecodeJpeg(Slurp(disc + "course00/HOLE01/TEEPOS.JPG"), &w, &h, &bgr));
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 480u);
}

// A TGA's width and height.
void TgaSize(const std::string& bytes, u16* w, u16* h) {
  ASSERT_GE(bytes.size(), 18u);
  *w = static_cast<u16>(static_cast<u8>(bytes[12]) | static_cast<u8>(bytes[13]) << 8);
  *h = static_cast<u16>(static_cast<u8>(bytes[14]) | static_cast<u8>(bytes[15]) << 8);
}

class LessonClipTest : public StartupTest {};

// Each clip, the lesson intro's and every one a script's SETVIDEO row names, opens in the
// program, of the size of the ground behind the video windows, a few frames in the quick
// installation; a clip whose line speaks of a stroke shows the golfer swinging (its frames
// differ), the others hold still.
TEST_F(LessonClipTest, TheClipsOpenAtTheVideoGroundsSize) {
  u16 ground_w = 0, ground_h = 0;
  TgaSize(Slurp(demo + "/cd/VERDANT/LESSONS/VIDBACK.P24"), &ground_w, &ground_h);
  EXPECT_EQ(ground_w, DEMO_LESSON_CLIP_W);
  EXPECT_EQ(ground_h, DEMO_LESSON_CLIP_H);
  std::vector<std::string> names = {"intro.qvf", "handed.qvf"};
  for (u8 script = 0; script < LES_SCRIPT_COUNT; ++script)
    for (const LESSON_SCRIPT_ROW* row = LesScriptRows(static_cast<LES_SCRIPT>(script));
         row->opcode != LES_OP_END; ++row)
      if (row->opcode == LES_OP_SETVIDEO &&
          std::find(names.begin(), names.end(), row->name) == names.end())
        names.push_back(row->name);
  EXPECT_EQ(names.size(), 20u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(demo + "/cd/VERDANT/LESSONS/" + name, root_ + "/" + name);
    ASSERT_EQ(VidLoadClip(name.c_str()), 0);
    EXPECT_EQ(VidGetFrameCount(), CB_QUICK_CLIP_FRAMES);
    u16 w = 0, h = 0;
    ASSERT_NE(VidGetFramePixels(&w, &h), nullptr);
    EXPECT_EQ(w, ground_w);
    EXPECT_EQ(h, ground_h);
    VidCloseClip();
  }
  const struct {
    const char* name;
    bool moves;
  } motion[] = {{"G03.qvf", true}, {"G11.qvf", true},  {"G09.qvf", true},
                {"G08.qvf", false}, {"G15.qvf", false}, {"outtro.qvf", true}};
  for (const auto& m : motion) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(VidLoadClip(m.name), 0);
    u16 w = 0, h = 0;
    ASSERT_EQ(VidDecodeFramePixels(0), 0);
    const u16* pixels = VidGetFramePixels(&w, &h);
    const std::vector<u16> first(pixels, pixels + w * h);
    ASSERT_EQ(VidDecodeFramePixels(CB_QUICK_CLIP_FRAMES - 1), 0);
    pixels = VidGetFramePixels(&w, &h);
    size_t changed = 0;
    for (size_t i = 0; i < first.size(); ++i) changed += first[i] != pixels[i];
    if (m.moves)
      EXPECT_GT(changed, 100u);
    else
      EXPECT_LT(changed, 20u);  // the coder's dithering at most
    VidCloseClip();
  }
}

// The logos a LOGO row shows: each keyed (its corners the key) and of the lesson badge's size.
TEST(LessonPictureTest, TheSectionsLogosAreKeyedBadgesOfOneSize) {
  const std::string data = demo + "/verdant/DATA/";
  u16 badge_w = 0, badge_h = 0;
  TgaSize(Slurp(data + "VDX_LOGO.TGA"), &badge_w, &badge_h);
  std::string badge;
  for (const char* name : {"VDX_LOGO.TGA", "POWER.TGA", "CURVE.TGA", "LOFT.TGA"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Slurp(data + name);
    u16 w = 0, h = 0;
    TgaSize(bytes, &w, &h);
    EXPECT_EQ(w, badge_w);
    EXPECT_EQ(h, badge_h);
    ASSERT_EQ(bytes.size(), 18u + w * h * 3u);
    for (size_t corner : {size_t{0}, size_t{w} - 1, size_t{w} * h - 1}) {
      const size_t o = 18 + corner * 3;
      EXPECT_EQ(static_cast<u8>(bytes[o]), 0xFF);  // blue, green, red: magenta
      EXPECT_EQ(static_cast<u8>(bytes[o + 1]), 0x00);
      EXPECT_EQ(static_cast<u8>(bytes[o + 2]), 0xFF);
    }
    // Each emblem is a picture of its own.
    EXPECT_NE(bytes, badge);
    if (badge.empty()) badge = bytes;
  }
}

TEST(LessonPictureTest, ThePicturesHaveTheirScreensSizesAndTheMapItsFeaturesUnderTheSpots) {
  const std::string data = demo + "/verdant/DATA/";
  const struct {
    const char* name;
    u16 least_w, most_w, least_h, most_h;
  } sizes[] = {
      {"PRACBACK.TGA", 640, 640, 480, 480}, {"INTROBG.TGA", 640, 640, 480, 480},
      {"SMALLPAN.TGA", 205, 428, 112, 112}, {"PANEL.TGA", 600, 630, 112, 112},
      {"HISTOGRM.TGA", 257, 400, 4, 30},    {"PLAYPAN.TGA", 256, 464, 20, 35},
      {"FEEDPAN.TGA", 256, 462, 20, 30},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    u16 w = 0, h = 0;
    TgaSize(Slurp(data + s.name), &w, &h);
    EXPECT_GE(w, s.least_w);
    EXPECT_LE(w, s.most_w);
    EXPECT_GE(h, s.least_h);
    EXPECT_LE(h, s.most_h);
  }
  for (const char* name : demo_mouse_pictures) EXPECT_TRUE(Exists(data + name + ".TGA")) << name;
  // The middle of each hot spot, a little left of its centre (a putting place's ball marker
  // stands there): tee, rough, four on the green, fairway, bunker.
  const std::string map = Slurp(data + "PRACBACK.TGA");
  auto at = [&](i32 x, i32 y) {
    const size_t o = 18 + (static_cast<size_t>(479 - y) * 640 + x) * 3;
    return std::vector<u8>{static_cast<u8>(map[o + 2]), static_cast<u8>(map[o + 1]),
                           static_cast<u8>(map[o])};
  };
  enum { TEE, ROUGH, GREEN, FAIRWAY, SAND };
  const int kinds[DEMO_LESSON_SPOTS] = {TEE, ROUGH, GREEN, GREEN, GREEN, GREEN, FAIRWAY, SAND};
  // Sand is light and warm; the grasses green, the rough darkest, the green lightest.
  auto kind_of = [](const std::vector<u8>& c) {
    if (c[0] > 180 && c[2] > 120) return static_cast<int>(SAND);
    if (c[1] < 120) return static_cast<int>(ROUGH);
    if (c[1] >= 185) return static_cast<int>(GREEN);
    return c[1] >= 172 ? static_cast<int>(TEE) : static_cast<int>(FAIRWAY);
  };
  for (u32 k = 0; k < DEMO_LESSON_SPOTS; ++k) {
    SCOPED_TRACE(k);
    const std::vector<u8> c =
        at(demo_lesson_spots[k][0] + DEMO_SPOT_W / 2 - 8, demo_lesson_spots[k][1] + DEMO_SPOT_H / 2);
    EXPECT_EQ(kind_of(c), kinds[k]) << int{c[0]} << "," << int{c[1]} << "," << int{c[2]};
  }
}
}  // namespace
