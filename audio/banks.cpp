/*
 * Keeps the table of sample records and fills it from loaded bank files. dsound_register_bank has
 * BankReadEntries check a whole block and gather its entries in a list, and copies them into
 * sound_samples once all have passed. The records point into the block's own data, so the block
 * has to stay loaded as long as its samples may play. Until its bank is registered, a record has
 * no data but already carries its bank number.
 */
#include "audio/banks.h"

#include <array>
#include <vector>

#include "audio/adpcm.h"
#include "core/bytes.h"
#include "core/error.h"

namespace {
struct BANK_FILE {
  u32 bank, rate, packed, file;
};
// The data files list COMMENTS before AMBIENTS, while the bank numbers run the other way: bank 2
// at 22050 is file 5, bank 1 at 22050 is file 9.
const BANK_FILE bank_files[] = {
    {0, 44100, 1, 0}, {0, 22050, 1, 1}, {0, 11025, 1, 2},  {0, 5512, 1, 3},
    {2, 44100, 1, 4}, {2, 22050, 1, 5}, {2, 11025, 1, 6},  {2, 5512, 1, 7},
    {1, 44100, 1, 8}, {1, 22050, 1, 9}, {1, 11025, 1, 10}, {1, 5512, 1, 11},
};

const char* BankFileName(const SOUND_BLOCK* block) {
  const char* name = sound_data_file_path(block->key);
  return name ? name : "?";
}

std::array<SAMPLE_INFO, SOUND_SAMPLES> SamplesAtStart() {
  std::array<SAMPLE_INFO, SOUND_SAMPLES> samples{};
  for (u32 n = 0; n < SOUND_SAMPLES; ++n) samples[n].bank = n < 36 ? 0 : n < 38 ? 1 : 2;
  return samples;
}
std::array<SAMPLE_INFO, SOUND_SAMPLES> sound_samples = SamplesAtStart();

enum BANK_CHECK { BANK_OK, BANK_CORRUPT, BANK_UNSUPPORTED };
struct BANK_ENTRY {
  u32 number;
  SAMPLE_INFO info;
};

// The records a bank's entries make, each head and its data checked against the block; a
// refused sample's number.
BANK_CHECK BankReadEntries(u32 bank, const SOUND_BLOCK* block, std::vector<BANK_ENTRY>* entries,
                           u32* refused) {
  const u8* data = block->data;
  const u32 size = block->size;
  // Has to come first: the count is read at offset 12, and the subtraction below would wrap on a
  // block shorter than the head.
  if (!data || size < SOUND_BANK_HEAD) return BANK_CORRUPT;
  const u32 count = BytGetU32(data + 12);
  // Every entry needs at least its head: a larger count cannot fit.
  if (count > (size - SOUND_BANK_HEAD) / SOUND_ENTRY_HEAD) return BANK_CORRUPT;
  for (u32 i = 0, at = SOUND_BANK_HEAD; i < count; ++i) {
    if (size - at < SOUND_ENTRY_HEAD) return BANK_CORRUPT;
    const u8* entry = data + at;
    const u32 number = BytGetU32(entry), bytes = BytGetU32(entry + 4);
    // The size is compared with the space left, so a huge value cannot overflow a sum. In a block
    // of 100 bytes the first entry, at 20, may hold up to 60.
    if (number >= SOUND_SAMPLES || bytes > size - at - SOUND_ENTRY_HEAD) return BANK_CORRUPT;
    // The driver plays mono ADPCM only: a starting state, then the words.
    if (BytGetU32(entry + 12) != 1 || BytGetU32(entry + 16) == 0 || bytes < 4) {
      *refused = number;
      return BANK_UNSUPPORTED;
    }
    const u16 index = BytGetU16(entry + 22);
    if (index > ADPCM_MAX_INDEX) return BANK_CORRUPT;
    // The first 4 data bytes are the starting state, so 84 bytes give 20 words, or 160 samples.
    entries->push_back(
        {number, SAMPLE_INFO{bank, reinterpret_cast<const u32*>(entry + 24), (bytes - 4) / 4,
                             BytGetU16(entry + 20), static_cast<i16>(index)}});
    at += SOUND_ENTRY_HEAD + bytes;
  }
  return BANK_OK;
}
}  // namespace

i32 dsound_bank_file(u32 bank, u32 rate, u32 packed) {
  for (const BANK_FILE& f : bank_files)
    if (f.bank == bank && f.rate == rate && f.packed == packed) return static_cast<i32>(f.file);
  return -1;
}

SAMPLE_INFO* sound_sample(u32 number) {
  return number < SOUND_SAMPLES ? &sound_samples[number] : nullptr;
}

void sound_samples_reset() { sound_samples = SamplesAtStart(); }

void dsound_register_bank(u32 bank, const SOUND_BLOCK* block) {
  std::vector<BANK_ENTRY> entries;
  u32 refused = 0;
  switch (BankReadEntries(bank, block, &entries, &refused)) {
    case BANK_CORRUPT: ErrFatalF("Corrupt sound bank %s", BankFileName(block)); return;
    case BANK_UNSUPPORTED:
      ErrFatalF("Unsupported sample %u in sound bank %s", static_cast<unsigned>(refused),
                BankFileName(block));
      return;
    case BANK_OK: break;
  }
  // If a bank names a number twice, the later entry stays.
  for (const BANK_ENTRY& e : entries) sound_samples[e.number] = e.info;
}
