// Concatenated files (numbered and plain indexes written by the data kit, and damaged ones)
// and packed directories (8.3 names, lookups, duplicate names, damaged directories).
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/packfile.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support.h"
#include "tools/kit/formats/containers.h"

namespace {
// Stores the value lowest byte first over bytes that already exist. The string is not extended, so
// the four bytes from `at` must lie inside it.
void Put32(std::string* bytes, size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
void Put16(std::string* bytes, size_t at, u32 value) {
  for (int i = 0; i < 2; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

class ConcatTest : public StartupTest {
 protected:
  // The two blocks are released before the base fixture is taken down.
  void TearDown() override {
    Close();
    StartupTest::TearDown();
  }
  u16 Open(const std::string& index_bytes) {
    Close();
    WriteFile("HOLE01.IND", index_bytes);
    char name[] = "C:\\HOLE01.IND";
    return PakOpenConcatFile(name, &header_, &types_, &offsets_);
  }
  // This also runs while both handles are still 0, before the first open and after an index was
  // refused.
  void Close() {
    MemFreeMemory(&types_);
    MemFreeMemory(&offsets_);
  }
  // Start and size of a member: both -1 when absent. The name as the lookup left it.
  std::string Find(const std::string& name, i32* start, i32* size) {
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(0);
    *start = PakFindMember(buffer.data(), &header_, types_, offsets_);
    // The second lookup gets a fresh copy of the name, because a lookup in a numbered index
    // upper-cases its argument in place. The size query is thus tested on the name as the caller
    // wrote it.
    std::vector<char> again(name.begin(), name.end());
    again.push_back(0);
    *size = PakGetMemberSize(again.data(), &header_, types_, offsets_);
    return buffer.data();
  }
  // Gives open handles and streams as one text. "0/0" after an open call shows that the index file
  // was closed again, whether it was accepted or refused.
  std::string OpenCounts() {
    i16 handles, streams;
    FilGetOpenCounts(&handles, &streams);
    return std::to_string(handles) + "/" + std::to_string(streams);
  }

  CONCAT_HEADER header_{};
  MEMHANDLE types_ = 0, offsets_ = 0;
};

// A hole's photo index: ".JPG", ".SKY" and ".ZB" members P0001 to P0050, each member ten bytes
// holding its own name.
std::vector<DEMO_MEMBER> PhotoMembers() {
  std::vector<DEMO_MEMBER> members;
  for (const char* extension : {".JPG", ".SKY", ".ZB"})
    for (int n = 1; n <= 50; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "P%04d%s", n, extension);
      // Names of eight or nine characters are padded with spaces to ten bytes. Every member then
      // has the same length, and member n starts at byte n * 10 of the data.
      members.push_back({name, (name + std::string(10, ' ')).substr(0, 10)});
    }
  return members;
}

TEST_F(ConcatTest, NumberedIndexFindsMembersByTypeAndByNumber) {
  // By type, the 50 members of one extension lie together: P0003.SKY is in the second series, at
  // 50 + 2 = 52. By number, the three extensions of one number lie together: 2 * 3 + 1 = 7. The
  // last member is 149 either way, 2 * 50 + 49 or 49 * 3 + 2.
  struct Lookup {
    const char* name;
    i32 by_type;  // member index, -1 absent
    i32 by_number;
    const char* member;  // whose bytes it finds
  } lookups[] = {
      {"P0003.SKY", 52, 7, "P0003.SKY"},
      {"p0003.sky", 52, 7, "P0003.SKY"},
      {"X0003.SKY", 52, 7, "P0003.SKY"},  // the characters before the number are not compared
      {"HOLE0003.SKY", 52, 7, "P0003.SKY"},
      {"P0003.x.SKY", 52, 7, "P0003.SKY"},  // the base ends at the first dot, the type at the last
      {"P0001.JPG", 0, 0, "P0001.JPG"},
      {"P0050.ZB", 149, 149, "P0050.ZB"},
      {"P0051.JPG", -1, -1, nullptr},
      {"P0000.JPG", -1, -1, nullptr},
      {"P0003.TGA", -1, -1, nullptr},
      {"P0003", -1, -1, nullptr},
      {"003.SKY", -1, -1, nullptr},  // shorter than the digit count
  };
  // The same lookups run against both orders. Only the expected position changes; which names are
  // found, and whose bytes they lead to, must not.
  for (u16 order : {PAK_ORDER_BY_TYPE, PAK_ORDER_BY_NUMBER}) {
    SCOPED_TRACE(order);
    std::string index, data, error;
    // The 4 is the number of digits that end the base name, which is why "003" is too short to be
    // looked up.
    ASSERT_TRUE(DemoBuildConcatNumbered(PhotoMembers(), 4, order, &index, &data, &error)) << error;
    ASSERT_EQ(Open(index), 0);
    EXPECT_EQ(OpenCounts(), "0/0");
    EXPECT_EQ(header_.magic, 256);
    EXPECT_EQ(header_.count, 150u);
    EXPECT_EQ(header_.layout, PAK_LAYOUT_NUMBERED);
    EXPECT_EQ(header_.types, 3);
    EXPECT_EQ(header_.order, order);
    EXPECT_EQ(data.size(), 1500u);
    for (const Lookup& l : lookups) {
      SCOPED_TRACE(l.name);
      i32 start, size;
      std::string after = Find(l.name, &start, &size);
      i32 member = order == PAK_ORDER_BY_TYPE ? l.by_type : l.by_number;
      EXPECT_EQ(start, member < 0 ? -1 : member * 10);
      EXPECT_EQ(size, member < 0 ? -1 : 10);
      if (member >= 0) {
        // The data carries trailing spaces, so only as many characters as the expected name has
        // are compared.
        EXPECT_EQ(data.substr(start, 10).substr(0, std::strlen(l.member)), l.member);
      }
      std::string upper = l.name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(after, upper);  // upper-cased in place
    }
    // Any order word but the two gives nothing.
    header_.order = 0x1234;
    i32 start, size;
    Find("P0003.SKY", &start, &size);
    EXPECT_EQ(start, -1);
  }
}

TEST_F(ConcatTest, GapsInASeriesAreEmptyMembers) {
  // The members are given out of order and in mixed case, and the builder sorts them into series.
  // Three types over the numbers 01 to 03 make nine entries, although only six members are
  // supplied.
  std::vector<DEMO_MEMBER> members = {
      {"0103.jpg", "jpg3"}, {"0101.JPG", "jpg1"}, {"0102.JPG", "jpg2"},
      {"0102.SKY", "sky2"}, {"0101.ZB", "zb1"},   {"0103.ZB", "zb3"},
  };
  std::string index, data, error;
  ASSERT_TRUE(DemoBuildConcatNumbered(members, 2, PAK_ORDER_BY_TYPE, &index, &data, &error))
      << error;
  ASSERT_EQ(Open(index), 0);
  EXPECT_EQ(header_.count, 9u);
  EXPECT_EQ(data, "jpg1jpg2jpg3sky2zb1zb3");
  // A gap takes up an entry but no bytes, so it starts where the next member starts: 0101.SKY and
  // 0102.SKY both start at 12, with sizes 0 and 4. A gap inside the series gives size 0, while a
  // number past its end, such as 0104, gives -1 for both.
  struct Lookup {
    const char* name;
    i32 start, size;
  } lookups[] = {
      {"0101.JPG", 0, 4},  {"0103.JPG", 8, 4}, {"0101.SKY", 12, 0}, {"0102.SKY", 12, 4},
      {"0103.SKY", 16, 0}, {"0102.ZB", 19, 0}, {"0103.ZB", 19, 3},  {"0104.ZB", -1, -1},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.name);
    i32 start, size;
    Find(l.name, &start, &size);
    EXPECT_EQ(start, l.start);
    EXPECT_EQ(size, l.size);
  }
}

TEST_F(ConcatTest, PlainIndexFindsNamesWithoutRegardToCase) {
  std::string index, data, error;
  ASSERT_TRUE(DemoBuildConcatPlain({{"tee.tga", "tee"}, {"FLAG.QGB", ""}, {"GREEN", "green!"}},
                                   &index, &data, &error))
      << error;
  ASSERT_EQ(Open(index), 0);
  EXPECT_EQ(header_.layout, PAK_LAYOUT_PLAIN);
  EXPECT_EQ(header_.count, 3u);
  // The empty FLAG.QGB shares start 3 with GREEN, so only the size tells them apart. Names are
  // compared in full: "GREEN." with its trailing dot is not GREEN.
  struct Lookup {
    const char* name;
    i32 start, size;
  } lookups[] = {
      {"TEE.TGA", 0, 3}, {"Flag.qgb", 3, 0}, {"green", 3, 6}, {"GREEN.", -1, -1}, {"", -1, -1},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.name);
    i32 start, size;
    EXPECT_EQ(Find(l.name, &start, &size), l.name);  // the caller's text is left alone
    EXPECT_EQ(start, l.start);
    EXPECT_EQ(size, l.size);
  }
  // Any layout word but the two finds nothing.
  header_.layout = 0;
  i32 start, size;
  Find("GREEN", &start, &size);
  EXPECT_EQ(start, -1);
}

TEST_F(ConcatTest, DamagedIndexesAreRefused) {
  std::string numbered, plain, data, error;
  ASSERT_TRUE(
      DemoBuildConcatNumbered(PhotoMembers(), 4, PAK_ORDER_BY_TYPE, &numbered, &data, &error));
  ASSERT_TRUE(DemoBuildConcatPlain({{"A", "1"}, {"B", "22"}, {"C", "333"}}, &plain, &data, &error));
  // The offset table follows a 12-byte header and three 266-byte records, three types in one index
  // and three members in the other. Its four-byte entries hold the end of each member, so the
  // plain index with sizes 1, 2 and 3 holds 1, 3 and 6. Setting its second entry to 1 makes B
  // empty, which is allowed.
  const size_t numbered_offsets = 12 + 3 * 266, plain_offsets = 12 + 3 * 266;
  // Some values sit right at a limit. Entry 7 of the numbered index is 80 after a 70, and 65 makes
  // the ends run backwards. 0x40000000 members at four bytes each come to 2^32, which is 0 in 32
  // bits, so a size check done that way would let them through. Six digits are more than the five
  // characters of a base such as P0001.
  struct Case {
    const char* what;
    bool numbered_index;
    std::function<void(std::string*)> damage;
    u16 result;
  } cases[] = {
      {"intact", true, [](std::string*) {}, 0},
      {"trailing bytes", false, [](std::string* b) { *b += "xyz"; }, 0},
      {"an empty member", false, [&](std::string* b) { Put32(b, plain_offsets + 4, 1); }, 0},
      {"shorter than a header", true, [](std::string* b) { b->resize(11); }, EC_DECRUSHER},
      {"offsets cut short", true, [](std::string* b) { b->pop_back(); }, EC_DECRUSHER},
      {"type table cut short", false, [](std::string* b) { b->resize(12 + 266 * 2); },
       EC_DECRUSHER},
      {"first word", true, [](std::string* b) { Put16(b, 0, 255); }, EC_DECRUSHER},
      {"layout word", true, [](std::string* b) { Put16(b, 6, 0x0FF0); }, EC_DECRUSHER},
      {"no members", false, [](std::string* b) { Put32(b, 2, 0); }, EC_DECRUSHER},
      {"no types", true, [](std::string* b) { Put16(b, 8, 0); }, EC_DECRUSHER},
      {"member count too large", false, [](std::string* b) { Put32(b, 2, 0x40000000); },
       EC_DECRUSHER},
      {"type count too large", true, [](std::string* b) { Put16(b, 8, 4); }, EC_DECRUSHER},
      {"series longer than the offset table", true,
       [](std::string* b) { Put32(b, 12 + 266 + 262, 51); }, EC_DECRUSHER},
      {"offsets out of order", true,
       [&](std::string* b) { Put32(b, numbered_offsets + 4 * 7, 65); }, EC_DECRUSHER},
      {"offset beyond 2 GB", false,
       [&](std::string* b) { Put32(b, plain_offsets + 8, 0x80000000); }, EC_DECRUSHER},
      {"no digits", true, [](std::string* b) { Put16(b, 12 + 260, 0); }, EC_DECRUSHER},
      {"more digits than the name", true, [](std::string* b) { Put16(b, 12 + 260, 6); },
       EC_DECRUSHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy, so the cases don't build on one another.
    std::string bytes = c.numbered_index ? numbered : plain;
    c.damage(&bytes);
    EXPECT_EQ(Open(bytes), c.result);
    EXPECT_EQ(OpenCounts(), "0/0");
    // A refused index must leave both handles and the member count at 0, so that nothing from the
    // damaged file or from an earlier open remains in use.
    if (c.result) {
      EXPECT_EQ(types_, 0);
      EXPECT_EQ(offsets_, 0);
      EXPECT_EQ(header_.count, 0u);
    }
  }
}

TEST_F(ConcatTest, NamesWithoutTerminatorAreCutAndAMissingIndexIsFatal) {
  std::string index, data, error;
  ASSERT_TRUE(DemoBuildConcatPlain({{"X", "abc"}}, &index, &data, &error));
  // The name starts right after the 12-byte header and is overwritten with 255 characters and no
  // NUL. The loaded name keeps 254 of them, so a lookup of 254 succeeds, in either case, and one
  // of 255 fails.
  index.replace(12, 255, std::string(255, 'N'));
  ASSERT_EQ(Open(index), 0);
  i32 start, size;
  Find(std::string(254, 'n'), &start, &size);
  EXPECT_EQ(size, 3);
  Find(std::string(255, 'N'), &start, &size);
  EXPECT_EQ(size, -1);

  char missing[] = "C:\\NONE.IND";
  // A missing index stops the program with a message, unlike a damaged one, for which the same
  // function returns an error code.
  EXPECT_EQ(FatalText([&] { PakOpenConcatFile(missing, &header_, &types_, &offsets_); }),
            "Failed to open C:\\NONE.IND\r\n");
}

class PackedTest : public StartupTest {
 protected:
  void TearDown() override {
    MemFreeMemory(&block_);
    StartupTest::TearDown();
  }
  // The block is made exactly as long as the bytes given. The damaged directories depend on this,
  // since their counts and offsets are checked against the size of the block.
  void Load(const std::string& bytes) {
    MemFreeMemory(&block_);
    void* pointer = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &block_, &pointer, MID_MAT13, 0),
              0);
    std::memcpy(pointer, bytes.data(), bytes.size());
  }
  // The member's bytes, or "absent".
  std::string Member(const char* name) {
    // Both sizes start at 7, a value no absent member may report, so a lookup that fails without
    // writing the size is caught.
    u32 size = 7;
    void* member = PakGetMemberPointer(block_, name, &size);
    u32 offset_size = 7;
    u32 offset = PakFindPackedMember(block_, name, &offset_size);
    EXPECT_EQ(size, offset_size);
    if (!member) {
      // Offset 0 can stand for an absent member because the block begins with its header, so no
      // member starts there. An empty member still has a pointer and comes back as "" and not as
      // "absent".
      EXPECT_EQ(offset, 0u);
      EXPECT_EQ(size, 0u);
      return "absent";
    }
    void* base = nullptr;
    MemGetPointerFromID(block_, &base);
    EXPECT_EQ(static_cast<u8*>(member), static_cast<u8*>(base) + offset);
    return std::string(static_cast<const char*>(member), size);
  }
  MEMHANDLE block_ = 0;
};

TEST_F(PackedTest, NamesInTheirPackedForm) {
  // The packed form is the base padded with spaces to eight characters and the extension padded to
  // three, without the dot. The table also fixes which error comes first: ABCDEFGH.TGAX has 13
  // characters and fails on its full length, A.TGAX is short enough and fails on its extension,
  // and the 12 characters of ABCDEFGHI.TG fail on the nine before the dot.
  struct Case {
    const char* name;
    const char* packed;  // null: fatal with this text
    const char* fatal;
  } cases[] = {
      {"SPLASH.GRP", "SPLASH  GRP", nullptr},
      {"A", "A          ", nullptr},
      {"divot01.grp", "DIVOT01 GRP", nullptr},
      {"ABCDEFGH.TGA", "ABCDEFGHTGA", nullptr},
      {"A.B", "A       B  ", nullptr},
      {"A.", "A          ", nullptr},
      {"ABCDEFGHI.TG", nullptr, "File 'ABCDEFGHI.TG' is too long."},
      {"ABCDEFGHI", nullptr, "File 'ABCDEFGHI' is too long."},
      {"ABCDEFGH.TGAX", nullptr,
       "Cannot handle filename 'ABCDEFGH.TGAX' - too long, paths not handled"},
      {"A.TGAX", nullptr, "Filename 'A.TGAX' has extension of >3 chars"},
      {".GRP", nullptr, "Filename '.GRP' has nothing before . (or is 0 length)"},
      {"", nullptr, "Filename '' has nothing before . (or is 0 length)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eleven characters and a NUL fill the array exactly.
    char out[12] = "unchanged";
    if (c.packed) {
      PakMakePackedName(out, c.name);
      EXPECT_STREQ(out, c.packed);
    } else {
      EXPECT_EQ(FatalText([&] { PakMakePackedName(out, c.name); }), c.fatal);
    }
  }
}

TEST_F(PackedTest, MembersAreFoundInTheLoadedFile) {
  std::string packed, error;
  ASSERT_TRUE(DemoBuildPacked({{"SPLASH.GRP", "splash"}, {"hotsp01.txt", "s__ 1 2"}, {"EMPTY", ""}},
                              &packed, &error))
      << error;
  WriteFile("DATA/DIVOT01.GRP", packed);
  CfgLoadSettings();  // the default data folder is C:\DATA\ .
  block_ = PakLoadPathFile(PTH_DEFAULT, "divot01.grp");
  ASSERT_NE(block_, 0);
  // A missing packed file gives handle 0 and is not fatal, so a caller has to test the handle.
  EXPECT_EQ(PakLoadPathFile(PTH_DEFAULT, "DIVOT02.GRP"), 0);
  EXPECT_EQ(Member("splash.grp"), "splash");
  EXPECT_EQ(Member("HOTSP01.TXT"), "s__ 1 2");
  EXPECT_EQ(Member("EMPTY"), "");
  // The extension is part of the comparison in both directions: EMPTY.TXT does not find EMPTY, and
  // SPLASH does not find SPLASH.GRP.
  EXPECT_EQ(Member("EMPTY.TXT"), "absent");
  EXPECT_EQ(Member("SPLASH"), "absent");
}

TEST_F(PackedTest, TheLastOfTwoEqualNamesIsFoundFirst) {
  std::string packed, error;
  ASSERT_TRUE(DemoBuildPacked({{"AAA.TGA", "first"}, {"BBB.TGA", "second"}}, &packed, &error));
  // Directory records are 16 bytes long and follow a 20-byte header, so this renames the second
  // record, at 36, to the name of the first. The lower-case letters show that stored names are
  // matched without regard to case too.
  packed.replace(20 + 16, 11, "aaa     tga");
  Load(packed);
  EXPECT_EQ(Member("AAA.TGA"), "second");
  EXPECT_EQ(Member("BBB.TGA"), "absent");
}

TEST_F(PackedTest, DamagedDirectoriesLeaveMembersAbsent) {
  std::string intact, error;
  ASSERT_TRUE(DemoBuildPacked({{"ONE.TGA", "1111"}, {"TWO.TGA", "22"}}, &intact, &error));
  // A member ends where the next record's offset says, and the closing record supplies the end of
  // the last one. An end of 200 therefore loses only TWO, whereas moving the start of TWO to 80
  // loses ONE as well, since that start is also ONE's end. The directory takes 20 + 3 * 16 = 68
  // bytes, so a cut at 60 falls inside it.
  const size_t end = 20 + 2 * 16 + 12;  // offset of the closing record
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;
    const char* one;
    const char* two;
  } cases[] = {
      {"intact", [](std::string*) {}, "1111", "22"},
      {"count beyond the block", [](std::string* b) { Put32(b, 8, 4); }, "absent", "absent"},
      {"huge count", [](std::string* b) { Put32(b, 8, 0xFFFFFFFF); }, "absent", "absent"},
      {"cut inside the directory", [](std::string* b) { b->resize(60); }, "absent", "absent"},
      {"shorter than a header", [](std::string* b) { b->resize(10); }, "absent", "absent"},
      {"end beyond the block", [&](std::string* b) { Put32(b, end, 200); }, "1111", "absent"},
      {"offsets descending", [&](std::string* b) { Put32(b, end - 16, 80); }, "absent", "absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = intact;
    c.damage(&bytes);
    Load(bytes);
    EXPECT_EQ(Member("ONE.TGA"), c.one);
    EXPECT_EQ(Member("TWO.TGA"), c.two);
  }
}
}  // namespace
