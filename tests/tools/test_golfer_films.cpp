// The demo golfer's films: the feet of each stance as the lie matching turns and tilts them,
// the putting clips starting from the putt's last pose, and the quick set built by the program
// at every size in both pixel layouts, its clips and stills decoding.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/display.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/port.h"
#include "course/provider.h"
#include "platform/surface.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/rle.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/front_end.h"

namespace {
const f64 PI = 3.14159265358979;

// The lie matching's rotation of (a, b) by degrees, through the program's own rotation.
void Rotate(f64* a, f64* b, f64 degrees) {
  MthRotateDouble(std::sin(degrees * PI / 180), std::cos(degrees * PI / 180), a, b);
}

TEST(GolferFilmTest, TheStanceTurnsAndTiltsTheFeetAsTheLieMatchingDoes) {
  // For the left-handed film golfer standing right of the ball (X = distance across):
  // P = (X, 0, -offset) the lead foot, Q = (X, 0, spacing - offset) the trail foot; each
  // turned (x, z) by the angle, (y, x) by the first slope and (y, z) by the second.
  const DEMO_SWING level = DemoSwingRecord(demo_golfer_models[0], DEMO_IRON, {});
  const struct {
    DEMO_STANCE stance;
    // What the stance does: +1 or -1 for the sign of the target line's x (a positive angle
    // turns it toward the golfer's side, the camera's right), of both feet's height (a
    // positive first slope sets them below the ball) and of the lead foot's height over the
    // trail's (a positive second slope raises the lead foot).
    i32 line_x, height, lead_over_trail;
  } cases[] = {
      {{0, 0, 0}, 0, 0, 0},  {{15, 0, 0}, 1, 0, 0}, {{-15, 0, 0}, -1, 0, 0}, {{0, 8, 0}, 0, -1, 0},
      {{0, -8, 0}, 0, 1, 0}, {{0, 0, 8}, 0, 0, 1},  {{0, 0, -8}, 0, 0, -1},
  };
  for (const auto& c : cases) {
    const DEMO_STANCE& st = c.stance;
    SCOPED_TRACE(std::to_string(st.angle) + " " + std::to_string(st.across) + " " +
                 std::to_string(st.along));
    const DEMO_SWING record = DemoSwingRecord(demo_golfer_models[0], DEMO_IRON, st);
    // The record's feet are the level swing's: only its angles tell the stance.
    EXPECT_NEAR(record.foot_across, level.foot_across, 0.5);
    EXPECT_NEAR(record.foot_offset, level.foot_offset, 0.5);
    EXPECT_NEAR(record.foot_spacing, level.foot_spacing, 0.5);
    EXPECT_EQ(record.stance_angle, st.angle);
    EXPECT_EQ(record.slope_across, st.across);
    EXPECT_EQ(record.slope_along, st.along);
    GOL_VEC posed[2];
    DemoPosedFeet(demo_golfer_models[0], DEMO_IRON, st, posed);
    const f64 ppm = 83;
    const f64 z[2] = {-record.foot_offset / ppm, (record.foot_spacing - record.foot_offset) / ppm};
    GOL_VEC placed[2];
    for (i32 i = 0; i < 2; ++i) {
      f64 x = record.foot_across / ppm, y = 0, w = z[i];
      Rotate(&x, &w, st.angle);
      Rotate(&y, &x, st.across);
      Rotate(&y, &w, st.along);
      placed[i] = {x, y, w};
      EXPECT_NEAR(x, posed[i].x, 0.008) << i;
      EXPECT_NEAR(w, posed[i].z, 0.008) << i;
    }
    // The shoes' centres stand the same height above the ground the feet are placed on.
    EXPECT_NEAR(posed[0].y - placed[0].y, posed[1].y - placed[1].y, 0.004);
    const GOL_VEC line = posed[0] - posed[1];  // the target line, from the trail foot
    auto sign = [](f64 v) { return std::fabs(v) < 0.01 ? 0 : v > 0 ? 1 : -1; };
    EXPECT_EQ(sign(line.x), c.line_x);
    EXPECT_EQ(sign(placed[0].y + placed[1].y), c.height);
    EXPECT_EQ(sign(placed[0].y - placed[1].y), c.lead_over_trail);
    EXPECT_EQ(sign(posed[0].y - posed[1].y), c.lead_over_trail);
  }
}

std::string DemoFile(const std::string& name) {
  std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Frame f of a film decoded, the colour key where it is transparent.
std::vector<u16> Decoded(const std::string& file, u32 f, S16_HEADER* h);
// Frame f's code, from its header and index.
std::string FrameCode(const std::string& file, u32 f) {
  S16_HEADER h;
  RleParseHeader(reinterpret_cast<const u8*>(file.data()), &h);
  auto end = [&](u32 i) {
    const u8* e = reinterpret_cast<const u8*>(file.data()) + h.index_offset + 6 * i;
    return static_cast<u32>(e[0] | e[1] << 8 | e[2] << 16 | e[3] << 24);
  };
  const u32 start = f == 0 ? S16_HEADER_SIZE : end(f - 1);
  return file.substr(start, end(f) - start);
}
std::vector<u16> Decoded(const std::string& file, u32 f, S16_HEADER* h) {
  RleParseHeader(reinterpret_cast<const u8*>(file.data()), h);
  std::vector<u16> pixels(static_cast<size_t>(h->width) * h->height, 0xF81F);
  const std::string code = FrameCode(file, f);
  u32 used = 0;
  EXPECT_EQ(RleDecodeSprite(pixels.data(), h->width, h->height, h->width,
                            reinterpret_cast<const u8*>(code.data()),
                            reinterpret_cast<const u8*>(code.data()) + code.size(), &used),
            0);
  return pixels;
}

TEST(GolferFilmTest, TheClipsStartFromThePuttsLastPoseAndLastUpToTwoSeconds) {
  const std::string putt = DemoFile("PT000.S16");
  S16_HEADER p;
  RleParseHeader(reinterpret_cast<const u8*>(putt.data()), &p);
  const std::vector<u16> last = Decoded(putt, p.frame_count - 1u, &p);
  for (const char* name : {"PT000B1.S16", "PT000G1.S16", "PT000G2.S16"}) {
    SCOPED_TRACE(name);
    const std::string clip = DemoFile(name);
    S16_HEADER h;
    const std::vector<u16> first = Decoded(clip, 0, &h);
    EXPECT_GE(h.frame_count, 113);  // 1.5 s at 75 frames a second
    EXPECT_LE(h.frame_count, 150);
    EXPECT_EQ(h.duration, h.frame_count);
    ASSERT_EQ(h.width, p.width);
    EXPECT_EQ(h.ball_x, p.ball_x);
    // Its first frame is the putt's last, row for row about the ball: the films are cropped
    // to their own rows.
    u32 opaque = 0;
    for (i32 y = 0; y < h.height; ++y)
      for (i32 x = 0; x < h.width; ++x) {
        const i32 py = y - h.ball_y + p.ball_y;
        const u16 want =
            py >= 0 && py < p.height ? last[static_cast<size_t>(py) * p.width + x] : 0xF81F;
        ASSERT_EQ(first[static_cast<size_t>(y) * h.width + x], want) << x << ", " << y;
        opaque += want != 0xF81F;
      }
    EXPECT_GT(opaque, 2000u);
    S16_HEADER m;
    EXPECT_NE(Decoded(clip, h.frame_count / 2u, &m), first);
  }
}

class GolferFilmLoadTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    for (const char* name : {"SWING.BIN", "DR000.S16", "IR000.S16", "PT000.S16", "PT000B1.S16",
                             "PT000G1.S16", "PT000G2.S16"})
      WriteFile(std::string("SWINGS/MPLR0001/") + name, DemoFile(name));
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
  }
};
ANM_GOLFER_SPAN film_span{320, 400, 100};
u16 FilmSpan(ANM_GOLFER_SPAN* out, u16) {
  *out = film_span;
  return 0;
}

TEST_F(GolferFilmLoadTest, EveryQuickFilmIsBuiltAtEachSizeInBothLayouts) {
  for (u32 layout : {16u, 15u}) {
    DspRelease();
    PltSetPixelLayout(layout);
    ASSERT_EQ(DspInit(1, 0), 1u);
    for (u16 scale : {60, 100, 150}) {
      SCOPED_TRACE(std::to_string(layout) + " bits at " + std::to_string(scale) + " %");
      SwgFreeSwingInfo();
      ASSERT_EQ(SwgLoadSwingInfo(1), 0);
      PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
        p.golfer_span = FilmSpan;
        p.is_left_handed = nullptr;
        p.ball_position = nullptr;
        p.stance_swing = nullptr;
      });
      film_span.scale = scale;
      // The three swings, then the putter's clips (numbers 3 to 5) after it.
      for (u32 swing : {0u, 1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(swing);
        // A clip is named after the catalogue swing loaded before it.
        if (swing > 2) {
          ASSERT_EQ(AnmLoadSwing(2), 0);
        }
        ASSERT_EQ(AnmLoadSwing(swing), 0);
        u16 w, h, bx, by;
        AnmGetFrameSize(&w, &h);
        AnmGetBallOffset(&bx, &by);
        std::vector<u16> pixels(static_cast<size_t>(w) * h);
        u32 opaque = 0;
        for (u16 f = 0; f < AnmGetSwingLength(); ++f) {
          u32 size = 0, used = 0;
          const u8* code = AnmGetFrameCode(f, &size);
          std::fill(pixels.begin(), pixels.end(), DspColourKey);
          ASSERT_EQ(RleDecodeSprite(pixels.data(), static_cast<i16>(w), static_cast<i16>(h),
                                    static_cast<i16>(w), code, code + size, &used),
                    0)
              << f;
          for (u16 px : pixels) opaque += px != DspColourKey;
        }
        // The golfer of the film at its size: some 3000 pixels a frame at 100 %.
        const f64 frames = AnmGetSwingLength();
        EXPECT_GT(opaque / frames, 1500.0 * scale * scale / 10000) << swing;
        EXPECT_LT(opaque / frames, 6000.0 * scale * scale / 10000) << swing;
        EXPECT_EQ(AnmIsExtraClipLoaded(), swing > 2 ? 1 : 0);
      }
    }
  }
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) { p.golfer_span = nullptr; });
}

TEST(GolferFilmTest, TheStillsDecodeAndShowOneGolferFromTwelveDirections) {
  for (const char* prefix : {"MIS", "PTS"}) {
    i32 least = 1000, most = 0;
    for (u32 a = 0; a < 360; a += 30) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%03u.S16", prefix, a);
      SCOPED_TRACE(name);
      const std::string file = DemoFile(name);
      ASSERT_GT(file.size(), 48u);
      S16_HEADER h;
      RleParseHeader(reinterpret_cast<const u8*>(file.data()), &h);
      ASSERT_EQ(h.frame_count, 1);
      std::vector<u16> pixels(static_cast<size_t>(h.width) * h.height, 0xF81F);
      const std::string code = FrameCode(file, 0);
      u32 used = 0;
      ASSERT_EQ(RleDecodeSprite(pixels.data(), h.width, h.height, h.width,
                                reinterpret_cast<const u8*>(code.data()),
                                reinterpret_cast<const u8*>(code.data()) + code.size(), &used),
                0);
      // The figure stands on the ball's row, some 100 pixels tall (1.75 m): his height hardly
      // changes with the direction.
      i32 top = h.height;
      for (i32 y = 0; y < h.height && top == h.height; ++y)
        for (i32 x = 0; x < h.width; ++x)
          if (pixels[static_cast<size_t>(y) * h.width + x] != 0xF81F) top = y;
      const i32 tall = h.ball_y - top;
      least = std::min(least, tall);
      most = std::max(most, tall);
      EXPECT_GT(tall, 70);
      EXPECT_LT(tall, 135);
      EXPECT_LT(h.ball_y, h.height);
    }
    EXPECT_LT(most - least, 25) << prefix;
  }
}
}  // namespace

namespace {
// A hand picture's figure: the pixels of an 81 x 33 area at (x0, y0) unlike the area's left
// column in their row (the strip's sky and grass).
struct HAND_FIGURE {
  std::vector<std::vector<bool>> mask;  // [y][x]
  i32 count = 0, left = 81, right = -1, top = 33, bottom = -1;
  f64 centre_x = 0;
};
HAND_FIGURE FigureAt(const DEMO_PICTURE& p, i32 x0, i32 y0) {
  HAND_FIGURE f;
  f.mask.assign(33, std::vector<bool>(81, false));
  const auto at = [&](i32 x, i32 y, i32 c) {
    return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + c];
  };
  for (i32 y = 0; y < 33; ++y)
    for (i32 x = 1; x < 81; ++x) {
      bool differs = false;
      for (i32 c = 0; c < 3; ++c) differs |= at(x0 + x, y0 + y, c) != at(x0, y0 + y, c);
      if (!differs) continue;
      f.mask[y][x] = true;
      ++f.count;
      f.centre_x += x;
      f.left = std::min(f.left, x);
      f.right = std::max(f.right, x);
      f.top = std::min(f.top, y);
      f.bottom = std::max(f.bottom, y);
    }
  if (f.count) f.centre_x /= f.count;
  return f;
}
}  // namespace

// The player creation screen's hand pictures: the rendered golfer at address under each click
// area and nothing else painted; the first a left-hander (the film as it is: the body right of
// the club and ball), the second the same golfer mirrored.
TEST(GolferFilmTest, TheHandPicturesAreTheStillAndItsMirror) {
  const DEMO_PICTURE plain = DemoPlayerCreation(), hands = DemoPlayerCreationWithHands();
  ASSERT_EQ(hands.width, plain.width);
  ASSERT_EQ(hands.height, plain.height);
  const auto in_area = [](i32 x, i32 y) { return y >= 143 && y < 176 && x >= 367 && x < 529; };
  i32 changed_outside = 0;
  for (i32 y = 0; y < plain.height; ++y)
    for (i32 x = 0; x < plain.width; ++x) {
      const size_t at = (static_cast<size_t>(y) * plain.width + x) * 4;
      if (!in_area(x, y) && std::memcmp(&plain.rgba[at], &hands.rgba[at], 4) != 0)
        ++changed_outside;
    }
  EXPECT_EQ(changed_outside, 0);
  const HAND_FIGURE left = FigureAt(hands, 367, 143), right = FigureAt(hands, 448, 143);
  for (const HAND_FIGURE* f : {&left, &right}) {
    EXPECT_GT(f->count, 150);
    EXPECT_GE(f->bottom - f->top, 24);  // a standing golfer most of the area high
  }
  EXPECT_GT(left.centre_x, (left.left + left.right) / 2.0 + 3);
  EXPECT_LT(right.centre_x, (right.left + right.right) / 2.0 - 3);
  // The second figure is the first mirrored, column for column from their outer edges.
  ASSERT_EQ(left.right - left.left, right.right - right.left);
  ASSERT_EQ(left.top, right.top);
  i32 unlike = 0;
  for (i32 y = 0; y < 33; ++y)
    for (i32 dx = 0; dx <= left.right - left.left; ++dx)
      unlike += left.mask[y][left.left + dx] != right.mask[y][right.right - dx];
  EXPECT_EQ(unlike, 0);
}
