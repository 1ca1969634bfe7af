// The corruption harness's own cases: every cut up to 256 bytes and a stride past them that
// still ends at the whole file, each field at the edge values of its width and kind in its own
// place, numbers found in a text, and mutations that a seed repeats.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "corruption.h"
#include "support.h"

namespace {
// 7 shares no factor with 256, so 256 bytes in a row are all different, and a byte that was
// changed or moved a short way shows up in a comparison.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 1);
  return s;
}

TEST(CorruptionHarness, CutsTakeEveryLengthToTheirFirst256BytesThenAStrideToTheWhole) {
  // The sizes stand on both sides of the 256 limit, with the empty file at one end and one far
  // longer than the limit at the other.
  for (size_t size : {0, 5, 256, 257, 1000, 70000}) {
    SCOPED_TRACE(size);
    const std::string valid = Bytes(size);
    const std::vector<CORRUPT_CASE> cuts = CorruptCuts(valid);
    std::set<size_t> lengths;
    for (const CORRUPT_CASE& c : cuts) {
      EXPECT_EQ(c.bytes, valid.substr(0, c.bytes.size()));
      lengths.insert(c.bytes.size());
    }
    for (size_t n = 0; n <= std::min<size_t>(size, 256); ++n) EXPECT_EQ(lengths.count(n), 1u) << n;
    EXPECT_EQ(lengths.count(size), 1u);
    // An empty file has no length one short of the whole, and size - 1 would wrap around.
    if (size > 0) {
      EXPECT_EQ(lengths.count(size - 1), 1u);
    }
    // The 257 lengths from 0 to 256 and at most 66 beyond them, so that even 70000 bytes give a
    // bounded number of cases.
    EXPECT_LE(cuts.size(), 257u + 66u);
  }
}

TEST(CorruptionHarness, FieldsTakeTheEdgeValuesOfTheirWidthInTheirPlaceOnly) {
  const std::string valid = Bytes(12);
  const struct {
    CORRUPT_FIELD field;
    // The bytes stand in file order, low byte first: "FF7F" is 32767 and "0080" is 32768. The last
    // three values of the float are a NaN and the two infinities.
    std::set<std::string> values;  // the field's bytes, hexadecimal
  } cases[] = {
      {{"byte", 3, 1, CORRUPT_INTEGER}, {"00", "01", "FF"}},
      {{"half", 4, 2, CORRUPT_INTEGER}, {"0000", "0100", "FFFF", "FF7F", "0080"}},
      {{"word", 8, 4, CORRUPT_INTEGER},
       {"00000000", "01000000", "FFFFFFFF", "FF7F0000", "00800000", "FFFF0000", "FFFFFF7F",
        "00000080"}},
      {{"float", 8, 4, CORRUPT_FLOAT},
       {"00000000", "01000000", "FFFFFFFF", "FF7F0000", "00800000", "FFFF0000", "FFFFFF7F",
        "00000080", "6042A20D", "0000C07F", "0000807F", "000080FF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field.name);
    std::set<std::string> seen;
    for (const CORRUPT_CASE& k : CorruptFields(valid, {c.field})) {
      // A field is overwritten in place, so the size must not change; the loop below also indexes
      // both strings by it.
      ASSERT_EQ(k.bytes.size(), valid.size());
      std::string hex;
      for (size_t i = 0; i < valid.size(); ++i) {
        const bool inside = i >= c.field.offset && i < c.field.offset + c.field.width;
        if (!inside) {
          EXPECT_EQ(k.bytes[i], valid[i]) << i;
        }
        char digits[3];
        // Without the cast a negative char would be widened to FFFFFF80, for example, and cut to
        // "FF" by the small buffer.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<u8>(k.bytes[i]));
        if (inside) hex += digits;
      }
      EXPECT_TRUE(seen.insert(hex).second) << hex;  // no value twice
    }
    EXPECT_EQ(seen, c.values);
  }
}

TEST(CorruptionHarness, NumbersOfATextAreFoundAndReplacedWhole) {
  // The minus sign belongs to its number, and digits between letters count as a number too.
  const std::string text = "Frame=0\nTime=-1500\nx12y\n";
  const std::vector<CORRUPT_FIELD> numbers = CorruptNumbersOf(text);
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(text.substr(numbers[1].offset, numbers[1].width), "-1500");
  EXPECT_EQ(text.substr(numbers[2].offset, numbers[2].width), "12");
  std::set<std::string> lines;
  // The replacement may be longer than the number: eleven digits take the place of the five
  // characters of "-1500", and the line after it has to move along undamaged.
  for (const CORRUPT_CASE& c : CorruptFields(text, {numbers[1]})) lines.insert(c.bytes);
  EXPECT_EQ(lines.count("Frame=0\nTime=99999999999\nx12y\n"), 1u);
  EXPECT_EQ(lines.count("Frame=0\nTime=4294967295\nx12y\n"), 1u);
  EXPECT_EQ(lines.count("Frame=0\nTime=-1\nx12y\n"), 1u);
}

TEST(CorruptionHarness, MutationsAreTheSameForASeedAndChangeTheFile) {
  const std::string valid = Bytes(64);
  const std::vector<CORRUPT_CASE> first = CorruptMutations(valid, 50, 7);
  const std::vector<CORRUPT_CASE> again = CorruptMutations(valid, 50, 7);
  const std::vector<CORRUPT_CASE> other = CorruptMutations(valid, 50, 8);
  ASSERT_EQ(first.size(), 50u);
  u32 changed = 0, differ = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].bytes, again[i].bytes);
    // The description has to repeat as well as the bytes, so that a case reported by name can be
    // produced again from its seed.
    EXPECT_EQ(first[i].what, again[i].what);
    changed += first[i].bytes != valid;
    differ += first[i].bytes != other[i].bytes;
  }
  EXPECT_GE(changed, 45u);  // a bit flipped back or a run put back in place is rare
  // Two seeds may now and then arrive at the same bytes, so a few equal pairs are allowed.
  EXPECT_GE(differ, 45u);
}

}  // namespace
