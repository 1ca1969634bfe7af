// The commentary's speech bank: the numbered speech samples of one language in "sfx\DSFX_" +
// language code + extension, the index "sfx\DSIDX" + code + extension of where each starts,
// and the phrase as a sample list turned into sample data for the sound layer's speech.
#pragma once

#include "audio/sound.h"
#include "core/types.h"

enum : u32 {
  CMT_SAMPLES = 1330,        // samples 1..1330; 0 ends a list
  CMT_INDEX_OFFSETS = 1332,  // the index: a u16, then the offsets of samples 0..1331
  CMT_INDEX_BYTES = 2 + 4 * CMT_INDEX_OFFSETS,
  CMT_BLOCK_BYTES = 65530,  // sample block 1; block 2 takes the rest of a phrase
  CMT_LIST_SAMPLES = 20,
  CMT_LIST_ENTRIES = CMT_LIST_SAMPLES + 1,  // and the end mark
  CMT_TEST_SAMPLE = 2,
};
// A phrase plays for (bytes x 2) / 22.05 ms: 22050 samples a second, two a byte.
const f64 CMT_BYTES_PER_MS = 22.05 / 2;

// The extension of the files for an output rate: ".11A", ".22A" or ".44A" (any other rate
// ".11A").
const char* CmtSpeechBankExtension(u32 rate);
// Builds both names for the language at the sound layer's rate; 0 when there is no bank file
// or the index cannot be loaded or is not sound: 1332 offsets that never decrease, the last
// within the bank. Seeds the commentary's generator from the tick clock and allocates block 1;
// a failed allocation fails the open. The word is not used.
u16 CmtOpenSpeechBank(u32 word, const char* language);
// Stops the speech playing from the sample blocks and frees them and the index.
void CmtCloseSpeechBank();
// The bytes of a sample in the index; 0 outside 1..CMT_SAMPLES or without a bank.
u32 CmtSampleBytes(i32 sample);

// A sample list: a block (MID_CMNTSLIST) of CMT_LIST_ENTRIES speech segments, each first
// holding a sample number in `count` (0 ends the list), then its data once loaded.
MEMHANDLE CmtNewSampleList();
void CmtFreeSampleList(MEMHANDLE* list);
SPEECH_SEGMENT* CmtSampleListEntries(MEMHANDLE list);
// While running: stops the speech playing (from the blocks), frees the last block 2, notes each
// sample's offset and bytes and allocates block 2 for what passes block 1; the samples walked (0
// when not running).
u16 CmtMeasureSampleList(MEMHANDLE list);
// While running: reads the measured samples into the blocks and makes each entry {minus its
// bytes, its data}; 1 when every one was read (the others are still tried).
u16 CmtLoadSampleData(MEMHANDLE list, u16 count);
// While running: the source's samples behind the destination's; 1, or 0 when the source is
// empty or the whole would pass CMT_LIST_SAMPLES (nothing is written then).
u16 CmtAppendSampleList(MEMHANDLE destination, MEMHANDLE source);
// The size of sample block 2, 0 without one (tests).
u32 CmtBlock2Bytes();
// Plays sample 2 alone at the current rate, 6 updates a second, when it loads.
void CmtPlayTestPhrase();
