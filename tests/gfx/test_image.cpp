// The picture readers' own rules in both pixel layouts: the choice by extension, refused TGA
// kinds, run-length packets, QGB stills and strips, ANM formats, PCX rows, files cut short
// or with headers larger than their data, the caller's blocks, and scaling, mirroring,
// compositing and freeing.
#include <cstring>
#include <functional>

#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "gfx/image.h"
#include "screen_fixture.h"

namespace {
// Each test builds a picture file in memory, often spoiling a header field or cutting the data,
// writes it to the test's disk and loads it through the public reader. The static helpers encode
// the files. The Load helpers run a reader, free what it handed back and return its status, so a
// test can call them many times over. Expected screen pixels go through Pack, because every test
// runs once for each pixel layout and the same colour has a different value in each.
class ImageTest : public LayoutTest {
 protected:
  // Stores the low byte first and overwrites in place, so the string must already reach at + 1.
  // Bits above the sixteenth are dropped.
  static void Put16(std::string* bytes, size_t at, u32 value) {
    (*bytes)[at] = static_cast<char>(value & 0xFF);
    (*bytes)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  }
  // The casts to u8 come first because char may be signed: without them a byte such as 0x80 would
  // widen to a negative number and spoil the high byte. Bytes 80 01 give 0x0180.
  static u16 Get16(const std::string& bytes, size_t at) {
    return static_cast<u16>(static_cast<u8>(bytes[at]) | static_cast<u8>(bytes[at + 1]) << 8);
  }
  // The data size in the header is always the true length of data, while stored, flags, sizes and
  // offset are taken as given, so a case can make the header disagree with what follows it.
  static std::string Qgb(u8 stored, u16 flags, u16 w, u16 h, u16 frames, u32 offset,
                         const std::string& data) {
    QGB_HEADER header{
        {'Q', 'G', 'B'}, stored, 0, flags, w, h, frames, 0, offset, static_cast<u32>(data.size())};
    u8 bytes[QGB_HEADER_SIZE];
    ImgStoreQgbHeader(header, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes) + data;
  }
  // The descriptor starts zeroed, so the reader has to allocate its own blocks. It is freed after
  // a failed load too, which covers a reader that gives up with a block already allocated.
  i16 LoadImage(const char* name) {
    IMAGE_DESC desc{};
    i16 status = ImgLoadImage(name, &desc);
    ScrFreeImage(&desc);
    return status;
  }
  // Words 4 and 5 of the header are the width and height. On a failure the caller's pixels are
  // left as they were, so a caller that reuses a vector must clear it first.
  i16 LoadPicture(const char* name, std::vector<u8>* pixels = nullptr, u16* header = nullptr) {
    MEMHANDLE block = 0;
    u16 words[8] = {};
    u16* h = header ? header : words;
    u8 palette[768];
    i16 status = ImgLoadPictureEx(name, &block, h, palette);
    // These pictures hold one byte a pixel, so width times height is also the number of bytes to
    // copy.
    if (pixels && status == 0) *pixels = Block<u8>(block, h[4] * h[5]);
    if (block) MemFreeMemory(&block);
    return status;
  }
  // Serves ANM files and QGB strips alike, since ImgLoadAnim reads both.
  i16 LoadAnim(const char* name, ANIM_HEADER* header = nullptr) {
    MEMHANDLE block = 0;
    ANIM_HEADER h{};
    i16 status = ImgLoadAnim(name, &block, header ? header : &h);
    if (block) MemFreeMemory(&block);
    return status;
  }
  // A PCX whose rows are given as encoded bytes, with the palette mark and a palette.
  static std::string Pcx(u16 xmax, u16 ymax, const std::string& rows, bool palette = true) {
    // The header is zero but for its first byte and the two limits. The limits are the last column
    // and row, not sizes: xmax 3 and ymax 0 make a picture of 4 x 1.
    std::string bytes(128, '\0');
    bytes[0] = 0x0A;
    Put16(&bytes, 8, xmax);
    Put16(&bytes, 10, ymax);
    bytes += rows;
    // The mark and the palette take the last 769 bytes of the file. Leaving them out lets a test
    // end the file exactly where the rows end.
    if (palette) bytes += '\x0C' + std::string(768, '\x40');
    return bytes;
  }
};

TEST_P(ImageTest, TheExtensionChoosesTheReaderAndIsMatchedInCapitals) {
  const std::string tga = DemoEncodeTga(TestPicture(5, 4), {false, false, false});
  WriteFile("PIC.TGA", tga);
  WriteFile("DATA/PIC.QGB", DemoEncodeQgb(TestPicture(6, 3), 0, 0));
  EXPECT_EQ(LoadImage("C:\\PIC.TGA"), 0);
  // PIC.BMP is never written, yet the complaint is about its format, so the extension is judged
  // before the file is opened.
  for (const char* name : {"C:\\pic.tga", "C:\\PIC.Tga", "C:\\PIC.BMP"})
    EXPECT_EQ(FatalText([&] { LoadImage(name); }), "Unsupported Image format - see QRV") << name;
  // Without a file name, the descriptor's own name in its data path.
  IMAGE_DESC desc{};
  // The QGB was written under DATA, which is where the default path leads; the other pictures here
  // lie in the root and are given by full name.
  desc.directory = PTH_DEFAULT;
  std::strcpy(desc.name, "PIC.QGB");
  ASSERT_EQ(ImgLoadImage(nullptr, &desc), 0);
  EXPECT_EQ(desc.width, 6);
  EXPECT_EQ(desc.height, 3);
  ScrFreeImage(&desc);
  // A JPEG goes to the decoder by its file name only.
  std::string jpeg;
  ASSERT_TRUE(DemoEncodeJpeg(TestPicture(7, 5), 90, &jpeg));
  WriteFile("PHOTO.JPG", jpeg);
  IMAGE_DESC loaded{};
  // Set beforehand to show that loading clears it: the flags are expected to be 0 afterwards.
  loaded.flags = IMG_ALPHA;
  EXPECT_EQ(ImgLoadImage("C:\\PHOTO.JPG", &loaded), 0);
  EXPECT_EQ(loaded.width, 7);
  EXPECT_EQ(loaded.height, 5);
  EXPECT_EQ(loaded.flags, 0);
  ScrFreeImage(&loaded);
  WriteFile("NOTJPEG.JPG", "not a photo");
  // Bad contents behind a .JPG name end the program with a message instead of returning a status.
  EXPECT_EQ(FatalText([&] { LoadImage("C:\\NOTJPEG.JPG"); }), "Invalid PegasusQuery");
  IMAGE_DESC photo{};
  std::strcpy(photo.name, "PHOTO.JPG");
  EXPECT_EQ(FatalText([&] { ImgLoadImage(nullptr, &photo); }),
            "Unsupported Image format - see QRV");
}

TEST_P(ImageTest, TgaKindsOtherThanTrueColourOf24Or32BitsAreFatal) {
  const std::string good = DemoEncodeTga(TestPicture(4, 4), {false, false, false});
  // The first five cases pair a depth of 24 with a wrong type, and the last four pair type 2 or 10
  // with a wrong depth, so each is refused for one reason only. The type is byte 2 of the header
  // and the depth byte 16.
  struct Case {
    u8 type, bits;
  } cases[] = {{0, 24}, {1, 24}, {3, 24}, {9, 24}, {11, 24}, {2, 8}, {2, 16}, {10, 15}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.bits));
    std::string bad = good;
    bad[2] = static_cast<char>(c.type);
    bad[16] = static_cast<char>(c.bits);
    WriteFile("BAD.TGA", bad);
    EXPECT_EQ(FatalText([&] { LoadImage("C:\\BAD.TGA"); }), "Unknown TGA image type: C:\\BAD.TGA");
  }
}

TEST_P(ImageTest, RunLengthPacketsMayCrossRowsButNotThePicturesEnd) {
  // Only the 18 header bytes of a 3 x 2 run-length picture are kept; each case supplies its own
  // packets after them.
  std::string header =
      DemoEncodeTga(DemoMakePicture(3, 2, 0, 0, 0), {false, false, true}).substr(0, 18);
  const std::string pixel = "\x10\x80\xF0";  // blue, green, red
  // The high bit of a packet's first byte marks a run and the low seven bits hold the count less
  // one. So 0x85 is a run of 6 pixels, 0x02 is three raw pixels, and 0x84 covers 5 of the 6 pixels
  // needed.
  struct Case {
    std::string data;
    i16 status;
  } cases[] = {
      {"\x85" + pixel, 0},  // 6 pixels over both rows
      {std::string("\x02") + pixel + pixel + pixel + "\x82" + pixel, 0},
      {"\x86" + pixel, EC_READ_FILE_NAMED},                       // 7: past the end
      {std::string("\x05") + pixel + pixel, EC_READ_FILE_NAMED},  // a raw packet cut short
      {"\x84" + pixel, EC_READ_FILE_NAMED},                       // the data ends first
      {"\x85\x10\x80", EC_READ_FILE_NAMED},                       // half a pixel
  };
  for (const Case& c : cases) {
    WriteFile("RLE.TGA", header + c.data);
    IMAGE_DESC desc{};
    EXPECT_EQ(ImgLoadImage("C:\\RLE.TGA", &desc), c.status);
    if (c.status == 0) {
      // The file stores blue first, while Pack takes red first. With all six pixels alike, the row
      // order plays no part.
      EXPECT_EQ(Block(desc.pixels, 6), std::vector<u16>(6, Pack(0xF0, 0x80, 0x10)));
    }
    ScrFreeImage(&desc);
  }
}

TEST_P(ImageTest, QgbStillsTakeTheirDataAtTheOffsetAndRefuseWhatCannotBeRead) {
  // 4-byte stored pixels, their fourth byte ignored, after 5 bytes of something else.
  std::string data(5, '\x77');
  // Four bytes stand between the offset and the first pixel. The offset of 5 must therefore lead
  // here, and not to the pixels themselves.
  data += std::string(4, '\0');
  for (int i = 0; i < 6; ++i) data += std::string("\x10\x80\xF0\x99", 4);
  WriteFile("FOUR.QGB", Qgb(4, 0, 3, 2, 1, 5, data));
  IMAGE_DESC desc{};
  ASSERT_EQ(ImgLoadImage("C:\\FOUR.QGB", &desc), 0);
  EXPECT_EQ(Block(desc.pixels, 6), std::vector<u16>(6, Pack(0xF0, 0x80, 0x10)));
  ScrFreeImage(&desc);

  // 28 bytes: 4 leading ones, 18 for six 3-byte pixels and 6 for an alpha plane. That is enough
  // for the first three cases, so they fail by their flags or pixel size and not for want of data.
  const std::string pixels(4 + 6 * 3 + 6, '\x20');
  // The missing alpha plane is in fact one byte short, 27 of 28, and the offset of 30 lies beyond
  // all 28 bytes.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"both kinds of alpha", Qgb(3, QGB_ALPHA | QGB_CONSTALPHA, 3, 2, 1, 0, pixels)},
      {"2-byte pixels", Qgb(2, 0, 3, 2, 1, 0, pixels)},
      {"no pixel size", Qgb(0, 0, 3, 2, 1, 0, pixels)},
      {"the alpha plane missing", Qgb(3, QGB_ALPHA, 3, 2, 1, 0, pixels.substr(0, 4 + 18 + 5))},
      {"the data before its offset", Qgb(3, 0, 3, 2, 1, 30, pixels)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("BAD.QGB", c.file);
    EXPECT_EQ(LoadImage("C:\\BAD.QGB"), EC_READ_FILE_NAMED);
  }
}

TEST_P(ImageTest, QgbStripsOfTheScreensPixelsAreCopiedAndTransparencyIsRefused) {
  // Stored size 2, the screen's: the frames are copied unchanged, whatever size the caller
  // put into the header it passes.
  std::string data;
  std::vector<u16> expected;
  for (u16 f = 0; f < 2; ++f) {
    // Each frame has its own four leading bytes. They are not part of the result, where the 12
    // pixels of both frames follow one another directly.
    data += std::string(4, '\0');
    for (u16 i = 0; i < 6; ++i) {
      // Every pixel has its own value, the second frame starting at 0x1298, so swapped frames or a
      // slip of one pixel would show.
      u16 v = static_cast<u16>(0x1234 + f * 100 + i);
      data += static_cast<char>(v & 0xFF);
      data += static_cast<char>(v >> 8);
      expected.push_back(v);
    }
  }
  WriteFile("RAW.QGB", Qgb(2, 0, 3, 2, 2, 0, data));
  MEMHANDLE pixels = 0;
  QGB_HEADER header{};
  // Set to differ from the file's 2, so that a reader trusting the caller's value would convert
  // the pixels.
  header.stored_size = 3;
  ASSERT_EQ(ImgReadQgbAnim("C:\\RAW.QGB", &pixels, &header), 0);
  EXPECT_EQ(header.stored_size, 2);  // the file's header over the caller's
  EXPECT_EQ(header.frames, 2);
  EXPECT_EQ(Block(pixels, 12), expected);
  u8 id;
  MemGetMemoryID(pixels, &id);
  EXPECT_EQ(id, MID_IMGRD);
  MemFreeMemory(&pixels);

  // The data is 32 bytes, while two frames of 3-byte pixels need 44. The message is still the one
  // about transparency, so the flags are judged before the length.
  for (u16 flags : {QGB_ALPHA, QGB_REFUSED_IN_STRIPS, QGB_CONSTALPHA}) {
    WriteFile("SEE.QGB", Qgb(3, flags, 3, 2, 2, 0, data));
    EXPECT_EQ(FatalText([&] { LoadAnim("C:\\SEE.QGB"); }),
              "Transparent animated QGB files aren't handled yet");
  }
  // Two frames of 1-byte pixels need only 20 of the 32 bytes, so it is the pixel size that is
  // refused.
  WriteFile("ONE.QGB", Qgb(1, 0, 3, 2, 2, 0, data));
  EXPECT_EQ(LoadAnim("C:\\ONE.QGB"), EC_READ_FILE_NAMED);
}

TEST_P(ImageTest, AnmStripsCopyScreenPixelsAndConvertThreeBytePixels) {
  // Four words, low byte first: width 2, height 1, 2 frames, format 6. The explicit length of 8
  // keeps the zero bytes, at which a plain literal would end.
  std::string file =
      std::string("\x02\x00\x01\x00\x02\x00\x06\x00", 8) + "\x01\x02\x03\x04\x05\x06\x07\x08";
  WriteFile("RAW.ANM", file);
  MEMHANDLE pixels = 0;
  ANIM_HEADER header{};
  ASSERT_EQ(ImgLoadAnim("C:\\RAW.ANM", &pixels, &header), 0);
  EXPECT_EQ(header.format, ANM_FORMAT_16BIT);
  // The same values are expected in both pixel layouts, because this format is copied without
  // conversion.
  EXPECT_EQ(Block(pixels, 4), (std::vector<u16>{0x0201, 0x0403, 0x0605, 0x0807}));
  MemFreeMemory(&pixels);
  // Format 7 holds 3 bytes a pixel: cut to 2 bytes a pixel it is short.
  std::string wide;
  ASSERT_TRUE(DemoEncodeAnm({TestPicture(2, 1), TestPicture(2, 1)}, &wide));
  // Four pixels need 12 bytes and only 8 are left after the header.
  WriteFile("WIDE.ANM", wide.substr(0, 8 + 4 * 2));
  EXPECT_EQ(LoadAnim("C:\\WIDE.ANM"), EC_READ_FILE_NAMED);
}

TEST_P(ImageTest, PcxRowsComeOutAtTheirEvenWidthOrFail) {
  // Width 639 (xmax 638) is read as 640: rows of 640 pixels, 10 runs of 63 and 10 single bytes.
  std::string row;
  // 0xFF is a run of 63, so ten of them fill columns 0 to 629 and the single bytes fill 630 to
  // 639.
  for (int i = 0; i < 10; ++i) row += "\xFF\x05";
  row += std::string(10, '\x07');
  std::vector<u8> pixels;
  u16 header[8];
  WriteFile("WIDE.PCX", Pcx(638, 1, row + row));
  ASSERT_EQ(LoadPicture("C:\\WIDE.PCX", &pixels, header), 0);
  EXPECT_EQ(header[4], 640);
  EXPECT_EQ(header[5], 2);
  // These two columns lie on either side of the change from the runs to the single bytes.
  EXPECT_EQ(pixels[629], 5);
  EXPECT_EQ(pixels[630], 7);
  // One byte short of 640: the row ends with the data.
  WriteFile("SHORT.PCX", Pcx(638, 0, row.substr(0, row.size() - 1), false));
  // The file has no palette, because its mark would otherwise stand where the missing pixel is
  // looked for.
  EXPECT_EQ(LoadPicture("C:\\SHORT.PCX"), EC_SCREEN_WIDTH);

  // A byte with its two top bits set is a run, with the count in the low six bits: 0xC3 repeats
  // the next byte three times. A pixel of 0xC0 can therefore be written as a run of one. The rows
  // here are 4 pixels wide.
  struct Case {
    std::string rows;
    std::vector<u8> pixels;
    i16 status;
  } cases[] = {
      {"\xC0\x01\x02\x03", {0xC0, 0x01, 0x02, 0x03}, 0},  // 0xC0 is a pixel
      {"\xC1\xC0\xC3\x09", {0xC0, 0x09, 0x09, 0x09}, 0},  // runs of one and three
      {"\xC5\x01", {}, EC_SCREEN_WIDTH},                  // a run past the row's end
      {"\x01\x02\xC3\x03", {}, EC_SCREEN_WIDTH},
  };
  for (const Case& c : cases) {
    WriteFile("ROW.PCX", Pcx(3, 0, c.rows));
    // A failed load leaves the vector alone, so the failing cases compare equal to their empty
    // list only after this.
    pixels.clear();
    EXPECT_EQ(LoadPicture("C:\\ROW.PCX", &pixels), c.status);
    EXPECT_EQ(pixels, c.pixels);
  }
  // The row is complete and the mark is there, but the palette is one byte short, which gives the
  // file error and not the row error.
  WriteFile("NOPAL.PCX", Pcx(3, 0, "\x01\x02\x03\x04", false) + '\x0C' + std::string(767, '\0'));
  EXPECT_EQ(LoadPicture("C:\\NOPAL.PCX"), EC_READ_FILE_NAMED);
}

// Every format, cut short at several places and with a width or height one larger than its
// data: each is refused with the code that says so.
TEST_P(ImageTest, FilesCutShortOrWithHeadersLargerThanTheirDataAreRefused) {
  const DEMO_PICTURE picture = TestPicture(9, 7);
  std::string strip, anm, pcx;
  ASSERT_TRUE(DemoEncodeQgbStrip({picture, picture}, &strip));
  ASSERT_TRUE(DemoEncodeAnm({picture, picture}, &anm));
  u8 palette[768] = {};
  ASSERT_TRUE(DemoEncodePcx(10, 7, std::vector<u8>(70, 0x33), palette, &pcx));
  using LOADER = std::function<i16(const char*)>;
  LOADER image = [this](const char* n) { return LoadImage(n); };
  // Calls the 24-bit reader directly, without the choice by extension.
  LOADER tga24 = [](const char* n) {
    MEMHANDLE p = 0;
    u16 h[8];
    i16 s = ImgLoadTga24(n, &p, h);
    if (p) MemFreeMemory(&p);
    return s;
  };
  LOADER anim = [this](const char* n) { return LoadAnim(n); };
  LOADER picture_loader = [this](const char* n) { return LoadPicture(n); };
  // Besides the loader, each format gives the length of its header and the places of its width and
  // height in it, which the cuts and the enlarged sizes below rely on.
  struct Format {
    const char* name;
    std::string bytes;
    LOADER load;
    u32 header, width_at, height_at;
  } formats[] = {
      {"RAW.TGA", DemoEncodeTga(picture, {false, false, false}), image, 18, 12, 14},
      {"RLE.TGA", DemoEncodeTga(picture, {false, true, true}), image, 18, 12, 14},
      {"ALPHA.TGA", DemoEncodeTga(picture, {true, false, false}), image, 18, 12, 14},
      {"CURSOR.P24", DemoEncodeTga(picture, {false, false, false}), tga24, 18, 12, 14},
      {"STILL.QGB", DemoEncodeQgb(picture, 0, 0), image, 24, 8, 10},
      {"ALPHA.QGB", DemoEncodeQgb(picture, QGB_ALPHA, 0), image, 24, 8, 10},
      {"STRIP.QGB", strip, anim, 24, 8, 10},
      {"STRIP.ANM", anm, anim, 8, 0, 2},
      {"PIC.PCX", pcx, picture_loader, 128, 8, 10},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    const std::string path = std::string("C:\\") + f.name;
    const bool pcx_format = f.header == 128;
    WriteFile(f.name, f.bytes);
    // The whole file has to load first, or the refusals that follow would prove nothing.
    ASSERT_EQ(f.load(path.c_str()), 0);
    const size_t size = f.bytes.size(), header = f.header;
    // The cuts fall at nothing at all, inside the header, one byte before its end, at its end,
    // just into the data, halfway, and one byte before the end of the file.
    for (size_t cut : {size_t{0}, size_t{5}, header - 1, header, header + 3, size / 2, size - 1}) {
      SCOPED_TRACE(cut);
      WriteFile(f.name, f.bytes.substr(0, cut));
      // A PCX cut in its rows has a short row; anything else is a file cut short.
      i16 expected = pcx_format && cut >= 128 && cut < f.bytes.size() - 769 ? EC_SCREEN_WIDTH
                                                                            : EC_READ_FILE_NAMED;
      // In a PCX, a cut inside the header or in the last 769 bytes leaves no row short, so those
      // give the file error like the other formats.
      EXPECT_EQ(f.load(path.c_str()), expected);
    }
    for (u32 at : {f.width_at, f.height_at}) {
      SCOPED_TRACE(at);
      std::string larger = f.bytes;
      // A PCX is read at an even width, so its field grows by 2, taking 10 columns to 12. The
      // other formats need only 1 more.
      Put16(&larger, at, Get16(larger, at) + (pcx_format ? 2 : 1));
      WriteFile(f.name, larger);
      i16 status = f.load(path.c_str());
      if (pcx_format) {
        // The extra PCX pixels are looked for in the palette bytes behind the rows, so either a
        // row or the palette may be what fails.
        EXPECT_TRUE(status == EC_SCREEN_WIDTH || status == EC_READ_FILE_NAMED) << status;
      } else {
        EXPECT_EQ(status, EC_READ_FILE_NAMED);
      }
    }
  }
  // A picture too large to hold in 32 bits of memory, in a file too small for it.
  std::string huge = DemoEncodeTga(picture, {false, false, true});
  Put16(&huge, 12, 0xFFFF);
  Put16(&huge, 14, 0xFFFF);
  WriteFile("HUGE.TGA", huge);
  // This returns a status where the complete files of the next test end in the fatal message: the
  // shortage of data is noticed before the limit on size.
  EXPECT_EQ(LoadImage("C:\\HUGE.TGA"), EC_READ_FILE_NAMED);
}

// Every reader takes pictures (and strip frames) of up to 4096 pixels each way and refuses a
// larger one, naming the file, even when the file holds data enough for it.
TEST_P(ImageTest, PicturesBeyondTheCeilingAreFatal) {
  typedef std::function<std::string(u16, u16)> ENCODER;
  typedef std::function<i16(const char*)> LOADER;
  LOADER image = [this](const char* n) { return LoadImage(n); };
  LOADER anim = [this](const char* n) { return LoadAnim(n); };
  LOADER picture_loader = [this](const char* n) { return LoadPicture(n); };
  auto strip = [](bool anm) {
    // The flag is captured by value because the inner function outlives the call that makes it.
    return [anm](u16 w, u16 h) {
      std::string out;
      const std::vector<DEMO_PICTURE> frames(2, DemoMakePicture(w, h, 0, 0, 0));
      EXPECT_TRUE(anm ? DemoEncodeAnm(frames, &out) : DemoEncodeQgbStrip(frames, &out));
      return out;
    };
  };
  struct Format {
    const char* name;
    ENCODER encode;
    LOADER load;
    u16 over;  // the least size refused (a PCX is read at an even width)
  } formats[] = {
      {"RAW.TGA",
       [](u16 w, u16 h) {
         return DemoEncodeTga(DemoMakePicture(w, h, 0, 0, 0), {false, false, false});
       },
       image, 4097},
      {"RLE.TGA",
       [](u16 w, u16 h) {
         return DemoEncodeTga(DemoMakePicture(w, h, 0, 0, 0), {true, true, true});
       },
       image, 4097},
      {"CURSOR.P24",
       [](u16 w, u16 h) {
         return DemoEncodeTga(DemoMakePicture(w, h, 0, 0, 0), {false, false, false});
       },
       picture_loader, 4097},
      {"STILL.QGB",
       [](u16 w, u16 h) { return DemoEncodeQgb(DemoMakePicture(w, h, 0, 0, 0), 0, 0); }, image,
       4097},
      {"STRIP.QGB", strip(false), anim, 4097},
      {"STRIP.ANM", strip(true), anim, 4097},
      {"PIC.PCX",
       [](u16 w, u16 h) {
         std::string out;
         u8 palette[768] = {};
         EXPECT_TRUE(DemoEncodePcx(w, h, std::vector<u8>(size_t{w} * h, 7), palette, &out));
         return out;
       },
       picture_loader, 4098},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    const std::string path = std::string("C:\\") + f.name;
    // The other side is only 2, which reaches the limit in one direction at a time and keeps the
    // files small.
    WriteFile(f.name, f.encode(4096, 2));
    EXPECT_EQ(f.load(path.c_str()), 0);
    WriteFile(f.name, f.encode(2, 4096));
    EXPECT_EQ(f.load(path.c_str()), 0);
    // An odd PCX size would be reported as the even width read and not as the number encoded,
    // hence 4098 for that format. The message gives the width first.
    for (const auto& size : {std::pair<u16, u16>{f.over, 2}, {2, f.over}}) {
      WriteFile(f.name, f.encode(size.first, size.second));
      EXPECT_EQ(FatalText([&] { f.load(path.c_str()); }),
                "Picture " + path + " is " + std::to_string(size.first) + " x " +
                    std::to_string(size.second) + " pixels, larger than 4096 x 4096");
    }
  }
}

TEST_P(ImageTest, TheCallersBlocksAreReusedOrGrownAndTagged) {
  WriteFile("PIC.TGA", DemoEncodeTga(TestPicture(10, 10), {false, false, false}));
  // The picture needs 10 x 10 x 2 = 200 bytes. A block of 1000 keeps its size and tag; one of 10
  // grows to 200, and its tag then changes from MID_MMEM to MID_IMGRD, while MID_DATA stays.
  struct Case {
    u32 size;
    u8 id;
    u32 size_after;
    u8 id_after;
  } cases[] = {{0, 0, 200, MID_IMGRD},
               {1000, MID_WIN, 1000, MID_WIN},
               {10, MID_MMEM, 200, MID_IMGRD},
               {10, MID_DATA, 200, MID_DATA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    IMAGE_DESC desc{};
    void* pointer;
    if (c.size) {
      ASSERT_EQ(MemAllocateMemory(c.size, &desc.pixels, &pointer, c.id, 0), 0);
    }
    MEMHANDLE before = desc.pixels;
    ASSERT_EQ(ImgLoadImage("C:\\PIC.TGA", &desc), 0);
    // Growing a block must keep its handle, since the caller may hold copies of it.
    if (before) {
      EXPECT_EQ(desc.pixels, before);
    }
    EXPECT_EQ(MemGetSizeofMemoryBlock(desc.pixels), c.size_after);
    u8 id;
    MemGetMemoryID(desc.pixels, &id);
    EXPECT_EQ(id, c.id_after);
    ScrFreeImage(&desc);
  }
}

TEST_P(ImageTest, ScalingTakesTheNearestSourcePixelBelow) {
  // A destination column d takes source column d * sw / dw, rounded down, and rows go the same
  // way. From 3 x 2 to 2 x 3 the columns are 0 and 1 and the rows 0, 0 and 1, which gives pixels
  // 0, 1, 0, 1, 3, 4.
  struct Case {
    u16 sw, sh, dw, dh;
    u8 format;
    std::vector<u32> picks;  // source pixel of each destination pixel
  } cases[] = {
      {4, 1, 2, 1, 6, {0, 2}},    {4, 1, 8, 1, 6, {0, 0, 1, 1, 2, 2, 3, 3}},
      {1, 4, 1, 2, 6, {0, 2}},    {3, 2, 2, 3, 7, {0, 1, 0, 1, 3, 4}},  // 3-byte pixels
      {2, 2, 3, 1, 1, {0, 0, 1}},                                       // 1-byte pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
    const u32 bytes = c.format == 6 ? 2 : c.format == 7 ? 3 : 1;
    BITMAP_INFO src{}, dst{};
    src.format = c.format;
    src.width = c.sw;
    src.height = c.sh;
    void* p;
    ASSERT_EQ(MemAllocateMemory(c.sw * c.sh * bytes, &src.pixels, &p, MID_SCREEN, 0), 0);
    // Each byte holds its pixel's number times 16 plus its place in the pixel, so pixel 4 of a
    // 3-byte picture is 64, 65, 66. A wrong pixel and a wrong byte order both show.
    for (u32 i = 0; i < c.sw * c.sh * bytes; ++i)
      static_cast<u8*>(p)[i] = static_cast<u8>(i / bytes * 16 + i % bytes);
    // Only the size is set. The destination's format stays 0, and the result still has the
    // source's bytes a pixel.
    dst.width = c.dw;
    dst.height = c.dh;
    ASSERT_EQ(MemAllocateMemory(4, &dst.pixels, &p, MID_SCREEN, 0), 0);  // replaced
    ASSERT_EQ(ImgScaleBitmap(&src, &dst), 0);
    std::vector<u8> out = Block<u8>(dst.pixels, c.dw * c.dh * bytes), expected;
    for (u32 pick : c.picks)
      for (u32 k = 0; k < bytes; ++k) expected.push_back(static_cast<u8>(pick * 16 + k));
    EXPECT_EQ(out, expected);
    MemFreeMemory(&src.pixels);
    MemFreeMemory(&dst.pixels);
  }
}

TEST_P(ImageTest, MirroringReversesThePixels) {
  std::vector<u16> row = {1, 2, 3, 4, 5}, target(5, 0);
  ImgMirrorPixels(reinterpret_cast<u8*>(row.data()), reinterpret_cast<u8*>(target.data()), 5);
  EXPECT_EQ(target, (std::vector<u16>{5, 4, 3, 2, 1}));
  EXPECT_EQ(row, (std::vector<u16>{1, 2, 3, 4, 5}));
  // A null target mirrors the row in place.
  ImgMirrorPixels(reinterpret_cast<u8*>(row.data()), nullptr, 5);
  EXPECT_EQ(row, (std::vector<u16>{5, 4, 3, 2, 1}));  // the middle one stays
  // An even count has no middle pixel, so the swapping must stop between the two halves.
  std::vector<u16> even = {1, 2, 3, 4};
  ImgMirrorPixels(reinterpret_cast<u8*>(even.data()), nullptr, 4);
  EXPECT_EQ(even, (std::vector<u16>{4, 3, 2, 1}));
}

TEST_P(ImageTest, CompositingSkipsTheKeyAndLeavesOutWhatFallsOutsideTheDestination) {
  const u16 ground = 0x1111;
  // The first case lies wholly inside, the next four overlap an edge or corner, and the last four
  // just miss. At 5, -2 a single pixel remains: the source's lower left one, value 7, at column 5
  // of row 0.
  struct Case {
    i16 x, y;
  } cases[] = {{1, 1}, {-1, -1}, {4, 3}, {-2, 3}, {5, -2}, {6, 0}, {0, 5}, {-3, 0}, {0, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    BITMAP_INFO dst{}, src{};
    void* p;
    dst.format = src.format = 6;
    dst.width = 6;
    dst.height = 5;
    src.width = src.height = 3;
    ASSERT_EQ(MemAllocateMemory(6 * 5 * 2, &dst.pixels, &p, MID_SCREEN, 0), 0);
    std::fill(static_cast<u16*>(p), static_cast<u16*>(p) + 30, ground);
    ASSERT_EQ(MemAllocateMemory(9 * 2, &src.pixels, &p, MID_SCREEN, 0), 0);
    u16* s = static_cast<u16*>(p);
    // The centre pixel is the key and must leave the ground visible; the others are numbered 1 to
    // 9 by position.
    for (u16 i = 0; i < 9; ++i) s[i] = i == 4 ? DspColourKey : static_cast<u16>(i + 1);
    EXPECT_EQ(ScrCompositeImages(&dst, &src, c.x, c.y), 0);
    std::vector<u16> expected(30, ground);
    // The expected picture is worked out pixel by pixel, with a bounds test for each, so it shares
    // no clipping arithmetic with a routine that cuts the rectangle down first.
    for (i32 r = 0; r < 3; ++r)
      for (i32 k = 0; k < 3; ++k) {
        i32 x = c.x + k, y = c.y + r;
        if (x >= 0 && x < 6 && y >= 0 && y < 5 && r * 3 + k != 4)
          expected[y * 6 + x] = static_cast<u16>(r * 3 + k + 1);
      }
    EXPECT_EQ(Block(dst.pixels, 30), expected);
    MemFreeMemory(&dst.pixels);
    MemFreeMemory(&src.pixels);
  }
  BITMAP_INFO flat{};
  // No pixels are allocated, as the format alone must bring the refusal.
  flat.format = 1;
  EXPECT_EQ(FatalText([&] { ScrCompositeImages(&flat, &flat, 0, 0); }),
            "ScrCompositeImages doesn't handle 8 bit images");
}

TEST_P(ImageTest, FreeingAPictureFreesItsAlphaPlaneOnly) {
  const DEMO_PICTURE picture = TestPicture(4, 4);
  WriteFile("ALPHA.QGB", DemoEncodeQgb(picture, QGB_ALPHA, 0));
  WriteFile("LEVEL.QGB", DemoEncodeQgb(picture, QGB_CONSTALPHA, 90));
  // The mask field has two meanings: for QGB_ALPHA it is the handle of a block with one byte a
  // pixel, here 16, and for QGB_CONSTALPHA it is the level itself. Freeing has to tell them apart,
  // or it would take 90 for a handle.
  IMAGE_DESC alpha{}, level{};
  ASSERT_EQ(ImgLoadImage("C:\\ALPHA.QGB", &alpha), 0);
  ASSERT_EQ(ImgLoadImage("C:\\LEVEL.QGB", &level), 0);
  MEMHANDLE plane = alpha.mask;
  EXPECT_EQ(MemGetSizeofMemoryBlock(plane), 16u);
  ScrFreeImage(&alpha);
  EXPECT_EQ(alpha.pixels, 0);
  EXPECT_EQ(alpha.mask, 0);
  ScrFreeImage(&level);
  EXPECT_EQ(level.pixels, 0);
  EXPECT_EQ(level.mask, 90);  // a level, not a block
}

// Bodies written with TEST_P run only for the parameters supplied here, so a test class without
// this line would run nothing.
INSTANTIATE_LAYOUTS(ImageTest);
}  // namespace
