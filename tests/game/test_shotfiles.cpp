// Shot records, temporary shot files and round files: the stored bytes against layouts written
// down by hand, the files the strokes build and take back, the saved shots' and rounds'
// numbers, the checks that refuse damaged files before anything changes, and the whole-file
// saving that keeps the old file when a write fails.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/hofpanels.h"
#include "game/options.h"
#include "game/player.h"
#include "game/shotfile_fixture.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "platform/clock.h"
#include "support.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"

namespace {
// One metre in the 16.16 fixed point of the positions: -M is stored as 0000ffff, the 32-bit
// 0xFFFF0000 with its low byte first.
const i32 M = 65536;

// One run of stored bytes, written in file order and not as a number: version 769 is 0x0301, so
// its hex reads "0103". Spaces are allowed between groups.
struct FIELD {
  u32 offset;
  const char* hex;
};

// Overwrites bytes that are already there and never lengthens the string, so the caller sizes it
// first; Filled does that.
void Put(std::string* bytes, u32 at, const char* hex) {
  std::string digits;
  for (const char* c = hex; *c; ++c)
    if (*c != ' ') digits += *c;
  // Digit pair i lands at byte at + i / 2, so "0b0a" at 54 sets byte 54 to 0x0b and byte 55 to
  // 0x0a. A last digit without a partner is dropped.
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    (*bytes)[at + i / 2] = static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
}
// Whatever no field names stays zero, so a comparison with the result also proves that reserved
// bytes and the tails of names are stored as zeros.
std::string Filled(u32 size, const std::vector<FIELD>& fields) {
  std::string bytes(size, '\0');
  for (const FIELD& f : fields) Put(&bytes, f.offset, f.hex);
  return bytes;
}
// The length is given rather than found, because the records hold zero bytes that would end a
// plain C string early.
std::string Str(const u8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
// The pointer holds only while the string lives and isn't resized.
const u8* U8(const std::string& s) { return reinterpret_cast<const u8*>(s.data()); }

// The shot header with a value of its own in every field, by the layout's offsets; the
// reserved bytes 93, 94, 97 and 106-132 stay zero.
const std::vector<FIELD> kShotHeaderFields = {
    {0, "0103"},                                       // version 769
    {2, "416e6e204c6565"},                             // "Ann Lee"
    {34, "4142434445464748494a4b4c4d4e4f5051525354"},  // a 20-character title, no terminator
    {54, "0b0a"},                                      // course
    {56, "02"},                                        // skill level
    {57, "1211"},                                      // wind speed (odd offset)
    {59, "1413"},                                      // wind variability
    {61, "1615"},                                      // dryness
    {63, "24232221"},                                  // start to the pin
    {67, "34333231"},                                  // rest to the pin
    {71, "feffffff"},                                  // shot length -2
    {75, "11"},                                        // hole 17
    {76, "09"},                                        // club
    {77, "44434241 0000ffff 54535251"},                // start x, y (-1 m), z
    {89, "6261"},                                      // aim marker x
    {91, "7271"},                                      // lie
    {95, "8281"},                                      // stance
    {98, "94939291"},                                  // time
    {102, "03"},                                       // male, attribute 2; bits 2-7 zero
    {103, "a1"},                                       // golfer model
    {104, "a2"},                                       // shirt colour
    {105, "a3"},                                       // shot number
};
// The same header as kShotHeaderFields, as values: a change to one needs the matching change to
// the other. Almost every byte differs from its neighbours, so two swapped fields or a reversed
// byte order show up; wind speed 0x1112, for instance, must appear as "1211".
SHOT_RECORD_HEADER ShotHeader() {
  SHOT_RECORD_HEADER h{};
  h.version = 769;
  std::strcpy(h.player_name, "Ann Lee");
  // Copied by length, since the title fills its 20 bytes and leaves no room for a terminator.
  // Whoever reads it back must give the length too.
  std::memcpy(h.course_title, "ABCDEFGHIJKLMNOPQRST", 20);
  h.course = 0x0A0B;
  h.skill_level = 2;
  h.wind_speed = 0x1112;
  h.wind_variability = 0x1314;
  h.dryness = 0x1516;
  h.start_to_pin = 0x21222324;
  h.rest_to_pin = 0x31323334;
  h.length = -2;
  h.hole = 17;
  h.club = 9;
  h.start[0] = 0x41424344;
  h.start[1] = -M;
  h.start[2] = 0x51525354;
  h.aim_x = 0x6162;
  h.lie = 0x7172;
  h.stance = 0x8182;
  h.time = 0x91929394;
  h.flags = SHR_FLAG_MALE | SHR_FLAG_LEFT_HANDED;
  h.golfer_model = 0xA1;
  h.shirt_colour = 0xA2;
  h.shot = 0xA3;
  return h;
}

// By offset, like the shot header's table. Bytes 74 to 87 are named by no field, so they are
// expected to be zero.
const std::vector<FIELD> kRoundHeaderFields = {
    {0, "0102"},                     // version 513
    {2, "426f204b696d"},             // "Bo Kim"
    {34, "04030201"},                // course
    {38, "50696e6520526964676500"},  // "Pine Ridge" and its terminator
    {58, "1200"},                    // holes
    {60, "0200"},                    // tees
    {62, "fdff"},                    // running score -3
    {64, "7d00"},                    // handicap 12.5
    {66, "0706"},                    // mulligans used
    {68, "0908"},                    // reload count
    {70, "0200"},                    // match type
    {72, "0100"},                    // use handicaps
    {88, "c4c3c2c1"},                // time
};
// The values behind kRoundHeaderFields, to be kept in step with it. The handicap counts tenths,
// 125 for 12.5, and the score of -3 is stored in two's complement as "fdff".
ROUND_FILE_HEADER RoundHeader() {
  ROUND_FILE_HEADER h{};
  h.version = 513;
  std::strcpy(h.player_name, "Bo Kim");
  h.course = 0x01020304;
  std::strcpy(h.course_title, "Pine Ridge");
  h.holes = 18;
  h.tees = 2;
  h.running_score = -3;
  h.handicap = 125;
  h.mulligans_used = 0x0607;
  h.reload_count = 0x0809;
  h.match_type = 2;
  h.use_handicaps = 1;
  h.time = 0xC1C2C3C4;
  return h;
}

// Each test starts with the save folders made, Ann Lee as the current player in slot 0, course 1,
// hole 1 and a fixed time. The helpers then change the shot state, build the record that state
// would give, and read the stored files back as raw bytes.
class ShotFilesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    AddPlayer("Ann Lee");
    CrsSetCourseNumber(1);
    Hole(1);
    // A swing a replay takes: the sample interval in range, no samples, no flight.
    MouHeaderSetU32(MOU_HDR_INTERVAL, MOU_INTERVAL_MIN);
    const u32 clock = 851212800u;
    // The time goes into the record's header. With the clock fixed, a record built later in a test
    // from the same state is equal byte for byte to one already on disk.
    PltClockSetWallClock(&clock);
    // A ground for the flights the reads rebuild: the practice ground's.
    ASSERT_TRUE(DemoWritePracticeGround(DEMO_TARGET{root_, root_ + "/cd", true}));
    // Static, so that its address stays valid after SetUp has returned.
    static HOLE_INFO ground;
    // Non-zero means success here, while the save and player calls around it return 0 for success.
    ASSERT_NE(TerLoadGroundData(0, &ground), 0);
  }
  // Adds the player in the first free slot and makes that slot current. A failed ASSERT leaves
  // only this function, so the caller's remaining lines still run.
  static void AddPlayer(const char* name) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    std::strcpy(slot.profile.name, name);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
  }
  // The course and the player each keep a hole number and the two must move together: changing
  // just the player's is enough to have a record refused, as the refusal rows show.
  static void Hole(u8 hole) {
    CrsSetCurrentHole(hole);
    PlrSetHoleNumber(hole);
  }
  // The whole stored file of a slot. The program's path uses backslashes, which are turned round
  // for the test's own file reader.
  std::string Temp(u16 slot = 0) {
    char path[32];
    SvrTempPath(slot, path, sizeof path);
    std::string name = path;
    for (char& c : name)
      if (c == '\\') c = '/';
    return ReadFile(name);
  }
  // The name is four zeros and then the slot, which gives the program's five digits only for slots
  // 0 to 9.
  bool TempExists(u16 slot = 0) {
    return FileExists("SAVED/TEMP/PLR0000" + std::to_string(slot) + ".TMP");
  }
  // The decoder is given no length, so the file must hold at least the 224 header bytes.
  static SVR_TEMP_HEADER HeaderOf(const std::string& file) {
    SVR_TEMP_HEADER h;
    SvrDecodeTempHeader(U8(file), &h);
    return h;
  }
  // Built from the state at the moment of the call: player, ball, club, options, swing and clock.
  // Call it before changing the state if the old shot is wanted.
  static std::string Record() {
    std::vector<u8> record;
    ShrWriteShotRecord(&record);
    return Str(record.data(), record.size());
  }
  // The state a read restores, and the swing's.
  struct STATE {
    i32 ball[3];
    u16 lie, stance, aim, options[3];
    u8 club;
    std::string swing;
    // The swing is compared as the whole block of its header bytes, so any header value a read
    // touches makes two states differ, the random seed included.
    bool operator==(const STATE& o) const {
      return std::memcmp(ball, o.ball, sizeof ball) == 0 && lie == o.lie && stance == o.stance &&
             aim == o.aim && std::memcmp(options, o.options, sizeof options) == 0 &&
             club == o.club && swing == o.swing;
    }
  };
  static STATE State() {
    STATE s{};
    PlrGetBallPosition(s.ball);
    s.lie = PlrGetBallLie();
    PlrGetStanceWord(&s.stance);
    s.aim = GamGetAimMarkerX();
    s.options[0] = GopGetOption(GOP_WIND_SPEED);
    s.options[1] = GopGetOption(GOP_WIND_VARIABILITY);
    s.options[2] = GopGetOption(GOP_WEATHER_DRYNESS);
    s.club = PlrGetClub();
    s.swing = Str(MouHeaderBytes(), MOU_HEADER_SIZE);
    return s;
  }
  // The shot state of a record, then another one in its place.
  static void SetShotState(i32 x, u16 lie, u8 club, u16 stance, u16 aim, u16 wind, u16 dry) {
    // One argument places the ball: 10 * M gives x 10 m, y 2 m and z -10 m. The opposite signs of
    // x and z tell the two apart after a read.
    const i32 ball[3] = {x, 2 * M, -x};
    PlrSetBallPosition(ball);
    PlrSetBallLie(lie);
    PlrSetClub(club);
    PlrSetStanceWord(stance);
    GamSetAimMarkerX(aim);
    GopSetOption(GOP_WIND_SPEED, wind);
    GopSetOption(GOP_WIND_VARIABILITY, 2);
    GopSetOption(GOP_WEATHER_DRYNESS, dry);
  }
};

// ---- the stored layouts ----

TEST_F(ShotFilesTest, TheShotHeaderIsStoredFieldByFieldAndReadBack) {
  const std::string expected = Filled(SHR_HEADER_BYTES, kShotHeaderFields);
  SHOT_RECORD_HEADER h = ShotHeader();
  h.flags = 0xFF;  // only bits 0 and 1 are stored
  u8 out[SHR_HEADER_BYTES];
  // Filled with a value the layout doesn't use there, so a byte the encoder skips, reserved ones
  // included, stays 0xEE and fails the comparison.
  std::memset(out, 0xEE, sizeof out);
  ShrEncodeHeader(&h, out);
  EXPECT_EQ(Str(out, sizeof out), expected);
  SHOT_RECORD_HEADER back;
  ShrDecodeHeader(U8(expected), &back);
  u8 again[SHR_HEADER_BYTES];
  // Encoding the decoded header again compares every stored field at once; the single checks below
  // add what bytes alone don't show, such as the signs.
  ShrEncodeHeader(&back, again);
  EXPECT_EQ(Str(again, sizeof again), expected);
  EXPECT_EQ(back.start[1], -M);
  EXPECT_EQ(back.length, -2);
  EXPECT_EQ(back.flags, SHR_FLAG_MALE | SHR_FLAG_LEFT_HANDED);
  EXPECT_EQ(std::string(back.course_title, 20), "ABCDEFGHIJKLMNOPQRST");
  // Reserved bytes set in a file are not read.
  std::string noisy = expected;
  // The reserved bytes 93, 94 and 97 and three samples from the run 106 to 132. The header encoded
  // from this noisy one must have zeros there again.
  for (u32 at : {93u, 94u, 97u, 106u, 120u, 132u}) noisy[at] = '\x5A';
  // All eight flag bits are set in the file, and only the lowest two survive the trip: the byte
  // comes out as 03.
  noisy[102] = '\xFF';
  ShrDecodeHeader(U8(noisy), &back);
  ShrEncodeHeader(&back, again);
  EXPECT_EQ(Str(again, sizeof again), expected);
}

TEST_F(ShotFilesTest, TheRoundHeaderIsStoredFieldByFieldAndReadBack) {
  const std::string expected = Filled(SVR_ROUND_HEADER_BYTES, kRoundHeaderFields);
  const ROUND_FILE_HEADER h = RoundHeader();
  u8 out[SVR_ROUND_HEADER_BYTES];
  // Any byte the encoder leaves alone, such as the unnamed 74 to 87, would keep 0xEE and show.
  std::memset(out, 0xEE, sizeof out);
  SvrEncodeRoundHeader(&h, out);
  EXPECT_EQ(Str(out, sizeof out), expected);
  ROUND_FILE_HEADER back;
  SvrDecodeRoundHeader(U8(expected), &back);
  SvrEncodeRoundHeader(&back, out);
  EXPECT_EQ(Str(out, sizeof out), expected);
  EXPECT_EQ(back.running_score, -3);
  EXPECT_EQ(back.time, 0xC1C2C3C4u);
}

// Two holes: a penalty with its mark on hole 1, a drop back of 7 steps on hole 2.
TEST_F(ShotFilesTest, ATemporaryFileOfTwoHolesIsStoredAsLaidOut) {
  // Taken before the append and from the same state, so it is the record the penalty must store.
  const std::string record = Record();
  ASSERT_EQ(record.size(), 235u);  // the header, the swing's 88 bytes, an empty flight's 14
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_PENALTY), 0);
  Hole(2);
  ASSERT_EQ(SvrAppendDropBackEntry(0, 2, 7), 0);
  // Hole 1 follows the 224-byte header and takes its 235-byte record and two 12-byte entries, 259
  // bytes, so hole 2 starts at 483. Its two bytes of steps and one entry bring the end to 497.
  std::string expected = Filled(SVR_TEMP_HEADER_BYTES, {
                                                           {0, "0001"},       // version 256
                                                           {2, "03010000"},   // hole 1: 259 bytes
                                                           {6, "e0000000"},   // at 224
                                                           {10, "0e000000"},  // hole 2: 14 bytes
                                                           {14, "e3010000"},  // at 483
                                                           {146, "0200"},     // hole 1: 2 entries
                                                           {148, "0100"},     // hole 2: 1 entry
                                                       });
  expected += record;
  // An entry is its size, its offset from the start of the hole's data, and its kind. The penalty
  // is 235 bytes at 0, kind 2; its mark is 0 bytes at 235, kind 10.
  expected += Filled(24, {{0, "eb000000 00000000 02000000"}, {12, "00000000 eb000000 0a000000"}});
  // A drop back stores its steps as a 16-bit number in place of a record, so its entry has size 2,
  // offset 0 and kind 5.
  expected += Filled(14, {{0, "0700"}, {2, "02000000 00000000 05000000"}});
  EXPECT_EQ(Temp(), expected);

  // Decoded from the bytes laid out by hand, not from the file written, so the decoder is tested
  // apart from the encoder. The arrays count holes from 0: index 1 is hole 2.
  const SVR_TEMP_HEADER h = HeaderOf(expected);
  EXPECT_EQ(h.version, 256);
  EXPECT_EQ(h.bytes[0], 259u);
  EXPECT_EQ(h.offset[1], 483u);
  EXPECT_EQ(h.count[1], 1);
  EXPECT_EQ(SvrTempDataSize(&h), 497u - 224u);
  SHOT_ENTRY e;
  // Hole 1's entries start after its record, at 224 + 235 = 459, so 12 further on is the second
  // one, the mark.
  SvrDecodeShotEntry(U8(expected) + 459 + 12, &e);
  EXPECT_EQ(e.size, 0u);
  EXPECT_EQ(e.offset, 235u);
  EXPECT_EQ(e.kind, u32{SHT_PENALTY_MARK});
  SHOT_ENTRY round_trip;
  u8 bytes[SVR_ENTRY_BYTES];
  SvrEncodeShotEntry(&e, bytes);
  SvrDecodeShotEntry(bytes, &round_trip);
  EXPECT_EQ(Str(bytes, 12), expected.substr(459 + 12, 12));
  u8 header[SVR_TEMP_HEADER_BYTES];
  SvrEncodeTempHeader(&h, header);
  EXPECT_EQ(Str(header, sizeof header), expected.substr(0, 224));
  u32 size = 0;
  // The check returns 1 for a sound file and also gives the size that the header and entries
  // account for, which callers compare with the real length.
  EXPECT_EQ(SvrCheckTempFile(U8(expected), static_cast<u32>(expected.size()), &size), 1);
  EXPECT_EQ(size, expected.size());
}

// ---- the strokes ----

TEST_F(ShotFilesTest, StrokesAreAppendedPerHoleAndTakenBackFromTheEnd) {
  // The swing and flight don't change in this test, so every full record has this one size and the
  // growth of the file can be worked out.
  const u32 r = static_cast<u32>(Record().size());
  // The first stroke of hole 1 in a new file.
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  std::string file = Temp();
  SVR_TEMP_HEADER h = HeaderOf(file);
  EXPECT_EQ(h.version, 256);
  EXPECT_EQ(h.offset[0], 224u);
  EXPECT_EQ(h.count[0], 1);
  EXPECT_EQ(h.bytes[0], r + 12);
  EXPECT_EQ(file.size(), 224 + r + 12);
  // Removing the only entry of the file deletes it.
  ASSERT_EQ(SvrRemoveLastShotEntry(0, 1), 0);
  EXPECT_FALSE(TempExists());
  EXPECT_EQ(SvrRemoveLastShotEntry(0, 1), 0);  // no file: nothing
  EXPECT_FALSE(TempExists());

  // Holes 1 and 2 with data, then one stroke of hole 3 taken back: the file ends where hole 2
  // ends and hole 3 is clear.
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  Hole(2);
  ASSERT_EQ(SvrAppendShotEntry(0, 2, SHT_NORMAL), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 2, SHT_PREVIOUS), 0);
  // The whole file is kept, so taking back hole 3's only stroke must also restore every header
  // byte.
  const std::string two_holes = Temp();
  Hole(3);
  ASSERT_EQ(SvrAppendShotEntry(0, 3, SHT_PICKUP), 0);
  ASSERT_EQ(SvrRemoveLastShotEntry(0, 3), 0);
  EXPECT_EQ(Temp(), two_holes);
  h = HeaderOf(Temp());
  // The hole's numbers must return to zero and not just its count: a file with an offset or a size
  // but no entries is refused as damaged.
  EXPECT_EQ(h.offset[2], 0u);
  EXPECT_EQ(h.bytes[2], 0u);
  EXPECT_EQ(h.count[2], 0);

  // The last of several entries: the file shortens by its record and its entry.
  ASSERT_EQ(SvrAppendShotEntry(0, 3, SHT_NORMAL), 0);
  const std::string one = Temp();
  ASSERT_EQ(SvrAppendShotEntry(0, 3, SHT_DROP), 0);
  // A drop carries a full shot record, so the file grows by r + 12 bytes, while the drop back
  // below adds only 2 + 12.
  EXPECT_EQ(Temp().size(), one.size() + r + 12);
  ASSERT_EQ(SvrRemoveLastShotEntry(0, 3), 0);
  EXPECT_EQ(Temp(), one);
  ASSERT_EQ(SvrAppendDropBackEntry(0, 3, 4), 0);
  EXPECT_EQ(Temp().size(), one.size() + 2 + 12);
  ASSERT_EQ(SvrRemoveLastShotEntry(0, 3), 0);
  EXPECT_EQ(Temp(), one);
}

TEST_F(ShotFilesTest, APenaltyIsFollowedByItsMarkAtTheEndOfItsRecord) {
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_PENALTY), 0);
  const std::string file = Temp();
  const SVR_TEMP_HEADER h = HeaderOf(file);
  // Two appends give three entries, since a penalty brings its mark with it.
  ASSERT_EQ(h.count[0], 3);
  // The entries stand at the end of the hole's data, after all its records. Three of them take 36
  // bytes, so the table starts 36 before the end.
  const u32 table = h.offset[0] + h.bytes[0] - 36;
  SHOT_ENTRY e[3];
  for (u32 k = 0; k < 3; ++k) SvrDecodeShotEntry(U8(file) + table + 12 * k, &e[k]);
  EXPECT_EQ(e[1].kind, u32{SHT_PENALTY});
  // Offsets count from the start of the hole, so the second record begins where the first one's
  // size ends.
  EXPECT_EQ(e[1].offset, e[0].size);
  EXPECT_EQ(e[2].kind, u32{SHT_PENALTY_MARK});
  EXPECT_EQ(e[2].size, 0u);
  EXPECT_EQ(e[2].offset, e[1].offset + e[1].size);
  EXPECT_EQ(table, h.offset[0] + e[2].offset);  // the mark stands at the records' end
}

// A hole that ends with a record-less entry is read without a record; a drop back gives its
// steps; a shot restores its state.
TEST_F(ShotFilesTest, EntriesAreReadByNumberEachAsItsKindAsks) {
  // The state the two entries with records are to bring back. The ball, lie, club, stance, aim,
  // wind speed and dryness all differ from those set after the appends.
  SetShotState(10 * M, 0x0102, 4, 0x3000, 250, 7, 40);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  ASSERT_EQ(SvrAppendDropBackEntry(0, 1, 5), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_PENALTY), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_PREVIOUS), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NO_RECORD), 0);
  const STATE shot = State();
  SetShotState(90 * M, 0x0203, 11, 0x3010, 400, 20, 66);
  const STATE other = State();
  // The five appends make six entries: the penalty is entry 3 and its mark entry 4, which moves
  // the two after it to 5 and 6. Entries are numbered from 1.
  const struct {
    u16 entry, kind;
    bool restores;
  } rows[] = {{1, SHT_NORMAL, true},        {2, SHT_DROPBACK, false}, {3, SHT_PENALTY, true},
              {4, SHT_PENALTY_MARK, false}, {5, SHT_PREVIOUS, false}, {6, SHT_NO_RECORD, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entry);
    // Set again for every row, or the shot restored by one entry would still be in place for the
    // next and hide whether that one restored anything.
    SetShotState(90 * M, 0x0203, 11, 0x3010, 400, 20, 66);
    // A value that no row expects, so a read that never sets the kind is noticed.
    u16 kind = 99;
    EXPECT_EQ(SvrReadShotEntry(0, 1, row.entry, &kind), 0);
    EXPECT_EQ(kind, row.kind);
    EXPECT_TRUE(State() == (row.restores ? shot : other));
  }
  // The steps come from entry 2 and are still there after entries 3 to 6 were read, so none of
  // those reads touches them.
  EXPECT_EQ(SvrGetDropBackSteps(), 5);
  // Entry 0 and entry count + 1 end the program naming the file.
  for (u16 entry : {0, 7}) {
    SCOPED_TRACE(entry);
    u16 kind = 0;
    EXPECT_EQ(FatalText([&] { SvrReadShotEntry(0, 1, entry, &kind); }),
              "Error reading file (SAVED\\TEMP\\PLR00000.TMP)");
  }
  // A slot without a file fails at the opening, with another message than a file whose entry can't
  // be read.
  u16 kind = 0;
  EXPECT_EQ(FatalText([&] { SvrReadShotEntry(1, 1, 1, &kind); }),
            "Failed to open SAVED\\TEMP\\PLR00001.TMP\r\n");
}

// ---- saved shots ----

TEST_F(ShotFilesTest, SavedShotsTakeTheFirstFreeNumberAndIndexZeroReadsTheFirst) {
  SetShotState(10 * M, 0x0102, 4, 0x3000, 250, 7, 40);
  const STATE shot = State();
  PltClockSetVirtual(1000, 1);  // the confirmation beep is a 200 ms tone
  EXPECT_EQ(ShrSaveShotToSaved(), 0);
  // The virtual clock starts at 1000 ms, so with a tone of 200 ms played it must stand at 1200 or
  // later.
  EXPECT_GE(PltClockMs(), 1200u);
  EXPECT_TRUE(FileExists("SAVED/SHOTS/SHOT0001.REC"));
  // Nothing changed since the save and the clock is fixed, so a record built now must match the
  // stored one exactly.
  EXPECT_EQ(ReadFile("SAVED/SHOTS/SHOT0001.REC"), Record());
  // Leaves number 2 as a gap below a taken number: the next save must fill it, not go on to 4.
  WriteFile("SAVED/SHOTS/SHOT0003.REC", Record());
  EXPECT_EQ(ShrSaveShotToSaved(), 0);
  EXPECT_TRUE(FileExists("SAVED/SHOTS/SHOT0002.REC"));
  EXPECT_FALSE(FileExists("SAVED/SHOTS/SHOT0004.REC"));
  // Moves everything away first, so that the match after the load can only come from the file.
  SetShotState(90 * M, 0x0203, 11, 0x3010, 400, 20, 66);
  EXPECT_EQ(ShrLoadSavedShot(0, 0), 0);
  EXPECT_TRUE(State() == shot);
  // The summary holds the header read, and gives the tee of a replay.
  SHOT_RECORD_HEADER summary;
  HofGetShotSummary(&summary);
  EXPECT_STREQ(summary.player_name, "Ann Lee");
  EXPECT_EQ(summary.time, 851212800u);
  i32 tee[3];
  HofGetSavedShotPosition(tee);
  EXPECT_EQ(tee[0], 10 * M);
  EXPECT_EQ(tee[2], -10 * M);
  // A missing file is refused too.
  EXPECT_EQ(ShrLoadSavedShot(0, 8), EC_SHOT_RELOAD);
}

TEST_F(ShotFilesTest, WithEveryNumberTakenNothingIsSavedAndNoBeepGiven) {
  // The names have four digits, so 9999 is the last number. One byte in each file is enough, since
  // being there is what makes a number taken.
  for (u32 n = 1; n <= 9999; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "SAVED/SHOTS/SHOT%04u.REC", n);
    WriteFile(name, "x");
  }
  // Starts before the save, since only what is written from here on is captured.
  testing::internal::CaptureStderr();
  PltClockSetVirtual(1000, 1);
  // A full folder isn't reported as an error: the save returns 0 and says so in a single line on
  // stderr.
  EXPECT_EQ(ShrSaveShotToSaved(), 0);
  EXPECT_LT(PltClockMs(), 1200u);  // no beep
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  // The search must not run on into a fifth digit, wrap to 0 or overwrite the first shot.
  EXPECT_FALSE(FileExists("SAVED/SHOTS/SHOT10000.REC"));
  EXPECT_FALSE(FileExists("SAVED/SHOTS/SHOT0000.REC"));
  EXPECT_EQ(ReadFile("SAVED/SHOTS/SHOT0001.REC"), "x");
}

// ---- refusals: nothing changes ----

TEST_F(ShotFilesTest, ARefusedRecordRestoresNothing) {
  // The record is made here once, on course 1 and hole 1, and every row starts from a copy of it.
  SetShotState(10 * M, 0x0102, 4, 0x3000, 250, 7, 40);
  const std::string good = Record();
  // A row damages the file or moves the player off the record's hole or course; the null pointer
  // is the part it leaves out. Offset 133 is where the record's body starts, right after the
  // header.
  const struct {
    const char* what;
    void (*damage)(std::string* record);
    void (*elsewhere)();  // the place of the read
  } rows[] = {
      {"version 768", [](std::string* r) { BytPutU16(reinterpret_cast<u8*>(&(*r)[0]), 768); },
       nullptr},
      {"version 770", [](std::string* r) { BytPutU16(reinterpret_cast<u8*>(&(*r)[0]), 770); },
       nullptr},
      {"another hole", nullptr, [] { PlrSetHoleNumber(2); }},
      {"another course", nullptr, [] { CrsSetCourseNumber(2); }},
      {"a name without its terminator", [](std::string* r) { r->replace(2, 32, 32, 'A'); },
       nullptr},
      {"a sample count claiming more than the body holds",
       [](std::string* r) { BytPutU16(reinterpret_cast<u8*>(&(*r)[133 + MOU_HDR_COUNT]), 200); },
       nullptr},
      {"a header without a body", [](std::string* r) { r->resize(133); }, nullptr},
      {"a cut header", [](std::string* r) { r->resize(100); }, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string record = good;
    if (row.damage) row.damage(&record);
    WriteFile("SAVED/SHOTS/SHOT0001.REC", record);
    if (row.elsewhere) row.elsewhere();
    SetShotState(90 * M, 0x0203, 11, 0x3010, 400, 20, 66);
    // Gives the swing in memory a value of its own. SetShotState doesn't touch the swing, so a
    // body loaded by mistake could otherwise leave the header as it was and go unseen.
    MouHeaderSetU16(MOU_HDR_SEED, 1234);
    // Taken last, after the row's move and the new seed, so it is exactly what the refused load
    // must leave behind.
    const STATE before = State();
    const u16 blocks = MemCountBlocks(MID_GAME);
    EXPECT_EQ(ShrLoadSavedShot(0, 0), EC_SHOT_RELOAD);
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(MemCountBlocks(MID_GAME), blocks);  // the body's block is freed
    // The summary holds the refused header whatever it was.
    if (record.size() >= 133) {
      SHOT_RECORD_HEADER summary, stored;
      HofGetShotSummary(&summary);
      ShrDecodeHeader(U8(record), &stored);
      EXPECT_EQ(summary.version, stored.version);
      // Compared over all 32 bytes, because one row's name has no terminator and a string
      // comparison would run past it.
      EXPECT_EQ(std::memcmp(summary.player_name, stored.player_name, 32), 0);
    }
    // Undoes the row's move; without this, every later row would be refused for its hole or course
    // instead of its own damage.
    PlrSetHoleNumber(1);
    CrsSetCourseNumber(1);
  }
}

// The swing check is a plain function and can't capture the test's log, so it finds it here. The
// test must set this before it installs the check.
std::vector<std::string>* check_log;
// Notes what the body and the state hold at the moment of the check, then passes the real check's
// answer on, so that the load goes on as usual.
u16 RecordingCheck(MEMHANDLE block, u32 length) {
  void* p = nullptr;
  MemGetPointerFromID(block, &p);
  i32 ball[3];
  PlrGetBallPosition(ball);
  check_log->push_back("check " + std::to_string(length) + " body " +
                       std::to_string(BytGetU32(static_cast<u8*>(p) + MOU_HDR_INTERVAL)) +
                       " ball " + std::to_string(ball[0] / M) + " club " +
                       std::to_string(PlrGetClub()) + " dryness " +
                       std::to_string(GopGetOption(GOP_WEATHER_DRYNESS)));
  return MouCheckSwingRecord(block, length);
}

// The swing check sees the body read whole and the state not yet restored.
TEST_F(ShotFilesTest, TheSwingIsCheckedAfterTheBodyIsReadAndBeforeAnythingIsRestored) {
  SetShotState(10 * M, 0x0102, 4, 0x3000, 250, 7, 40);
  const std::string record = Record();
  WriteFile("SAVED/SHOTS/SHOT0001.REC", record);
  std::vector<std::string> log;
  check_log = &log;
  ShrSetSwingCheck(RecordingCheck);
  SetShotState(90 * M, 0x0203, 11, 0x3010, 400, 20, 66);
  EXPECT_EQ(ShrLoadSavedShot(0, 0), 0);
  // The length is the record without its 133-byte header. The interval 1193 is the one SetUp
  // stored, so the body has been read; ball 90, club 11 and dryness 66 belong to the state before
  // the load, so nothing has been restored yet.
  EXPECT_EQ(log, std::vector<std::string>{"check " + std::to_string(record.size() - 133) +
                                          " body 1193 ball 90 club 11 dryness 66"});
  EXPECT_EQ(PlrGetClub(), 4);
  // The log is a local of this test, so the recording check must not stay in place for the loads
  // of later tests.
  ShrSetSwingCheck(nullptr);
}

// The hall of fame's list reads only the header: the summary changes, nothing else, even with
// a player on that course and hole.
TEST_F(ShotFilesTest, TheHeaderOnlyReadChangesOnlyTheSummary) {
  SetShotState(10 * M, 0x0102, 4, 0x3000, 250, 7, 40);
  WriteFile("SAVED/SHOTS/SHOT0001.REC", Record());
  std::string old = Record();
  BytPutU16(reinterpret_cast<u8*>(&old[0]), 768);
  WriteFile("SAVED/SHOTS/SHOT0002.REC", old);
  // One byte short of the 133-byte header, so there is no whole header to show.
  WriteFile("SAVED/SHOTS/SHOT0003.REC", old.substr(0, 132));
  SetShotState(90 * M, 0x0203, 11, 0x3010, 400, 20, 66);
  const STATE before = State();
  SHOT_RECORD_HEADER summary;
  EXPECT_EQ(ShrReadSavedShotHeader(0), 0);
  EXPECT_TRUE(State() == before);
  HofGetShotSummary(&summary);
  EXPECT_EQ(summary.start[0], 10 * M);
  EXPECT_EQ(summary.club, 4);
  EXPECT_EQ(ShrReadSavedShotHeader(1), EC_SHOT_RELOAD);
  HofGetShotSummary(&summary);
  // The older record is refused, yet its header has reached the summary: what is shown after an
  // error is the refused file's header.
  EXPECT_EQ(summary.version, 768);
  EXPECT_EQ(ShrReadSavedShotHeader(2), EC_SHOT_RELOAD);  // too short: the summary stays
  EXPECT_EQ(ShrReadSavedShotHeader(3), EC_SHOT_RELOAD);  // missing
  HofGetShotSummary(&summary);
  // Still the header of the second file, as neither the short file nor the missing one replaced
  // it.
  EXPECT_EQ(summary.version, 768);
  EXPECT_TRUE(State() == before);
}

// ---- whole files: the temporary file's copies and the round files ----

TEST_F(ShotFilesTest, RoundsTakeTheFirstFreeNumberAndKeepTheRoundWithoutStrokes) {
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_PENALTY), 0);
  // Gives every hole a score, so that the zeros found in the round file below must come from the
  // saving.
  for (i8& strokes : PlrCurrentSlot()->strokes) strokes = 4;
  PlrCurrentSlot()->running_score = -2;
  PlrCurrentSlot()->reload_count = 2;
  EXPECT_EQ(SvrWriteRound(), 0);
  EXPECT_EQ(SvrWriteRound(), 0);
  EXPECT_TRUE(FileExists("SAVED/ROUNDS/RND00001.RND"));
  EXPECT_TRUE(FileExists("SAVED/ROUNDS/RND00002.RND"));
  // Frees a number below a taken one; the next round must fill 1 again and not go on to 3.
  FilDelete("SAVED\\ROUNDS\\RND00001.RND");
  EXPECT_EQ(SvrWriteRound(), 0);
  EXPECT_TRUE(FileExists("SAVED/ROUNDS/RND00001.RND"));
  EXPECT_FALSE(FileExists("SAVED/ROUNDS/RND00003.RND"));

  SVR_ROUND_FILE round;
  std::vector<u8> bytes;
  SvrReadRoundFile(1, &round, &bytes);
  EXPECT_EQ(round.header.version, 513);
  EXPECT_STREQ(round.header.player_name, "Ann Lee");
  EXPECT_EQ(round.header.running_score, -2);
  EXPECT_EQ(round.header.reload_count, 2);
  EXPECT_EQ(round.header.time, 851212800u);
  // The slot in the round file has no strokes although the player had 4 on every hole, while the
  // score of -2 is kept in the header.
  for (i8 strokes : round.slot.strokes) EXPECT_EQ(strokes, 0);
  // The 92-byte header, the 128-byte set-up and the 444-byte slot come first: 92 + 128 + 444 =
  // 664.
  EXPECT_EQ(round.temp_at, 664u);
  // From there to its end the round file is the player's temporary file, byte for byte, so it has
  // to be the last part.
  EXPECT_EQ(Str(bytes.data() + 664, bytes.size() - 664), Temp());
  u8 setup[GOP_SETUP_BYTES];
  GopEncodeCurrentSetup(1, setup);
  EXPECT_EQ(Str(bytes.data() + 92, 128), Str(setup, 128));
  ROUND_FILE_HEADER header;
  EXPECT_EQ(SvrReadRoundHeader("SAVED\\ROUNDS\\RND00002.RND", &header), 0);
  EXPECT_STREQ(header.player_name, "Ann Lee");
}

// A player without a file yet (a saved game before the first stroke, a hole closed by match
// play) copies the empty file.
TEST_F(ShotFilesTest, ASlotWithoutAFileCopiesTheEmptyFile) {
  // The byte already in the vector shows that the copy is added at the end and replaces nothing;
  // that is why everything below starts at out.data() + 1.
  std::vector<u8> out = {7};
  SvrCopyTempData(&out, 3);
  ASSERT_EQ(out.size(), 1u + 224u);
  SVR_TEMP_HEADER expected{};
  expected.version = 256;
  u8 header[SVR_TEMP_HEADER_BYTES];
  SvrEncodeTempHeader(&expected, header);
  EXPECT_EQ(Str(out.data() + 1, 224), Str(header, 224));
  SVR_TEMP_HEADER h = HeaderOf(Str(out.data() + 1, 224));
  EXPECT_EQ(SvrTempDataSize(&h), 0u);  // not 0 - 224
  u32 used = 0;
  EXPECT_EQ(SvrRestoreTempData(out.data() + 1, 224 + 50, 4, &used), 0);
  EXPECT_EQ(used, 224u);
  EXPECT_EQ(Temp(4), Str(header, 224));
}

// The test's own writer of an older round file: version 512, the 448-byte slot (four bytes
// at 304 that the 444-byte form dropped), then the temporary file.
std::string OldRoundFile(const std::string& round, bool long_slot) {
  std::string old = round;
  BytPutU16(reinterpret_cast<u8*>(&old[0]), 512);
  // The slot begins at 92 + 128 = 220, so the four bytes go in at 524 and push the rest of the
  // slot and the temporary file back by four.
  if (long_slot) old.insert(220 + 304, "\x11\x22\x33\x44", 4);
  return old;
}

TEST_F(ShotFilesTest, OldRoundFilesAreReadWithTheSlotOfTheirForm) {
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  // Read with the wrong form of the slot, this field would be taken from four bytes off, and its
  // value would give that away.
  PlrCurrentSlot()->distance_to_pin = 0x00ABCDEF;  // a field past the four old bytes
  ASSERT_EQ(SvrWriteRound(), 0);
  const std::string round = ReadFile("SAVED/ROUNDS/RND00001.RND");
  ASSERT_EQ(round.substr(220 + 440, 4), std::string(4, '\0'));  // the slot ends in zeros
  // Version 512 occurs with both slot sizes, so the version alone doesn't tell where the temporary
  // file starts: 220 + 444 = 664 or 220 + 448 = 668.
  const struct {
    const char* what;
    std::string file;
    u32 temp_at;
  } rows[] = {
      {"version 513", round, 664},
      {"version 512, a 448-byte slot", OldRoundFile(round, true), 668},
      {"version 512, a 444-byte slot", OldRoundFile(round, false), 664},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SVR_ROUND_FILE r;
    ASSERT_EQ(SvrCheckRoundFile(U8(row.file), static_cast<u32>(row.file.size()), &r), 0);
    EXPECT_EQ(r.temp_at, row.temp_at);
    EXPECT_EQ(r.slot.distance_to_pin, 0x00ABCDEF);
    EXPECT_STREQ(r.slot.profile.name, "Ann Lee");
    EXPECT_EQ(row.file.substr(r.temp_at), Temp());
  }
}

// A damaged temporary file is refused whole by every reader: nothing is restored, appended
// or copied, and the program ends naming it.
TEST_F(ShotFilesTest, DamagedTemporaryFilesAreRefusedWhole) {
  // Hole 1 gets three entries, a shot and a penalty with its mark, and hole 2 one drop back, so
  // the rows have a sound entry of each sort to damage.
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_PENALTY), 0);
  Hole(2);
  ASSERT_EQ(SvrAppendDropBackEntry(0, 2, 3), 0);
  const std::string good = Temp();
  const SVR_TEMP_HEADER h = HeaderOf(good);
  // Each hole's entries end its data: three of them, 36 bytes, in hole 1 and one of 12 bytes in
  // hole 2.
  const u32 table1 = h.offset[0] + h.bytes[0] - 36, table2 = h.offset[1] + h.bytes[1] - 12;
  auto u32_at = [](std::string* f, u32 at, u32 v) {
    BytPutU32(reinterpret_cast<u8*>(&(*f)[at]), v);
  };
  // In the header a hole's size is at 2 + 8 * (hole - 1), its offset four bytes later, and its
  // count at 146 + 2 * (hole - 1). So 10 and 14 belong to hole 2, and 2 + 16 and 6 + 16 to hole 3,
  // which has no entries. Within an entry the size is at 0 and the kind at 8.
  const struct {
    const char* what;
    std::function<void(std::string*)> damage;
  } rows[] = {
      {"shorter than a header", [](std::string* f) { f->resize(223); }},
      {"version 257",
       [](std::string* f) {
         (*f)[0] = 1;
         (*f)[1] = 1;
       }},
      {"a hole's offset past the end",
       [&](std::string* f) { u32_at(f, 14, static_cast<u32>(f->size())); }},
      {"a hole's offset inside the header", [&](std::string* f) { u32_at(f, 6, 100); }},
      {"bytes below 12 per entry", [&](std::string* f) { u32_at(f, 10, 11); }},
      {"a record past its hole", [&](std::string* f) { u32_at(f, table1, h.bytes[0] - 36 + 1); }},
      {"kind 7", [&](std::string* f) { u32_at(f, table2 + 8, 7); }},
      {"kind 11", [&](std::string* f) { u32_at(f, table1 + 8, 11); }},
      {"a drop back of 3 bytes", [&](std::string* f) { u32_at(f, table2, 3); }},
      {"a mark with a record", [&](std::string* f) { u32_at(f, table1 + 24, 1); }},
      {"a shot of only a header", [&](std::string* f) { u32_at(f, table1, 133); }},
      {"overlapping holes",  // hole 2 names hole 1's data, every entry sound
       [&](std::string* f) {
         // The file is cut at hole 1's end and hole 2 is given hole 1's size, offset and count.
         // Every entry is then sound and the length fits the data, so only the overlap itself is
         // left to refuse.
         f->resize(h.offset[0] + h.bytes[0]);
         u32_at(f, 10, h.bytes[0]);
         u32_at(f, 14, h.offset[0]);
         BytPutU16(reinterpret_cast<u8*>(&(*f)[148]), h.count[0]);
       }},
      {"offset without entries", [&](std::string* f) { u32_at(f, 6 + 16, 224); }},
      {"bytes without entries", [&](std::string* f) { u32_at(f, 2 + 16, 12); }},
      {"a byte after the data", [](std::string* f) { f->push_back('\0'); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string file = good;
    row.damage(&file);
    u32 size = 0;
    // A whole file needs both: the check must pass, and the size it gives must be the real length.
    // The second part is what catches a byte added after the data.
    EXPECT_FALSE(SvrCheckTempFile(U8(file), static_cast<u32>(file.size()), &size) &&
                 size == file.size());
    WriteFile("SAVED/TEMP/PLR00000.TMP", file);
    u16 kind = 0;
    // Hole 1's first entry is asked for in every row, so damage to another entry or to hole 2
    // refuses it as well: the whole file is checked before an entry is used.
    EXPECT_EQ(FatalText([&] { SvrReadShotEntry(0, 1, 1, &kind); }),
              "Error reading file (SAVED\\TEMP\\PLR00000.TMP)");
    EXPECT_EQ(FatalText([] { SvrAppendShotEntry(0, 2, SHT_NORMAL); }),
              "Error reading file (SAVED\\TEMP\\PLR00000.TMP)");
    // The refused append must leave the damaged file as it found it, not write a repaired or
    // longer one.
    EXPECT_EQ(Temp(), file);
    std::vector<u8> out;
    EXPECT_EQ(FatalText([&] { SvrCopyTempData(&out, 0); }),
              "Error reading file (SAVED\\TEMP\\PLR00000.TMP)");
    if (file.size() == good.size() + 1) continue;  // the bytes after it are the next file's
    // Restoring takes its bytes from memory, where there is no file to name, so it returns an
    // error code instead of ending the program, and it must not leave a file behind for slot 5.
    u32 used = 0;
    EXPECT_EQ(SvrRestoreTempData(U8(file), static_cast<u32>(file.size()), 5, &used),
              EC_READ_FILE_NAMED);
    EXPECT_FALSE(TempExists(5));
  }
}

TEST_F(ShotFilesTest, DamagedRoundFilesAreRefusedBeforeAnyPartIsUsed) {
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  ASSERT_EQ(SvrWriteRound(), 0);
  const std::string good = ReadFile("SAVED/ROUNDS/RND00001.RND");
  // The parts of a good file start at 0, 92, 220 and 664, and the temporary header ends at 888, so
  // the cuts at 50, 150, 400 and 700 fall one in each part.
  const struct {
    const char* what;
    std::function<std::string()> file;
  } rows[] = {
      {"cut inside the header", [&] { return good.substr(0, 50); }},
      {"cut inside the set-up", [&] { return good.substr(0, 150); }},
      {"cut inside the slot", [&] { return good.substr(0, 400); }},
      {"cut inside the temporary header", [&] { return good.substr(0, 700); }},
      {"cut inside the temporary data", [&] { return good.substr(0, good.size() - 1); }},
      {"a byte after the temporary data", [&] { return good + '\0'; }},
      {"version 512 shorter than its old slot",
       [&] { return OldRoundFile(good, false).substr(0, 92 + 128 + 660); }},
      {"version 514",
       [&] {
         // Only the low byte changes: 0x0201 becomes 0x0202, version 514.
         std::string f = good;
         f[0] = 2;
         return f;
       }},
      {"a name without its terminator",
       [&] {
         std::string f = good;
         // Fills all 32 bytes of the name, so no zero is left within the field to end it.
         f.replace(2, 32, 32, 'N');
         return f;
       }},
      {"a title without its terminator",
       [&] {
         std::string f = good;
         f.replace(38, 20, 20, 'T');
         return f;
       }},
      {"a wind speed of 101",
       [&] {
         std::string f = good;
         // The set-up block starts at 92 and holds the wind speed at its byte 20.
         BytPutU16(reinterpret_cast<u8*>(&f[92 + 20]), 101);
         return f;
       }},
      {"a slot the decoder refuses",
       [&] {
         std::string f = good;
         BytPutU16(reinterpret_cast<u8*>(&f[220]), 3);
         return f;
       }},
      {"a damaged temporary file",
       [&] {
         std::string f = good;
         // The first byte of the temporary header: its version goes from 256 to 265, which shows
         // that the embedded file is checked along with the rest.
         f[664] = 9;
         return f;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string file = row.file();
    SVR_ROUND_FILE r;
    // The check on memory returns a code, while the reader below, given the same bytes as a file,
    // ends the program with the file's name.
    EXPECT_EQ(SvrCheckRoundFile(U8(file), static_cast<u32>(file.size()), &r), EC_READ_FILE_NAMED);
    WriteFile("SAVED/ROUNDS/RND00001.RND", file);
    std::vector<u8> bytes;
    EXPECT_EQ(FatalText([&] { SvrReadRoundFile(1, &r, &bytes); }),
              "Error reading file (SAVED\\ROUNDS\\RND00001.RND)");
  }
  SVR_ROUND_FILE r;
  std::vector<u8> bytes;
  EXPECT_EQ(FatalText([&] { SvrReadRoundFile(7, &r, &bytes); }),
            "Failed to open SAVED\\ROUNDS\\RND00007.RND\r\n");
}

// A write that fails during an append keeps every stroke already logged.
TEST_F(ShotFilesTest, AFailedWriteKeepsTheFileAsItWasAndEndsNamingIt) {
  ASSERT_EQ(SvrAppendShotEntry(0, 1, SHT_NORMAL), 0);
  const std::string before = Temp();
  // Meant for the write of the coming append, so it is set after the first stroke is safely stored
  // and just before the penalty.
  FilFailNextWrite(100);
  const std::string text = FatalText([] { SvrAppendShotEntry(0, 1, SHT_PENALTY); });
  // Only the file's name is looked for, so the rest of the message may change without breaking the
  // test.
  EXPECT_NE(text.find("SAVED\\TEMP\\PLR00000.TMP"), std::string::npos) << text;
  EXPECT_EQ(Temp(), before);
}

TEST_F(ShotFilesTest, DeletingTheTemporaryFilesTakesEverySlotsFile) {
  // The first slot, one in between and the last: slots run from 0 to 31.
  for (u16 slot : {0, 5, 31}) ASSERT_EQ(SvrAppendShotEntry(slot, 1, SHT_NO_RECORD), 0);
  // It shares the folder and the extension but not the name pattern, so it must survive: the
  // deletion goes by the slots' names and not by everything that ends in .TMP.
  WriteFile("SAVED/TEMP/OTHER.TMP", "x");
  SvrDeleteTempFiles();
  for (u16 slot = 0; slot < 32; ++slot) {
    char path[32];
    // Takes the path from the program, because TempExists can't build the name of a slot with two
    // digits.
    SvrTempPath(slot, path, sizeof path);
    EXPECT_NE(FilAccess(path, 4), 0) << slot;
  }
  EXPECT_TRUE(FileExists("SAVED/TEMP/OTHER.TMP"));
}

// The course's second title in both headers: the longest a course file holds (19 characters)
// fills the shot header's 20 bytes with its terminator, and the round header keeps it whole.
TEST_F(ShotFilesTest, TheCourseTitleGoesIntoBothHeaders) {
  DEMO_COURSE course = DemoCourseOne();
  course.second_title = "Nineteen Characters";
  std::string scrambled, error;
  ASSERT_TRUE(DemoScramble(DemoCourseText(course), &scrambled, &error)) << error;
  // Course files are stored scrambled, so the plain text has to be scrambled before the loader can
  // read it.
  WriteFile("COURSES/COURSE01.INF", scrambled);
  ASSERT_EQ(CrsLoadCourseFile(1), 0);
  ASSERT_STREQ(CrsGetCourseTitle(0), "Nineteen Characters");
  const std::string record = Record();
  // The title starts at byte 34 of the shot header. The zero is added as a character, since adding
  // the string "\0" would add nothing.
  EXPECT_EQ(record.substr(34, 20), std::string("Nineteen Characters") + '\0');
  ASSERT_EQ(SvrWriteRound(), 0);
  const std::string round = ReadFile("SAVED/ROUNDS/RND00001.RND");
  EXPECT_EQ(round.substr(38, 20), std::string("Nineteen Characters") + '\0');
  ROUND_FILE_HEADER h;
  EXPECT_EQ(SvrReadRoundHeader("SAVED\\ROUNDS\\RND00001.RND", &h), 0);
  EXPECT_STREQ(h.course_title, "Nineteen Characters");
  EXPECT_EQ(h.course, 1u);
}
}  // namespace
