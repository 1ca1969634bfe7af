// The drawing slots in both pixel layouts: clipping at every edge with the dirty rectangle
// recorded, keyed copies, fills and stipples in the palettes, the grab, the line and the
// rectangle helpers; and a contact sheet of pictures drawn through them.
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "core/memory.h"
#include "gfx/blend.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "platform/png.h"
#include "screen_fixture.h"

namespace {
class DrawTest : public LayoutTest {
 protected:
  // A picture whose every pixel differs: (x, y) holds a value made of both.
  static std::vector<u16> Picture(i32 w, i32 h) {
    std::vector<u16> p(static_cast<size_t>(w) * h);
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x) p[y * w + x] = static_cast<u16>(1 + x + y * 128);
    return p;
  }
  // Pixels of the back buffer that differ from the background, as (x, y).
  std::set<std::pair<i32, i32>> Changed(u16 background) {
    std::set<std::pair<i32, i32>> points;
    for (i32 y = 0; y < 480; ++y)
      for (i32 x = 0; x < 640; ++x)
        if (BackAt(x, y) != background) points.insert({x, y});
    return points;
  }
};

TEST_P(DrawTest, PicturesAreClippedAtEachEdgeAndRecordWhatTheyTouched) {
  struct Case {
    i16 x, y, w, h;
    std::string dirty;  // also the screen rectangle the picture shows in
  } cases[] = {
      {-50, -20, 100, 100, "0,0,50,80;"},  // the lower right 50 x 80
      {600, 470, 100, 100, "600,470,40,10;"},
      {-5, 100, 20, 10, "0,100,15,10;"},     // left
      {200, -3, 20, 10, "200,0,20,7;"},      // top
      {630, 100, 20, 10, "630,100,10,10;"},  // right
      {200, 475, 20, 10, "200,475,20,5;"},   // bottom
      {-20, 100, 20, 10, ""},                // wholly left: nothing
      {640, 100, 20, 10, ""},                // wholly right
      {200, 480, 20, 10, ""},                // below
      {200, 100, 0, 10, ""},                 // empty
  };
  for (bool keyed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " keyed " << keyed);
      FillBack(0);
      ScrFlushDirtyRects();
      std::vector<u16> picture = Picture(c.w, c.h);
      EXPECT_EQ((keyed ? ScrDrawImageKeyed : ScrDrawImage)(picture.data(), c.x, c.y, c.w, c.h), 0);
      EXPECT_EQ(DirtyList(), c.dirty);
      i32 wrong = 0, shown = 0;
      for (i32 y = 0; y < 480; ++y)
        for (i32 x = 0; x < 640; ++x) {
          bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
          u16 expected = inside ? picture[(y - c.y) * c.w + (x - c.x)] : 0;
          shown += inside;
          if (BackAt(x, y) != expected) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(shown > 0, !c.dirty.empty());
    }
  }
}

TEST_P(DrawTest, PartOfAPictureIsCopiedFromItsCornerAndClipped) {
  // A 40 x 30 picture; from its (5, 4) corner into dst (630, 0, 20, 10): 10 columns.
  std::vector<u16> picture = Picture(40, 30);
  FillBack(0);
  i16 src[3] = {5, 4, 40}, dst[4] = {630, 0, 20, 10};
  EXPECT_EQ(ScrDrawImageRect(picture.data(), src, dst), 0);
  EXPECT_EQ(DirtyList(), "630,0,10,10;");
  EXPECT_EQ(BackAt(630, 0), picture[4 * 40 + 5]);
  EXPECT_EQ(BackAt(639, 9), picture[13 * 40 + 14]);
  EXPECT_EQ(Changed(0).size(), 100u);
  // Clipped on the left and the top: the source corner moves with the cut.
  ScrFlushDirtyRects();
  FillBack(0);
  i16 dst2[4] = {-3, -2, 10, 10};
  ScrDrawImageRect(picture.data(), src, dst2);
  EXPECT_EQ(DirtyList(), "0,0,7,8;");
  EXPECT_EQ(BackAt(0, 0), picture[(4 + 2) * 40 + 5 + 3]);
  EXPECT_EQ(BackAt(6, 7), picture[(4 + 9) * 40 + 5 + 9]);
}

TEST_P(DrawTest, KeyedPictureLeavesTheBackgroundUnderItsKeyPixels) {
  const u16 background = MainColour(12);
  FillBack(background);
  // A 4 x 3 picture with key pixels on its diagonal.
  std::vector<u16> picture = Picture(4, 3);
  for (i32 i = 0; i < 3; ++i) picture[i * 4 + i] = DspColourKey;
  ScrDrawImageKeyed(picture.data(), 10, 20, 4, 3);
  for (i32 y = 0; y < 3; ++y)
    for (i32 x = 0; x < 4; ++x)
      EXPECT_EQ(BackAt(10 + x, 20 + y), x == y ? background : picture[y * 4 + x]) << x << "," << y;
  // The plain copy writes the key itself.
  ScrDrawImage(picture.data(), 10, 20, 4, 3);
  EXPECT_EQ(BackAt(10, 20), DspColourKey);
}

TEST_P(DrawTest, FillsUseTheCurrentPaletteAndStipplesTheMainOne) {
  FillBack(0);
  ScrFillRect(0, 5, 100, 100, 3, 2);
  EXPECT_EQ(DirtyList(), "100,100,3,2;");
  EXPECT_EQ(BackAt(100, 100), MainColour(5));
  EXPECT_EQ(BackAt(102, 101), MainColour(5));
  EXPECT_EQ(Changed(0).size(), 6u);

  ScrSelectPalette(1);
  ScrFillRect(0, 5, 200, 100, 1, 1);
  ScrStippleRect(0, 5, 300, 100, 1, 1);
  ScrSelectPalette(0);
  EXPECT_EQ(BackAt(200, 100), ShirtColour(5));
  EXPECT_EQ(BackAt(300, 100), MainColour(5));
  ASSERT_NE(ShirtColour(5), MainColour(5));

  // Every other pixel, starting one further on each row, counted from the clipped edge.
  struct Case {
    i16 x;
    std::set<std::pair<i32, i32>> set;
  } cases[] = {{0, {{0, 0}, {2, 0}, {1, 1}, {3, 1}}}, {-1, {{0, 0}, {2, 0}, {1, 1}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    FillBack(0);
    ScrStippleRect(0, 20, c.x, 0, 4, 2);
    EXPECT_EQ(Changed(0), c.set);
    EXPECT_EQ(BackAt(0, 0), MainColour(20));
  }
}

TEST_P(DrawTest, PixelsOffTheScreenAreIgnored) {
  FillBack(0);
  ScrFlushDirtyRects();
  for (auto [x, y] : std::vector<std::pair<i16, i16>>{{-1, 0}, {640, 0}, {0, -1}, {0, 480}})
    ScrPlotPixel(x, y, 1);
  EXPECT_TRUE(Changed(0).empty());
  EXPECT_EQ(DirtyList(), "");
  ScrPlotPixel(639, 479, 1);
  EXPECT_EQ(BackAt(639, 479), MainColour(1));
  EXPECT_EQ(DirtyList(), "639,479,1,1;");
}

TEST_P(DrawTest, GrabCopiesTheVisiblePartIntoItsPlaceAndRecordsNothing) {
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) Back()[y * 640 + x] = static_cast<u16>(x + y * 640);
  ScrFlushDirtyRects();
  // 4 x 3 at (638, 478): only the top-left 2 x 2 are on the screen.
  std::vector<u16> buffer(12, 0xAAAA);
  EXPECT_EQ(ScrGrabRect(buffer.data(), 638, 478, 4, 3), 0);
  EXPECT_EQ(buffer,
            (std::vector<u16>{static_cast<u16>(638 + 478 * 640), static_cast<u16>(639 + 478 * 640),
                              0xAAAA, 0xAAAA, static_cast<u16>(638 + 479 * 640),
                              static_cast<u16>(639 + 479 * 640), 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA,
                              0xAAAA, 0xAAAA}));
  EXPECT_EQ(DirtyList(), "");
  // Through a handle, and drawn back.
  MEMHANDLE block = 0;
  void* pointer;
  ASSERT_EQ(MemAllocateMemory(8 * 2, &block, &pointer, MID_SCREEN, 0), 0);
  EXPECT_EQ(ScrGrabRectToHandle(block, 10, 10, 4, 2), 0);
  EXPECT_EQ(static_cast<u16*>(pointer)[5], static_cast<u16>(11 + 11 * 640));
  EXPECT_EQ(ScrDrawImageHandle(block, 0, 0, 4, 2), 0);
  EXPECT_EQ(BackAt(1, 1), static_cast<u16>(11 + 11 * 640));
  MemFreeMemory(&block);
}

TEST_P(DrawTest, PaletteColoursKeepTheTopBitsOfEachChannel) {
  u16 pixel;
  u8 rgb[3];
  for (u8 index : {0, 1, 18, 35, 200}) {
    SCOPED_TRACE(index);
    const u8* e = &main_[index * 3];
    ScrPaletteTo565(index, &pixel);
    EXPECT_EQ(pixel, (e[0] >> 3) << 11 | (e[1] >> 2) << 5 | e[2] >> 3);
    ScrPaletteTo555(index, &pixel);
    EXPECT_EQ(pixel, (e[0] >> 3) << 10 | (e[1] >> 3) << 5 | e[2] >> 3);
    ScrPaletteToRgb(index, rgb);  // as stored: blue, green, red
    EXPECT_EQ(rgb[0], e[2]);
    EXPECT_EQ(rgb[1], e[1]);
    EXPECT_EQ(rgb[2], e[0]);
  }
}

TEST_P(DrawTest, LinesPlotTheirEndsAndClipAlongTheUnclippedLine) {
  using Points = std::set<std::pair<i32, i32>>;
  auto row = [](i32 y, i32 from, i32 to) {
    Points p;
    for (i32 x = from; x <= to; ++x) p.insert({x, y});
    return p;
  };
  struct Case {
    i16 x0, y0, x1, y1;
    Points points;
  } cases[] = {
      {10, 10, 10, 10, {{10, 10}}},
      {-100, 240, 700, 240, row(240, 0, 639)},
      {5, 7, 9, 7, row(7, 5, 9)},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {2, 4, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {7, 3, 7, 0, {{7, 0}, {7, 1}, {7, 2}, {7, 3}}},
      // Row 0 is crossed at x = 2 - 2 x 2 / 4 = 1 (from the lower end); stepping goes on
      // with the unclipped slope.
      {0, -2, 2, 2, {{1, 0}, {1, 1}, {2, 2}}},
      {-10, -10, -1, 470, {}},   // wholly left of the screen
      {0, -5, 639, -1, {}},      // wholly above
      {100, 480, 200, 600, {}},  // wholly below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
    FillBack(0);
    ScrAddDirtyRect(0, 0, 640, 480);  // each point would record a rectangle of its own
    ScrDrawLine(c.x0, c.y0, c.x1, c.y1, 1);
    EXPECT_EQ(Changed(0), c.points);
  }
}

TEST_P(DrawTest, RectangleHelpers) {
  i16 r[4] = {-5, -6, 700, 500};
  ScrClipRectToScreen(r);
  EXPECT_EQ(std::vector<i16>(r, r + 4), (std::vector<i16>{0, 0, 640, 480}));

  struct Case {
    std::vector<i16> a, b;
    u16 result;
    std::vector<i16> out;
  } cases[] = {
      {{10, 10, 50, 40}, {30, 20, 80, 90}, 1, {30, 20, 50, 40}},
      {{10, 10, 10, 40}, {0, 0, 100, 100}, 0, {}},  // a is empty
      {{0, 0, 100, 100}, {5, 5, 5, 6}, 0, {}},      // b is empty
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, {}},     // they only touch
      {{-50, -50, 10, 10}, {-40, -40, 30, 30}, 1, {0, 0, 10, 10}},
      {{-50, -50, -10, 10}, {-40, -40, -5, 30}, 0, {}},  // the overlap is off the screen
  };
  for (const Case& c : cases) {
    i16 out[4] = {1, 2, 3, 4};
    EXPECT_EQ(ScrIntersectRects(out, c.a.data(), c.b.data()), c.result);
    // Nothing is written for an empty overlap.
    EXPECT_EQ(std::vector<i16>(out, out + 4), (c.result ? c.out : std::vector<i16>{1, 2, 3, 4}));
  }
  // In place.
  i16 s[4] = {10, 20, 50, 80};
  ScrRectToSize(s, s);
  EXPECT_EQ(std::vector<i16>(s, s + 4), (std::vector<i16>{10, 20, 40, 60}));
  ScrRectToCorners(s, s);
  EXPECT_EQ(std::vector<i16>(s, s + 4), (std::vector<i16>{10, 20, 50, 80}));
  i16 a[4] = {10, 10, 50, 40}, b[4] = {30, 20, 80, 90};
  EXPECT_EQ(ScrIntersectRects(a, a, b), 1);
  EXPECT_EQ(std::vector<i16>(a, a + 4), (std::vector<i16>{30, 20, 50, 40}));
}

// Test pictures through the primitives, shown and dumped for a person to look at: palette
// fills and stipples, a fan of lines, the cursors keyed over a gradient, a scaled logo, a
// blend and a clipped composite.
TEST_P(DrawTest, ContactSheet) {
  // The whole screen first, so that the many small drawings inside it add nothing more.
  FillBack(MainColour(0));
  ScrAddDirtyRect(0, 0, 640, 480);
  for (u16 i = 0; i < 256; ++i) {
    ScrFillRect(0, static_cast<u8>(i), static_cast<i16>(10 + i % 16 * 12),
                static_cast<i16>(10 + i / 16 * 12), 11, 11);
    ScrSelectPalette(1);
    ScrFillRect(0, static_cast<u8>(i), static_cast<i16>(220 + i % 16 * 6),
                static_cast<i16>(10 + i / 16 * 6), 5, 5);
    ScrSelectPalette(0);
  }
  ScrStippleRect(0, 20, 220, 120, 96, 80);
  ScrStippleRect(0, 35, 221, 120, 96, 80);
  for (i16 i = 0; i <= 16; ++i) {
    ScrDrawLine(420, 100, static_cast<i16>(330 + i * 12), 10, static_cast<u8>(1 + i));
    ScrDrawLine(420, 100, static_cast<i16>(330 + i * 12), 190, 20);
  }
  ScrDrawLine(-50, 300, 700, 180, 1);  // clipped on both sides

  // A gradient with the cursors keyed over it.
  std::vector<u16> gradient(300 * 60);
  for (i32 y = 0; y < 60; ++y)
    for (i32 x = 0; x < 300; ++x)
      gradient[y * 300 + x] = Pack(x * 255 / 299, y * 4, 255 - x * 255 / 299);
  ScrDrawImage(gradient.data(), 10, 220, 300, 60);
  const char* names[] = {"CURSOR1", "CURSORL", "CURSORR", "CUREYE01", "CURXHAIR", "CURHOUR"};
  for (i32 i = 0; i < 6; ++i) {
    MEMHANDLE pixels = 0;
    u16 header[8];
    std::string name = std::string("C:\\DATA\\") + names[i] + ".P24";
    ASSERT_EQ(ImgLoadPicture(name.c_str(), &pixels, header), 0);
    void* p;
    MemGetPointerFromID(pixels, &p);
    ScrDrawImageKeyed(static_cast<u16*>(p), static_cast<i16>(20 + i * 48), 230,
                      static_cast<i16>(header[4]), static_cast<i16>(header[5]));
    MemFreeMemory(&pixels);
  }

  // The logo scaled to a quarter, and a half-alpha blend of it over the gradient's colours.
  IMAGE_DESC logo{};
  logo.directory = 0;
  std::snprintf(logo.name, sizeof logo.name, "CORVAN.TGA");
  ASSERT_EQ(ImgLoadImage(nullptr, &logo), 0);
  BITMAP_INFO big{}, small{};
  big.format = 6;
  big.width = logo.width;
  big.height = logo.height;
  big.pixels = logo.pixels;
  small.format = 6;
  small.width = 160;
  small.height = 120;
  ASSERT_EQ(ImgScaleBitmap(&big, &small), 0);
  ASSERT_EQ(ScrDrawImageHandle(small.pixels, 330, 220, 160, 120), 0);
  void* scaled;
  MemGetPointerFromID(small.pixels, &scaled);
  std::vector<u16> under(160 * 120), blended(160 * 120);
  std::vector<u8> alpha(160 * 120);
  for (i32 i = 0; i < 160 * 120; ++i) {
    under[i] = gradient[(i / 160) % 60 * 300 + i % 160];
    alpha[i] = static_cast<u8>(i % 160 * 255 / 159);
  }
  ScrBlendImages(blended.data(), static_cast<u16*>(scaled), under.data(), alpha.data(), 160 * 120);
  ScrDrawImageKeyed(blended.data(), 470, 350, 160, 120);  // the left column is all key
  // A cursor composited into the scaled logo, hanging off its right edge.
  BITMAP_INFO cursor{};
  u16 header[8];
  ASSERT_EQ(ImgLoadPicture("C:\\DATA\\CUREYE01.P24", &cursor.pixels, header), 0);
  cursor.format = 6;
  cursor.width = header[4];
  cursor.height = header[5];
  ScrCompositeImages(&small, &cursor, 140, 50);
  ScrDrawImageHandle(small.pixels, 10, 350, 160, 120);
  ScrFreeImage(&logo);
  MemFreeMemory(&small.pixels);
  MemFreeMemory(&cursor.pixels);

  ScrUpdate();
  // In the test's working folder.
  std::string path = std::string("contact_sheet_") + (Wide() ? "565" : "555") + ".png";
  ASSERT_TRUE(PltDumpFrame(path.c_str()));
  const u16* shown = PltPresentedFrame();
  EXPECT_EQ(shown[11 * 640 + 11], MainColour(0));
  EXPECT_EQ(shown[11 * 640 + 23], MainColour(1));
  EXPECT_EQ(shown[11 * 640 + 227], ShirtColour(1));
  EXPECT_EQ(shown[230 * 640 + 10], gradient[10 * 300]);  // left of the first cursor
  EXPECT_EQ(shown[231 * 640 + 25], Pack(0, 0, 0));       // the arrow's tip
}

INSTANTIATE_LAYOUTS(DrawTest);
}  // namespace
