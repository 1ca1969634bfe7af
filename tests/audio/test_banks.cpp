// Sample banks through the data-file search and the block cache: registration of the kit's
// banks, the search in "SFX/" without regard to case, one read per file, the next-free rule,
// and damaged banks, each refused with its fatal text and without a read outside the block.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/adpcm.h"
#include "audio/banks.h"
#include "audio/datafile.h"
#include "support.h"
#include "tools/kit/sound/sound.h"

namespace {
// Builds banks in memory with the kit, writes them where the loader looks, then checks the sample
// table and the cache. load_data_file turns a file id into a cache block, and dsound_register_bank
// points the samples into that block instead of copying their data. Blocks are kept by file id
// between loads, so a test that changes a file's bytes must call sound_cache_init before loading
// it again, as RefusedText does.
const char bank_path[] = "SFX/PHYSICAL.22C";
const u32 physical_22 = 1;  // its file id

// Stores the low byte first, over bytes that must already exist, since indexing does not grow the
// string: 58 becomes 3A 00 00 00.
void Put32(std::string* bytes, size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
void Put16(std::string* bytes, size_t at, u32 value) {
  for (int i = 0; i < 2; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

// A short tone of `count` samples coded for a bank.
DEMO_ADPCM Tone(u32 count, double amplitude) {
  std::vector<i16> pcm(count);
  for (u32 n = 0; n < count; ++n)
    pcm[n] = static_cast<i16>(amplitude * ((n * 37) % 101 - 50) / 50.0);
  return DemoAdpcmEncode(pcm.data(), count);
}

// Samples 3, 40 and 57 of 16, 40 and 800 samples.
std::vector<DEMO_BANK_ENTRY> ThreeEntries() {
  // Each count fills whole words of 8 samples (2, 5 and 100 words), so the decoded samples can be
  // compared without padding. 57 is the highest number a bank may hold.
  return {{3, 22050, Tone(16, 1000)}, {40, 22050, Tone(40, 20000)}, {57, 22050, Tone(800, 30000)}};
}

class BankTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    adpcm_build_table();
  }
  // Loads the file of PHYSICAL at 22050 Hz and registers it as the bank.
  static const SOUND_BLOCK* Register(u32 bank) {
    const SOUND_BLOCK* block = load_data_file(physical_22);
    if (block) dsound_register_bank(bank, block);
    return block;
  }
  // The same; what went to standard output.
  static std::string LoadAndRegister(u32 bank, const SOUND_BLOCK** loaded = nullptr) {
    // GoogleTest allows one capture of standard output at a time, so a caller must not have one
    // open.
    testing::internal::CaptureStdout();
    const SOUND_BLOCK* block = Register(bank);
    if (loaded) *loaded = block;
    return testing::internal::GetCapturedStdout();
  }
  // The fatal text of loading and registering these bytes as a fresh bank.
  std::string RefusedText(const std::string& bytes) {
    // Without this, a block kept from an earlier case could answer the load and the new bytes
    // would go unread.
    sound_cache_init();
    WriteFile(bank_path, bytes);
    return FatalText([] { Register(0); });
  }
};

TEST(BankTableTest, FindsEachBanksFileByRate) {
  struct Case {
    u32 bank, rate, packed;
    i32 file;
  };
  // Ids run four to a file name, from 44100 Hz down to 5512 Hz. Bank 2 (COMMENTS) comes before
  // bank 1 (AMBIENTS), so bank 2 at 11025 Hz is 4 + 2 = 6 and bank 1 at 22050 Hz is 8 + 1 = 9. An
  // unknown rate or bank, or an unpacked request, gives -1.
  const Case cases[] = {
      {0, 44100, 1, 0}, {0, 22050, 1, 1}, {0, 5512, 1, 3},   {2, 44100, 1, 4},  {2, 11025, 1, 6},
      {1, 22050, 1, 9}, {1, 5512, 1, 11}, {0, 48000, 1, -1}, {0, 22050, 0, -1}, {3, 22050, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dsound_bank_file(c.bank, c.rate, c.packed), c.file) << c.bank << " " << c.rate;
  EXPECT_STREQ(sound_data_file_path(1), "SFX/PHYSICAL.22C");
  EXPECT_STREQ(sound_data_file_path(7), "SFX/COMMENTS.5C");
  EXPECT_STREQ(sound_data_file_path(9), "SFX/AMBIENTS.22C");
  EXPECT_EQ(sound_data_file_path(12), nullptr);
}

TEST_F(BankTest, SamplesBelongToTheirBanksBeforeAnyLoad) {
  for (u32 n = 0; n < SOUND_SAMPLES; ++n) {
    EXPECT_EQ(sound_sample(n)->bank, n < 36 ? 0u : n < 38 ? 1u : 2u) << n;
    EXPECT_EQ(sound_sample(n)->data, nullptr);
  }
  EXPECT_EQ(sound_sample(SOUND_SAMPLES), nullptr);
}

TEST_F(BankTest, ABankOfThreeEntriesRegistersEachSample) {
  const std::vector<DEMO_BANK_ENTRY> entries = ThreeEntries();
  ASSERT_TRUE(DemoWriteBankFile(root_, 0, 22050, entries));
  const SOUND_BLOCK* block = nullptr;
  // The file is bank 0's but is registered as bank 2, so sample 3, which starts out in bank 0,
  // must change its bank.
  EXPECT_EQ(LoadAndRegister(2, &block), "Loading file: SFX/PHYSICAL.22C\n");
  ASSERT_NE(block, nullptr);
  size_t at = SOUND_BANK_HEAD;
  for (const DEMO_BANK_ENTRY& e : entries) {
    SCOPED_TRACE(e.number);
    const SAMPLE_INFO* info = sound_sample(e.number);
    // The stored size counts the 4 bytes of starting state as well as the words; the data pointer
    // skips both entry head and state, hence the 24 below.
    const u32 size = 4 + 4 * static_cast<u32>(e.code.words.size());
    EXPECT_EQ(info->bank, 2u);  // the bank's own number
    EXPECT_EQ(reinterpret_cast<const u8*>(info->data), block->data + at + 24);
    // The length is in words, not samples: 2 words make a size of 12, and (24 - 8) / 8 = 2.
    EXPECT_EQ(info->length, (2 * size - 8) / 8);
    EXPECT_EQ(info->sample, e.code.sample);
    EXPECT_EQ(info->step_index, e.code.index);
    std::vector<i16> decoded(8 * info->length);
    // The decoder gets the address of its source pointer, so a local copy keeps the table's entry
    // out of its reach.
    const u32* source = info->data;
    adpcm_decode(&source, decoded.data(),
                 adpcm_state(info->sample, static_cast<u16>(info->step_index)), info->length);
    EXPECT_EQ(decoded, e.code.decoded);
    at += SOUND_ENTRY_HEAD + size;
  }
  EXPECT_EQ(at, block->size);
  EXPECT_EQ(sound_sample(4)->data, nullptr);  // the others untouched
}

TEST_F(BankTest, TheFileIsFoundWithoutRegardToCase) {
  WriteFile("sfx/physical.22c", DemoBuildBank(ThreeEntries()));
  // The message shows the path from the table, not the spelling found on disk.
  EXPECT_EQ(LoadAndRegister(0), "Loading file: SFX/PHYSICAL.22C\n");
  EXPECT_NE(sound_sample(40)->data, nullptr);
}

TEST_F(BankTest, AMissingFileIsFatal) {
  EXPECT_EQ(FatalText([] { load_data_file(physical_22); }), "Unable to find file SFX/PHYSICAL.22C");
  // The search is relative to the current folder.
  WriteFile("GAME/SFX/PHYSICAL.22C", DemoBuildBank(ThreeEntries()));
  EXPECT_EQ(FatalText([] { load_data_file(physical_22); }), "Unable to find file SFX/PHYSICAL.22C");
  ASSERT_TRUE(PltChangeFolder("C:\\GAME"));
  EXPECT_EQ(LoadAndRegister(0), "Loading file: SFX/PHYSICAL.22C\n");
}

TEST_F(BankTest, AFileIsReadOnce) {
  WriteFile(bank_path, DemoBuildBank(ThreeEntries()));
  testing::internal::CaptureStdout();
  SOUND_BLOCK* first = load_data_file(physical_22);
  // With the file gone, the second load can succeed only from the cache.
  std::remove((root_ + "/" + bank_path).c_str());
  SOUND_BLOCK* again = load_data_file(physical_22);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading file: SFX/PHYSICAL.22C\n");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->key, physical_22);
  EXPECT_EQ(first->size, DemoBuildBank(ThreeEntries()).size());
}

TEST_F(BankTest, FreeingASlotMovesTheNextFreeBack) {
  SOUND_BLOCK* blocks[3];
  for (SOUND_BLOCK*& b : blocks) b = sound_alloc_block(100);
  for (u32 k = 0; k < 3; ++k) {
    EXPECT_EQ(blocks[k], sound_cache_slot(k));
    EXPECT_EQ(blocks[k]->key, SOUND_KEY_FILLING);
    EXPECT_EQ(blocks[k]->flags, SOUND_BLOCK_IN_USE);
  }
  EXPECT_EQ(sound_cache_next_free(), 3u);
  // Freeing lowers the next-free index only when the freed slot lies below it: 3 drops to 1 here,
  // and freeing slot 2 then leaves it at 1.
  sound_free_block(blocks[1]);
  EXPECT_EQ(sound_cache_next_free(), 1u);
  EXPECT_EQ(blocks[1]->data, nullptr);
  sound_free_block(blocks[2]);
  EXPECT_EQ(sound_cache_next_free(), 1u);  // a slot above it leaves it
  EXPECT_EQ(sound_alloc_block(8), sound_cache_slot(1));
  EXPECT_EQ(sound_cache_next_free(), 2u);  // slot 2 is free again
  sound_cache_init();
  EXPECT_EQ(sound_cache_next_free(), 0u);
  EXPECT_EQ(sound_cache_slot(0)->flags, 0u);
}

TEST_F(BankTest, AFullCacheIsFatal) {
  for (u32 k = 0; k < SOUND_BLOCKS; ++k) ASSERT_NE(sound_alloc_block(1), nullptr);
  // An index equal to SOUND_BLOCKS means that no slot is free; the next allocation is then fatal
  // instead of returning null.
  EXPECT_EQ(sound_cache_next_free(), SOUND_BLOCKS);
  EXPECT_EQ(FatalText([] { sound_alloc_block(16); }), "Out of memory: unable to allocate 16 bytes");
}

TEST_F(BankTest, DamagedBanksAreRefused) {
  const std::string good = DemoBuildBank(ThreeEntries());
  // Start of sample 40's entry. From here the number is at +0, the size at +4, the channels at
  // +12, the packed flag at +16 and the starting step index at +22.
  const size_t second =
      SOUND_BANK_HEAD + SOUND_ENTRY_HEAD + 4 + 4 * 2;  // after 16 samples: 2 words
  const std::string corrupt = "Corrupt sound bank SFX/PHYSICAL.22C";
  struct Case {
    const char* what;
    size_t at;  // where the change goes, or npos for none
    u32 value, width;
    std::string expected;
  };
  const size_t none = std::string::npos;
  // The wrapping size is 16 below 2^32, so an end computed in 32 bits would land before the data
  // and seem to fit. Damage to the structure gives the corrupt text, while an entry of a kind that
  // cannot be played is named by its sample number.
  const Case cases[] = {
      {"more entries than the file holds", 12, 4, 4, corrupt},
      {"an entry's data past the end", second + 4, 1000000, 4, corrupt},
      {"an entry's size wrapping the offset", second + 4, 0xFFFFFFF0u, 4, corrupt},
      {"sample number 58", second, 58, 4, corrupt},
      {"a starting step index of 61", second + 22, 61, 2, corrupt},
      {"a PCM entry", second + 16, 0, 4, "Unsupported sample 40 in sound bank SFX/PHYSICAL.22C"},
      {"a stereo entry", second + 12, 2, 4, "Unsupported sample 40 in sound bank SFX/PHYSICAL.22C"},
      {"an entry of 2 bytes", SOUND_BANK_HEAD + 4, 2, 4,
       "Unsupported sample 3 in sound bank SFX/PHYSICAL.22C"},
      {"a packed file", 0, 0x31504D43, 4, "Packed sound file not supported: SFX/PHYSICAL.22C"},
      {"the head alone, too short", none, 0, 0, corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The short case keeps 12 bytes, ending just before the entry count at offset 12. Its width of
    // 0 skips both patches, so npos is never used as an index.
    std::string bytes = c.at == none ? good.substr(0, 12) : good;
    if (c.width == 4) Put32(&bytes, c.at, c.value);
    if (c.width == 2) Put16(&bytes, c.at, c.value);
    EXPECT_EQ(RefusedText(bytes), c.expected);
    // A refused bank registers nothing, not even the entries before the damage.
    EXPECT_EQ(sound_sample(3)->data, nullptr);
  }
}

TEST_F(BankTest, ABankCutShortIsCorrupt) {
  const std::string good = DemoBuildBank(ThreeEntries());
  // This includes the empty file and cuts exactly between two entries, which fail because the head
  // still counts three.
  for (size_t length = 0; length < good.size(); ++length)
    ASSERT_EQ(RefusedText(good.substr(0, length)), "Corrupt sound bank SFX/PHYSICAL.22C") << length;
  sound_cache_init();
  WriteFile(bank_path, good);
  LoadAndRegister(0);
  EXPECT_NE(sound_sample(57)->data, nullptr);
}
}  // namespace
