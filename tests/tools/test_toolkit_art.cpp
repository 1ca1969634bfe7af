// The window toolkit's pictures in the demo installation, read back by the program's readers:
// hard edges where the toolkit drops the alpha plane (or a strip cannot carry one), soft ones
// where it keeps it, a transparent outside, a green face (the brass of the picture buttons and
// the bronze of two extra types), every look of a button and every frame of a strip different
// from the others, grey disabled looks.
#include <map>
#include <set>

#include "core/paths.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/slider.h"
#include "tools/kit/pictures/pictures.h"

namespace {
class ToolkitArtTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    ASSERT_TRUE(DemoWriteToolkitArt(DEMO_TARGET{root_, root_ + "/cd", true}));
  }
  std::string Path(const char* name) { return std::string(PthGetPath(PTH_DEFAULT)) + name; }
  // 8-bit red, green and blue of a pixel in the layout.
  void Rgb(u16 p, i32* r, i32* g, i32* b) const {
    *r = (Wide() ? p >> 11 : (p >> 10) & 31) << 3;
    *g = Wide() ? ((p >> 5) & 63) << 2 : ((p >> 5) & 31) << 3;
    *b = (p & 31) << 3;
  }
  bool Grey(u16 p) const {
    i32 r, g, b;
    Rgb(p, &r, &g, &b);
    return std::abs(r - g) <= 16 && std::abs(g - b) <= 16;
  }
  bool Gold(u16 p) const {
    i32 r, g, b;
    Rgb(p, &r, &g, &b);
    return r > g && g > b + 40;
  }
  bool Green(u16 p) const {
    i32 r, g, b;
    Rgb(p, &r, &g, &b);
    return g > r + 20 && g > b + 20;
  }
  // Brass and bronze: red over green over blue, well apart.
  bool Warm(u16 p) const {
    i32 r, g, b;
    Rgb(p, &r, &g, &b);
    return r > g + 12 && g > b + 40;
  }
};

TEST_P(ToolkitArtTest, ButtonSkinsShareOneStyle) {
  std::map<std::string, std::vector<u16>> looks;
  for (u16 set = 0; set < WIN_SKIN_SETS; ++set)
    for (u16 type = 0; const char* name = WinGetSkinName(set, type); ++type) {
      SCOPED_TRACE(name);
      IMAGE_DESC d{};
      ASSERT_EQ(ImgLoadImage(Path(name).c_str(), &d), 0);
      ASSERT_EQ(d.flags, IMG_ALPHA);  // every skin is written with its alpha plane
      const u32 w = d.width, h = d.height;
      std::vector<u16> pixels = Block(d.pixels, w * h);
      std::vector<u8> alpha = Block<u8>(d.mask, w * h);
      ScrFreeImage(&d);
      const bool hard =
          set == WIN_SKIN_PLAIN_UP || set == WIN_SKIN_PLAIN_DOWN || set == WIN_SKIN_TOGGLE_LABEL;
      std::set<u8> levels(alpha.begin(), alpha.end());
      if (hard) {
        EXPECT_EQ(levels, (std::set<u8>{0, 255}));
      } else {
        EXPECT_GT(levels.size(), 3u);  // edges between transparent and opaque
      }
      EXPECT_EQ(alpha[0], 0);  // rounded corners
      EXPECT_EQ(alpha[w * h - 1], 0);
      EXPECT_EQ(pixels[0], DspColourKey);
      const u16 centre = pixels[h / 2 * w + 4];  // on the face, clear of any glyph
      EXPECT_EQ(alpha[h / 2 * w + 4], 255);
      // A disabled look of its own is grey (one type's normal look serves as disabled too).
      if (set == WIN_SKIN_NAV_DISABLED && looks.count(name) == 0) {
        for (u32 i = 0; i < w * h; ++i) {
          if (alpha[i] == 255) {
            ASSERT_TRUE(Grey(pixels[i])) << i;
          }
        }
      } else if (set == WIN_SKIN_TOGGLE_LABEL && type == 1) {
        EXPECT_TRUE(Gold(centre));  // the after-shot bar's save-shot label
      } else {
        const bool nav = set == WIN_SKIN_NAV_NORMAL || set == WIN_SKIN_NAV_PRESSED ||
                         set == WIN_SKIN_NAV_DISABLED;
        const bool extra = set == WIN_SKIN_EXTRA_UP || set == WIN_SKIN_EXTRA_DOWN;
        if (nav || (extra && (type == 3 || type == 4))) {
          EXPECT_TRUE(Warm(centre));
        } else {
          EXPECT_TRUE(Green(centre));
        }
      }
      looks[name] = pixels;
    }
  // The looks of a type differ from each other.
  const std::pair<u16, u16> pairs[] = {{WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN},
                                       {WIN_SKIN_EXTRA_UP, WIN_SKIN_EXTRA_DOWN},
                                       {WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_PRESSED},
                                       {WIN_SKIN_NAV_NORMAL, WIN_SKIN_NAV_DISABLED},
                                       {WIN_SKIN_NAV_PRESSED, WIN_SKIN_NAV_DISABLED}};
  for (const auto& pair : pairs)
    for (u16 type = 0; const char* name = WinGetSkinName(pair.first, type); ++type) {
      const char* other = WinGetSkinName(pair.second, type);
      if (std::string(name) == other) continue;  // one file serving two looks
      SCOPED_TRACE(std::string(name) + " " + other);
      EXPECT_EQ(looks[name].size(), looks[other].size());
      EXPECT_NE(looks[name], looks[other]);
    }
}

TEST_P(ToolkitArtTest, StripsHaveDistinctFramesWithTheKeyOutside) {
  struct Strip {
    std::string name;
    u16 frames;
  };
  std::vector<Strip> strips;
  char name[16];
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    strips.push_back({WinGetToggleStripName(type), 3});
  for (u16 style = 0; style < WIN_ART_STYLES; ++style)
    for (u16 direction = 0; direction < WIN_ARROW_DIRECTIONS; ++direction) {
      WinArrowStripName(style, direction, name);
      strips.push_back({name, 3});
    }
  for (u16 look = 0; look < WIN_RADIO_LOOKS; ++look) {
    WinRadioLookName(look, name);
    strips.push_back({name, 2});
  }
  std::set<std::vector<u16>> arrows;
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.name);
    MEMHANDLE pixels = 0;
    ANIM_HEADER header{};
    ASSERT_EQ(ImgLoadAnim(Path(s.name.c_str()).c_str(), &pixels, &header), 0);
    ASSERT_EQ(header.frames, s.frames);
    const u32 frame = u32{header.width} * header.height;
    std::vector<u16> all = Block(pixels, frame * s.frames);
    MemFreeMemory(&pixels);
    std::set<std::vector<u16>> frames;
    for (u16 f = 0; f < s.frames; ++f) {
      std::vector<u16> one(all.begin() + f * frame, all.begin() + (f + 1) * frame);
      EXPECT_EQ(one[0], DspColourKey);  // the corner lies outside every shape
      EXPECT_NE(one[frame / 2 + header.width / 2], DspColourKey);
      frames.insert(one);
      if (s.name.rfind("SLBA", 0) == 0) arrows.insert(one);
    }
    EXPECT_EQ(frames.size(), s.frames);
  }
  EXPECT_EQ(arrows.size(), 2u * 4 * 3);  // every direction and look of both styles apart
  // The track tiles: a groove across the middle, the key beside it.
  for (u16 style = 0; style < WIN_ART_STYLES; ++style)
    for (u16 vertical = 0; vertical < 2; ++vertical) {
      WinTrackTileName(style, vertical, name);
      SCOPED_TRACE(name);
      IMAGE_DESC d{};
      ASSERT_EQ(ImgLoadImage(Path(name).c_str(), &d), 0);
      std::vector<u16> pixels = Block(d.pixels, u32{d.width} * d.height);
      EXPECT_EQ(pixels[0], DspColourKey);
      EXPECT_NE(pixels[d.height / 2 * d.width + d.width / 2], DspColourKey);
      ScrFreeImage(&d);
    }
}

INSTANTIATE_LAYOUTS(ToolkitArtTest);
}  // namespace
