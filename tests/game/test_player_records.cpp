// The stored player records: a slot and a profile with every field set, against bytes written
// down by hand from the layouts, back again, and the decoder's refusals.
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "game/player.h"
#include "support.h"

namespace {
// One run of expected bytes: where it starts in a record and its contents as hex digits in stored
// order, so a 16-bit 793 (0x0319) is written "1903". Spaces in the digits only group them for
// reading. Offsets in no row stay zero in the expected record.
struct FIELD {
  u32 offset;
  const char* hex;
};

// The profile, by its own offsets.
const FIELD kProfileFields[] = {
    {0, "0102"},            // version 513
    {2, "0700"},            // file number 7
    {4, "78563412"},        // unique id
    {8, "416e6e204c6565"},  // "Ann Lee"
    {40, "c5"},             // options
    {41, "01"},             // byte 41
    {42, "1903"},           // swing speed 793
    {44, "03"},             // golfer
    {45, "06"},             // shirt
    {46, "15ff0700"},       // bag
    {50, "e7ff"},           // handicap -2.5
    {52, "e411"},           // chip distance 4580
    {54,                    // handicap history
     "18010e010401fa00f000e600dc00d200c800be00b400aa00a00096008c00820078006e006400f4ff"},
    {100, "0900"},      // handicap rounds
    {126, "04030201"},  // rounds played
    {130, "0b0a0000"},  // holes played
    {134, "eeffc000"},  // strokes
    {138, "55005a00"},  // best rounds 85, 90
    {142,
     "0300 0400 0500 0600 0700 0800 0900 0a00 0b00 0c00 0d00 0e00 0f00 1000 1100 1200 1300 1400"},
    {178,
     "1e00 1f00 2000 2100 2200 2300 2400 2500 2600 2700 2800 2900 2a00 2b00 2c00 2d00 2e00 2f00"},
    {214, "0000f000"},                  // longest tee shot
    {218, "00000800"},                  // longest holed putt
    {222, "0000ffff"},                  // longest holed shot (negative)
    {226, "02000000"},                  // holes in one
    {230, "33000000"},                  // birdies
    {234, "44000000"},                  // eagles
    {238, "000100000002000000030000"},  // strokes by par
    {250, "110000001200000013000000"},  // holes by par
    {262, "23010000"},                  // putts
    {266, "05000000"},                  // resumed handicap rounds
};

// The slot around it (the profile at 2).
const FIELD kSlotFields[] = {
    {0, "0100"},                                                     // in use
    {299, "21"},                                                     // stance swing
    {300, "7f"},                                                     // mulligans left
    {301, "2e"},                                                     // gimmie distance
    {302, "0d"},                                                     // club
    {304, "0483"},                                                   // lie
    {306, "010a"},                                                   // pending photo
    {308, "020b"},                                                   // photo
    {310, "5100"},                                                   // hole 17, course 2
    {312, "0400"},                                                   // shot number
    {314, "000001000000feff78563412"},                               // ball
    {326, "000003000000040000000500"},                               // previous position
    {338, "4430"},                                                   // previous stance
    {340, "0180"},                                                   // previous lie
    {342, "4001"},                                                   // previous aim x
    {344, "12"},                                                     // previous club
    {345, "030c"},                                                   // previous photo (odd offset)
    {347, "01"},                                                     // previous valid
    {348, "03"},                                                     // tee set
    {349, "efcdab00"},                                               // distance to pin (odd offset)
    {355, "05 04 03 06 07 02 04 05 03 04 05 06 04 03 05 04 00 ff"},  // strokes per hole
    {373, "010001000100010001000100010001000100"},                   // played-out flags
    {391, "fdff"},                                                   // running score
    {393, "d3ff"},                                                   // aim bearing
    {395, "0201"},                                                   // play order
    {397, "0403"},                                                   // reload count
    {399, "01"},                                                     // statistics detached
    {400, "0605"},                                                   // mulligans used
};

// Strips the spaces, then turns each pair of digits into one byte from offset `at` on: "1e00 1f00"
// at 178 sets 178 to 0x1e, 179 to 0, 180 to 0x1f and 181 to 0. There is no bounds check, so offset
// plus length must fit the vector, which has to be sized beforehand.
void Put(std::vector<u8>* bytes, u32 at, const char* hex) {
  std::string digits;
  for (const char* c = hex; *c; ++c)
    if (*c != ' ') digits += *c;
  // The bound i + 1 drops an odd digit at the end, so a row needs two digits for each byte.
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    (*bytes)[at + i / 2] = static_cast<u8>(std::stoi(digits.substr(i, 2), nullptr, 16));
}

// Starting from zeros makes the gaps between rows, and the rest of the name after "Ann Lee", part
// of what the encoder must produce.
std::vector<u8> ProfileBytes() {
  std::vector<u8> bytes(PLR_PROFILE_BYTES, 0);
  for (const FIELD& f : kProfileFields) Put(&bytes, f.offset, f.hex);
  return bytes;
}

// The profile goes in at offset 2, so a profile offset is 2 higher here: the name at 8 starts at
// 10 and the handicap at 50 lies at 52. The slot rows use slot offsets and go in last.
std::vector<u8> SlotBytes() {
  std::vector<u8> bytes(PLR_SLOT_BYTES, 0);
  const std::vector<u8> profile = ProfileBytes();
  std::copy(profile.begin(), profile.end(), bytes.begin() + 2);
  for (const FIELD& f : kSlotFields) Put(&bytes, f.offset, f.hex);
  return bytes;
}

// The same player as the profile rows, set through the struct. The two are kept in step by hand: a
// value changed here needs its row changed too, or the layout tests fail.
PLAYER_PROFILE Profile() {
  PLAYER_PROFILE p{};
  p.version = 513;
  p.file_number = 7;
  p.unique_id = 0x12345678;
  // The value-initialisation above has cleared the rest of the name, in line with the zeros the
  // expected bytes have there.
  std::strcpy(p.name, "Ann Lee");
  p.options = 0xC5;
  p.byte_41 = 1;
  p.swing_speed = 793;
  p.golfer = 3;
  p.shirt = 6;
  p.bag = 0x7FF15;
  // Handicaps are held in tenths: -25 is -2.5 and is stored as 0xFFE7, low byte first.
  p.handicap = -25;
  p.chip_distance = 4580;
  // Nineteen entries fall from 280 to 100 and the last is negative, so a shifted entry or a lost
  // sign shows up in the bytes.
  for (int i = 0; i < 19; ++i) p.history[i] = static_cast<i16>(280 - 10 * i);
  p.history[19] = -12;
  p.handicap_rounds = 9;
  p.rounds_played = 0x01020304;
  p.holes_played = 0x0A0B;
  p.strokes = 0xC0FFEE;
  p.best_round[0] = 85;
  p.best_round[1] = 90;
  // Every hole gets its own value, 3 to 20 in the first row and 30 to 47 in the second, so swapped
  // rows or indexes cannot pass.
  for (int h = 0; h < 18; ++h) {
    p.best_hole[0][h] = static_cast<i16>(3 + h);
    p.best_hole[1][h] = static_cast<i16>(30 + h);
  }
  p.longest_tee_shot = 240 << 16;
  p.longest_holed_putt = 8 << 16;
  p.longest_holed_shot = -65536;
  p.holes_in_one = 2;
  p.birdies = 0x33;
  p.eagles = 0x44;
  for (u32 i = 0; i < 3; ++i) {
    p.strokes_by_par[i] = 0x100 * (i + 1);
    p.holes_by_par[i] = 0x11 + i;
  }
  p.putts = 0x123;
  p.resumed_handicap_rounds = 5;
  return p;
}

// The slot that matches the slot rows, under the same rule as the profile: both sides change
// together.
PLAYER_SLOT Slot() {
  PLAYER_SLOT s{};
  s.in_use = 1;
  s.profile = Profile();
  s.stance_swing = 0x21;
  s.mulligans_left = 127;
  s.gimmie_distance = 46;
  s.club = 13;
  s.lie = 0x8304;
  s.pending_photo = 0x0A01;
  s.photo = 0x0B02;
  // The hole takes the low five bits and the course the bits above: 2 * 32 + 17 = 81, stored as
  // "5100".
  s.hole_and_course = 2 << 5 | 17;
  s.shot = 4;
  const i32 ball[3] = {0x10000, -0x20000, 0x12345678};
  const i32 previous[3] = {0x30000, 0x40000, 0x50000};
  std::memcpy(s.ball, ball, sizeof ball);
  std::memcpy(s.previous_ball, previous, sizeof previous);
  s.previous_stance = 0x3044;
  s.previous_lie = 0x8001;
  s.previous_aim_x = 320;
  s.previous_club = 18;
  s.previous_photo = 0x0C03;
  s.previous_valid = 1;
  s.tee_set = 3;
  s.distance_to_pin = 0xABCDEF;
  // Set to a non-zero value on purpose: the expected bytes at 353 and 354 are zero, so an encoder
  // that wrote this field would fail the comparison.
  s.commentary = 0x1234;  // never stored
  const i8 strokes[18] = {5, 4, 3, 6, 7, 2, 4, 5, 3, 4, 5, 6, 4, 3, 5, 4, 0, -1};
  for (int h = 0; h < 18; ++h) {
    s.strokes[h] = strokes[h];
    s.played_out[h] = h % 2 == 0;
  }
  s.running_score = -3;
  s.aim_bearing = -45;
  s.play_order = 0x0102;
  s.reload_count = 0x0304;
  s.detached = 1;
  s.mulligans_used = 0x0506;
  return s;
}

// The buffer starts as 0xAA, not zero, so a byte the encoder skips differs from the expected zero
// instead of matching by luck.
std::vector<u8> EncodeSlot(const PLAYER_SLOT& s) {
  std::vector<u8> out(PLR_SLOT_BYTES, 0xAA);
  PlrEncodeSlot(&s, out.data());
  return out;
}

class PlayerRecordTest : public StartupTest {};

TEST_F(PlayerRecordTest, ASlotEncodesToItsLayoutAndDecodesBack) {
  const std::vector<u8> fixture = SlotBytes();
  EXPECT_EQ(EncodeSlot(Slot()), fixture);

  // Left uninitialised, so the decoder has to set each field itself. The assertion on the next
  // line stops the test before the fields are read if decoding fails.
  PLAYER_SLOT decoded;
  ASSERT_EQ(PlrDecodeSlot(fixture.data(), &decoded), 0);
  EXPECT_EQ(EncodeSlot(decoded), fixture);
  EXPECT_EQ(decoded.commentary, 0);
  EXPECT_EQ(decoded.previous_photo, 0x0C03);
  EXPECT_EQ(decoded.distance_to_pin, 0xABCDEF);
  EXPECT_EQ(decoded.running_score, -3);
  EXPECT_EQ(decoded.aim_bearing, -45);
  EXPECT_EQ(decoded.play_order, 0x0102);
  EXPECT_EQ(decoded.reload_count, 0x0304);
  EXPECT_EQ(decoded.ball[1], -0x20000);
  EXPECT_EQ(decoded.strokes[17], -1);
  EXPECT_STREQ(decoded.profile.name, "Ann Lee");
  EXPECT_EQ(decoded.profile.history[19], -12);

  // A handle in the bytes means nothing here.
  std::vector<u8> with_handle = fixture;
  // Puts 0x1234, low byte first, where the commentary handle would lie, just after the four bytes
  // of the distance at 349.
  with_handle[353] = 0x34;
  with_handle[354] = 0x12;
  ASSERT_EQ(PlrDecodeSlot(with_handle.data(), &decoded), 0);
  EXPECT_EQ(decoded.commentary, 0);
}

TEST_F(PlayerRecordTest, AProfileEncodesToItsLayoutAndDecodesBack) {
  const std::vector<u8> fixture = ProfileBytes();
  std::vector<u8> out(PLR_PROFILE_BYTES, 0xAA);
  const PLAYER_PROFILE profile = Profile();
  PlrEncodeProfile(&profile, out.data());
  EXPECT_EQ(out, fixture);

  PLAYER_PROFILE decoded;
  ASSERT_EQ(PlrDecodeProfile(fixture.data(), &decoded), 0);
  // Wiped again, since the bytes of the first encoding would otherwise let a second one that wrote
  // nothing pass.
  std::fill(out.begin(), out.end(), 0xAA);
  PlrEncodeProfile(&decoded, out.data());
  EXPECT_EQ(out, fixture);
  EXPECT_EQ(decoded.handicap, -25);
  EXPECT_EQ(decoded.longest_holed_shot, -65536);
  // Last hole of the second row: 30 + 17 = 47, stored at 178 + 2 * 17 = 212.
  EXPECT_EQ(decoded.best_hole[1][17], 47);
}

// Each case spoils one field of an otherwise valid slot with a value just past its limit. The name
// case fills all 32 bytes from offset 10, leaving no room for the terminating zero; the hole case
// keeps course 2 in the upper bits and puts 19 in the low five.
TEST_F(PlayerRecordTest, BytesThisProgramCannotHaveWrittenAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    u32 offset;
    std::vector<u8> bytes;
  } cases[] = {
      {"in use 3", 0, {3, 0}},          {"a name of 32 letters", 10, std::vector<u8>(32, 'A')},
      {"hole 19", 310, {0x40 | 19, 0}}, {"tee set 5", 348, {5}},
      {"club 19", 302, {19}},
  };
  const PLAYER_SLOT before = Slot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bytes = SlotBytes();
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
    // Starts as a filled slot, so a decoder that wrote some fields before refusing would be
    // noticed.
    PLAYER_SLOT out = before;
    EXPECT_EQ(PlrDecodeSlot(bytes.data(), &out), EC_BAD_PLAYER_FILE);
    EXPECT_EQ(EncodeSlot(out), EncodeSlot(before));
    // Checked by itself because the encoded bytes leave this field out, so the comparison above
    // cannot see it change.
    EXPECT_EQ(out.commentary, 0x1234);
  }
  // The limits themselves are taken: in use 2, hole 18, tee set 4, club 18, a name of 31.
  std::vector<u8> bytes = SlotBytes();
  bytes[0] = 2;
  // 18 in the low five bits with the upper bits clear is hole 18 of course 0.
  bytes[310] = 18;
  bytes[348] = 4;
  bytes[302] = 18;
  std::fill(bytes.begin() + 10, bytes.begin() + 10 + 31, 'B');
  // The 32nd byte of the name holds the terminating zero, which makes 31 letters the longest name
  // accepted.
  bytes[10 + 31] = 0;
  PLAYER_SLOT out;
  EXPECT_EQ(PlrDecodeSlot(bytes.data(), &out), 0);
  EXPECT_EQ(out.in_use, 2);
  EXPECT_EQ(std::strlen(out.profile.name), 31u);

  PLAYER_PROFILE profile = Profile();
  std::vector<u8> nameless = ProfileBytes();
  // Here the name starts at 8, not 10, as the profile stands alone without the slot's two leading
  // bytes. The profile decoder must refuse an unterminated name itself and leave its output as it
  // was.
  std::fill(nameless.begin() + 8, nameless.begin() + 40, 'C');
  PLAYER_PROFILE untouched = profile;
  EXPECT_EQ(PlrDecodeProfile(nameless.data(), &untouched), EC_BAD_PLAYER_FILE);
  EXPECT_STREQ(untouched.name, "Ann Lee");
}
}  // namespace
