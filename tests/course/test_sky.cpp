// The painted sky: the gradient only where the mask says, the cover level and the field's size,
// the visible band of bearings, where a cloud lies in two photos, the mask's run code, the kit's
// cloud pictures, and damaged sky blocks and missing pictures.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/playmode.h"
#include "course/scene/photo_fixture.h"

namespace {
// Paints skies into 16-bit pictures and checks the pixels, the cloud selection and the decoded
// masks. The fixture holds one picture and one run-coded sky block; a painting test writes its
// photos, makes both with NewPicture and NewSky, then calls Paint, which prepares the photo and
// renders it in slices. Where painted pixels are counted the picture starts out as FILL, so a
// pixel that differs has been painted. The cloud field is edited in place through Field, which
// lets a test decide which clouds can be seen.
const u16 FILL = 0x1234;

// Kept outside the fixture because the hook is a plain function and cannot reach its members;
// SetUp puts it back to 0 so that no test inherits a cover level.
u16 cover_option = 0;
u16 CoverOption() { return cover_option; }

class SkyTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    cover_option = 0;
    // Static because its address is handed over, and the hooks must outlive SetUp.
    static const CLD_HOOKS hooks = {CoverOption};
    CldSetHooks(&hooks);
  }
  void TearDown() override {
    MemFreeMemory(&picture_);
    MemFreeMemory(&sky_);
    PhotoTest::TearDown();
  }
  // Photos whose cameras look along these headings (angle units), level.
  void WriteHeadings(const std::vector<i32>& headings) {
    std::vector<DEMO_HOLE_PHOTO> photos = MakePhotos(static_cast<u16>(headings.size()), 1);
    for (size_t i = 0; i < headings.size(); ++i) {
      // A full turn is 65536 units and the camera stores 1.0 as 16384: a heading of 16384 is a
      // quarter turn, giving sine 16384 and cosine 0. Photo numbers start at 1, so headings[0]
      // belongs to photo 1.
      const f64 a = headings[i] * 2 * M_PI / 65536;
      photos[i].camera.sin_heading = static_cast<i16>(std::lround(16384 * std::sin(a)));
      photos[i].camera.cos_heading = static_cast<i16>(std::lround(16384 * std::cos(a)));
    }
    WritePhotos(photos);
    LoadDatabase(true);
  }
  void NewPicture(u16 fill) {
    MemFreeMemory(&picture_);
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &picture_, &p, MID_RDJPEG, 0), 0);
    for (u32 i = 0; i < 640 * 480; ++i) static_cast<u16*>(p)[i] = fill;
  }
  void NewSky(const std::string& bytes) {
    MemFreeMemory(&sky_);
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &sky_, &p, MID_MAT2, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
  }
  // Prepares and paints the photo to its end.
  void Paint(u16 photo) {
    CldPrepare(photo, picture_, sky_);
    u32 slices = 0;
    // CldRender returns nonzero while work is left. The deadline lies far ahead so that a slice
    // can do much at once, and the slice count ends the loop should the painting never finish.
    while (CldRender(photo, picture_, sky_, TimGetTicks() + 100000) && ++slices < 100000) {
    }
  }
  std::vector<u16> Pixels() { return Bytes(picture_); }
  static CLOUD* Field(u16* count) { return const_cast<CLOUD*>(CldGetField(count)); }
  // Every cloud of the field at one place; the count the selection then takes.
  static void StackField(i16 bearing, i16 elevation) {
    u16 count = 0;
    CLOUD* field = Field(&count);
    for (u16 i = 0; i < count; ++i) field[i].bearing = bearing, field[i].elevation = elevation;
  }
  // Cloud pictures in "DATA\": every pixel of palette entry 1, opacity 63 and brightness 63.
  void WriteOpaqueClouds() {
    // Three bytes an entry, so bytes 3 and 4 are the opacity and brightness of entry 1. The file
    // holds them times four: 63 * 4 = 252.
    u8 palette[768] = {};
    palette[3] = palette[4] = 252;
    std::vector<u8> indices(128 * 64, 1);
    std::string pcx;
    ASSERT_TRUE(DemoEncodePcx(128, 64, indices, palette, &pcx));
    for (int i = 0; i < 10; ++i) WriteFile("DATA/Cld" + std::to_string(i) + ".PCX", pcx);
    // The pictures are read by CldInit, so those loaded earlier are dropped and the new files
    // read.
    CldFree();
    CldInit();
  }

  MEMHANDLE picture_ = 0, sky_ = 0;
};

TEST_P(SkyTest, WithCloudsOffOnlyTheMaskedPixelsTakeTheGradient) {
  WriteHeadings({0});
  // Opaque clouds are loaded although the option is off: one drawn by mistake could then show as
  // extra colours in its rows.
  WriteOpaqueClouds();
  OptSetOption(OPT_CLOUDS, 0);
  const std::vector<u8> sky = WavySky(120);
  NewPicture(FILL);
  NewSky(SkyCode(sky));
  Paint(1);
  const std::vector<u16> pixels = Pixels();
  u32 painted = 0;
  for (u32 y = 0; y < 480; ++y) {
    std::set<u16> colours;
    for (u32 x = 0; x < 640; ++x) {
      const u16 p = pixels[y * 640 + x];
      if (!sky[y * 640 + x]) {
        ASSERT_EQ(p, FILL) << x << "," << y;
        continue;
      }
      ASSERT_NE(p, FILL) << x << "," << y;
      colours.insert(p);
      ++painted;
    }
    EXPECT_LE(colours.size(), 2u) << "row " << y;  // two levels mixed along a row
  }
  // Makes sure the mask had a good share of sky, as the checks above would also hold for an empty
  // one.
  EXPECT_GT(painted, 640u * 100u);
  // Lower rows are lighter: the row's level grows toward the horizon.
  auto red = [&](u16 p) { return Wide() ? p >> 11 : p >> 10 & 31; };
  EXPECT_GT(red(pixels[100 * 640]), red(pixels[0]));
}

TEST_P(SkyTest, TheCoverLevelSetsTheCloudsTakenAndTheBlueOfTheSky) {
  WriteHeadings({0});
  OptSetOption(OPT_CLOUDS, 0);
  StackField(0, 0);
  // The expected counts fall evenly with the option: 1224 - 1024 * 50 / 100 = 712, and 200 at 100.
  // A lesson gives 200 whatever the option's 0 would ask for. With the whole field stacked at the
  // centre, the visible count is the count taken.
  struct Case {
    u16 option, lesson, clouds;
  } cases[] = {{0, 0, 1224}, {100, 0, 200}, {0, 1, 200}, {50, 0, 712}};
  std::vector<u16> blues;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " lesson " << c.lesson);
    cover_option = c.option;
    PmdSetLesson(c.lesson);
    NewPicture(FILL);
    NewSky(SkyCode(WavySky(50)));
    Paint(1);
    CldSelectVisible(0, 0);
    u16 visible = 0;
    CldGetVisible(&visible);
    EXPECT_EQ(visible, c.clouds);
    blues.push_back(Pixels()[0] & 31);
  }
  // In case order these are option 100, the lesson, option 50 and option 0: more cover option
  // means more blue, and a lesson looks like option 100. Blue is the low five bits in both pixel
  // layouts.
  EXPECT_EQ(blues[1], blues[2]);
  EXPECT_GT(blues[1], blues[3]);
  EXPECT_GT(blues[3], blues[0]);
}

TEST_P(SkyTest, CloudsOfTheBandAboutTheHeadingAreVisible) {
  u16 count = 0;
  CLOUD* field = Field(&count);
  // The pairs sit on both sides of each edge: 4758 units either way in bearing, and 3697 in
  // elevation, which a pitch of 1000 moves to 4697. Heading 32000 with bearing -32000 tests the
  // wrap: they are 64000 apart, which is only 1536 the short way round.
  struct Case {
    i32 heading, pitch;
    i16 bearing, elevation;
    bool visible;
  } cases[] = {
      {0, 0, 4758, -100, true},      {0, 0, 4759, -100, false},     {0, 0, -4759, -100, false},
      {0, 0, -4758, -100, true},     {0, 0, 0, -3697, true},        {0, 0, 0, -3698, false},
      {32000, 0, -32000, -10, true}, {-32000, 0, 32000, -10, true}, {0, 1000, 0, -4698, false},
      {0, 1000, 0, -4697, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading << " " << c.bearing << " " << c.elevation);
    // This moves the first cloud too, so its own place must be set afterwards. The sum may pass
    // the 16-bit range; it wraps round the circle and still lies outside the band.
    StackField(static_cast<i16>(c.bearing + 20000), 0);  // the others out of view
    field[0].bearing = c.bearing;
    field[0].elevation = c.elevation;
    CldSelectVisible(c.heading, c.pitch);
    u16 visible = 0;
    CldGetVisible(&visible);
    EXPECT_EQ(visible, c.visible ? 1 : 0);
  }
}

TEST_P(SkyTest, ACloudSeenFromTwoHeadingsLiesWhereTheAngleBetweenThemSays) {
  WriteHeadings({1000, 3000});
  WriteOpaqueClouds();
  OptSetOption(OPT_CLOUDS, 1);
  CldMakeField(12345);
  u16 count = 0;
  CLOUD* field = Field(&count);
  // A cloud of the seeded field seen whole in both photos; the others not drawn.
  i32 chosen = -1;
  // Bearings 2000 to 3600 are at most 2600 units from heading 1000 and 1000 from heading 3000,
  // which leaves room for the cloud's width inside both pictures.
  for (u16 i = 0; i < count && chosen < 0; ++i)
    if (field[i].bearing > 2000 && field[i].bearing < 3600 && field[i].elevation > -2500)
      chosen = i;
  ASSERT_GE(chosen, 0);
  for (u16 i = 0; i < count; ++i)
    if (i != chosen) field[i].picture = 99;
  std::vector<i32> left;
  for (u16 photo : {1, 2}) {
    NewPicture(0);
    NewSky(SkyCode(std::vector<u8>(640 * 480, 1)));
    Paint(photo);
    // Despite the name, this holds the gradient with the chosen cloud over it.
    const std::vector<u16> sky_only = Pixels();
    // The gradient alone, for comparison.
    std::vector<u16> gradient;
    {
      // Picture 99 does not exist, so the repaint shows no cloud at all; the real number is put
      // back for the next photo.
      const i16 picture = field[chosen].picture;
      field[chosen].picture = 99;
      NewPicture(0);
      Paint(photo);
      gradient = Pixels();
      field[chosen].picture = picture;
    }
    i32 first = 640;
    for (u32 i = 0; i < sky_only.size(); ++i)
      if (sky_only[i] != gradient[i]) first = std::min<i32>(first, static_cast<i32>(i % 640));
    ASSERT_LT(first, 640);
    left.push_back(first);
  }
  // 320 pixels span 4247 units, so turning 2000 units to the right moves the cloud 640000 / 4247 =
  // 150 pixels left, give or take one for rounding.
  EXPECT_NEAR(left[0] - left[1], 2000 * 320 / 4247, 1);
}

TEST_P(SkyTest, TheMaskIsTheRunCodesSkyExactly) {
  std::vector<std::vector<u8>> masks = {WavySky(40), WavySky(300), std::vector<u8>(640 * 480, 1),
                                        std::vector<u8>(640 * 480, 0)};
  std::vector<u8> speckled(640 * 480, 0);
  // 7919 leaves 2 on division by 13, so the sky comes in runs of three and two pixels with gaps of
  // four: pixels 0 to 2 and 7 to 8 of each thirteen. Rows 3, 20, 37 and so on are sky throughout.
  for (u32 i = 0; i < 640 * 200; ++i) speckled[i] = (i * 7919 % 13) < 5 || (i / 640) % 17 == 3;
  masks.push_back(speckled);
  std::vector<u8> mask(CLD_MASK_BYTES);
  for (const std::vector<u8>& sky : masks) {
    const std::string code = SkyCode(sky);
    CldDecodeMask(reinterpret_cast<const u8*>(code.data()), static_cast<u32>(code.size()),
                  mask.data());
    u32 wrong = 0;
    // One bit a pixel, lowest bit first: pixel 10 is bit 2 of byte 1.
    for (u32 i = 0; i < 640 * 480; ++i) wrong += ((mask[i >> 3] >> (i & 7)) & 1) != sky[i];
    EXPECT_EQ(wrong, 0u);
  }
}

TEST_P(SkyTest, TheKitsCloudPicturesReadBackSoftAndFull) {
  DEMO_TARGET target{root_, root_ + "/cd", true};
  ASSERT_TRUE(DemoWriteClouds(target));
  CldFree();
  CldInit();
  const u8* palette = CldGetPalette();
  u32 most_opaque = 0, brightest = 0;
  for (u32 p = 0; p < 256; ++p) {
    most_opaque = std::max<u32>(most_opaque, palette[p * 3]);
    brightest = std::max<u32>(brightest, palette[p * 3 + 1]);
  }
  EXPECT_EQ(most_opaque, 63u);
  EXPECT_EQ(brightest, 63u);
  for (u16 i = 0; i < CLD_PICTURES; ++i) {
    SCOPED_TRACE(i);
    const std::vector<u8> art = Bytes<u8>(CldGetPicture(i));
    ASSERT_FALSE(art.empty());
    const u32 rows = static_cast<u32>(art.size() / 128);
    EXPECT_GE(rows, 32u);
    EXPECT_LE(rows, 96u);
    // The art holds palette indices, so opacity is looked up. The border must be fully clear, or a
    // cloud would show a hard edge, while over 100 pixels must be well opaque.
    u32 edge = 0, opaque = 0;
    for (u32 y = 0; y < rows; ++y)
      for (u32 x = 0; x < 128; ++x) {
        const u8 a = palette[art[y * 128 + x] * 3];
        if (x == 0 || x == 127 || y == 0 || y == rows - 1) edge = std::max<u32>(edge, a);
        opaque += a > 40;
      }
    EXPECT_EQ(edge, 0u);
    EXPECT_GT(opaque, 100u);
  }
}

TEST_P(SkyTest, DamagedSkyBlocksAndMissingPicturesPaintOnlyWhatFits) {
  WriteHeadings({0});
  OptSetOption(OPT_CLOUDS, 1);
  StackField(0, -500);  // every cloud in view, and no picture loaded
  // The value goes into bytes 2 and 3 of a 16-byte head, low byte first. It is the number of the
  // last row, not a count: -1 means no rows and 2 means three.
  auto head = [](i16 value, const std::string& code) {
    std::string out(16, '\0');
    out[2] = static_cast<char>(value & 0xFF);
    out[3] = static_cast<char>((value >> 8) & 0xFF);
    return out + code;
  };
  std::string long_runs;
  // 60 * 8191 = 491460 pixels, well past the mask's 307200.
  for (int i = 0; i < 60; ++i) long_runs += "\x7F\xFF";  // 8191 sky pixels each
  // Code strings with zero bytes need their length given, or they would end at the first one. The
  // cut run paints only the 5 pixels of the whole run before it; the last case paints three rows
  // less 31 pixels, 1920 - 31 = 609 + 2 * 640.
  struct Case {
    const char* what;
    std::string block;
    u32 painted;
  } cases[] = {
      {"rows past the picture, runs past the mask", head(2000, long_runs), 640 * 480},
      {"a negative row count", head(-7, long_runs), 0},
      {"no rows", head(-1, long_runs), 0},
      {"a block under 16 bytes", std::string("\0\0\x10\0\x7F\xFF", 6), 0},
      {"a run cut short", head(10, std::string("\x45\x7F", 2)), 5},
      {"sky to the rows' end", head(2, std::string("\xBF\x20\x20\x20\x20", 5)), 609 + 2 * 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewPicture(FILL);
    NewSky(c.block);
    Paint(1);
    u32 painted = 0;
    for (u16 p : Pixels()) painted += p != FILL;
    EXPECT_EQ(painted, c.painted);
  }
}

// Runs each test for 15-bit and 16-bit pixels, where red and green sit differently.
INSTANTIATE_TEST_SUITE_P(Layouts, SkyTest, testing::Values(15u, 16u));
}  // namespace
