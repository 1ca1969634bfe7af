// The sprite codec: the row encoder's codes, round trips through the decoders, the tint table,
// the bounds every decoder keeps on damaged code, and the animation header.
#include <cstring>
#include <random>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "support.h"
#include "swing/rle.h"

namespace {
class RleTest : public StartupTest {};

// KEY is the transparent colour: the encoder turns untinted KEY pixels into skips, and the tests
// fill their buffers with it so that a skipped pixel reads back as KEY.
const u16 KEY = 0xF81F, RED = 0xF800;

// Gives the codes of one row, its row end (3) included but no frame end. The buffer starts at the
// worst-case size from RleRowBytesMax and is cut to the length the encoder returns. An empty
// tinted list is passed as null, which makes the whole row untinted.
std::vector<u8> Encode(const std::vector<u16>& row, const std::vector<u8>& tinted = {}) {
  std::vector<u8> out(RleRowBytesMax(static_cast<i16>(row.size())));
  const u32 n = RleEncodeTintedRow(out.data(), row.data(), tinted.empty() ? nullptr : tinted.data(),
                                   static_cast<i16>(row.size()));
  out.resize(n);
  return out;
}

// The bytes of a literal run's colours.
std::vector<u8> Colours(u16 colour, size_t count) {
  std::vector<u8> out;
  // Low byte first, so RED (0xF800) becomes 0x00, 0xF8.
  for (size_t i = 0; i < count; ++i)
    out.insert(out.end(), {static_cast<u8>(colour), static_cast<u8>(colour >> 8)});
  return out;
}

std::vector<u8> Join(std::initializer_list<std::vector<u8>> parts) {
  std::vector<u8> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<u16> Pixels(u16 colour, size_t count) { return std::vector<u16>(count, colour); }
std::vector<u16> Row(std::initializer_list<std::vector<u16>> parts) {
  std::vector<u16> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The low two bits of a control byte choose the run and the upper six its length n: 4n tinted, 4n
// + 1 skip, 4n + 2 literal. Five skipped pixels give 21, three literal ones 14. A length field of
// 63 means that a count byte follows and is added to 63, so 100 skipped pixels are 0xFD, 37, and
// the longest single run is 63 + 255 = 318. 700 skipped pixels take three codes: 318 + 318 + 64. A
// tinted pixel stores one byte, the low byte of its value, where a literal one stores two.
TEST_F(RleTest, RowsEncodeToTheirCodes) {
  struct Case {
    const char* what;
    std::vector<u16> row;
    std::vector<u8> tinted;
    std::vector<u8> code;
  } cases[] = {
      {"skip, literal, trailing skip dropped",
       Row({Pixels(KEY, 5), Pixels(RED, 3), Pixels(KEY, 4)}),
       {},
       Join({{21, 14}, Colours(RED, 3), {3}})},
      {"63 literal pixels", Pixels(RED, 63), {}, Join({{0xFE, 0}, Colours(RED, 63), {3}})},
      {"a long skip",
       Row({Pixels(KEY, 100), Pixels(RED, 1)}),
       {},
       Join({{0xFD, 37, 6}, Colours(RED, 1), {3}})},
      {"an all-key row", Pixels(KEY, 40), {}, {3}},
      {"the longest run", Pixels(RED, 318), {}, Join({{0xFE, 255}, Colours(RED, 318), {3}})},
      {"one past it",
       Pixels(RED, 319),
       {},
       Join({{0xFE, 255}, Colours(RED, 318), {6}, Colours(RED, 1), {3}})},
      {"700 skipped before a pixel",
       Row({Pixels(KEY, 700), Pixels(RED, 1)}),
       {},
       Join({{0xFD, 255, 0xFD, 255, 0xFD, 1, 6}, Colours(RED, 1), {3}})},
      {"tinted intensities",
       Row({Pixels(KEY, 2), {10, 20, 30}, Pixels(RED, 1)}),
       {0, 0, 1, 1, 1, 0},
       Join({{9, 12, 10, 20, 30, 6}, Colours(RED, 1), {3}})},
      {"a tinted pixel is never skipped", {KEY}, {1}, {4, KEY & 0xFF, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Encode(c.row, c.tinted), c.code);
  }
  u8 end = 0;
  EXPECT_EQ(RleWriteEnd(&end), 1);
  EXPECT_EQ(end, RLE_FRAME_END);
}

// The divisor is the intensity at which a component reaches its full value; higher intensities are
// clamped there. Each new divisor is followed by a rebuild before the table is read again.
TEST_F(RleTest, TheTintTableScalesEachComponentByTheDivisor) {
  const u8 white[3] = {255, 255, 255};
  RleBuildTintTable(white);
  EXPECT_EQ(RleGetTintTable()[255], 0xFFFF);
  EXPECT_EQ(RleGetTintTable()[0], 0);
  RleSetTintDivisor(128);
  RleBuildTintTable(white);
  for (u32 i = 128; i < 256; ++i) EXPECT_EQ(RleGetTintTable()[i], 0xFFFF) << i;
  // 120 rather than 127, because 255 * 127 / 128 is about 253, which still packs to full 5-6-5
  // fields and would read as white.
  EXPECT_NE(RleGetTintTable()[120], 0xFFFF);  // 239 of 255, below white in 5-6-5
  // Blue, green and red in this order, each packed in its field of 5-6-5.
  RleSetTintDivisor(255);
  const u8 blue[3] = {255, 0, 0}, green[3] = {0, 255, 0}, red[3] = {0, 0, 255};
  RleBuildTintTable(blue);
  EXPECT_EQ(RleGetTintTable()[255], 0x001F);
  RleBuildTintTable(green);
  EXPECT_EQ(RleGetTintTable()[255], 0x07E0);
  RleBuildTintTable(red);
  EXPECT_EQ(RleGetTintTable()[255], 0xF800);
  // With divisor 255 the intensity passes through unchanged: 128 keeps its top five bits, 16, in
  // the red field, giving 0x8000.
  EXPECT_EQ(RleGetTintTable()[128], (128 >> 3) << 11);
  // A divisor of 0 lights every component that is not dark.
  RleSetTintDivisor(0);
  RleBuildTintTable(red);
  EXPECT_EQ(RleGetTintTable()[1], 0xF800);
  EXPECT_EQ(RleGetTintTable()[0], 0);
}

// Random rows of skips, literal and tinted runs, with runs about the longest one.
struct RandomFrame {
  i16 width, height;
  std::vector<u16> pixels;
  std::vector<u8> tinted;
};
// Runs are laid end to end without regard to rows, so a row edge can cut one anywhere, and
// neighbouring runs of one kind merge into a longer one. The last run usually overshoots the frame
// and is trimmed by the resize.
RandomFrame MakeFrame(std::mt19937* random, i16 width, i16 height) {
  // 62 to 64 straddle the change from the short form to the count byte, 317 to 319 the longest
  // single run, and 700 needs several codes.
  static const u32 lengths[] = {1, 2, 3, 62, 63, 64, 317, 318, 319, 700};
  RandomFrame f{width, height, {}, {}};
  while (f.pixels.size() < static_cast<size_t>(width) * height) {
    const u32 kind = (*random)() % 3;
    const u32 length = lengths[(*random)() % 10];
    for (u32 i = 0; i < length; ++i) {
      // Drawn for every pixel, whatever its kind, so the number of draws is part of the sequence:
      // adding or moving one changes all later frames of the seed. The largest value, 0xEFFF, lies
      // below KEY.
      const u16 literal = static_cast<u16>((*random)() % 0xF000);  // never the key
      f.pixels.push_back(kind == 0   ? KEY
                         : kind == 1 ? literal
                                     : static_cast<u16>((*random)() % 256));
      f.tinted.push_back(kind == 2);
    }
  }
  f.pixels.resize(static_cast<size_t>(width) * height);
  f.tinted.resize(f.pixels.size());
  return f;
}
// Reads the same table the decoder uses, so the round trip holds for whatever divisor is in force
// and does not itself check the table's values.
u16 Expected(const RandomFrame& f, size_t i) {
  return f.tinted[i] ? RleGetTintTable()[f.pixels[i]] : f.pixels[i];
}

TEST_F(RleTest, RandomFramesComeBackThroughEveryDecoder) {
  const u8 tint[3] = {40, 160, 220};
  RleBuildTintTable(tint);
  // The fixed seed gives the same twenty frames on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int trial = 0; trial < 20; ++trial) {
    // Widths up to 900 leave room for a 700 pixel run inside one row.
    const i16 width = static_cast<i16>(1 + random() % 900),
              height = static_cast<i16>(1 + random() % 6);
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    const RandomFrame f = MakeFrame(&random, width, height);
    std::vector<u8> code;
    std::vector<size_t> row_starts;
    for (i16 y = 0; y < height; ++y) {
      // Where each row's code begins, checked later against the pointer the row functions leave
      // behind.
      row_starts.push_back(code.size());
      std::vector<u16> row(f.pixels.begin() + y * width, f.pixels.begin() + (y + 1) * width);
      std::vector<u8> tinted(f.tinted.begin() + y * width, f.tinted.begin() + (y + 1) * width);
      const std::vector<u8> bytes = Encode(row, tinted);
      ASSERT_LE(bytes.size(), RleRowBytesMax(width));
      code.insert(code.end(), bytes.begin(), bytes.end());
    }
    // The row encoder ends rows only; the frame end is added once, after the last row.
    code.push_back(RLE_FRAME_END);

    // The whole frame, at the frame's width and into wider rows.
    for (i16 pitch : {width, static_cast<i16>(width + 13)}) {
      // Filled with KEY because skips write nothing, and the encoder drops a row's trailing skip
      // altogether. The columns between width and pitch must also keep this fill.
      std::vector<u16> out(static_cast<size_t>(pitch) * height, KEY);
      u32 count = 0;
      ASSERT_EQ(RleDecodeSprite(out.data(), width, height, pitch, code.data(),
                                code.data() + code.size(), &count),
                0);
      // The count covers the rows' codes but not the frame end byte.
      EXPECT_EQ(count, code.size() - 1);
      for (i16 y = 0; y < height; ++y)
        for (i16 x = 0; x < width; ++x)
          ASSERT_EQ(out[y * pitch + x], Expected(f, static_cast<size_t>(y) * width + x))
              << x << "," << y;
      for (i16 y = 0; y < height; ++y)
        for (i16 x = width; x < pitch; ++x) ASSERT_EQ(out[y * pitch + x], KEY);
    }
    // Row by row, skipping every other row.
    const u8* at = code.data();
    for (i16 y = 0; y < height; ++y) {
      if (y % 2) {
        ASSERT_EQ(RleSkipRow(&at, code.data() + code.size(), width), 0);
      } else {
        std::vector<u16> row(width, KEY);
        ASSERT_EQ(RleDecodeRow(row.data(), width, &at, code.data() + code.size()), 0);
        for (i16 x = 0; x < width; ++x)
          ASSERT_EQ(row[x], Expected(f, static_cast<size_t>(y) * width + x));
      }
      // Decoding and skipping must both leave the pointer just past the row end: on the next row's
      // first code, or on the frame end after the last row.
      ASSERT_EQ(at, code.data() + (y + 1 < height ? row_starts[y + 1] : code.size() - 1));
    }
  }
}

// The frame is 4 by 2. A run may not cross the row's end even when the buffer has room: 21 skips
// five pixels of four, and a literal run of three followed by one of two also makes five. In the
// cut-short case two literal pixels need four bytes and only three remain. Each case must return
// the error without a write outside the frame.
TEST_F(RleTest, DamagedCodeStopsTheDecodeInsideTheBuffer) {
  const i16 width = 4, height = 2;
  struct Case {
    const char* what;
    std::vector<u8> code;
  } cases[] = {
      {"a skip past the row's end", {4 * 5 + 1, 3, 3, 7}},
      {"literal pixels past the row's end",
       Join({{4 * 3 + 2}, Colours(RED, 3), {4 * 2 + 2}, Colours(RED, 2), {3, 3, 7}})},
      {"tinted pixels past the row's end", {4 * 5, 1, 2, 3, 4, 5, 3, 3, 7}},
      {"a long run past the row's end", {0xFD, 0, 3, 3, 7}},
      {"a row past the height", {3, 3, 6, 0, 0, 3, 7}},
      {"an empty row past the height", {3, 3, 3, 7}},
      {"no end code", {3, 3}},
      {"literal colours cut short", {4 * 2 + 2, 0, 0, 0}},
      {"a long run's count missing", {0xFE}},
      {"nothing at all", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame's code ends where the case ends; guards of the key's complement around the rows.
    const size_t guard = 64;
    std::vector<u16> buffer(guard + width * height + guard, 0x1234);
    std::fill(buffer.begin() + guard, buffer.begin() + guard + width * height, KEY);
    // Starts at a value other than 0, so the check below shows that the decoder itself clears the
    // count on failure.
    u32 count = 99;
    EXPECT_EQ(RleDecodeSprite(buffer.data() + guard, width, height, width, c.code.data(),
                              c.code.data() + c.code.size(), &count),
              EC_BAD_SPRITE_FRAME);
    EXPECT_EQ(count, 0u);
    for (size_t i = 0; i < guard; ++i) {
      ASSERT_EQ(buffer[i], 0x1234);
      ASSERT_EQ(buffer[guard + width * height + i], 0x1234);
    }
  }
  // A row of its own: the same bounds, and a frame end where its row end should be.
  const std::vector<u8> rows[] = {{4 * 5 + 1, 3}, {2}, {7}, {}};
  // In turn: a skip of five in a row of four, an empty literal run with no row end after it, a
  // frame end, and no code at all.
  for (const std::vector<u8>& code : rows) {
    std::vector<u16> row(width + 8, 0x1234);
    const u8* at = code.data();
    EXPECT_EQ(RleDecodeRow(row.data(), width, &at, code.data() + code.size()), EC_BAD_SPRITE_FRAME);
    for (size_t i = width; i < row.size(); ++i) ASSERT_EQ(row[i], 0x1234);
    // Back to the row's start, so RleSkipRow sees the same code wherever the decode left the
    // pointer.
    at = code.data();
    EXPECT_EQ(RleSkipRow(&at, code.data() + code.size(), width), EC_BAD_SPRITE_FRAME);
  }
}

// The byte 11 is 4 * 2 + 3 and skips two pixels, 6 writes one RED, and the row end leaves the
// fourth pixel as it was filled.
TEST_F(RleTest, OtherOddControlBytesSkip) {
  // 4n + 3 other than the row and frame ends skips n pixels.
  const std::vector<u8> code = Join({{4 * 2 + 3, 4 * 1 + 2}, Colours(RED, 1), {3, 7}});
  std::vector<u16> out(4, KEY);
  u32 count = 0;
  ASSERT_EQ(RleDecodeSprite(out.data(), 4, 1, 4, code.data(), code.data() + code.size(), &count),
            0);
  EXPECT_EQ(out, (std::vector<u16>{KEY, KEY, RED, KEY}));
  EXPECT_EQ(count, code.size() - 1);
}

// Fields are 16-bit, low byte first, except the index offset, which spans bytes 26 to 29: 0x5678
// low and 0x0012 high give 0x125678.
TEST_F(RleTest, TheHeaderIsReadFromItsOffsets) {
  std::string bytes(60, '\0');
  auto put16 = [&](size_t at, u16 v) {
    bytes[at] = static_cast<char>(v);
    bytes[at + 1] = static_cast<char>(v >> 8);
  };
  // Non-zero filler, so a field read from a wrong offset does not pass for an empty one.
  for (size_t i = 0; i < S16_HEADER_SIZE; ++i)
    bytes[i] = static_cast<char>(0xA0 + i);  // unread bytes
  put16(2, 0x0201);
  put16(12, 119);
  put16(14, 204);
  put16(16, 0xFFF6);  // -10
  put16(18, 22);
  put16(20, 211);
  put16(22, 119);
  put16(26, 0x5678);
  put16(28, 0x0012);
  WriteFile("A.S16", bytes);
  // Twenty bytes end just before ball_y at offset 20, so the duration and the index offset are
  // absent while the frame count at 12 is present.
  WriteFile("SHORT.S16", bytes.substr(0, 20));
  char name[] = "C:\\A.S16";
  i16 file = -1;
  ASSERT_EQ(FilOpen(&file, name, FIL_READ), 0);
  // Moves the file away from its start; the header must still be read from offset 0, wherever the
  // file stood.
  FilSeek(file, 30, 0);
  S16_HEADER h;
  EXPECT_EQ(RleReadHeader(file, &h), 0);
  FilClose(file);
  EXPECT_EQ(h.version, 0x0201);
  EXPECT_EQ(h.frame_count, 119);
  EXPECT_EQ(h.width, 204);
  EXPECT_EQ(h.height, -10);
  EXPECT_EQ(h.ball_x, 22);
  EXPECT_EQ(h.ball_y, 211);
  EXPECT_EQ(h.duration, 119);
  EXPECT_EQ(h.index_offset, 0x125678u);

  char short_name[] = "C:\\SHORT.S16";
  ASSERT_EQ(FilOpen(&file, short_name, FIL_READ), 0);
  // h still holds the first file's values, so the zeros expected below show that fields beyond the
  // file's end are cleared, not left over.
  RleReadHeader(file, &h);
  FilClose(file);
  EXPECT_EQ(h.frame_count, 119);
  EXPECT_EQ(h.duration, 0);
  EXPECT_EQ(h.index_offset, 0u);
}
}  // namespace
