/*
 * Turns a phrase, given as a list of sample numbers, into sample data the sound layer can play.
 * Opening the bank loads the index of offsets and allocates block 1; closing frees them. For each
 * phrase, CmtMeasureSampleList looks up offsets and sizes and allocates block 2 for the excess,
 * then CmtLoadSampleData reads the bank into both blocks and rewrites the list with pointers into
 * them. The two calls share the measured arrays, so a load must follow the measuring of the same
 * list, and the pointers hold until the next measuring or the close.
 */
#include "game/commentary/speechbank.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/commentary/engine_seam.h"

namespace {
const char cmt_bank_folder[] = "sfx\\";
const u32 cmt_test_phrase_updates = 6;

char cmt_index_name[64];
char cmt_bank_name[64];
MEMHANDLE cmt_index = 0;
MEMHANDLE cmt_block1 = 0, cmt_block2 = 0;
// The measured list: each entry's bank offset and bytes, and where block 2 starts.
u32 cmt_offsets[CMT_LIST_ENTRIES], cmt_bytes[CMT_LIST_ENTRIES];
u16 cmt_measured = 0;
// The list position whose sample starts block 2; CMT_LIST_ENTRIES, which no measured position
// reaches, means that block 1 holds the whole phrase.
u16 cmt_first_in_block2 = CMT_LIST_ENTRIES;

void* CmtPointer(MEMHANDLE handle) {
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(handle, &p)) ErrFatal(status);
  return p;
}

u32 CmtIndexOffset(u32 i) {
  // The offsets follow a leading u16, so offset i lies at byte 2 + 4 * i: that of sample 3 is at
  // byte 14.
  return BytGetU32(static_cast<const u8*>(CmtPointer(cmt_index)) + 2 + 4 * i);
}

// Offsets that never decrease, the last within the bank.
bool CmtIndexIsSound(u32 bank_size) {
  // Checked first, because the loop below reads all the offsets without a bounds check of its own.
  if (MemGetSizeofMemoryBlock(cmt_index) < CMT_INDEX_BYTES) return false;
  u32 previous = 0;
  for (u32 i = 0; i < CMT_INDEX_OFFSETS; ++i) {
    const u32 offset = CmtIndexOffset(i);
    // Rising order is what lets CmtSampleBytes subtract neighbouring offsets without wrapping
    // below zero.
    if (offset < previous) return false;
    previous = offset;
  }
  return previous <= bank_size;
}

void CmtFreeBlock(MEMHANDLE* block) {
  if (!*block) return;
  MemUnLockMemoryBlock(*block);
  MemFreeMemory(block);
}

// Reads bytes of the bank at an offset into out.
bool CmtReadSample(u32 offset, u32 bytes, u8* out) {
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, cmt_bank_name, FIL_READ | FIL_BINARY) != 0) return false;
  // The seek takes a signed 32-bit offset, so a larger one is refused before the cast; a short
  // read counts as a failure.
  const bool read = offset <= 0x7FFFFFFFu && FilFSeek(stream, static_cast<i32>(offset), 0) == 0 &&
                    FilFRead(out, 1, bytes, stream) == bytes;
  FilFClose(stream);
  return read;
}
}  // namespace

const char* CmtSpeechBankExtension(u32 rate) {
  return rate == 22050 ? ".22A" : rate == 44100 ? ".44A" : ".11A";
}

u16 CmtOpenSpeechBank(u32 word, const char* language) {
  (void)word;
  const char* extension = CmtSpeechBankExtension(SndGetOutputRate());
  // With language "X" at 22050 the two names become "sfx\DSIDXX.22A" and "sfx\DSFX_X.22A".
  std::snprintf(cmt_index_name, sizeof cmt_index_name, "%s%s%s%s", cmt_bank_folder, "DSIDX",
                language, extension);
  std::snprintf(cmt_bank_name, sizeof cmt_bank_name, "%s%s%s%s", cmt_bank_folder, "DSFX_", language,
                extension);
  if (FilStatAnyDrive(cmt_bank_name) != 0) return 0;
  u32 bank_size = 0;
  if (FilSizeByName(cmt_bank_name, &bank_size) != 0) return 0;
  if (!FilLoadWhole(cmt_index_name, &cmt_index, 0)) {
    cmt_index = 0;
    return 0;
  }
  void* block = nullptr;
  // The index is judged before block 1 is allocated, so either failure has just the index to give
  // back.
  if (!CmtIndexIsSound(bank_size) ||
      MemAllocateMemory(CMT_BLOCK_BYTES, &cmt_block1, &block, MID_CMNTDSFX1, MEM_LOCKED) != 0) {
    cmt_block1 = 0;
    MemFreeMemory(&cmt_index);
    return 0;
  }
  CmtSetRandomSeed(TimGetTicks());
  return 1;
}

void CmtCloseSpeechBank() {
  // A phrase still playing reads its samples from the blocks.
  if (cmt_block1) SndStopSpeech();
  if (cmt_index) MemFreeMemory(&cmt_index);
  CmtFreeBlock(&cmt_block2);
  CmtFreeBlock(&cmt_block1);
  // With nothing measured, a later load cannot use offsets of the closed bank.
  cmt_measured = 0;
}

u32 CmtSampleBytes(i32 sample) {
  if (!cmt_index || sample < 1 || sample > static_cast<i32>(CMT_SAMPLES)) return 0;
  // A sample ends where the next one starts, which is why the index holds an offset beyond the
  // last sample: the size of 1330 is offset 1331 minus offset 1330.
  return CmtIndexOffset(static_cast<u32>(sample) + 1) - CmtIndexOffset(static_cast<u32>(sample));
}

MEMHANDLE CmtNewSampleList() {
  // Room to align the entries, which hold native pointers.
  const u32 bytes = CMT_LIST_ENTRIES * sizeof(SPEECH_SEGMENT) + alignof(SPEECH_SEGMENT);
  MEMHANDLE list = 0;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(bytes, &list, &p, MID_CMNTSLIST, MEM_LOCKED)) ErrFatal(status);
  return list;
}

void CmtFreeSampleList(MEMHANDLE* list) { CmtFreeBlock(list); }

SPEECH_SEGMENT* CmtSampleListEntries(MEMHANDLE list) {
  void* p = CmtPointer(list);
  size_t space = MemGetSizeofMemoryBlock(list);
  // Moves the pointer up to the next aligned address within the block; the spare alignof bytes
  // from CmtNewSampleList make sure that the entries still fit after the move.
  return static_cast<SPEECH_SEGMENT*>(
      std::align(alignof(SPEECH_SEGMENT), CMT_LIST_ENTRIES * sizeof(SPEECH_SEGMENT), p, space));
}

u16 CmtMeasureSampleList(MEMHANDLE list) {
  cmt_measured = 0;
  if (!CmtIsActive()) return 0;
  // The blocks are refilled: a phrase still playing from them stops (the next one would take
  // over its voice all the same).
  SndStopSpeech();
  CmtFreeBlock(&cmt_block2);
  const SPEECH_SEGMENT* entries = CmtSampleListEntries(list);
  // The sums are 64-bit so that up to 20 sizes of 32 bits cannot wrap and slip under the block
  // limit.
  u64 total = 0, overflow = 0;
  cmt_first_in_block2 = CMT_LIST_ENTRIES;
  u16 n = 0;
  // Stops at the end mark or after 20 samples, whichever comes first.
  for (; n < CMT_LIST_SAMPLES && entries[n].count != 0; ++n) {
    const i32 sample = entries[n].count;
    cmt_bytes[n] = CmtSampleBytes(sample);
    cmt_offsets[n] = cmt_bytes[n] ? CmtIndexOffset(static_cast<u32>(sample)) : 0;
    total += cmt_bytes[n];
    // The running total never falls, so once one sample passes the limit all later ones go to
    // block 2 too. Sizes 40000, 20000 and 10000 give totals 40000, 60000 and 70000: the third
    // passes 65530, so block 2 starts at position 2 and needs 10000 bytes.
    if (total > CMT_BLOCK_BYTES) {
      if (cmt_first_in_block2 == CMT_LIST_ENTRIES) cmt_first_in_block2 = n;
      overflow += cmt_bytes[n];
    }
  }
  cmt_measured = n;
  void* block = nullptr;
  // A block 2 that cannot be had leaves the phrase unloadable.
  if (overflow > 0 &&
      (overflow > 0xFFFFFFF0u || MemAllocateMemory(static_cast<u32>(overflow), &cmt_block2, &block,
                                                   MID_CMNTDSFX2, MEM_LOCKED) != 0))
    cmt_block2 = 0;
  return n;
}

u16 CmtLoadSampleData(MEMHANDLE list, u16 count) {
  if (!CmtIsActive()) return 0;
  SPEECH_SEGMENT* entries = CmtSampleListEntries(list);
  u8* block = static_cast<u8*>(CmtPointer(cmt_block1));
  // Null when block 2 is missing; the entries meant for it then fail below without a read.
  u8* second = cmt_block2 ? static_cast<u8*>(CmtPointer(cmt_block2)) : nullptr;
  u32 at = 0;
  u16 done = 1;
  for (u16 n = 0; n < count && n < cmt_measured; ++n) {
    // Filling starts again at the head of block 2, at the same position where the measuring put
    // the split.
    if (n == cmt_first_in_block2) {
      block = second;
      at = 0;
    }
    if (!block || !CmtReadSample(cmt_offsets[n], cmt_bytes[n], block + at)) {
      done = 0;
      // A failed entry gets count 0, the value that also marks the end of a list. The write
      // position stays put, so the next sample takes the space.
      entries[n] = {0, nullptr};
      continue;
    }
    // The sample number is overwritten here, so a loaded list no longer says which samples it held
    // and cannot be measured again.
    entries[n] = {-static_cast<i32>(cmt_bytes[n]), block + at};
    at += cmt_bytes[n];
  }
  // Asking for more entries than were measured is reported as a failure, even when all the
  // measured ones were read.
  return count <= cmt_measured ? done : 0;
}

u16 CmtAppendSampleList(MEMHANDLE destination, MEMHANDLE source) {
  if (!CmtIsActive()) return 0;
  SPEECH_SEGMENT* to = CmtSampleListEntries(destination);
  const SPEECH_SEGMENT* from = CmtSampleListEntries(source);
  u16 end = 0, more = 0;
  while (end < CMT_LIST_SAMPLES && to[end].count != 0) ++end;
  while (more < CMT_LIST_SAMPLES && from[more].count != 0) ++more;
  // Both lengths are known before anything is written. A full list of 20 still leaves the last of
  // the 21 entries for the end mark.
  if (more == 0 || end + more > CMT_LIST_SAMPLES) return 0;
  for (u16 i = 0; i < more; ++i) to[end + i] = {from[i].count, nullptr};
  to[end + more] = {0, nullptr};
  return 1;
}

u32 CmtBlock2Bytes() { return cmt_block2 ? MemGetSizeofMemoryBlock(cmt_block2) : 0; }

void CmtPlayTestPhrase() {
  MEMHANDLE list = CmtNewSampleList();
  SPEECH_SEGMENT* entries = CmtSampleListEntries(list);
  entries[0] = {CMT_TEST_SAMPLE, nullptr};
  entries[1] = {0, nullptr};
  // Gives 0 when the commentary is not running, so the load and the playing are skipped and just
  // the list is freed.
  const u16 count = CmtMeasureSampleList(list);
  if (count > 0 && CmtLoadSampleData(list, count)) {
    SndSetOutputFormat(SndGetOutputRate(), cmt_test_phrase_updates);
    SndPlaySpeech(entries, 0);
    const u32 bytes = cmt_bytes[0];
    // The trace takes the length in milliseconds from the bytes: 22050 bytes / 11.025 is 2000 ms.
    CmtTracePhrase({CMT_TRACE_TEST_PHRASE,
                    {-1, -1},
                    {CMT_TEST_SAMPLE},
                    TimGetTicks(),
                    bytes,
                    static_cast<u32>(bytes / CMT_BYTES_PER_MS)});
  }
  CmtFreeSampleList(&list);
}
