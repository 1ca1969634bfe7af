// Divots and splashes: the course's groups loaded from the kit's packed file (and refused when
// damaged), the sizes and strengths of the launches, the splash's timing, the drawn height and
// pixels in both layouts, settling and the wait after the shot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/provider.h"
#include "course/scene/divot.h"
#include "course/views.h"
#include "gfx/screen_fixture.h"
#include "platform/clock.h"
#include "swing/altview.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/divots.h"

namespace {
const i32 M = 65536;

class DivotTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
    const CAMERA_VIEW level{0, 0, 0, 0, 16384, 0, 16384, 640, 640};
    CamSetView(&level, 0);
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    OptSetOption(OPT_DIVOTS, 1);
    OptSetOption(OPT_SPLASHES, 1);
    PhyInitClubTable();
    groups_ = DemoDivotGroups(1);
    members_ = DemoDivotMembers(groups_, 1);
  }
  void Install(const std::vector<DEMO_MEMBER>& members) {
    std::string packed, error;
    ASSERT_TRUE(DemoBuildPacked(members, &packed, &error)) << error;
    WriteFile("DISC/course01/GENERAL/divot01.grp", packed);
  }
  void Load() {
    Install(members_);
    ASSERT_EQ(DivInit(), 1);
  }
  DEMO_MEMBER* Member(const std::string& name) {
    for (DEMO_MEMBER& m : members_)
      if (m.name == name) return &m;
    return nullptr;
  }
  // The golfer's picture angle in view 0: a left-handed player with the ball at the point ahead
  // of the camera, aiming that many degrees from the camera's heading.
  static void SetPictureAngle(u16 angle, const i32 ball[3]) {
    static i32 at[3];
    static u16 aim;
    std::memcpy(at, ball, sizeof at);
    aim = angle;
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.golfer_span = nullptr;
      p.is_left_handed = [] { return u16{1}; };
      p.ball_position = [](i32 out[3]) { std::memcpy(out, at, sizeof at); };
      p.stance_swing = nullptr;
      p.club = nullptr;
      p.attribute = [](u16 attribute) -> u16 { return attribute == 30 ? aim : 0; };
    });
    ASSERT_EQ(AnmAltViewAngle(0), angle);
  }
  static void Point(f64 x, f64 y, f64 z, i32 out[3]) {
    out[0] = static_cast<i32>(x * M);
    out[1] = static_cast<i32>(y * M);
    out[2] = static_cast<i32>(z * M);
  }
  static bool NoGroupLoaded() {
    for (u16 k = 0; k < DIV_KINDS; ++k)
      for (u16 s = 0; s < DIV_SIZES; ++s)
        for (u16 d = 0; d < DIV_SIDES; ++d)
          if (DivGetGroup(k, s, d)->data) return false;
    return true;
  }
  // The effect's frame drawn into its sprite's image over a background: the image.
  std::vector<u16> Draw(DIV_EFFECT* e, u16 background, u16* result) {
    e->sprite.draw = DivDrawEffect;
    e->sprite.x0 = e->x0;
    e->sprite.y0 = e->y0;
    e->sprite.x1 = e->x1;
    e->sprite.y1 = e->y1;
    EXPECT_EQ(OvlAddToFrame(&e->sprite), 1);
    const size_t n = static_cast<size_t>((e->x1 - e->x0) * (e->y1 - e->y0));
    void* p = nullptr;
    EXPECT_EQ(MemGetPointerFromID(e->sprite.image, &p), 0);
    std::fill_n(static_cast<u16*>(p), n, background);
    *result = DivDrawEffect(&e->sprite);
    const u16* image = static_cast<const u16*>(p);
    return std::vector<u16>(image, image + n);
  }
  void TearDown() override {
    DivOverlayEndShot();
    DivStopAll();
    LayoutTest::TearDown();
  }
  std::vector<DEMO_DIVOT_GROUP> groups_;
  std::vector<DEMO_MEMBER> members_;
};

const DEMO_DIVOT_GROUP* KitGroup(const std::vector<DEMO_DIVOT_GROUP>& groups, const char* stem) {
  for (const DEMO_DIVOT_GROUP& g : groups)
    if (g.stem == stem) return &g;
  return nullptr;
}

// Every group of the kit's file, frame for frame as drawn; the palette in the layout with its
// colour key and whitening levels; the scratch frame sized for the largest group.
TEST_P(DivotTest, TheKitsGroupsLoadWithTheirFramesPaletteAndLevels) {
  Load();
  EXPECT_EQ(DivDivotsOn(), 1);
  EXPECT_EQ(DivSplashesOn(), 1);
  const char kinds[] = "sdgrw";
  u32 largest = 0;
  for (u16 k = 0; k < DIV_KINDS; ++k)
    for (u16 s = 0; s < (k < 3 ? 3 : 1); ++s)
      for (u16 d = 0; d < (k < 4 ? 3 : 1); ++d) {
        std::string stem = std::string("01") + kinds[k] + "__";
        if (k < 3) stem[3] = "sml"[s];
        if (k < 4) stem[4] = "ncp"[d];
        const DEMO_DIVOT_GROUP* kit = KitGroup(groups_, stem.c_str());
        ASSERT_NE(kit, nullptr) << stem;
        const DIV_GROUP* g = DivGetGroup(k, s, d);
        ASSERT_NE(g->data, 0) << stem;
        EXPECT_EQ(g->frame_count, static_cast<i32>(kit->frames.size())) << stem;
        EXPECT_EQ(g->width, kit->width);
        EXPECT_EQ(g->height, kit->height);
        EXPECT_EQ(g->hot_x, kit->hot_x);
        EXPECT_EQ(g->hot_y, kit->hot_y);
        char scale[32];
        std::snprintf(scale, sizeof scale, "%.3f", static_cast<f64>(kit->scale));
        EXPECT_EQ(g->scale, static_cast<i32>(std::strtof(scale, nullptr) * 65536.0)) << stem;
        EXPECT_EQ(g->whiten, k == DIV_WATER);
        EXPECT_EQ(g->hold_last, k == DIV_FLYING_DIVOT || k == DIV_DIVOT_SCAR);
        largest = std::max(largest, static_cast<u32>(kit->width * kit->height));
        void* code = nullptr;
        ASSERT_EQ(MemGetPointerFromID(g->data, &code), 0);
        for (i32 f = 0; f < g->frame_count; ++f) {
          const u32 pixels = static_cast<u32>(g->width * g->height);
          std::vector<u8> frame(pixels);
          ASSERT_EQ(DivDecodeRle(static_cast<const u8*>(code) + g->offsets[f],
                                 g->offsets[f + 1] - g->offsets[f], frame.data(), pixels),
                    pixels);
          // Stored bottom row first.
          for (i32 y = 0; y < g->height; ++y)
            ASSERT_TRUE(std::equal(frame.begin() + y * g->width, frame.begin() + (y + 1) * g->width,
                                   kit->frames[f].begin() + (g->height - 1 - y) * g->width))
                << stem << " frame " << f << " row " << y;
        }
      }
  EXPECT_EQ(DivGetScratchSize(), largest);
  u8 bgr[768];
  DemoDivotPalette(bgr);
  const u16* palette = DivGetPalette();
  EXPECT_EQ(palette[DEMO_DIV_KEY], DspColourKey);
  for (u32 i = 1; i < 256; ++i) {
    ASSERT_EQ(palette[i], Pack(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i])) << i;
    ASSERT_NE(palette[i], DspColourKey) << i;
  }
  for (u32 l = 0; l < 16; ++l) EXPECT_EQ(DivGetWhitening()[l], l);

  // Divots alone: the splash groups stay out; switching the splashes on loads them.
  DivStopAll();
  EXPECT_TRUE(NoGroupLoaded());
  OptSetOption(OPT_SPLASHES, 0);
  ASSERT_EQ(DivInit(), 1);
  EXPECT_NE(DivGetGroup(DIV_FLYING_DIVOT, 0, 0)->data, 0);
  EXPECT_EQ(DivGetGroup(DIV_WATER, 0, 0)->data, 0);
  EXPECT_EQ(DivGetGroup(DIV_SAND_SPRAY, 1, 1)->data, 0);
  EXPECT_EQ(DivInit(), 0) << "already loaded";
  DivApplyOptions();
  EXPECT_EQ(DivSplashesOn(), 0) << "the options as enabled: nothing";
  OptSetOption(OPT_SPLASHES, 1);
  DivApplyOptions();
  EXPECT_EQ(DivSplashesOn(), 1);
  EXPECT_NE(DivGetGroup(DIV_WATER, 0, 0)->data, 0);
  OptSetOption(OPT_DIVOTS, 0);
  OptSetOption(OPT_SPLASHES, 0);
  DivApplyOptions();
  EXPECT_TRUE(NoGroupLoaded());
  EXPECT_EQ(DivDivotsOn() | DivSplashesOn(), 0);
}

// A damaged file fails the loading without reading or writing outside a block, and the effects
// stay off.
TEST_P(DivotTest, DamagedMembersFailTheLoading) {
  u8 bgr[768];
  DemoDivotPalette(bgr);
  const std::string hot = Member("hotsp01.txt")->bytes;
  auto replace_line = [&](const std::string& stem, const std::string& line) {
    const size_t at = hot.find(stem + " ");
    const size_t end = hot.find('\n', at);
    return hot.substr(0, at) + line + hot.substr(end);
  };
  // 36 frames of the water splash, named on from its last.
  std::vector<DEMO_MEMBER> extra;
  const DEMO_DIVOT_GROUP* water = KitGroup(groups_, "01w__");
  for (u32 f = static_cast<u32>(water->frames.size()); f < 36; ++f) {
    char name[16];
    std::snprintf(name, sizeof name, "01w__%03u.tga", f);
    extra.push_back({name, DemoEncodeMappedTga(80, 80, water->frames[0], bgr)});
  }
  std::string truncated = Member("01ssn001.tga")->bytes;
  truncated.resize(truncated.size() - 5);
  const std::vector<u8> small(40 * 40, 0);
  std::string wrong_type = Member("01dsn002.tga")->bytes;
  wrong_type[2] = 1;
  struct Case {
    const char* what;
    std::string member, bytes;
    bool with_extra;
  } cases[] = {
      {"36 frames", "hotsp01.txt", replace_line("01w__", "01w__ 40 76 0 35 2.5"), true},
      {"last below first", "hotsp01.txt", replace_line("01w__", "01w__ 40 76 5 4 2.5"), false},
      {"first beyond 5000", "hotsp01.txt", replace_line("01w__", "01w__ 40 76 5001 5002 2.5"),
       false},
      {"a value beyond 32 bits", "hotsp01.txt",
       replace_line("01w__", "01w__ 99999999999 76 0 13 2.5"), false},
      {"four values", "hotsp01.txt", replace_line("01w__", "01w__ 40 76 0 13"), false},
      {"no line", "hotsp01.txt", replace_line("01w__", "01x__ 40 76 0 13 2.5"), false},
      // The map read after an id field would run 10 bytes past this member.
      {"a palette with an id field", "01dsc001.tga",
       DemoEncodeMappedTga(1, 1, {0}, bgr, std::string(10, 'i')).substr(0, 786), false},
      {"a short palette", "01dsc001.tga", DemoEncodeMappedTga(1, 1, {0}, bgr).substr(0, 785),
       false},
      {"a truncated frame", "01ssn001.tga", truncated, false},
      {"a frame of another size", "01ssn002.tga", DemoEncodeMappedTga(40, 40, small, bgr), false},
      {"a frame of another type", "01dsn002.tga", wrong_type, false},
      {"no frame", "01r_c000.tga", "", false},
  };
  for (const Case& c : cases) {
    std::vector<DEMO_MEMBER> members = members_;
    if (c.with_extra) members.insert(members.end(), extra.begin(), extra.end());
    for (DEMO_MEMBER& m : members)
      if (m.name == c.member) m.bytes = c.bytes;
    Install(members);
    EXPECT_EQ(DivInit(), 0) << c.what;
    EXPECT_EQ(DivDivotsOn() | DivSplashesOn(), 0) << c.what;
    EXPECT_TRUE(NoGroupLoaded()) << c.what;
    EXPECT_EQ(DivGetScratchSize(), 0u) << c.what;
  }
  // The same palette with its id field and the whole map loads.
  Member("01dsc001.tga")->bytes = DemoEncodeMappedTga(1, 1, {0}, bgr, std::string(10, 'i'));
  Load();
  EXPECT_EQ(DivGetPalette()[DEMO_DIV_SAND],
            Pack(bgr[3 * DEMO_DIV_SAND + 2], bgr[3 * DEMO_DIV_SAND + 1], bgr[3 * DEMO_DIV_SAND]));
}

TEST_P(DivotTest, SizesFollowTheClubAndTheStrikesDepth) {
  struct Case {
    u16 club;
    f32 depth;
    u16 full;
    i32 size;
  } cases[] = {
      {0, -1, 1, 60},     {3, -1, 1, 45},  {6, -1, 1, 30},   {7, -1, 1, 30},   {10, -1, 1, 47},
      {14, -1, 1, 70},    {15, -1, 1, 80}, {16, -1, 1, 90},  {17, -1, 1, 100}, {18, -1, 1, 0},
      {10, -0.5f, 1, 23}, {10, -2, 1, 47}, {10, 0.5f, 1, 0}, {10, -1, 0, 11},  {17, -0.3f, 0, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DivSizeForClub(c.club, c.depth, c.full), c.size) << c.club << " " << c.depth;

  Load();
  i32 ball[3];
  Point(0, 0, -20, ball);
  // The putter and a size below 10 make no divot; sizes 30, 47 and 80 make the three sizes.
  for (u16 club : {u16{18}, u16{0}}) {
    DivLaunchDivot(club == 0 ? -0.1f : -1, 1, 0, club, 0.8f, 0, ball);
    EXPECT_EQ(DivGetEffect(0)->active | DivGetEffect(1)->active, 0) << club;
  }
  const struct { u16 club, size; } divots[] = {{7, 0}, {10, 1}, {15, 2}};
  for (const auto& d : divots) {
    DivLaunchDivot(-1, 1, 0, d.club, 0.8f, 0, ball);
    const DIV_EFFECT* flying = DivGetEffect(0);
    const DIV_EFFECT* scar = DivGetEffect(1);
    EXPECT_TRUE(flying->active && flying->flying && flying->animating) << d.club;
    EXPECT_EQ(flying->type, DIV_FLYING);
    EXPECT_EQ(flying->group, DivGetGroup(DIV_FLYING_DIVOT, d.size, 1)) << d.club;
    EXPECT_EQ(flying->ticks_per_frame, DIV_DIVOT_TICKS_PER_FRAME);
    EXPECT_GT(flying->velocity[1], 0) << "thrown up";
    EXPECT_LT(flying->velocity[2], 0) << "along the heading";
    EXPECT_EQ(scar->type, DIV_SCAR);
    EXPECT_EQ(scar->group, DivGetGroup(DIV_DIVOT_SCAR, d.size, 1));
    EXPECT_EQ(scar->scale, scar->group->scale);
  }

  // Splashes: below 10 nothing, above 100 as 100; class 2's strength raised before its size and
  // its factor; an unknown class nothing.
  DivEndAll();
  DivLaunchSplash(1, 9, ball);
  EXPECT_EQ(DivGetEffect(2)->active, 0);
  DivLaunchSplash(1, 150, ball);
  const DIV_GROUP* water = DivGetGroup(DIV_WATER, 0, 0);
  EXPECT_EQ(DivGetEffect(2)->type, DIV_BALL_IN_WATER);
  EXPECT_EQ(DivGetEffect(2)->scale, water->scale);
  DivLaunchSplash(1, 50, ball);
  EXPECT_EQ(DivGetEffect(2)->scale, water->scale / 2);
  const struct {
    i32 strength;
    u16 size;
    f64 factor;
  } sand[] = {{11, 0, 0.59}, {15, 1, 0.61}, {30, 1, 0.68}, {100, 2, 0.99}};  // 15: 43, then 61 %
  for (const auto& s : sand) {
    DivLaunchSplash(2, s.strength, ball);
    const DIV_EFFECT* e = DivGetEffect(0);
    EXPECT_EQ(e->type, DIV_SAND);
    EXPECT_EQ(e->group, DivGetGroup(DIV_SAND_SPRAY, s.size, 1)) << s.strength;
    EXPECT_EQ(e->scale, static_cast<i32>(e->group->scale * s.factor)) << s.strength;
  }
  DivLaunchSplash(3, 100, ball);
  EXPECT_EQ(DivGetEffect(0)->type, DIV_ROUGH);
  EXPECT_EQ(DivGetEffect(0)->group, DivGetGroup(DIV_ROUGH_SPRAY, 0, 1));
  DivEndAll();
  DivLaunchSplash(4, 100, ball);
  DivLaunchSplash(6, 100, ball);
  for (u16 slot = 0; slot < DIV_SLOTS; ++slot) EXPECT_EQ(DivGetEffect(slot)->active, 0);
  // With the splashes off none starts.
  OptSetOption(OPT_SPLASHES, 0);
  DivApplyOptions();
  DivLaunchSplash(1, 100, ball);
  EXPECT_EQ(DivGetEffect(2)->active, 0);
}

// A splash lasts 1.5 times the rise and fall of a body thrown to its scale's height: its last
// frame shows just before, and then it ends; the scar holds its last frame.
TEST_P(DivotTest, ASplashLastsOneAndAHalfTimesItsRiseAndFall) {
  Load();
  DivOverlayBeginShot();
  i32 ball[3];
  Point(0, 0, -30, ball);
  DivLaunchSplash(1, 100, ball);
  DIV_EFFECT* e = DivGetEffect(2);
  ASSERT_TRUE(e->active);
  const i32 frames = e->group->frame_count;
  const f64 seconds = std::sqrt(2.5 * 8 / 9.8) * 1.5;  // the kit's splash: 2.5 m
  EXPECT_NEAR(static_cast<f64>(e->ticks_per_frame) * frames / 1193046.0, seconds, 1e-4);
  const u32 end = static_cast<u32>(e->ticks_per_frame) * static_cast<u32>(frames);
  u16 drawn = 0;
  DivSetFrameTime(1000);
  Draw(e, 0, &drawn);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(e->fixed_frame, 0);
  DivSetFrameTime(1000 + end - 1);
  Draw(e, 0, &drawn);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(e->fixed_frame, frames - 1);
  DivSetFrameTime(1000 + end);
  Draw(e, 0, &drawn);
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(e->active, 0);

  DivLaunchDivot(-1, 1, 0, 7, 0.8f, 0, ball);
  DivGetEffect(0)->active = 0;  // no ground here to fly over
  DIV_EFFECT* scar = DivGetEffect(1);
  scar->animating = 1;
  scar->ticks_per_frame = 100;
  DivSetFrameTime(0);
  DivSetFrameTime(100 * 50);
  Draw(scar, 0, &drawn);
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(scar->active);
  EXPECT_EQ(scar->fixed_frame, scar->group->frame_count - 1);
  EXPECT_EQ(scar->animating, 0);
}

// The drawn height: from the scale and the depth within 4..150 pixels, the width in the
// group's proportion, the hot spot on the point.
TEST_P(DivotTest, TheHeightFollowsTheDepthWithinItsLimits) {
  Load();
  const struct {
    f64 depth;
    i32 height;
  } cases[] = {{30, 63}, {1.5, 150}, {900, 4}};
  for (const auto& c : cases) {
    i32 ball[3];
    Point(0, 0, -c.depth, ball);
    DivLaunchSplash(1, 100, ball);
    const DIV_EFFECT* e = DivGetEffect(2);
    ASSERT_TRUE(e->active) << c.depth;
    EXPECT_EQ(e->y1 - e->y0, c.height) << c.depth;
    EXPECT_EQ(e->x1 - e->x0, c.height) << "the kit's splash is square";
    // The hot spot (40, 76) of 80 x 80 on the screen point (320, 240).
    EXPECT_EQ(e->x0, 320 - 40 * c.height / 80);
    EXPECT_EQ(e->y0, 240 - 76 * c.height / 80);
  }
  // The sand spray's depth 1 m beyond its point while the golfer faces away from the camera
  // (picture angles below 90 or above 270 degrees), else 1 m this side of it.
  i32 bunker[3];
  Point(0, 0, -20, bunker);
  const struct {
    u16 angle;
    i32 depth;
  } sides[] = {{0, -21 * M},   {60, -21 * M},  {90, -19 * M},
               {180, -19 * M}, {270, -19 * M}, {300, -21 * M}};
  for (const auto& side : sides) {
    SetPictureAngle(side.angle, bunker);
    DivLaunchSplash(2, 50, bunker);
    EXPECT_EQ(DivGetEffect(0)->depth, side.depth) << side.angle;
    DivLaunchSplash(3, 50, bunker);
    EXPECT_EQ(DivGetEffect(0)->depth, -20 * M) << "the rough spray at its point";
  }
  // Behind the camera, or off the screen: not started.
  i32 behind[3], aside[3];
  Point(0, 0, 10, behind);
  Point(-200, 0, -30, aside);
  for (const i32* p : {behind, aside}) {
    DivLaunchSplash(1, 100, p);
    EXPECT_EQ(DivGetEffect(2)->active, 0);
  }
}

// Without whitening the palette colours are written but the key's; with it each component
// moves toward full by the level: level 0 leaves the pixel, 15 brings 0 to 29 (58 for the
// 6-bit green), 8 brings 10 to 19.
TEST_P(DivotTest, SpritesDrawThroughTheKeyAndTheSplashWhitens) {
  u8 bgr[768];
  DemoDivotPalette(bgr);
  // A 4 x 4 splash: levels 0, 15, 8 and 0 in its columns.
  std::vector<u8> frame(16);
  for (u32 i = 0; i < 16; ++i) frame[i] = static_cast<u8>(std::vector<u8>{0, 15, 8, 0}[i % 4]);
  for (DEMO_MEMBER& m : members_) {
    if (m.name.rfind("01w__", 0) == 0) m.bytes = DemoEncodeMappedTga(4, 4, frame, bgr);
    if (m.name == "hotsp01.txt") {
      const size_t at = m.bytes.find("01w__");
      m.bytes = m.bytes.substr(0, at) + "01w__ 2 4 0 0 2.5\r\n" +
                m.bytes.substr(m.bytes.find('\n', at) + 1);
    }
  }
  Load();
  DivOverlayBeginShot();
  i32 ball[3];
  Point(0, 0, -250, ball);  // 7 pixels high
  DivLaunchSplash(1, 100, ball);
  DIV_EFFECT* e = DivGetEffect(2);
  ASSERT_TRUE(e->active);
  DivSetFrameTime(0);
  const i32 w = e->x1 - e->x0;
  ASSERT_EQ(w, 7);
  u16 drawn = 0;
  const u16 grey = Pack(80, 80, 80);
  for (u16 background : {u16{0}, grey}) {
    const std::vector<u16> image = Draw(e, background, &drawn);
    ASSERT_EQ(drawn, 1);
    // Columns step by 3/6 from 0x2000: source columns 0, 0, 1, 1, 2, 2, 3.
    const i32 source[7] = {0, 0, 1, 1, 2, 2, 3};
    for (i32 c = 0; c < 7; ++c) {
      const u32 level = std::vector<u32>{0, 15, 8, 0}[source[c]];
      auto lift = [&](u32 v, u32 full) {
        return level ? (v * (15 - level) + full * level) >> 4 : v;
      };
      const u16 p = background;
      const u16 expected = Wide() ? static_cast<u16>(lift(p >> 11, 31) << 11 |
                                                     lift(p >> 5 & 63, 62) << 5 | lift(p & 31, 31))
                                  : static_cast<u16>(lift(p >> 10, 31) << 10 |
                                                     lift(p >> 5 & 31, 31) << 5 | lift(p & 31, 31));
      EXPECT_EQ(image[c], expected) << c;
    }
  }
  const std::vector<u16> black = Draw(e, 0, &drawn);
  EXPECT_EQ(black[2], Wide() ? (29 << 11 | 58 << 5 | 29) : (29 << 10 | 29 << 5 | 29));
  EXPECT_EQ(black[0], 0);

  // The sand spray over a background: only the background and palette colours, no key.
  DivLaunchSplash(2, 100, ball);
  DIV_EFFECT* sand = DivGetEffect(0);
  Point(0, 0, -12, sand->position);
  ASSERT_EQ(DivPlaceEffect(sand), 1);
  DivSetFrameTime(0);
  DivSetFrameTime(static_cast<u32>(sand->ticks_per_frame) * 4);
  const u16 background = Pack(40, 120, 40);
  const std::vector<u16> image = Draw(sand, background, &drawn);
  ASSERT_EQ(drawn, 1);
  const u16* palette = DivGetPalette();
  u32 grains = 0;
  for (u16 p : image) {
    ASSERT_NE(p, DspColourKey);
    if (p == background) continue;
    ++grains;
    ASSERT_TRUE(std::find(palette + DEMO_DIV_SAND, palette + 256, p) != palette + 256) << p;
  }
  EXPECT_GT(grains, image.size() / 50) << "the spray shows";
}

// Settling: the scar hides, the sprays take the mirrored side, and an effect off the screen
// ends; the wait after the shot ends every effect after 4 s even while one still animates.
TEST_P(DivotTest, SettlingAndTheWaitAfterTheShot) {
  Load();
  i32 ball[3];
  Point(0, 0, -20, ball);
  DivLaunchDivot(-1, 1, 0, 7, 0.8f, 0, ball);
  DivLaunchSplash(1, 100, ball);
  DIV_EFFECT* sand = DivGetEffect(0);
  DivLaunchSplash(2, 100, ball);
  DivSettleAll();
  EXPECT_EQ(DivGetEffect(1)->visible, 0) << "the scar";
  EXPECT_TRUE(DivGetEffect(1)->active);
  EXPECT_TRUE(DivGetEffect(2)->active && DivGetEffect(2)->visible);
  Point(-300, 0, -20, DivGetEffect(2)->position);
  DivSettleAll();
  EXPECT_EQ(DivGetEffect(2)->active, 0);

  // The spray never reaching its end: the wait runs frames for 4 s.
  sand->ticks_per_frame = DIV_UNTIMED;
  static u32 frames_run;
  frames_run = 0;
  PltClockSetVirtual(5000, 0);
  static const DIV_HOOKS hooks = {[](u32 time) {
                                    ++frames_run;
                                    PltClockAdvance(40);
                                    DivSetFrameTime(time);
                                  },
                                  nullptr};
  DivSetHooks(&hooks);
  DivWaitUntilDone();
  EXPECT_EQ(frames_run, 100u);  // 4 s of 40 ms
  for (u16 slot = 0; slot < DIV_SLOTS; ++slot) EXPECT_EQ(DivGetEffect(slot)->active, 0);
  // Nothing animating: no frame.
  frames_run = 0;
  DivWaitUntilDone();
  EXPECT_EQ(frames_run, 0u);
}

// The side of the divots and sprays from the stance swing's angle, negated for a right-hander;
// settling turns a spray to the mirrored side.
TEST_P(DivotTest, TheStanceGivesTheSideAndSettlingMirrorsTheSprays) {
  const i16 angles[] = {20, 11, 10, 0, -10, -11, -20};
  std::vector<SWING_INFO> swings;
  for (i16 a : angles) {
    SWING_INFO s{};
    s.identity = {{'P', 'T'}, a, 0, 0, 40, 0, 50, 0};
    s.linkage = DemoOneSwingLinkage();
    s.club_mask = 0x7FFFF;
    swings.push_back(s);
  }
  LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS"});
  WriteFile("SWINGS/MPLR0001/SWING.BIN", DemoEncodeSwingCatalogue(SWG_VERSION, 255, swings));
  ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  PthSetPath(PTH_CD, "DISC\\");
  CfgClearCourseInstalled(1);
  Load();
  static u8 stance;
  static u16 left;
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
    p.stance_swing = [] { return stance; };
    p.is_left_handed = [] { return left; };
  });
  DivSetHooks(nullptr);
  const struct {
    u8 swing;
    u16 left, side;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 2},
               {6, 0, 2}, {0, 1, 2}, {1, 1, 2}, {3, 1, 1}, {6, 1, 0}};
  i32 ball[3];
  Point(0, 0, -20, ball);
  for (const auto& c : cases) {
    stance = c.swing;
    left = c.left;
    DivLaunchDivot(-1, 1, 0, 15, 0.8f, 0, ball);
    EXPECT_EQ(DivGetEffect(0)->group, DivGetGroup(DIV_FLYING_DIVOT, 2, c.side)) << int{c.swing};
    EXPECT_EQ(DivGetEffect(1)->group, DivGetGroup(DIV_DIVOT_SCAR, 2, c.side)) << int{c.swing};
    for (i32 kind : {2, 3}) {
      DivLaunchSplash(kind, 100, ball);
      const DIV_EFFECT* spray = DivGetEffect(0);
      const u16 k = kind == 2 ? DIV_SAND_SPRAY : DIV_ROUGH_SPRAY, size = kind == 2 ? 2 : 0;
      EXPECT_EQ(spray->group, DivGetGroup(k, size, c.side)) << kind << " " << int{c.swing};
      DivSettleAll();
      EXPECT_EQ(spray->group, DivGetGroup(k, size, 2 - c.side)) << kind << " " << int{c.swing};
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DivotTest, ::testing::Values(15u, 16u));
}  // namespace
