// The JPEG decoder in both pixel layouts: whole files and strips against libjpeg-turbo's own
// decoding, the states and offsets of a strip-wise decode, photos cut short at each stage,
// pictures that are not JPEG or not of the photos' size, the gamma table and the option.
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "platform/sysinfo.h"
#include "screen_fixture.h"
#include "tools/kit/course/photo.h"

namespace {
class JpegTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // A budget, so that what the decodes leave behind shows in the free memory.
    PltSetPhysicalMemory(32u << 20);
    ASSERT_EQ(MemInit(8912896, 17301504), 0);
  }

  static const std::string& Photo() {
    static const std::string photo = Encode(DemoMakePhoto(640, 480, 3), 85);
    return photo;
  }
  static std::string Encode(const DEMO_PICTURE& picture, int quality) {
    std::string jpeg;
    EXPECT_TRUE(DemoEncodeJpeg(picture, quality, &jpeg));
    return jpeg;
  }
  // libjpeg-turbo's own decoding, each pixel packed into the layout (through a gamma table).
  std::vector<u16> Reference(const std::string& jpeg, const u8* gamma = nullptr) const {
    u32 w = 0, h = 0;
    std::vector<u8> bgr;
    EXPECT_TRUE(DemoDecodeJpeg(jpeg, &w, &h, &bgr));
    std::vector<u16> pixels;
    for (size_t i = 0; i < bgr.size(); i += 3) {
      auto g = [&](u8 v) -> u32 { return gamma ? gamma[v] : v; };
      pixels.push_back(Pack(g(bgr[i + 2]), g(bgr[i + 1]), g(bgr[i])));
    }
    return pixels;
  }
  // A compressed photo in a memory block, as the photo loader holds it.
  static JPEG_SOURCE Source(const std::string& jpeg) {
    JPEG_SOURCE source{0, static_cast<u32>(jpeg.size()), static_cast<u32>(jpeg.size())};
    void* p;
    EXPECT_EQ(MemAllocateMemory(static_cast<u32>(jpeg.size()), &source.block, &p, MID_RDJPEG, 0),
              0);
    std::memcpy(p, jpeg.data(), jpeg.size());
    return source;
  }
  static JPEG_TARGET Target(u32 bytes = 640 * 480 * 2) {
    JPEG_TARGET target{0, 0, 0};
    void* p;
    EXPECT_EQ(MemAllocateMemory(bytes, &target.picture, &p, MID_RDJPEG, 0), 0);
    std::memset(p, 0, bytes);
    return target;
  }
  // Runs a strip-wise decode to its end; the states after each call.
  static std::vector<u16> DecodeStrips(JPEG_SOURCE* source, JPEG_TARGET* target) {
    std::vector<u16> states;
    EXPECT_EQ(JpgStripBegin(source), 0);
    u16 state = JPG_STATE_START;
    while (state != JPG_STATE_DONE && states.size() < 1000) {
      EXPECT_EQ(JpgStripContinue(target, source, &state), 0);
      states.push_back(state);
    }
    return states;
  }
  std::vector<u16> LoadFile(const std::string& name, u16* w = nullptr, u16* h = nullptr) {
    MEMHANDLE pixels = 0;
    u16 width = 0, height = 0;
    EXPECT_EQ(JpgLoadFile(name.c_str(), &pixels, &width, &height), 0);
    if (w) *w = width;
    if (h) *h = height;
    std::vector<u16> block = Block(pixels, static_cast<size_t>(width) * height);
    u8 id = 0;
    MemGetMemoryID(pixels, &id);
    EXPECT_EQ(id, MID_PEGG);
    EXPECT_EQ(MemGetSizeofMemoryBlock(pixels), u32{width} * height * 2);
    MemFreeMemory(&pixels);
    return block;
  }
  static i16 OpenHandles() {
    i16 handles, streams;
    FilGetOpenCounts(&handles, &streams);
    return handles;
  }
  // The offset of the first marker m in a stream.
  static size_t MarkerAt(const std::string& jpeg, u8 m) {
    return jpeg.find(std::string("\xFF") + static_cast<char>(m));
  }
};

TEST_P(JpegTest, WholeFilesAndStripsGiveLibjpegTurbosPixelsInTheLayout) {
  const std::vector<u16> expected = Reference(Photo());
  ASSERT_GT(Photo().size(), 20000u);  // the whole-file decode refills its input
  WriteFile("DATA/PHOTO.JPG", Photo());
  const u32 free_before = MemGetFreeMemory();
  u16 w, h;
  EXPECT_EQ(LoadFile("C:\\DATA\\PHOTO.JPG", &w, &h), expected);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(OpenHandles(), 0);
  EXPECT_EQ(MemGetFreeMemory(), free_before);

  JPEG_SOURCE source = Source(Photo());
  JPEG_TARGET target = Target();
  u32 polls = 0;
  static u32* counter;
  counter = &polls;
  SetPollHook([] { ++*counter; });
  ASSERT_EQ(JpgStripBegin(&source), 0);
  EXPECT_TRUE(MemIsMemoryLocked(source.block));
  std::vector<u16> states;
  std::vector<u32> offsets;
  u16 state = JPG_STATE_START;
  while (state != JPG_STATE_DONE && states.size() < 1000) {
    polls = 0;
    ASSERT_EQ(JpgStripContinue(&target, &source, &state), 0);
    EXPECT_GE(polls, 3u);  // before and after each request of the decoder
    states.push_back(state);
    offsets.push_back(target.offset);
  }
  SetPollHook(nullptr);
  // Strips of 16 rows (4:2:0 sampling): 1, 1, ..., 2.
  ASSERT_EQ(states.size(), 30u);
  for (size_t i = 0; i + 1 < states.size(); ++i) EXPECT_EQ(states[i], JPG_STATE_STRIP) << i;
  EXPECT_EQ(states.back(), JPG_STATE_DONE);
  for (size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(offsets[i], (i + 1) * 16 * 640 * 2);
  EXPECT_FALSE(MemIsMemoryLocked(source.block));
  EXPECT_EQ(Block(target.picture, 640 * 480), expected);
  MemFreeMemory(&source.block);
  MemFreeMemory(&target.picture);
  EXPECT_EQ(MemGetFreeMemory(), free_before);
}

TEST_P(JpegTest, WholeFilesOfAnySizeConvertRowByRow) {
  // Widths whose 24-bit rows are not a multiple of 4 bytes, 4:4:4 and 4:2:0 sampling.
  for (u16 width : {1, 7, 13, 640, 641}) {
    SCOPED_TRACE(width);
    const std::string jpeg = Encode(DemoMakePhoto(width, 9, width), 90);
    WriteFile("ODD.JPG", jpeg);
    u16 w, h;
    EXPECT_EQ(LoadFile("C:\\ODD.JPG", &w, &h), Reference(jpeg));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, 9);
  }
  // The caller's block is grown, and kept when it is large enough.
  MEMHANDLE pixels = 0;
  void* p;
  ASSERT_EQ(MemAllocateMemory(1000, &pixels, &p, MID_SCREEN, 0), 0);
  u16 w, h;
  ASSERT_EQ(JpgLoadFile("C:\\ODD.JPG", &pixels, &w, &h), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(pixels), 641u * 9 * 2);
  u8 id = 0;
  MemGetMemoryID(pixels, &id);
  EXPECT_EQ(id, MID_SCREEN);
  MemFreeMemory(&pixels);
}

TEST_P(JpegTest, StripsAreOnlyForPhotosOfTheirSizeAndFitTheirBlock) {
  for (const DEMO_PICTURE& p : {DemoMakePhoto(7, 5, 1), DemoMakePhoto(640, 240, 1),
                                DemoMakePhoto(320, 480, 1), DemoMakePhoto(641, 480, 1)}) {
    JPEG_SOURCE source = Source(Encode(p, 80));
    EXPECT_EQ(JpgStripBegin(&source), EC_JPEG_INIT) << p.width << " x " << p.height;
    EXPECT_FALSE(MemIsMemoryLocked(source.block));
    MemFreeMemory(&source.block);
  }
  JPEG_SOURCE empty = Source(Photo());
  empty.length = 0;
  EXPECT_EQ(JpgStripBegin(&empty), EC_JPEG_INIT);
  empty.length = static_cast<u32>(Photo().size()) + 1;  // past the block
  EXPECT_EQ(JpgStripBegin(&empty), EC_JPEG_INIT);
  MemFreeMemory(&empty.block);

  // A picture block too small for the next strip: the decode ends, nothing is written past it.
  JPEG_SOURCE source = Source(Photo());
  JPEG_TARGET target = Target(640 * 40 * 2);
  ASSERT_EQ(JpgStripBegin(&source), 0);
  u16 state = JPG_STATE_START;
  EXPECT_EQ(JpgStripContinue(&target, &source, &state), 0);
  EXPECT_EQ(JpgStripContinue(&target, &source, &state), 0);
  EXPECT_EQ(JpgStripContinue(&target, &source, &state), EC_JPEG_STRIP);
  EXPECT_EQ(state, JPG_STATE_DONE);
  EXPECT_EQ(target.offset, 640u * 32 * 2);
  EXPECT_FALSE(MemIsMemoryLocked(source.block));
  // A call without a decode under way ends at once.
  state = JPG_STATE_STRIP;
  EXPECT_EQ(JpgStripContinue(&target, &source, &state), EC_JPEG_STRIP);
  EXPECT_EQ(state, JPG_STATE_DONE);
  MemFreeMemory(&target.picture);

  // A decode given up by its loader is ended by the next beginning.
  JPEG_SOURCE other = Source(Photo());
  ASSERT_EQ(JpgStripBegin(&source), 0);
  target = Target();
  state = JPG_STATE_START;
  EXPECT_EQ(JpgStripContinue(&target, &source, &state), 0);
  target.offset = 0;
  EXPECT_EQ(DecodeStrips(&other, &target).size(), 30u);
  EXPECT_FALSE(MemIsMemoryLocked(source.block));
  EXPECT_EQ(Block(target.picture, 640 * 480), Reference(Photo()));
}

TEST_P(JpegTest, PhotosCutShort) {
  const std::string& photo = Photo();
  const size_t frame = MarkerAt(photo, 0xC0), scan = MarkerAt(photo, 0xDA);
  ASSERT_NE(frame, std::string::npos);
  ASSERT_LT(frame, scan);
  // Before the frame header nothing tells what the bytes are.
  for (size_t cut : {size_t{1}, size_t{2}, frame, frame + 5}) {
    SCOPED_TRACE(cut);
    JPEG_SOURCE source = Source(photo.substr(0, cut));
    EXPECT_EQ(FatalText([&] { JpgStripBegin(&source); }), "Invalid PegasusQuery");
    EXPECT_FALSE(MemIsMemoryLocked(source.block));
    WriteFile("CUT.JPG", photo.substr(0, cut));
    EXPECT_EQ(FatalText([&] { LoadFile("C:\\CUT.JPG"); }), "Invalid PegasusQuery");
    EXPECT_EQ(OpenHandles(), 0);
    MemFreeMemory(&source.block);
  }
  // With the frame header but not all the headers before the first rows, the beginning fails.
  for (size_t cut : {frame + 20, scan, scan + 13}) {
    SCOPED_TRACE(cut);
    JPEG_SOURCE source = Source(photo.substr(0, cut));
    EXPECT_EQ(JpgStripBegin(&source), EC_JPEG_INIT);
    EXPECT_FALSE(MemIsMemoryLocked(source.block));
    MemFreeMemory(&source.block);
  }
  // Cut after the headers, in the middle, or just before its end marker: the beginning works,
  // the decode under way stops on the photo; a whole file is a decoder error; never grey rows.
  const u32 free_before = MemGetFreeMemory();
  struct Case {
    size_t cut, strips;  // the strips decoded before the data run out
  } cases[] = {{scan + 14, 0}, {photo.size() / 2, 5}, {photo.size() - 2, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    JPEG_SOURCE source = Source(photo.substr(0, c.cut));
    JPEG_TARGET target = Target();
    ASSERT_EQ(JpgStripBegin(&source), 0);
    u16 state = JPG_STATE_START;
    size_t strips = 0;
    EXPECT_EQ(FatalText([&] {
                for (; strips < 100; ++strips) JpgStripContinue(&target, &source, &state);
              }),
              "Shouldn't get here on ");
    EXPECT_GE(strips, c.strips);
    EXPECT_LT(strips, 30u);
    EXPECT_FALSE(MemIsMemoryLocked(source.block));
    MemFreeMemory(&source.block);
    MemFreeMemory(&target.picture);

    WriteFile("CUT.JPG", photo.substr(0, c.cut));
    const std::string text = FatalText([&] { LoadFile("C:\\CUT.JPG"); });
    EXPECT_EQ(text.rfind("Error -", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 11), " in Pegasus") << text;
    EXPECT_EQ(OpenHandles(), 0);
    EXPECT_EQ(MemGetFreeMemory(), free_before);
  }
}

TEST_P(JpegTest, StreamsThatAreNotJpegPhotos) {
  // Lossless and hierarchical frames are recognised but are not JPEG-compressed photos.
  for (char kind : {'\xC3', '\xC5', '\xCB'}) {
    std::string other = Photo();
    other[MarkerAt(other, 0xC0) + 1] = kind;
    JPEG_SOURCE source = Source(other);
    EXPECT_EQ(JpgStripBegin(&source), EC_JPEG_INIT);
    MemFreeMemory(&source.block);
    WriteFile("OTHER.JPG", other);
    EXPECT_EQ(FatalText([&] { LoadFile("C:\\OTHER.JPG"); }), "Images must be JPEG compressed");
  }
  // Data the decoder refuses: a frame of no components.
  std::string broken = Photo();
  broken[MarkerAt(broken, 0xC0) + 9] = 0;
  JPEG_SOURCE source = Source(broken);
  const std::string strip = FatalText([&] { JpgStripBegin(&source); });
  EXPECT_EQ(strip.rfind("Error -", 0), 0u) << strip;
  EXPECT_FALSE(MemIsMemoryLocked(source.block));
  WriteFile("BROKEN.JPG", broken);
  EXPECT_EQ(FatalText([&] { LoadFile("C:\\BROKEN.JPG"); }), strip);
  EXPECT_EQ(OpenHandles(), 0);
  for (const char* text : {"not a photo", "", "\xFF\xD8\xFF\xD9"}) {
    WriteFile("TEXT.JPG", text);
    EXPECT_EQ(FatalText([&] { LoadFile("C:\\TEXT.JPG"); }), "Invalid PegasusQuery") << text;
  }
  EXPECT_EQ(FatalText([&] { LoadFile("C:\\MISSING.JPG"); }), "Failed to open C:\\MISSING.JPG\r\n");
}

// A frame header claiming more than the pictures' ceiling is refused, naming the file, before
// the decoder or the picture takes any memory for it: headers alone (no scan data) that claim
// 30000 x 30000 or 20000 x 20000 pixels, and a real picture one pixel too wide or too tall.
TEST_P(JpegTest, FramesBeyondTheCeilingAreFatalBeforeAnyAllocation) {
  const std::string& photo = Photo();
  const size_t frame = MarkerAt(photo, 0xC0), scan = MarkerAt(photo, 0xDA);
  auto sized = [&](std::string jpeg, u32 w, u32 h) {
    const size_t at = MarkerAt(jpeg, 0xC0) + 5;
    jpeg[at] = static_cast<char>(h >> 8);
    jpeg[at + 1] = static_cast<char>(h);
    jpeg[at + 2] = static_cast<char>(w >> 8);
    jpeg[at + 3] = static_cast<char>(w);
    return jpeg;
  };
  ASSERT_LT(frame, scan);
  const u32 free_before = MemGetFreeMemory();
  struct Case {
    std::string jpeg;
    u32 w, h;
  } cases[] = {
      {sized(photo.substr(0, scan + 14), 30000, 30000), 30000, 30000},
      {sized(photo.substr(0, scan + 14), 20000, 20000), 20000, 20000},
      {Encode(DemoMakePhoto(4097, 16, 1), 50), 4097, 16},
      {Encode(DemoMakePhoto(16, 4097, 1), 50), 16, 4097},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", " << c.jpeg.size() << " bytes");
    WriteFile("BIG.JPG", c.jpeg);
    EXPECT_EQ(FatalText([&] { LoadFile("C:\\BIG.JPG"); }),
              "Picture C:\\BIG.JPG is " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                  " pixels, larger than 4096 x 4096");
    EXPECT_EQ(OpenHandles(), 0);
    EXPECT_EQ(MemGetFreeMemory(), free_before);
  }
  // The ceiling itself is taken, either way.
  for (const DEMO_PICTURE& picture : {DemoMakePhoto(4096, 16, 1), DemoMakePhoto(16, 4096, 1)}) {
    const std::string jpeg = Encode(picture, 50);
    WriteFile("EDGE.JPG", jpeg);
    u16 w = 0, h = 0;
    EXPECT_EQ(LoadFile("C:\\EDGE.JPG", &w, &h), Reference(jpeg));
    EXPECT_EQ(u32{w} * h, 4096u * 16);
  }
}

TEST_P(JpegTest, GammaTableAndTheOptionAtTheFirstDecode) {
  JpgBuildGammaTable(100);
  for (u32 i = 0; i < 256; ++i) EXPECT_EQ(JpgGetGammaTable()[i], i);
  JpgBuildGammaTable(200);
  const u8* table = JpgGetGammaTable();
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 16);
  EXPECT_EQ(table[64], 128);
  EXPECT_EQ(table[128], 181);
  EXPECT_EQ(table[255], 255);
  std::vector<u8> kept(table, table + 256);

  OptSetOption(OPT_PHOTO_GAMMA, 200);
  WriteFile("PHOTO.JPG", Photo());
  EXPECT_EQ(LoadFile("C:\\PHOTO.JPG"), Reference(Photo(), kept.data()));
  // Later changes wait for the next run.
  OptSetOption(OPT_PHOTO_GAMMA, 0);
  JPEG_SOURCE source = Source(Photo());
  JPEG_TARGET target = Target();
  DecodeStrips(&source, &target);
  EXPECT_EQ(Block(target.picture, 640 * 480), Reference(Photo(), kept.data()));
}

TEST_P(JpegTest, TheSwingTestBackdropIsAPhotoOfTheScreensSize) {
  const DEMO_TARGET target{root_, root_ + "/cd", true};
  ASSERT_TRUE(DemoWritePracticeGround(target));
  ASSERT_TRUE(DemoWriteSwingTestScene(target));
  IMAGE_DESC backdrop{};
  ASSERT_EQ(ImgLoadImage("C:\\DATA\\MTVL_BD.JPG", &backdrop), 0);
  EXPECT_EQ(backdrop.width, 640);
  EXPECT_EQ(backdrop.height, 480);
  EXPECT_EQ(Block(backdrop.pixels, 640 * 480), Reference(ReadFile("DATA/MTVL_BD.JPG")));
  ScrFreeImage(&backdrop);
}

INSTANTIATE_LAYOUTS(JpegTest);
}  // namespace
