// The golfer renderer: the half-covered pixel rule, the mean of the covered samples, the depth
// test, the sun's shading, colours clear of the colour key, and the shadow cast along the sun.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tools/kit/golfer/render.h"
#include "tools/kit/golfer/swing.h"

namespace {
const u16 KEY = 0xF81F;
const GOL_PAINT RED{255, 0, 0, false}, BLUE{0, 0, 255, false};

// A view of 6 x 6 pixels of 0.1 m looking along -z, the world's (0, 0) at the picture's
// middle: pixel column c spans x from (c - 3) / 10 to (c - 2) / 10, samples at a sixth, a half
// and five sixths of it.
GOL_VIEW TinyView() {
  GOL_VIEW v;
  v.corner = {-0.3, 0.3, 0};
  v.right = {1, 0, 0};
  v.down = {0, -1, 0};
  v.forward = {0, 0, -1};
  v.pixels_per_metre = 10;
  v.width = v.height = 6;
  return v;
}
// A box facing the camera over x0..x1 and y0..y1 (metres), at depth z.
GOL_SHAPE Panel(f64 x0, f64 x1, f64 y0, f64 y1, f64 z, GOL_PAINT paint) {
  return GolBox({(x0 + x1) / 2, (y0 + y1) / 2, z}, {(x1 - x0) / 2, 0, 0}, {0, (y1 - y0) / 2, 0},
                {0, 0, 0.01}, paint);
}
u16 Red(u16 p) { return p >> 11; }
u16 Blue(u16 p) { return p & 31; }

TEST(GolferRenderTest, APixelIsOpaqueWhenHalfItsSamplesAreCovered) {
  // Pixel (3, 2) spans x 0 .. 0.1 and y 0.1 .. 0 (top to bottom); its sample columns lie at
  // x = 1/60, 3/60, 5/60 and its sample rows at y = 5/60, 3/60, 1/60.
  const struct {
    const char* what;
    std::vector<GOL_SHAPE> shapes;
    bool opaque;
  } cases[] = {
      {"all nine", {Panel(0, 0.1, 0, 0.1, 0, RED)}, true},
      {"two columns of three", {Panel(0.03, 0.1, 0, 0.1, 0, RED)}, true},
      {"two rows of three", {Panel(0, 0.1, 0.03, 0.1, 0, RED)}, true},
      {"two by two", {Panel(0.03, 0.1, 0.03, 0.1, 0, RED)}, false},
      {"one column", {Panel(0.07, 0.1, 0, 0.1, 0, RED)}, false},
      {"two by two and one more",
       {Panel(0.03, 0.1, 0.03, 0.1, 0, RED), Panel(0, 0.03, 0.07, 0.1, 0, RED)},
       true},
      {"none", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GOL_PICTURE p;
    GolRender(TinyView(), c.shapes, &p);
    const u16 pixel = p.pixels[2 * 6 + 3];
    EXPECT_EQ(pixel != KEY, c.opaque);
    // The pixels round it hold nothing.
    EXPECT_EQ(p.pixels[2 * 6 + 2], KEY);
    EXPECT_EQ(p.pixels[3 * 6 + 3], KEY);
    EXPECT_EQ(p.box[2] >= 0, c.opaque);
  }
}

TEST(GolferRenderTest, AnOpaquePixelIsTheMeanOfItsCoveredSamplesAndTheNearestShapeWins) {
  // Red over two sample columns of pixel (3, 2), blue over the third: twice as much red.
  GOL_PICTURE p;
  GolRender(TinyView(), {Panel(0, 0.033, 0, 0.1, 0, BLUE), Panel(0.034, 0.1, 0, 0.1, 0, RED)}, &p);
  const u16 mixed = p.pixels[2 * 6 + 3];
  EXPECT_NEAR(Red(mixed), 2 * Blue(mixed), 1);
  EXPECT_GT(Blue(mixed), 0);
  // The background takes no part: a pixel covered by red alone over two thirds is red alone.
  GolRender(TinyView(), {Panel(0.034, 0.1, 0, 0.1, 0, RED)}, &p);
  EXPECT_EQ(Blue(p.pixels[2 * 6 + 3]), 0);
  EXPECT_NEAR(Red(p.pixels[2 * 6 + 3]), Red(mixed) * 3 / 2.0, 1);

  // Of two panels over the same pixels the nearer one (toward the camera, +z) is seen, in
  // either order.
  for (bool red_first : {true, false}) {
    SCOPED_TRACE(red_first);
    const GOL_SHAPE near = Panel(-0.2, 0.2, -0.2, 0.2, 0.5, RED);
    const GOL_SHAPE far = Panel(-0.1, 0.3, -0.2, 0.2, -0.5, BLUE);
    GolRender(TinyView(),
              red_first ? std::vector<GOL_SHAPE>{near, far} : std::vector<GOL_SHAPE>{far, near},
              &p);
    EXPECT_EQ(Blue(p.pixels[2 * 6 + 3]), 0);  // both cover it: red
    EXPECT_GT(Red(p.pixels[2 * 6 + 3]), 0);
    EXPECT_EQ(Red(p.pixels[2 * 6 + 5]), 0);  // blue alone
    EXPECT_GT(Blue(p.pixels[2 * 6 + 5]), 0);
  }
}

TEST(GolferRenderTest, TheSunLightsTheSideThatFacesIt) {
  // A ball of 0.25 m at the middle, seen from the front: the sun stands high, in front and to
  // the right, so the top right is lit and the bottom left in the shade.
  ASSERT_GT(gol_sun.x, 0);
  ASSERT_GT(gol_sun.y, 0);
  ASSERT_LT(gol_sun.z, 0);
  GOL_VIEW v = TinyView();
  v.forward = {0, 0, 1};  // looking from the front, toward +z
  v.right = {-1, 0, 0};
  v.corner = {0.3, 0.3, 0};
  for (bool shirt : {false, true}) {
    SCOPED_TRACE(shirt);
    GOL_PICTURE p;
    GolRender(v, {GolCapsule({0, 0, 0}, {0, 0, 0}, 0.25, {200, 200, 200, shirt})}, &p);
    // Picture x runs toward -x: the sun's side (+x) is on the left.
    const u16 lit = p.pixels[1 * 6 + 1], shaded = p.pixels[4 * 6 + 4];
    ASSERT_NE(lit, KEY);
    ASSERT_NE(shaded, KEY);
    EXPECT_EQ(p.shirt[1 * 6 + 1], shirt ? 1 : 0);
    if (shirt) {
      EXPECT_GT(lit, shaded + 60);  // intensities
      EXPECT_GT(shaded, 0);
    } else {
      EXPECT_GT(Red(lit), Red(shaded) + 8);
      EXPECT_GT(Red(shaded), 0);  // the ambient light
    }
  }
}

TEST(GolferRenderTest, NoColourBecomesTheColourKey) {
  const struct {
    f64 r, g, b;
  } colours[] = {{255, 0, 255}, {250, 4, 250}, {255, 2, 255}, {0, 0, 0}, {255, 255, 255}};
  for (const auto& c : colours) {
    const u16 p = GolColour565(c.r, c.g, c.b);
    EXPECT_FALSE(DemoIsKeyInEitherLayout(p)) << c.r << " " << c.g << " " << c.b;
  }
  EXPECT_EQ(GolColour565(255, 255, 255), 0xFFFF);
  EXPECT_EQ(GolColour565(0, 0, 0), 0);
  GOL_PICTURE p;
  GolRender(TinyView(), {Panel(-0.3, 0.3, -0.3, 0.3, 0, {255, 0, 255, false})}, &p);
  for (u16 pixel : p.pixels) EXPECT_FALSE(DemoIsKeyInEitherLayout(pixel));
}

TEST(GolferRenderTest, TheShadowFallsWhereTheSunsRayMeetsTheGround) {
  // A ball of 0.2 m one metre above the ground, cells of 5 cm from (-2, -2).
  const GOL_VEC centre{0.3, 1, -0.2};
  std::vector<u8> cells;
  GolCastShadow({GolCapsule(centre, centre, 0.2, RED)}, {-2, 0, -2}, {0.05, 0, 0}, {0, 0, 0.05}, 80,
                80, &cells);
  const GOL_VEC cast = centre - gol_sun * (centre.y / gol_sun.y);
  f64 sum_x = 0, sum_z = 0, count = 0;
  for (i32 j = 0; j < 80; ++j)
    for (i32 i = 0; i < 80; ++i)
      if (cells[j * 80 + i]) {
        sum_x += -2 + (i + 0.5) * 0.05;
        sum_z += -2 + (j + 0.5) * 0.05;
        ++count;
      }
  // An ellipse of pi r^2 / sin (elevation) = 0.16 m^2: about 64 cells.
  EXPECT_GT(count, 52);
  EXPECT_LT(count, 76);
  EXPECT_NEAR(sum_x / count, cast.x, 0.03);
  EXPECT_NEAR(sum_z / count, cast.z, 0.03);
  // Under the ball itself the ground is in the sun.
  EXPECT_EQ(cells[static_cast<size_t>((centre.z + 2) / 0.05) * 80 +
                  static_cast<size_t>((centre.x + 2) / 0.05)],
            0);
  // A shape that reaches into the ground shades the cells it stands on.
  GolCastShadow({GolBox({0, 0, 0}, {0.1, 0, 0}, {0, 0.05, 0}, {0, 0, 0.1}, RED)}, {-2, 0, -2},
                {0.05, 0, 0}, {0, 0, 0.05}, 80, 80, &cells);
  EXPECT_EQ(cells[40 * 80 + 40], 1);
}
}  // namespace
