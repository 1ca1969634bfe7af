// Sample banks: the table of bank files by bank, rate and form, and the 58 sample records that
// the banks fill. A bank file is a 20-byte head (the u32 entry count at 12) and its entries,
// each a 20-byte head (u32 sample number, data size, a kept word, channels, packed flag) and
// its data: for mono ADPCM a u16 initial sample value, a u16 initial step index and the words.
#pragma once

#include "audio/datafile.h"
#include "core/types.h"

enum : u32 {
  SOUND_BANKS = 3,  // 0 PHYSICAL (effects), 1 AMBIENTS, 2 COMMENTS (speech)
  SOUND_SAMPLES = 58,
  SOUND_BANK_HEAD = 20,
  SOUND_ENTRY_HEAD = 20,
};

struct SAMPLE_INFO {
  u32 bank;
  const u32* data;  // the ADPCM words
  u32 length;       // in words of eight samples
  u16 sample;       // initial decoder state
  i16 step_index;
};

// The data file of a bank at a rate in a form (1 packed); -1 when the table has none.
i32 dsound_bank_file(u32 bank, u32 rate, u32 packed);
// The record of a sample number (0..57); null outside.
SAMPLE_INFO* sound_sample(u32 number);
// Every record back to no data, in its bank: 0-35 bank 0, 36-37 bank 1, 38-57 bank 2.
void sound_samples_reset();
// Registers every entry of a loaded bank, checked against the block first: an entry that does
// not fit, names a sample above 57, or starts above step index 60 is fatal ("Corrupt sound
// bank"), as is any entry but mono ADPCM ("Unsupported sample"); a fatal error registers
// nothing.
void dsound_register_bank(u32 bank, const SOUND_BLOCK* block);
