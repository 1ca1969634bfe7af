// The data kit's picture writers read back by the program's readers in both pixel layouts,
// and the screen layer's demo data: palettes, logo and cursors.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/memory.h"
#include "gfx/image.h"
#include "gfx/screen_fixture.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// Encodes test pictures with the kit's writers, stores the bytes as files and loads them through
// the program's readers, then compares pixels, sizes, flags and masks with the source. Pixels are
// compared as 16-bit values, with Expected supplying the packed form of a picture. One test stays
// in memory and checks that opaque colours keep clear of the transparency key, and the last two
// read the files under DATA instead of writing any. Loads go before the checks that use their
// handles, and the handles are freed at the end of each pass.
class PictureKitTest : public LayoutTest {};

TEST_P(PictureKitTest, TgaInEveryRowOrderAndPackingReadsBackTheSame) {
  const DEMO_PICTURE picture = TestPicture(37, 23);  // packets run over the row ends
  const std::vector<u16> expected = Expected(picture);
  std::vector<u8> alpha;
  // Alpha is the fourth byte of each RGBA group; the loaded mask is compared as one byte a pixel.
  for (size_t i = 3; i < picture.rgba.size(); i += 4) alpha.push_back(picture.rgba[i]);
  for (bool with_alpha : {false, true})
    for (bool top_down : {false, true})
      for (bool run_length : {false, true}) {
        SCOPED_TRACE(testing::Message() << "alpha " << with_alpha << " top-down " << top_down
                                        << " run-length " << run_length);
        std::string bytes = DemoEncodeTga(picture, {with_alpha, top_down, run_length});
        if (run_length) {
          // The bound is the size of the unpacked file: an 18-byte header plus 851 pixels, so 3422
          // bytes with alpha and 2571 without. A writer that ignored the run-length option would
          // reach it and fail.
          EXPECT_LT(bytes.size(), 18 + 37 * 23 * (with_alpha ? 4u : 3u));
        }
        for (const char* name : {"PIC.TGA", "PIC.P24"}) {
          WriteFile(name, bytes);
          IMAGE_DESC desc{};
          ASSERT_EQ(ImgLoadImage((std::string("C:\\") + name).c_str(), &desc), 0);
          EXPECT_EQ(desc.width, 37);
          EXPECT_EQ(desc.height, 23);
          // Two bytes a pixel are expected whether the file stored three or four, since the reader
          // converts to the 16-bit layout.
          EXPECT_EQ((desc.format & IMG_FORMAT_BYTES_MASK) >> IMG_FORMAT_BYTES_SHIFT, 2);
          EXPECT_EQ(Block(desc.pixels, expected.size()), expected);
          EXPECT_EQ(desc.flags, with_alpha ? IMG_ALPHA : 0);
          if (with_alpha) {
            EXPECT_EQ(Block<u8>(desc.mask, alpha.size()), alpha);  // top row first
          }
          ScrFreeImage(&desc);
        }
      }
}

// The file is written without alpha, bottom row first and unpacked. Comparing with the same
// Expected order as elsewhere shows that the reader turns the rows over.
TEST_P(PictureKitTest, CursorPicturesReadBackThroughTheBottomUpReader) {
  const DEMO_PICTURE picture = TestPicture(32, 20);
  WriteFile("CUR.P24", DemoEncodeTga(picture, {false, false, false}));
  MEMHANDLE pixels = 0;
  u16 header[8] = {};
  ASSERT_EQ(ImgLoadTga24("C:\\CUR.P24", &pixels, header), 0);
  // Words 4 and 5 of the header hold width and height; the PCX and cursor tests below rely on the
  // same positions.
  EXPECT_EQ(header[4], 32);
  EXPECT_EQ(header[5], 20);
  EXPECT_EQ(Block(pixels, 32 * 20), Expected(picture));
  u8 id = 0;
  MemGetMemoryID(pixels, &id);
  EXPECT_EQ(id, MID_SCREEN);
  MemFreeMemory(&pixels);
}

TEST_P(PictureKitTest, QgbStillsReadBackWithTheirAlpha) {
  const DEMO_PICTURE picture = TestPicture(30, 17);
  std::vector<u8> alpha;
  for (size_t i = 3; i < picture.rgba.size(); i += 4) alpha.push_back(picture.rgba[i]);
  struct Case {
    u16 flags;
    u16 desc_flags;
  } cases[] = {{0, 0}, {QGB_ALPHA, IMG_ALPHA}, {QGB_CONSTALPHA, IMG_CONSTALPHA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    WriteFile("PIC.QGB", DemoEncodeQgb(picture, c.flags, 77));
    IMAGE_DESC desc{};
    ASSERT_EQ(ImgLoadImage("C:\\PIC.QGB", &desc), 0);
    EXPECT_EQ(desc.width, 30);
    EXPECT_EQ(desc.height, 17);
    EXPECT_EQ(desc.flags, c.desc_flags);
    EXPECT_EQ(Block(desc.pixels, 30 * 17), Expected(picture));
    if (c.flags == QGB_ALPHA) {
      EXPECT_EQ(Block<u8>(desc.mask, alpha.size()), alpha);
    } else if (c.flags == QGB_CONSTALPHA) {
      // With constant alpha the mask field carries the value itself, here the 77 given to the
      // writer, and not a handle to a block of bytes as in the case above.
      EXPECT_EQ(desc.mask, 77);
    }
    ScrFreeImage(&desc);
  }
}

TEST_P(PictureKitTest, StripsOfQgbAndAnmReadBackFrameByFrame) {
  // Frames of more than 10,000 pixels: every pixel of every frame is converted.
  std::vector<DEMO_PICTURE> frames;
  std::vector<u16> expected;
  for (u8 f = 0; f < 3; ++f) {
    DEMO_PICTURE frame = TestPicture(120, 100);
    // Red shifts by 40 a frame and wraps at 256, so 200 becomes 24 in frame 2. The frames
    // therefore differ, and a reader that repeated or swapped them would fail.
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
      frame.rgba[i] = static_cast<u8>(frame.rgba[i] + f * 40);
    std::vector<u16> e = Expected(frame);
    expected.insert(expected.end(), e.begin(), e.end());
    frames.push_back(frame);
  }
  std::string qgb, anm;
  ASSERT_TRUE(DemoEncodeQgbStrip(frames, &qgb));
  ASSERT_TRUE(DemoEncodeAnm(frames, &anm));
  EXPECT_EQ(anm.size(), 8u + 120 * 100 * 3 * 3);  // 3 bytes a pixel in format 7
  WriteFile("STRIP.QGB", qgb);
  WriteFile("STRIP.ANM", anm);
  for (const char* name : {"C:\\STRIP.QGB", "C:\\STRIP.ANM"}) {
    SCOPED_TRACE(name);
    MEMHANDLE pixels = 0;
    ANIM_HEADER header{};
    ASSERT_EQ(ImgLoadAnim(name, &pixels, &header), 0);
    EXPECT_EQ(header.width, 120);
    EXPECT_EQ(header.height, 100);
    EXPECT_EQ(header.frames, 3);
    // The header describes the pixels handed back, so 16-bit is expected even from the ANM file,
    // which stores three bytes a pixel.
    EXPECT_EQ(header.format, ANM_FORMAT_16BIT);
    EXPECT_EQ(Block(pixels, expected.size()), expected);
    MemFreeMemory(&pixels);
  }
  // Frames of one strip must share their size; a height of 4 against 5 is enough for both writers
  // to refuse.
  std::vector<DEMO_PICTURE> unequal = {TestPicture(4, 4), TestPicture(4, 5)};
  EXPECT_FALSE(DemoEncodeQgbStrip(unequal, &qgb));
  EXPECT_FALSE(DemoEncodeAnm(unequal, &anm));
}

TEST_P(PictureKitTest, PcxReadsBackUnderEitherRunRule) {
  u8 palette[768];
  for (u32 i = 0; i < 768; ++i) palette[i] = static_cast<u8>(i * 5);
  // Every value, in runs and alone, with runs reaching each row's end.
  const u16 w = 70, h = 9;
  std::vector<u8> indices(w * h);
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x)
      indices[y * w + x] = static_cast<u8>(y < 4 ? y * 70 + x : x < 66 ? 0xC5 : y);
  std::string bytes;
  ASSERT_TRUE(DemoEncodePcx(w, h, indices, palette, &bytes));
  WriteFile("PIC.PCX", bytes);
  MEMHANDLE pixels = 0;
  u16 header[8];
  u8 read_palette[768];
  ASSERT_EQ(ImgLoadPictureEx("C:\\PIC.PCX", &pixels, header, read_palette), 0);
  // The first two bytes of a PCX file, 0x0A and 0x05, read as one little-endian word.
  EXPECT_EQ(header[0], 0x050A);
  EXPECT_EQ(header[4], w);
  EXPECT_EQ(header[5], h);
  EXPECT_EQ(Block<u8>(pixels, indices.size()), indices);
  // The reader returns palette entries scaled from eight bits to six: entry 60 is stored as 300 -
  // 256 = 44 and comes back as 11.
  for (u32 i = 0; i < 768; ++i) ASSERT_EQ(read_palette[i], palette[i] / 4) << i;
  MemFreeMemory(&pixels);

  // The common rule, where every byte of 0xC0 and above starts a run, reads the same rows.
  std::vector<u8> common;
  // The rows start after the 128-byte PCX header.
  size_t at = 128;
  while (common.size() < indices.size()) {
    u8 byte = static_cast<u8>(bytes[at++]);
    u32 run = 1;
    if (byte >= 0xC0) {
      // The low six bits are the count, so 0xC4 followed by 0xC5 gives four pixels of 0xC5.
      run = byte & 0x3F;
      byte = static_cast<u8>(bytes[at++]);
    }
    // The size modulo the width is the current column: from column 66 a run of 4 just fits in 70.
    ASSERT_LE(common.size() % w + run, w) << "a run crosses a row's end";
    common.insert(common.end(), run, byte);
  }
  EXPECT_EQ(common, indices);
  EXPECT_EQ(static_cast<u8>(bytes[at]), 0x0C);
  // Only the marker byte and the 768 palette bytes may follow the rows, because readers find the
  // palette by counting back from the end of the file.
  EXPECT_EQ(bytes.size(), at + 1 + 768);

  EXPECT_FALSE(DemoEncodePcx(69, h, std::vector<u8>(69 * h), palette, &bytes));  // odd width
  EXPECT_FALSE(DemoEncodePcx(w, h, std::vector<u8>(5), palette, &bytes));
}

TEST_P(PictureKitTest, OpaqueColoursNeverBecomeTheKey) {
  // In five bits 248 to 255 all become 31 while 247 becomes 30, and greens below 8 become 0, or
  // below 4 in six bits. The ranges straddle these edges, where an opaque near-magenta would
  // otherwise pack to the key.
  for (u32 r : {247, 248, 255})
    for (u32 g = 0; g < 12; ++g)
      for (u32 b : {247, 248, 255}) {
        u8 rgba[4] = {static_cast<u8>(r), static_cast<u8>(g), static_cast<u8>(b), 255}, bgr[3];
        DemoStoredColour(rgba, bgr);
        ASSERT_NE(Pack(bgr[2], bgr[1], bgr[0]), DspColourKey) << r << "," << g << "," << b;
      }
  // With zero alpha the colour itself is dropped and magenta is stored in its place.
  u8 clear[4] = {10, 20, 30, 0}, bgr[3];
  DemoStoredColour(clear, bgr);
  EXPECT_EQ(Pack(bgr[2], bgr[1], bgr[0]), DspColourKey);
  EXPECT_EQ(std::vector<u8>(bgr, bgr + 3), (std::vector<u8>{255, 0, 255}));
}

// The colours the toolkit names read against the ones they are drawn on.
f64 Lightness(const u8* rgb) { return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]; }

TEST_P(PictureKitTest, DemoPalettesAreLegible) {
  struct Pair {
    u8 text, background;
  } pairs[] = {{18, 1},  {9, 78},  {32, 12}, {20, 45}, {32, 45}, {46, 12},
               {14, 12}, {47, 12}, {48, 12}, {58, 52}, {1, 78}};
  for (const Pair& p : pairs)
    EXPECT_GT(std::fabs(Lightness(&main_[p.text * 3]) - Lightness(&main_[p.background * 3])), 90.0)
        << int(p.text) << " on " << int(p.background);
  // The 24 shirt swatches differ from each other and from both frame colours.
  std::set<std::vector<u8>> swatches;
  // The set drops duplicates, so it reaches 24 only if no two swatches are equal.
  for (u32 i = 0; i < 24; ++i) swatches.insert(std::vector<u8>(shirt_ + i * 3, shirt_ + i * 3 + 3));
  EXPECT_EQ(swatches.size(), 24u);
  for (u8 frame : {252, 255})
    EXPECT_EQ(swatches.count(std::vector<u8>(shirt_ + frame * 3, shirt_ + frame * 3 + 3)), 0u);
  EXPECT_GT(std::fabs(Lightness(&shirt_[255 * 3]) - Lightness(&shirt_[252 * 3])), 90.0);
  // The files hold them at their ends, and their pictures show each colour.
  for (auto [name, palette] :
       {std::pair{"DATA/VERDANT.PCX", main_}, std::pair{"DATA/SHIRT.PCX", shirt_}}) {
    std::string file = ReadFile(name);
    ASSERT_GE(file.size(), 768u);
    EXPECT_EQ(file.compare(file.size() - 768, 768, reinterpret_cast<const char*>(palette), 768), 0);
    MEMHANDLE pixels = 0;
    u16 header[8];
    ASSERT_EQ(ImgLoadPicture((std::string("C:\\") + name).c_str(), &pixels, header), 0);
    std::vector<u8> shown = Block<u8>(pixels, header[4] * header[5]);
    // 256 distinct indices mean that no palette entry is absent from the picture.
    EXPECT_EQ(std::set<u8>(shown.begin(), shown.end()).size(), 256u);
    MemFreeMemory(&pixels);
  }
}

TEST_P(PictureKitTest, DemoLogoAndCursorsAreWhatTheScreenLayerLoads) {
  IMAGE_DESC logo{};
  ASSERT_EQ(ImgLoadImage("C:\\DATA\\CORVAN.TGA", &logo), 0);
  EXPECT_EQ(logo.width, 640);
  EXPECT_EQ(logo.height, 480);
  EXPECT_EQ(logo.flags, 0);
  std::vector<u16> pixels = Block(logo.pixels, 640 * 480);
  EXPECT_GT(std::set<u16>(pixels.begin(), pixels.end()).size(), 50u);
  // A logo pixel equal to the key would count as transparent, so none is allowed.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), DspColourKey), 0);
  ScrFreeImage(&logo);
  std::string bytes = ReadFile("DATA/CORVAN.TGA");
  EXPECT_EQ(bytes[16], 24);        // 24 bits
  EXPECT_EQ(bytes[17] & 0x20, 0);  // bottom row first

  // Each cursor is transparent somewhere and opaque at its hotspot.
  struct Cursor {
    const char* name;
    i32 hotspot_x, hotspot_y;
  } cursors[] = {{"CURSOR1", 5, 1},    {"CURSORL", 1, 1},    {"CURSORR", 30, 1},
                 {"CUREYE01", 20, 12}, {"CURXHAIR", 12, 12}, {"CURHOUR", 5, 1}};
  for (const Cursor& c : cursors) {
    SCOPED_TRACE(c.name);
    std::string file = ReadFile(std::string("DATA/") + c.name + ".P24");
    // The header must be whole before its type and depth bytes are read: type 2 is unpacked true
    // colour.
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 24);
    MEMHANDLE image = 0;
    u16 header[8];
    ASSERT_EQ(ImgLoadTga24((std::string("C:\\DATA\\") + c.name + ".P24").c_str(), &image, header),
              0);
    // These stop the test before the hotspot is used as an index into the pixels. At a width of
    // 32, hotspot (30, 1) would be element 62.
    ASSERT_LT(c.hotspot_x, header[4]);
    ASSERT_LT(c.hotspot_y, header[5]);
    std::vector<u16> p = Block(image, header[4] * header[5]);
    EXPECT_GT(std::count(p.begin(), p.end(), DspColourKey), 0);
    EXPECT_NE(p[c.hotspot_y * header[4] + c.hotspot_x], DspColourKey);
    MemFreeMemory(&image);
  }
}

// Parameterised tests run only once instantiated, so this line is what gives the tests above their
// layouts.
INSTANTIATE_LAYOUTS(PictureKitTest);
}  // namespace
