// The clip reader and the frame decode on damaged clips: what cannot be shown is not opened and
// leaves nothing behind, a damaged frame is fatal, and no length of a cut-off file is read
// past its end; the frame queries.
#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "tools/kit/video/clip.h"
#include "video/clip_fixture.h"
#include "video/named.h"

namespace {
using namespace clip_test;

// Overwrites two bytes in place, low byte first, so the string must already reach at + 1. Higher
// bits of the value are dropped: 0xFFF8 is stored as F8 FF.
void Put16(std::string* bytes, size_t at, u32 value) {
  for (int i = 0; i < 2; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
void Put32(std::string* bytes, size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
// Builds the value from the highest byte down. The cast to u8 keeps a byte of 0x80 or more from
// being sign-extended and spoiling the bits above it.
u32 Get32(const std::string& bytes, size_t at) {
  u32 v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<u8>(bytes[at + i]);
  return v;
}

// One edit to a finished clip file. The offsets are those of the undamaged clip, and entries is
// its palette size, which the tree cases use as n.
typedef std::function<void(std::string* bytes, const CLIP_LAYOUT& at, u32 entries)> DAMAGE;

class DamagedClipTest : public ClipTest {
 protected:
  // A gradient of three frames with keyframes every second one.
  DEMO_CLIP Clip(bool steps) { return Encode(Frames(8, 6, 3, Gradient), {steps, 2, false, false}); }
};

// Each case spoils one thing in a fresh clip and expects the open itself to refuse it, with both
// ways of storing pixels.
TEST_F(DamagedClipTest, ClipsThatCannotBeShownAreNotOpened) {
  const struct {
    const char* what;
    DAMAGE damage;
  } cases[] = {
      {"width 0", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 6, 0); }},
      {"wider than the screen", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 6, 641); }},
      {"a negative width", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 6, 0xFFF8); }},
      {"height 0", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 8, 0); }},
      {"higher than the screen", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 8, 481); }},
      {"no palette entry", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 10, 0); }},
      {"a palette beyond the file",
       [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 10, 0xFFFF); }},
      {"a keyframe step of 0", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 12, 0); }},
      {"no frame", [](std::string* b, const CLIP_LAYOUT&, u32) { Put16(b, 4, 0); }},
      {"a tree of no symbols",
       [](std::string* b, const CLIP_LAYOUT& at, u32) { Put32(b, at.tree_header + 2, 0); }},
      {"a tree of 2^31 symbols",
       [](std::string* b, const CLIP_LAYOUT& at, u32) { Put32(b, at.tree_header + 2, 1u << 31); }},
      {"tree data shorter than its records",
       [](std::string* b, const CLIP_LAYOUT& at, u32) {
         // The tree header holds the symbol count at offset 2 and the data size at offset 6; one
         // byte less no longer covers the records.
         Put32(b, at.tree_header + 6, Get32(*b, at.tree_header + 6) - 1);
       }},
      {"tree data beyond the file", [](std::string* b, const CLIP_LAYOUT& at,
                                       u32) { Put32(b, at.tree_header + 6, 0x7FFFFFFF); }},
      {"a root beyond the tree",
       [](std::string* b, const CLIP_LAYOUT& at, u32 n) { Put32(b, at.tree, 2 * n + 2); }},
      {"a child beyond the tree",
       [](std::string* b, const CLIP_LAYOUT& at, u32 n) {
         // Skips the 4-byte root and n + 1 records of 12 bytes, then writes the field at offset 8
         // of the next record. With n = 10 that is 4 + 132 + 8 = 144 bytes into the tree data.
         Put32(b, at.tree + 4 + 12 * (n + 1) + 8, 2 * n + 2);
       }},
      {"end offsets that go back", [](std::string* b, const CLIP_LAYOUT& at,
                                      u32) { Put32(b, at.table, Get32(*b, at.table + 8)); }},
      {"a frame shorter than its header",
       [](std::string* b, const CLIP_LAYOUT& at, u32) { Put32(b, at.table, 15); }},
      {"the last frame beyond the data",
       [](std::string* b, const CLIP_LAYOUT& at, u32) {
         // The table holds a 4-byte end offset per frame, so the third frame's is at 8.
         Put32(b, at.table + 8, Get32(*b, at.table + 8) + 1);
       }},
      // One palette entry less than the tree's symbols.
      {"plain indices beyond the palette",
       [](std::string* b, const CLIP_LAYOUT& at, u32 n) {
         // The count and the palette bytes must shrink together, or the table and tree would no
         // longer be found where the header puts them. The tree keeps its n symbols, so index n -
         // 1 has no colour.
         Put16(b, 10, n - 1);
         b->erase(at.table - 2, 2);
       }},
  };
  for (bool steps : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (steps ? ", index steps" : ", indices"));
      const DEMO_CLIP clip = Clip(steps);
      std::string bytes = clip.bytes;
      c.damage(&bytes, LayoutOf(clip), static_cast<u32>(clip.palette.size()));
      WriteFile("DAMAGED.QVF", bytes);
      const bool opens = steps && std::string(c.what) == "plain indices beyond the palette";
      EXPECT_EQ(VidLoadClip("DAMAGED.QVF"), opens ? 0 : EC_OPEN_FAILED);
      EXPECT_EQ(VidIsOpen(), opens ? 1 : 0);
      EXPECT_EQ(VidGetFrameCount(), opens ? 3 : 0);
      // Index steps go round the shorter palette.
      if (opens) Decoded(2);
      VidClose();
      // Checked after refused opens too: blocks and file handles must all be given back.
      EXPECT_EQ(Held(), "0/0/0");
    }
}

// Tries each proper prefix, from the empty file to one byte short. The counts are checked without
// a close, so the failed open has to clean up by itself.
TEST_F(DamagedClipTest, AClipCutShortAtAnyLengthIsNotOpened) {
  const DEMO_CLIP clip = Clip(true);
  for (size_t length = 0; length < clip.bytes.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFile("CUT.QVF", clip.bytes.substr(0, length));
    ASSERT_EQ(VidLoadClip("CUT.QVF"), EC_OPEN_FAILED);
    ASSERT_EQ(Held(), "0/0/0");
  }
  // The uncut file opens, so the refusals above come from the missing bytes alone.
  WriteFile("CUT.QVF", clip.bytes);
  ASSERT_EQ(VidLoadClip("CUT.QVF"), 0);
  EXPECT_EQ(Decoded(2), clip.frames[2]);
}

// These clips pass the checks at opening, and the damage shows only when the frame is decoded.
TEST_F(DamagedClipTest, ADamagedFrameIsFatal) {
  const std::string corrupt = "A huffman frame block is corrupt\r\n";
  const struct {
    const char* what;
    u16 frame;
    DAMAGE damage;
    std::string fatal;
  } cases[] = {
      {"a frame's N that is not the tree's", 1,
       [](std::string* b, const CLIP_LAYOUT& at, u32 n) {
         // Frame 0's end offset is where frame 1 starts, counted from the start of the frame data.
         // Its header has N at offset 2 and the decoded size at offset 6.
         Put32(b, at.frames + Get32(*b, at.table) + 2, n + 1);
       },
       corrupt},
      {"a frame of another size", 1,
       [](std::string* b, const CLIP_LAYOUT& at, u32) {
         // The right size is 8 * 6 pixels of 2 bytes, 96; this stores 94.
         Put32(b, at.frames + Get32(*b, at.table) + 6, 8 * 6 * 2 - 2);
       },
       "A huffman frame block has a frame size mismatch\r\n"},
      {"a stream that runs out", 0,
       [](std::string* b, const CLIP_LAYOUT& at, u32) { Put32(b, at.table, 17); }, corrupt},
      {"a frame of its header alone", 0,
       [](std::string* b, const CLIP_LAYOUT& at, u32) { Put32(b, at.table, 16); }, corrupt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DEMO_CLIP clip = Clip(true);
    std::string bytes = clip.bytes;
    c.damage(&bytes, LayoutOf(clip), static_cast<u32>(clip.palette.size()));
    WriteFile("DAMAGED.QVF", bytes);
    ASSERT_EQ(VidLoadClip("DAMAGED.QVF"), 0);
    // An end offset of 16 leaves frame 0 no stream and 17 leaves it one byte, while 15 is already
    // refused at opening. Moving that end also moves frame 1's start, so just the frame named in
    // the case is decoded.
    EXPECT_EQ(FatalText([&] { VidDecodeFramePixels(c.frame); }), c.fatal);
    VidClose();
  }
}

TEST_F(DamagedClipTest, TheFrameQueriesKeepToTheClip) {
  EXPECT_EQ(VidGetFrameCount(), 0);
  VidSetCurrentFrame(5);
  EXPECT_EQ(VidGetCurrentFrame(), 0);
  // Starting from 9 shows that the query really writes a 0 width when no clip is open.
  u16 w = 9, h = 9;
  EXPECT_EQ(VidGetFramePixels(&w, &h), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(VidDecodeFramePixels(0), 0);

  const DEMO_CLIP clip = Clip(true);
  WriteFile("CLIP.QVF", clip.bytes);
  ASSERT_EQ(VidLoadClip("CLIP.QVF"), 0);
  EXPECT_EQ(VidGetCurrentFrame(), 0);
  VidSetCurrentFrame(1);
  EXPECT_EQ(VidGetCurrentFrame(), 1);
  // Past the end the number is held to the last frame: 7 becomes 2 in a clip of three.
  VidSetCurrentFrame(7);
  EXPECT_EQ(VidGetCurrentFrame(), 2);
  // A frame beyond the last leaves the frame buffer as it was.
  const std::vector<u16> last = Decoded(2);
  // Decoded also expects a return of 0, so a frame number out of range is ignored rather than
  // reported as an error.
  EXPECT_EQ(Decoded(3), last);
  VidClose();
  EXPECT_EQ(VidIsOpen(), 0);
  // The current frame was 2 before the close, so this shows that closing resets it.
  EXPECT_EQ(VidGetCurrentFrame(), 0);
  EXPECT_EQ(Held(), "0/0/0");
}
}  // namespace
