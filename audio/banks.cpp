#include "audio/banks.h"

#include <array>
#include <vector>

#include "audio/adpcm.h"
#include "core/error.h"

namespace {
struct BANK_FILE {
  u32 bank, rate, packed, file;
};
const BANK_FILE bank_files[] = {
    {0, 44100, 1, 0}, {0, 22050, 1, 1}, {0, 11025, 1, 2}, {0, 5512, 1, 3},
    {2, 44100, 1, 4}, {2, 22050, 1, 5}, {2, 11025, 1, 6}, {2, 5512, 1, 7},
    {1, 44100, 1, 8}, {1, 22050, 1, 9}, {1, 11025, 1, 10}, {1, 5512, 1, 11},
};


u32 BankRead32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
u16 BankRead16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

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
}  // namespace

i32 dsound_bank_file(u32 bank, u32 rate, u32 packed) {
  for (const BANK_FILE& f : bank_files)
    if (f.bank == bank && f.rate == rate && f.packed == packed) return static_cast<i32>(f.file);
  return -1;
}

SAMPLE_INFO* sound_sample(u32 number) { return number < SOUND_SAMPLES ? &sound_samples[number] : nullptr; }

void sound_samples_reset() { sound_samples = SamplesAtStart(); }

void dsound_register_bank(u32 bank, const SOUND_BLOCK* block) {
  struct ENTRY {
    u32 number;
    SAMPLE_INFO info;
  };
  std::vector<ENTRY> entries;
  const u8* data = block->data;
  const u32 size = block->size;
  bool whole = bank < SOUND_BANKS && data && size >= SOUND_BANK_HEAD;
  const u32 count = whole ? BankRead32(data + 12) : 0;
  // Every entry needs at least its head: a larger count cannot fit.
  whole = whole && count <= (size - SOUND_BANK_HEAD) / SOUND_ENTRY_HEAD;
  u32 at = SOUND_BANK_HEAD;
  for (u32 i = 0; whole && i < count; ++i) {
    if (size - at < SOUND_ENTRY_HEAD) {
      whole = false;
      break;
    }
    const u8* entry = data + at;
    const u32 number = BankRead32(entry), bytes = BankRead32(entry + 4);
    const u32 channels = BankRead32(entry + 12), packed = BankRead32(entry + 16);
    if (number >= SOUND_SAMPLES || bytes > size - at - SOUND_ENTRY_HEAD) {
      whole = false;
      break;
    }
    if (channels != 1 || packed == 0 || bytes < 4) {
      ErrFatalF("Unsupported sample %u in sound bank %s", static_cast<unsigned>(number), BankFileName(block));
      return;
    }
    const u16 index = BankRead16(entry + 22);
    if (index > ADPCM_MAX_INDEX) {
      whole = false;
      break;
    }
    entries.push_back({number, SAMPLE_INFO{bank, reinterpret_cast<const u32*>(entry + 24), (bytes - 4) / 4,
                                           BankRead16(entry + 20), static_cast<i16>(index)}});
    at += SOUND_ENTRY_HEAD + bytes;
  }
  if (!whole) {
    ErrFatalF("Corrupt sound bank %s", BankFileName(block));
    return;
  }
  for (const ENTRY& e : entries) sound_samples[e.number] = e.info;
}
