// The swing-set formats: ".S16" animations, the catalogue "SWING.BIN" and "golfers.ini".
#include "swing/rle.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"

// Builds the swing-set files as byte strings in memory, leaving the writing to the callers.
// Animations are laid out as header, frame code, then index; catalogues as a short head followed
// by fixed-size records. The golfer list is plain text, and the one-swing catalogue passes a
// synthetic linkage through the general catalogue encoder.
std::string DemoEncodeS16(const DEMO_S16& animation) {
  const u32 count = static_cast<u32>(animation.frames.size());
  std::string frames, index;
  for (u32 f = 0; f < count; ++f) {
    frames += animation.frames[f];
    // Taken after the append, so an entry holds its frame's end; a frame starts where the previous
    // one ends, the first right after the header.
    DemoPut32(&index, S16_HEADER_SIZE + static_cast<u32>(frames.size()));
    DemoPut16(&index, f);
  }
  // Every byte the readers do not read is 0.
  std::string out(S16_HEADER_SIZE, '\0');
  auto put16 = [&](u32 at, u32 v) {
    out[at] = static_cast<char>(v);
    out[at + 1] = static_cast<char>(v >> 8);
  };
  put16(2, S16_VERSION);
  put16(12, count);
  put16(14, static_cast<u16>(animation.width));
  put16(16, static_cast<u16>(animation.height));
  put16(18, static_cast<u16>(animation.ball_x));
  put16(20, static_cast<u16>(animation.ball_y));
  put16(22, count);  // the duration: one unit a frame
  const u32 index_offset = S16_HEADER_SIZE + static_cast<u32>(frames.size());
  put16(26, index_offset & 0xFFFF);
  put16(28, index_offset >> 16);
  return out + frames + index;
}

std::string DemoEncodeSwingCatalogue(u16 version, u16 divisor,
                                     const std::vector<SWING_INFO>& swings) {
  std::string out;
  DemoPut16(&out, version);
  DemoPut16(&out, static_cast<u32>(swings.size()));
  // The old version still gets this word, as 0, so records start at the same offset in both.
  DemoPut16(&out, version == SWG_VERSION ? divisor : 0);
  const size_t record = version == SWG_VERSION ? SWG_RECORD_SIZE : SWG_OLD_RECORD_SIZE;
  for (const SWING_INFO& info : swings) {
    u8 bytes[SWG_RECORD_SIZE];
    SwgStoreSwingInfo(&info, version, bytes);
    out.append(reinterpret_cast<const char*>(bytes), record);
  }
  return out;
}

std::string DemoEncodeGolfers(const std::vector<DEMO_GOLFER>& golfers) {
  std::string out;
  // Two passes group the list by sex whatever the input order; golfer 129 becomes number 1 under
  // [Female].
  for (bool female : {false, true}) {
    out += female ? "[Female]\r\n" : "[Male]\r\n";
    for (const DEMO_GOLFER& g : golfers)
      if (((g.golfer & SWG_FEMALE) != 0) == female)
        out += g.name + ", " + std::to_string(g.golfer & 0x7F) + ", 0\r\n";
  }
  return out;
}

SWING_LINKAGE DemoOneSwingLinkage() {
  SWING_LINKAGE linkage{};
  // Frames are stored times 32: 50 x 32 = 1600.
  linkage.top_frame = 1600;
  linkage.impact_frame = 2176;
  linkage.last_frame = 3776;
  // In the last row, i = 7, backswing and downswing meet at the top (2176 - 576 = 1600) and the
  // finish reaches 2176 + 1600 = 3776, the last frame.
  for (u32 i = 0; i < SWG_LINKAGE_ROWS; ++i)
    linkage.rows[i] = {static_cast<i16>(i * 3200 / 7), static_cast<i16>(i * 1600 / 7),
                       static_cast<i16>(2176 - i * 576 / 7), static_cast<i16>(2176 + i * 1600 / 7)};
  return linkage;
}

std::string DemoEncodeOneSwingCatalogue() {
  SWING_INFO swing{};
  swing.identity = {{'P', 'T'}, 0, 0, 0, 40, -12, 50, 0};
  swing.club_mask = 0xFFFFFFFF;
  swing.linkage = DemoOneSwingLinkage();
  return DemoEncodeSwingCatalogue(SWG_VERSION, 255, {swing});
}
