// Depth buffers: the visibility of points and directions, the occluder row, the expansion of
// the compressed forms with their count bytes and span movements, the slots, and damaged
// buffers refused with a fatal error before anything is read outside them.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "support.h"
#include "tools/kit/course/files.h"

namespace {
// Builds depth buffers in memory, loads them into the slots, and compares the held bytes and the
// answers of the queries with values worked out by hand. A test fills a DEMO_ZB and encodes it
// plain, or wraps a hand-made tag stream in a compressed head; the bytes go into a memory block of
// exactly their length, and ZbfLoad turns that block into the buffer of a slot. Queries then name
// the slot, and the helpers read the held block back as spans. Slots keep their content between
// loads within a test, so a later load replaces what an earlier one left. Lengths are in units of
// 65536 to the metre, and spans store the square of the distance.
const i32 M = 65536;
const f32 kAngle = 0.01f;

// A query distance must be squared like the spans, or the comparison is meaningless: 10 m is
// 655360 units and is passed as 655360 * 655360.
f32 Squared(f64 metres) { return static_cast<f32>(metres * M * metres * M); }
ZBF_SPAN Span(f64 metres, f32 elevation) { return {Squared(metres), elevation}; }

// Slot 0 gets a 640 by 480 viewport, whose centre row 240 is the base of the expected occluder
// rows. The helpers are static except those that allocate, because these record their blocks in
// the fixture.
class ZbufferTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
  }
  void TearDown() override {
    // Loading leaves the source block with the test, so each one is freed here, also after a load
    // that ended in a fatal error.
    for (MEMHANDLE& block : sources_) MemFreeMemory(&block);
    StartupTest::TearDown();
  }

  // Ten columns of 0.01 rad from a level camera at the origin looking along -z; column 5
  // holds relative bearings 0 to 0.01.
  static DEMO_ZB Buffer(u16 columns = 10) {
    // The end column stays 10 whatever number of columns is asked for, so Buffer(0) has a column
    // range in its head but no columns behind it.
    DEMO_ZB b{};
    b.camera = {0, 0, 0, 0, 16384, 0, 16384, 600, 600};
    b.first_column = 0;
    b.end_column = 10;
    b.no_occluder_row = 480;
    b.angle = kAngle;
    b.columns.resize(columns);
    return b;
  }
  // A failed encoding is reported but does not stop the test; the caller then goes on with
  // whatever bytes were written.
  static std::string Plain(const DEMO_ZB& b) {
    std::string bytes, error;
    EXPECT_TRUE(DemoEncodeZbPlain(b, &bytes, &error)) << error;
    return bytes;
  }
  // A compressed buffer of a version around a hand-made tag stream.
  static std::string Packed(u8 version, u16 columns, const std::string& stream, u32 size = 0,
                            f32 angle = kAngle) {
    // Only the head fields come from this buffer. The column count is written separately after the
    // angle, so it can disagree with the end column of 10.
    DEMO_ZB head = Buffer();
    head.angle = angle;
    std::string plain = Plain(head);  // the plain head's fields, in the packed order
    std::string bytes;
    DemoPut32(&bytes, ZBF_MAGIC + version);
    // The size is that of the expanded buffer: 48 bytes of head, 2 per column and 8 per span. A
    // size of 0 means room for 256 spans, so 3 columns claim 48 + 6 + 2048 = 2102 bytes.
    DemoPut32(&bytes, size ? size : 48 + 2 * columns + 8 * 256);
    bytes += plain.substr(0, ZBF_ANGLE + 4);  // camera, kept word, columns, kept half, row, angle
    DemoPut16(&bytes, columns);
    return bytes + stream;
  }
  // Nine bytes: the tag, then the squared distance and the elevation. Tag 0 gives the next span of
  // the column, tag 4 inserts one before the spans carried over from the previous column.
  static std::string Literal(u8 tag, const ZBF_SPAN& span) {
    std::string bytes(1, static_cast<char>(tag));
    DemoPutF32(&bytes, span.distance);
    DemoPutF32(&bytes, span.elevation);
    return bytes;
  }
  // The block is exactly as long as the bytes, because the loader's checks compare the sizes in
  // the head with the size of the block; spare room would hide a buffer cut short.
  MEMHANDLE Block(const std::string& bytes) {
    MEMHANDLE block = 0;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &block, &p, MID_DATA, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    sources_.push_back(block);
    return block;
  }
  MEMHANDLE Load(const std::string& bytes, i16 kind = 0) { return ZbfLoad(Block(bytes), kind); }
  // The kind must be 0, 2 or 4 and its slot filled: for other kinds ZbfSlot gives null, which is
  // dereferenced here.
  static std::string Held(i16 kind = 0) {
    MEMHANDLE block = *ZbfSlot(kind);
    void* p = nullptr;
    MemGetPointerFromID(block, &p);
    return std::string(static_cast<const char*>(p), MemGetSizeofMemoryBlock(block));
  }
  // The spans of the expanded buffer in a slot, column by column.
  static std::vector<std::vector<ZBF_SPAN>> Columns(i16 kind = 0) {
    const std::string held = Held(kind);
    const u8* b = reinterpret_cast<const u8*>(held.data());
    const u16 n = BytGetU16(b + ZBF_COLUMNS);
    std::vector<std::vector<ZBF_SPAN>> columns(n);
    // The counts are cumulative, one more than there are columns: column c owns the spans from
    // count c up to, but not including, count c + 1. Counts 0, 2, 2, 3 give column 0 spans 0 and
    // 1, column 1 none and column 2 span 2.
    for (u16 c = 0; c < n; ++c)
      for (u32 k = BytGetU16(b + ZBF_CUMULATIVE + 2 * c);
           k < BytGetU16(b + ZBF_CUMULATIVE + 2 * c + 2); ++k) {
        const u8* span = b + ZBF_HEAD_BYTES + 2 * n + 8 * k;
        columns[c].push_back({BytGetF32(span), BytGetF32(span + 4)});
      }
    return columns;
  }
  static std::vector<f64> Metres(const std::vector<ZBF_SPAN>& column) {
    std::vector<f64> out;
    for (const ZBF_SPAN& s : column) out.push_back(std::sqrt(s.distance) / M);
    return out;
  }

  // Every block made by Block, kept so that TearDown can free it.
  std::vector<MEMHANDLE> sources_;
};

TEST_F(ZbufferTest, DirectionsAndPointsBehindTheSpans) {
  DEMO_ZB b = Buffer();
  b.columns[4] = {Span(5, 0.5f)};
  b.columns[5] = {Span(10, 0.0f), Span(20, 0.1f)};
  Load(Plain(b));
  // The column is the bearing / 0.01 + 5, cut to a whole number: 0.001 gives 5.1 and so column 5,
  // while -0.005 gives 4.5 and so column 4. There the span at 5 m hides a direction at 8 m that
  // column 5, starting at 10 m, would show.
  const struct {
    const char* what;
    f32 bearing, elevation;
    f64 metres;
    i16 visible;
  } cases[] = {
      {"a bearing left of the columns", -0.2f, -1.0f, 50, 1},
      {"a bearing right of the columns", 0.2f, -1.0f, 50, 1},
      {"nearer than every span", 0.001f, -1.0f, 8, 1},
      {"behind the first span and below it", 0.001f, -0.1f, 15, 0},
      {"behind the first but above it: nearer than the next", 0.001f, 0.05f, 15, 1},
      {"above the first, behind the next and below it", 0.001f, 0.05f, 25, 0},
      {"above both", 0.001f, 0.2f, 25, 1},
      {"the column before (truncated toward 0)", -0.005f, 0.0f, 8, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZbfDirectionVisible(c.bearing, c.elevation, Squared(c.metres), 0), c.visible)
        << c.what;

  // World points straight ahead (a hair to the right, in column 5).
  const struct {
    i32 x, y, z;
    u16 visible;
  } points[] = {
      {655, -M, -15 * M, 0}, {655, M, -15 * M, 1}, {655, M, -25 * M, 0}, {655, -M, -9 * M, 1}};
  // The elevation is about y over the distance. One metre up at 15 m is 0.067, above the span at
  // 10 m and nearer than the one at 20 m, so it is seen; at 25 m it is 0.04, below the 0.1 of the
  // second span, so it is hidden.
  for (const auto& p : points) {
    const i32 point[3] = {p.x, p.y, p.z};
    EXPECT_EQ(ZbfPointVisible(point, 0), p.visible) << p.y << " " << p.z;
  }
  // The same seen from a camera turned to +x: its heading turns the bearings.
  b.camera.sin_heading = 16384;
  // A sine of 16384 is 1 in 2.14, so the camera looks along +x and its right is +z. The z of 655
  // again puts the points a hair to the right, in column 5.
  b.camera.cos_heading = 0;
  Load(Plain(b), 4);
  const i32 ahead_low[3] = {15 * M, -M, 655}, ahead_high[3] = {15 * M, M, 655};
  EXPECT_EQ(ZbfPointVisible(ahead_low, 4), 0);
  EXPECT_EQ(ZbfPointVisible(ahead_high, 4), 1);
  EXPECT_EQ(ZbfPointVisible(ahead_low, 2), 1);  // an empty slot hides nothing
}

TEST_F(ZbufferTest, OccluderRowIsTheRowAboveTheFarthestSpanInFront) {
  DEMO_ZB b = Buffer();
  b.camera.eye_y = 2 * M;
  b.first_column = 2;
  b.end_column = 8;
  b.columns[5] = {Span(10, -0.1f), Span(20, -0.05f), Span(40, -0.02f)};
  // Columns 1 and 8 lie just outside the range 2 to 7 but hold the same spans, so a row of 480
  // there can only come from the range check and not from an empty column.
  b.columns[1] = b.columns[8] = b.columns[5];
  Load(Plain(b));
  CamSetView(&b.camera, 0);
  // The top of a span at elevation e lies 600 tan(-e) rows below the centre row 240.
  const struct {
    const char* what;
    f32 across, up, depth;
    i16 row;
  } cases[] = {
      {"two spans in front: the farther", 0.001f, -0.04f, -30.0f * M, 240 + 30 - 1},
      {"all three in front", 0.001f, -0.04f, -50.0f * M, 240 + 12 - 1},
      {"none in front", 0.001f, -0.04f, -5.0f * M, 480},
      {"a column before the first", -0.04f, -0.04f, -50.0f * M, 480},
      {"the end column", 0.035f, -0.04f, -50.0f * M, 480},
  };
  // Depths are negative ahead of the camera. At 30 m the farthest span in front is the one at 20
  // m: 600 tan(0.05) is about 30, so the row is 240 + 30 - 1 = 269. At 50 m it is the one at 40 m,
  // with 600 tan(0.02) about 12 and row 251. With no span in front the answer is the buffer's own
  // no_occluder_row, 480.
  for (const auto& c : cases)
    EXPECT_EQ(ZbfOccluderRow(c.across, c.up, c.depth, 0), c.row) << c.what;
  EXPECT_EQ(ZbfOccluderRow(0.001f, -0.04f, -50.0f * M, 2), INT16_MAX);  // an empty slot

  // No columns at all: every point visible, no occluder anywhere.
  b.columns.clear();
  // The first and end columns are still set to 2 and 8 here, so the query must not rely on them
  // alone when there are no spans to read.
  Load(Plain(b), 0);
  const i32 point[3] = {0, -10 * M, -50 * M};
  EXPECT_EQ(ZbfPointVisible(point, 0), 1);
  EXPECT_EQ(ZbfOccluderRow(0.0f, -0.04f, -50.0f * M, 0), 480);
}

TEST_F(ZbufferTest, CompressedColumnsExpand) {
  const ZBF_SPAN a = Span(10, 0.0f), b = Span(20, 0.1f), c = Span(30, 0.2f), x = Span(5, -0.3f);
  const ZBF_SPAN zero = {0.0f, 0.0f};
  const std::string literal_a = Literal(0, a), literal_b = Literal(0, b), literal_c = Literal(0, c);
  // Byte 5 announces the number of spans in the column, here 3, and the spans follow.
  const std::string three = "\x05\x03" + literal_a + literal_b + literal_c;
  // A delta byte has its top bit set; the low four bits are k and the three above them j, both
  // signed. 0x80 therefore moves nothing and repeats the previous column's span at the same place.
  const std::string deltas3 = "\x80\x80\x80", deltas4 = "\x80\x80\x80\x80";
  // Delta 0x92: k = 2 (1/8 m farther), j = 1 (one angle up); 0xFF: k = -1, j = -1; 0xFE
  // k = -2, j = -1.
  ZBF_SPAN moved = a, back = a;
  // Deltas move the distance, not its stored square: 655360 plus two steps of 4096 is 663552,
  // which is squared again. The squares of these distances fit an f32 exactly, so 0xFE can bring
  // the span back to precisely a.
  moved.distance = static_cast<f32>(std::pow(std::sqrt(a.distance) + 8192.0, 2));
  moved.elevation = a.elevation + kAngle;
  back.distance = static_cast<f32>(std::pow(std::sqrt(a.distance) - 4096.0, 2));
  back.elevation = a.elevation - kAngle;
  const struct {
    const char* what;
    // Both versions give the same column right after an insertion or removal. They differ in the
    // column after that, whose deltas start from the row of spans the expander carries along, and
    // this is why those cases have three columns.
    u8 version;
    u16 columns;
    // Streams can contain zero bytes, so the pair 5, 0 is built with an explicit length; as a
    // plain literal it would end at the zero.
    std::string stream;
    std::vector<std::vector<ZBF_SPAN>> expected;
  } cases[] = {
      {"byte 2 empties a column, and the next without a count byte",
       2,
       3,
       "\x05\x01" + literal_a + "\x02",
       {{a}, {}, {}}},
      {"5, 0 ends a column at once",
       2,
       3,
       "\x05\x02" + literal_a + literal_b + std::string("\x05\x00", 2) + "\x05\x01" + literal_c,
       {{a, b}, {}, {c}}},
      {"a column without a count byte keeps the count",
       2,
       3,
       "\x05\x01" + literal_a + "\x92" + "\xFE",
       {{a}, {moved}, {a}}},
      {"a delta moves the previous column's span",
       2,
       2,
       "\x05\x01" + literal_a + "\xFF",
       {{a}, {back}}},
      {"version 2: an insertion at 0 moves spans 0, 1, 2 up",
       2,
       3,
       three + "\x05\x04" + Literal(4, x) + deltas3 + deltas4,
       {{a, b, c}, {x, a, b, c}, {x, a, b, c}}},
      {"version 1: the running row copies span 0 up",
       1,
       3,
       three + "\x05\x04" + Literal(4, x) + deltas3 + deltas4,
       {{a, b, c}, {x, a, b, c}, {x, a, a, a}}},
      {"version 2: a removal moves the spans after it down",
       2,
       3,
       three + "\x05\x02\x03\x80\x80" + "\x05\x03" + deltas3,
       {{a, b, c}, {b, c}, {b, c, zero}}},
      {"version 1: a removal leaves the last span twice",
       1,
       3,
       three + "\x05\x02\x03\x80\x80" + "\x05\x03" + deltas3,
       {{a, b, c}, {b, c}, {b, c, c}}},
      {"a delta beyond the previous count adjusts zeros",
       2,
       2,
       "\x05\x01" + literal_a + "\x05\x02\x80\x91",
       {{a}, {a, {4096.0f * 4096.0f, kAngle}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Load(Packed(c.version, c.columns, c.stream)), 0);
    const std::vector<std::vector<ZBF_SPAN>> got = Columns();
    // Checked with ASSERT, as the loops below index the expected columns and spans by the sizes
    // found.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].size(), c.expected[i].size()) << "column " << i;
      for (size_t k = 0; k < got[i].size(); ++k) {
        EXPECT_EQ(got[i][k].distance, c.expected[i][k].distance) << i << "," << k;
        EXPECT_EQ(got[i][k].elevation, c.expected[i][k].elevation) << i << "," << k;
      }
    }
    u8 id = 0;
    MemGetMemoryID(*ZbfSlot(0), &id);
    // An expanded buffer carries a different memory id from a plain copy, which gets MID_ZB1.
    EXPECT_EQ(id, MID_ZB2);
  }
}

TEST_F(ZbufferTest, PlainBuffersAreCopiedByteForByteAndSlotsKeepTheirKinds) {
  DEMO_ZB b = Buffer();
  // These two fields are given odd values only to show that the copy carries them through
  // unchanged.
  b.kept_word = 0x12345678;
  b.kept_half = -7;
  b.columns[2] = {Span(3, 0.25f)};
  b.columns[9] = {Span(1, -0.5f), Span(2, 0.5f)};
  const std::string plain = Plain(b);
  EXPECT_EQ(plain.size(), 48u + 2 * 10 + 8 * 3);
  // Bytes beyond its size in the block are not taken.
  const MEMHANDLE held = Load(plain + "trailing");
  EXPECT_EQ(Held(), plain);
  u8 id = 0;
  MemGetMemoryID(held, &id);
  EXPECT_EQ(id, MID_ZB1);

  EXPECT_NE(ZbfSlot(0), ZbfSlot(2));
  EXPECT_NE(ZbfSlot(2), ZbfSlot(4));
  for (i16 kind : {-1, 1, 3, 5, 6}) EXPECT_EQ(ZbfSlot(kind), nullptr) << kind;
  // A kind without a slot loads nothing and returns 0 instead of failing fatally.
  EXPECT_EQ(Load(plain, 3), 0);
  Load(plain, 2);
  Load(plain, 4);
  ZbfFreeFlightSlot();
  EXPECT_EQ(*ZbfSlot(2), 0);
  EXPECT_NE(*ZbfSlot(4), 0);
  const MEMHANDLE first = *ZbfSlot(0);
  Load(plain, 0);  // the old block is freed first, its handle taken again
  EXPECT_EQ(*ZbfSlot(0), first);
  ZbfFreeAll();
  for (i16 kind : {0, 2, 4}) EXPECT_EQ(*ZbfSlot(kind), 0) << kind;
}

TEST_F(ZbufferTest, DamagedBuffersAreFatalAndReadNothingOutside) {
  DEMO_ZB b = Buffer();
  b.columns[3] = {Span(4, 0.1f), Span(8, 0.2f)};
  std::string packed, error;
  DEMO_ZB decoded;
  ASSERT_TRUE(DemoEncodeZbCompressed(b, &packed, &decoded, &error)) << error;
  const std::string plain = Plain(b);
  // The string is taken by value, so each case damages its own copy and leaves the good buffer
  // whole for the next one. Anything but 2 bytes is written as 4.
  auto patched = [](std::string s, size_t at, u32 value, u32 bytes) {
    if (bytes == 2)
      BytPutU16(reinterpret_cast<u8*>(&s[at]), static_cast<u16>(value));
    else
      BytPutU32(reinterpret_cast<u8*>(&s[at]), value);
    return s;
  };
  u32 nan_bits, zero_bits = 0, negative_bits;
  const f32 nan = std::numeric_limits<f32>::quiet_NaN(), negative = -0.01f;
  // The floats are patched in as their bit patterns, because patched writes integers.
  std::memcpy(&nan_bits, &nan, 4);
  std::memcpy(&negative_bits, &negative, 4);
  // 258 columns of 255 spans: more than 65,535 in all.
  std::string many = "\x05\xFF";
  for (int i = 0; i < 255; ++i) many += Literal(0, Span(1 + i, 0.0f));
  // One 0x80 per span and no count byte, so each column keeps the 255 spans of the first. 257 such
  // columns hold exactly 65535 spans; the 258th goes past the limit.
  for (int c = 1; c < 258; ++c) many += std::string(255, '\x80');
  // The cumulative counts start at byte 46. Setting the last, at 46 + 2 * 10, to 4 asks for 48 +
  // 20 + 32 = 100 bytes from a block of 84. Setting the one at 46 + 2 * 3 to 5 makes column 3
  // start after its end, which is 2.
  const struct {
    const char* what;
    // For ten columns the head and counts alone take 68 bytes, so a claimed 40 fails on the
    // counts, and 76 leaves room for one span where two are needed. The most they can hold is 68 +
    // 8 * 65535 = 524348, one less than the refused claim.
    std::string bytes;
    const char* text;
  } cases[] = {
      {"a truncated stream", packed.substr(0, ZBF_PACKED_STREAM + 3 + 2 + 9 + 4),
       "ends inside its tag stream"},
      {"a compressed head cut short", packed.substr(0, 40), "ends inside its tag stream"},
      {"a plain size beyond its block", patched(plain, 46 + 2 * 10, 4, 2),
       "Depth buffer needs 100 bytes, its block holds 84"},
      {"a column count beyond the block", patched(plain, ZBF_COLUMNS, 60000, 2),
       "Depth buffer needs"},
      {"a plain buffer shorter than its head", plain.substr(0, 40), "shorter than its head"},
      {"an angle of 0", patched(plain, ZBF_ANGLE, zero_bits, 4), "angle per column of 0"},
      {"an angle of 0 with no columns",
       Plain(Buffer(0)).replace(ZBF_ANGLE, 4, std::string(4, '\0')), "angle per column of 0"},
      {"an angle that is not a number", patched(plain, ZBF_ANGLE, nan_bits, 4),
       "angle per column of nan"},
      {"a negative angle", patched(packed, ZBF_PACKED_ANGLE, negative_bits, 4),
       "angle per column of -0.01"},
      {"spans out of column order", patched(plain, 46 + 2 * 3, 5, 2),
       "column 3 has its spans out of order"},
      {"more than 65,535 spans", Packed(2, 258, many, 48 + 2 * 258 + 8 * 65535),
       "more than 65535 spans"},
      {"a tag that does not exist", Packed(2, 1, "\x05\x01\x07"),
       "Tag '7' not recognised (spline)"},
      {"version 3", patched(packed, 0, ZBF_MAGIC + 3, 4),
       "Compressed .zb file has wrong structure version.  Rebuild it with the course tools."},
      {"a size too small for the counts", Packed(2, 10, "", 40),
       "Too many cum_pixels for buffer in spline"},
      {"a size beyond the largest expansion",
       patched(packed, ZBF_PACKED_SIZE, 48 + 20 + 8 * 65535 + 1, 4),
       "claims 524349 bytes, more than its 10 columns can hold"},
      {"a size too small for the spans", patched(packed, ZBF_PACKED_SIZE, 48 + 20 + 8, 4),
       "ZB Expander (spline) : original buffer too small"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MEMHANDLE source = Block(c.bytes);
    const std::string text = FatalText([&] { ZbfLoad(source, 0); });
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    // The slot was empty before and must stay so: a refused buffer leaves nothing half loaded
    // behind.
    EXPECT_EQ(*ZbfSlot(0), 0);
  }

  // The expander alone refuses a head that is not a compressed buffer's.
  std::vector<u8> out(plain.size());
  EXPECT_NE(FatalText([&] {
              ZbfExpand(out.data(), static_cast<u32>(out.size()),
                        reinterpret_cast<const u8*>(plain.data()), static_cast<u32>(plain.size()));
            }).find("Attempt to read compressed zb without proper header"),
            std::string::npos);

  // The occluder query's columns are kept within the buffer's.
  Load(patched(patched(plain, ZBF_END_COLUMN, 50, 2), ZBF_FIRST_COLUMN, 0xFFFF, 2));
  const std::string held = Held();
  // 0xFFFF reads as -1 in 16 signed bits and is raised to 0; the end column of 50 is lowered to
  // the 10 columns present.
  EXPECT_EQ(BytGetI16(reinterpret_cast<const u8*>(held.data()) + ZBF_FIRST_COLUMN), 0);
  EXPECT_EQ(BytGetI16(reinterpret_cast<const u8*>(held.data()) + ZBF_END_COLUMN), 10);
  // This column lies within the 50 the head asked for but past the ten that exist, so without the
  // limit the query would read outside the counts.
  EXPECT_EQ(ZbfOccluderRow(0.06f, 0.0f, -50.0f * M, 0), 480);  // column 11: none
}
}  // namespace
