// Scrambled blocks: the stored form, the round trip, blocks that are not scrambled, a check
// word that catches any damage, and where the shared generator stands afterwards.
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "support.h"

namespace {
// Checks block scrambling through its stored bytes, round trips and damaged copies. A scrambled
// block is a four-byte tag, a start word, the scrambled whole words, a check word and up to three
// tail bytes left as they were, 12 bytes more than the plain text. Scramble and Unscramble work on
// copies in memory blocks and check the size and handle rules on the way. NextLcg repeats the step
// of the shared generator, so CheckDraw can work out from the stored bytes where the generator
// must stand afterwards.
u32 NextLcg(u32 x) { return x * 1664525u + 1013904223u; }

// Puts four bytes together with the lowest first, so 32 29 50 47 gives 0x47502932. The cast keeps
// bytes above 127 from being extended with sign bits.
u32 Word(const std::string& bytes, size_t at) {
  u32 value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<u8>(bytes[at + i]);
  return value;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Without the cast, a byte above 127 in a signed char would give a negative index.
    out += digits[static_cast<u8>(c) >> 4];
    out += digits[c & 15];
  }
  return out;
}

class ScrambleTest : public StartupTest {
 protected:
  MEMHANDLE Block(const std::string& bytes, u8 id = MID_FILELOAD) {
    MEMHANDLE handle = 0;
    void* pointer = nullptr;
    // The block is one byte larger than its contents, so even an empty string gets one. The
    // oversize tests count on this: for "text" the block has 5 bytes, and a size of 6 lies beyond
    // it.
    EXPECT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size() + 1), &handle, &pointer, id, 0), 0);
    std::memcpy(pointer, bytes.data(), bytes.size());
    return handle;
  }
  std::string Bytes(MEMHANDLE handle, u32 size) {
    void* pointer = nullptr;
    EXPECT_EQ(MemGetPointerFromID(handle, &pointer), 0);
    return std::string(static_cast<const char*>(pointer), size);
  }
  std::string Scramble(const std::string& plain) {
    MEMHANDLE handle = Block(plain);
    u32 size = static_cast<u32>(plain.size());
    EXPECT_EQ(EncEncryptBlock(&handle, &size), 0);
    EXPECT_EQ(size, plain.size() + 12);
    std::string scrambled = Bytes(handle, size);
    MemFreeMemory(&handle);
    return scrambled;
  }
  // Unscrambles a copy: the code, and the plain bytes on success. A failure must leave the
  // caller's block and size as they were.
  u16 Unscramble(const std::string& scrambled, std::string* plain = nullptr) {
    // The handle is remembered because success must put a new block in its place, while a failure
    // must leave the same handle, size and bytes. Either way the handle held at the end is the one
    // freed.
    MEMHANDLE handle = Block(scrambled), before = handle;
    u32 size = static_cast<u32>(scrambled.size());
    u16 code = EncDecryptBlock(&handle, &size);
    if (code == 0) {
      EXPECT_NE(handle, before);
      EXPECT_EQ(size, scrambled.size() - 12);
      if (plain) *plain = Bytes(handle, size);
    } else {
      EXPECT_EQ(handle, before);
      EXPECT_EQ(size, scrambled.size());
      EXPECT_EQ(Bytes(handle, size), scrambled);
    }
    MemFreeMemory(&handle);
    return code;
  }
  // The value the generator stands on after a block: the one drawn for its check word.
  static u32 CheckDraw(const std::string& scrambled) {
    size_t words = (scrambled.size() - 12) / 4;
    u32 x = Word(scrambled, words ? 4 + 4 * words : 4);
    // The low four bits of the last scrambled word, or of the start word if there is none, say how
    // many draws are skipped before the check draw. For "abc" the start word is 0x47502932, so 2
    // are skipped and the third is used. For "0123456789" the last word is 0xfc06ba50, so the
    // first is used.
    for (u32 i = 0, discarded = x & 15; i <= discarded; ++i) x = NextLcg(x);
    return x;
  }
};

TEST_F(ScrambleTest, StoredFormAndTheGeneratorAfterEachDirection) {
  struct Case {
    std::string plain;
    const char* stored;  // from generator state 0
  } cases[] = {
      {"0123456789", "456e437232295047d9c7fee250ba06fcb77f3c7e3839"},
      {"abc", "456e4372322950470885d479616263"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    MthRandSeed(0);
    std::string scrambled = Scramble(c.plain);
    EXPECT_EQ(Hex(scrambled), c.stored);
    u32 drawn = CheckDraw(scrambled);
    EXPECT_EQ(MthRandNext(), NextLcg(drawn));

    // A different state before unscrambling must not matter: the block carries its own start, and
    // the generator ends where scrambling left it.
    MthRandSeed(12345);
    std::string plain;
    EXPECT_EQ(Unscramble(scrambled, &plain), 0);
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(MthRandNext(), NextLcg(drawn));
  }
}

TEST_F(ScrambleTest, EveryLengthComesBackWithTheBlocksMemoryId) {
  // The lengths cover blocks without whole words, without a tail and with tails of one to three
  // bytes.
  for (u32 length = 1; length <= 41; ++length) {
    SCOPED_TRACE(length);
    std::string text;
    for (u32 i = 0; i < length; ++i) text += static_cast<char>(i * 37 + length);
    MEMHANDLE handle = Block(text, MID_QSTART);
    u32 size = length;
    ASSERT_EQ(EncEncryptBlock(&handle, &size), 0);
    ASSERT_EQ(EncDecryptBlock(&handle, &size), 0);
    EXPECT_EQ(size, length);
    EXPECT_EQ(Bytes(handle, size), text);
    // The returned block is exactly as large as the text, without the spare byte that Block adds.
    EXPECT_EQ(MemGetSizeofMemoryBlock(handle), length);
    u8 id = 0;
    MemGetMemoryID(handle, &id);
    EXPECT_EQ(id, MID_QSTART);
    MemFreeMemory(&handle);
  }
}

TEST_F(ScrambleTest, BlocksThatAreNotScrambledAreLeftForTheCaller) {
  std::string valid = Scramble("a longer plain text");
  // 12 bytes are the tag and two words with no contents, which the scrambler never produces
  // because it refuses size 0.
  for (size_t length = 0; length <= 12; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Unscramble(valid.substr(0, length)), EC_NOT_ENCRYPTED);
  }
  for (const char* tag : {"EnCR", "enCr", "XnCr", "EnC\0"}) {
    SCOPED_TRACE(tag);
    std::string damaged = valid;
    // The explicit count of 4 copies the NUL of the last tag as well; as a plain C string it would
    // end after three characters.
    damaged.replace(0, 4, tag, 4);
    EXPECT_EQ(Unscramble(damaged), EC_NOT_ENCRYPTED);
  }
  EXPECT_EQ(Unscramble("BEARING: 90.0\r\nWIND: 45.0\r\n"), EC_NOT_ENCRYPTED);

  // A size beyond the block.
  MEMHANDLE handle = Block(valid);
  // Block allocated valid.size() + 1 bytes, so this is the first size that does not fit.
  u32 size = static_cast<u32>(valid.size() + 2);
  EXPECT_EQ(EncDecryptBlock(&handle, &size), EC_NOT_ENCRYPTED);
  EXPECT_EQ(size, valid.size() + 2);
  MemFreeMemory(&handle);
}

TEST_F(ScrambleTest, AnyFlippedBitOrSwappedWordsFailTheCheck) {
  for (const char* plain : {"abc", "abcd", "0123456789", "Thirteen char", "sixteen bytes!!!"}) {
    SCOPED_TRACE(plain);
    std::string scrambled = Scramble(plain);
    for (size_t bit = 0; bit < scrambled.size() * 8; ++bit) {
      SCOPED_TRACE(bit);
      std::string damaged = scrambled;
      damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
      // Bits 0 to 31 are the tag, so damage there makes the block look unscrambled. Damage in the
      // start word, contents, check word or tail has to fail the check.
      EXPECT_EQ(Unscramble(damaged), bit < 32 ? EC_NOT_ENCRYPTED : EC_CHECKSUM);
    }
    size_t words = (scrambled.size() - 12) / 4;
    for (size_t i = 0; i < words; ++i)
      for (size_t j = i + 1; j < words; ++j) {
        SCOPED_TRACE(testing::Message() << "words " << i << " and " << j);
        std::string swapped = scrambled;
        // Both replacements copy from the undamaged string, so the second is not affected by the
        // first. "abc" and "abcd" have fewer than two whole words and give no pair.
        swapped.replace(8 + 4 * i, 4, scrambled, 8 + 4 * j, 4);
        swapped.replace(8 + 4 * j, 4, scrambled, 8 + 4 * i, 4);
        EXPECT_EQ(Unscramble(swapped), EC_CHECKSUM);
      }
  }
}

// The check covers the count of tail bytes: bytes appended to a block, or a tail byte cut
// from it, fail the check even when the bytes are zero.
TEST_F(ScrambleTest, BytesAppendedOrCutFailTheCheck) {
  for (u32 length : {64u, 65u, 66u, 67u, 3u}) {
    SCOPED_TRACE(length);
    const std::string scrambled = Scramble(std::string(length, 'p'));
    for (u32 added = 1; added <= 3; ++added)
      for (char byte : {'\0', 'p', '\xff'}) {
        SCOPED_TRACE(testing::Message() << added << " of " << int(byte));
        EXPECT_EQ(Unscramble(scrambled + std::string(added, byte)), EC_CHECKSUM);
      }
    // A length divisible by 4, such as 64, has no tail byte to cut.
    if (length % 4) {
      EXPECT_EQ(Unscramble(scrambled.substr(0, scrambled.size() - 1)), EC_CHECKSUM);
    }
  }
}

TEST_F(ScrambleTest, TheScramblerRefusesAnEmptyOrOversizedBlock) {
  MEMHANDLE handle = Block("text"), before = handle;
  // Zero is refused with a code of its own. The size of 6 is refused because the block for "text"
  // has 5 bytes, and neither refusal may touch the handle, the size or the text.
  u32 size = 0;
  EXPECT_EQ(EncEncryptBlock(&handle, &size), EC_ZERO_SIZE);
  size = 6;
  EXPECT_EQ(EncEncryptBlock(&handle, &size), EC_BAD_INDEX);
  EXPECT_EQ(handle, before);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(Bytes(handle, 4), "text");
  MemFreeMemory(&handle);
}
}  // namespace
