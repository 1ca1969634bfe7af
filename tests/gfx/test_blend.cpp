// The blends in both pixel layouts: alpha 0, 128 and 255, the colour key of the first
// picture, the shaded blend's judgement of the background's first pixel, the sound polls
// between chunks and the refusal of pixels of no known kind.
#include <vector>

#include "gfx/blend.h"
#include "screen_fixture.h"

namespace {
class BlendTest : public LayoutTest {
 protected:
  struct RGB {
    i32 r, g, b;
  };
  RGB Unpack(u16 p) const {
    return Wide() ? RGB{(p >> 11) * 8, ((p >> 5) & 63) * 4, (p & 31) * 8}
                  : RGB{((p >> 10) & 31) * 8, ((p >> 5) & 31) * 8, (p & 31) * 8};
  }
  u16 Pack(RGB c) const { return LayoutTest::Pack(c.r, c.g, c.b); }
  static RGB Mix(RGB x, RGB y, i32 alpha) {
    return {(x.r * alpha + y.r * (255 - alpha)) / 255, (x.g * alpha + y.g * (255 - alpha)) / 255,
            (x.b * alpha + y.b * (255 - alpha)) / 255};
  }
  u16 Mix(u16 a, u16 b, i32 alpha) const { return Pack(Mix(Unpack(a), Unpack(b), alpha)); }
  // The channels of a darkened pixel, before they are packed again.
  RGB Darkened(u16 a) const {
    RGB x = Unpack(a);
    return {x.r * 200 / 255, x.g * 200 / 255, x.b * 200 / 255};
  }
  using LayoutTest::Pack;
};

u32 polls = 0;

TEST_P(BlendTest, EachBlendAtAlpha0Then128Then255) {
  const u16 a = Pack(200, 100, 40), b = Pack(40, 60, 30);  // b is not bright
  struct Case {
    u8 alpha;
    u16 expected;
  } cases[] = {{0, DspColourKey}, {128, Mix(a, b, 128)}, {255, a}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    std::vector<u16> first(3, a), second(3, b), out(3, 0);
    std::vector<u8> alpha(3, c.alpha);
    ScrBlendImages(out.data(), first.data(), second.data(), alpha.data(), 3);
    EXPECT_EQ(out, std::vector<u16>(3, c.expected));
    out.assign(3, 0);
    ScrBlendImagesShaded(out.data(), first.data(), second.data(), alpha.data(), 3);
    EXPECT_EQ(out, std::vector<u16>(3, c.expected));
    out.assign(3, 0);
    ScrBlendImageConstant(out.data(), first.data(), second.data(), c.alpha, 3);
    EXPECT_EQ(out, std::vector<u16>(3, c.expected));
  }
  EXPECT_NE(Mix(a, b, 128), a);
  EXPECT_NE(Mix(a, b, 128), b);
  // Per pixel: a map of different levels, written over its own first source.
  std::vector<u16> first = {a, a, a}, second = {b, b, b};
  std::vector<u8> alpha = {0, 128, 255};
  ScrBlendImages(first.data(), first.data(), second.data(), alpha.data(), 3);
  EXPECT_EQ(first, (std::vector<u16>{DspColourKey, Mix(a, b, 128), a}));
}

TEST_P(BlendTest, KeyPixelsOfTheFirstPictureStayTheKey) {
  const u16 key = DspColourKey;
  for (u16 background : {Pack(40, 60, 30), Pack(255, 255, 255)}) {  // not darkened, darkened
    for (i32 level = 1; level <= 255; ++level) {
      u16 first = key, second = background, out = 0;
      u8 alpha = static_cast<u8>(level);
      ScrBlendImages(&out, &first, &second, &alpha, 1);
      ASSERT_EQ(out, key) << level;
      out = 0;
      ScrBlendImagesShaded(&out, &first, &second, &alpha, 1);
      ASSERT_EQ(out, key) << level;
      out = 0;
      ScrBlendImageConstant(&out, &first, &second, alpha, 1);
      ASSERT_EQ(out, key) << level;
    }
  }
}

TEST_P(BlendTest, ShadedBlendDarkensOverABrightFirstBackgroundPixel) {
  struct Case {
    i32 r, g, b;
    bool darkens;
  } cases[] = {
      {255, 255, 255, true},   // 1.2 x 248 capped at 255
      {128, 128, 128, true},   // 1.2 x 128 = 153.6, taken as 153
      {120, 120, 120, false},  // 144
      {0, 255, 0, true},       // green: 0.8 x 252 = 201.6
      {0, 150, 0, false},      // 0.8 x 148 or 144
      {0, 0, 255, true},       // blue: 1.2 x 248
      {255, 0, 0, true},       // red: its own 248
      {120, 0, 0, false},
  };
  const u16 a = Pack(100, 180, 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    // Only the first background pixel is judged: the second is white, the third black.
    const u16 white = Wide() ? 0xFFFF : 0x7FFF;
    std::vector<u16> first(3, a), second = {Pack(c.r, c.g, c.b), white, 0};
    std::vector<u16> out(3, 0);
    std::vector<u8> alpha = {255, 255, 100};
    ScrBlendImagesShaded(out.data(), first.data(), second.data(), alpha.data(), 3);
    RGB top = c.darkens ? Darkened(a) : Unpack(a);
    EXPECT_EQ(out[0], Pack(top));
    EXPECT_EQ(out[1], Pack(top));
    EXPECT_EQ(out[2], Pack(Mix(top, Unpack(0), 100)));
  }
  // The brightest pixel, darkened: (248, 252, 248) in 5-6-5 becomes (194, 197, 194); the
  // 5-5-5 one, (248, 248, 248), becomes (194, 194, 194).
  u16 white = Wide() ? 0xFFFF : 0x7FFF, out = 0;
  u8 opaque = 255;
  ScrBlendImagesShaded(&out, &white, &white, &opaque, 1);
  EXPECT_EQ(out, Wide() ? Pack(194, 197, 194) : Pack(194, 194, 194));
}

TEST_P(BlendTest, SoundIsPolledBeforeEveryChunk) {
  const u32 count = 16001;
  std::vector<u16> a(count, Pack(10, 20, 30)), b(count, 0), out(count);
  std::vector<u8> alpha(count, 128);
  SetPollHook([] { ++polls; });
  polls = 0;
  ScrBlendImages(out.data(), a.data(), b.data(), alpha.data(), count);
  EXPECT_EQ(polls, 3u);  // 8,000 pixels a chunk
  polls = 0;
  ScrBlendImagesShaded(out.data(), a.data(), b.data(), alpha.data(), count);
  EXPECT_EQ(polls, 3u);
  polls = 0;
  ScrBlendImageConstant(out.data(), a.data(), b.data(), 128, count);
  EXPECT_EQ(polls, 9u);  // 2,000 a chunk
  SetPollHook(nullptr);
}

TEST_P(BlendTest, PixelsOfNoKnownKindAreFatal) {
  ScrResetModule();  // no pixel format yet
  u16 a = 1, b = 2, out = 3;
  u8 alpha = 128;
  for (auto blend : {+[](u16*o, u16*x, u16*y, u8*al) { ScrBlendImages(o, x, y, al, 1); },
                     +[](u16*o, u16*x, u16*y, u8*al) { ScrBlendImagesShaded(o, x, y, al, 1); },
                     +[](u16*o, u16*x, u16*y, u8*al) { ScrBlendImageConstant(o, x, y, *al, 1); }})
    EXPECT_EQ(FatalText([&] { blend(&out, &a, &b, &alpha); }),
              "Attempting to dissolve unrecognised data!");
  EXPECT_EQ(out, 3);
}

INSTANTIATE_LAYOUTS(BlendTest);
}  // namespace
