#include "core/scramble.h"

#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"

namespace {
const u8 ENC_TAG[4] = {'E', 'n', 'C', 'r'};
const u32 ENC_DISCARD_MASK = 15;

void EncWrite32(u8* p, u32 value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}
u32 EncRotate(u32 value) { return value << 1 | value >> 31; }

// The check word of a scrambled block of `words` words and `tail` plain bytes, drawn from the
// generator as it stands after the last word was seeded.
u32 EncCheckWord(const u8* block, u32 words, u32 tail) {
  const u8* word = block + 8;
  u32 seed = BytGetU32(block + 4);
  u32 mix = seed, last = seed;
  for (u32 i = 0; i < words; ++i, word += 4) {
    last = BytGetU32(word);
    mix = EncRotate(mix) ^ last;
  }
  // The count of tail bytes in the top byte, which the bytes never reach: a block that gained
  // or lost a tail byte no longer matches.
  u32 tail_word = tail << 24;
  for (u32 i = 0; i < tail; ++i) tail_word |= static_cast<u32>(word[4 + i]) << (8 * i);
  mix = EncRotate(EncRotate(mix) ^ tail_word);
  for (u32 i = last & ENC_DISCARD_MASK; i > 0; --i) MthRandNext();
  return MthRandNext() ^ mix;
}

// Pointers to a block and a new block of `size` bytes with the same memory id: 0, or the
// memory manager's code after the fatal error it raises.
u16 EncNewBlock(MEMHANDLE block, u32 size, u8** from, MEMHANDLE* fresh, u8** to) {
  u8 id = 0;
  void* source = nullptr;
  void* target = nullptr;
  u16 status = MemGetMemoryID(block, &id);
  if (!status) status = MemGetPointerFromID(block, &source);
  if (!status) status = MemAllocateMemory(size, fresh, &target, id, 0);
  if (status) {
    ErrFatal(status);
    return status;
  }
  *from = static_cast<u8*>(source);
  *to = static_cast<u8*>(target);
  return 0;
}

bool EncFits(MEMHANDLE block, u32 size) { return size <= MemGetSizeofMemoryBlock(block); }
}  // namespace

u16 EncDecryptBlock(MEMHANDLE* block, u32* size) {
  if (*size <= ENC_OVERHEAD || !EncFits(*block, *size)) return EC_NOT_ENCRYPTED;
  void* pointer = nullptr;
  u16 status = MemGetPointerFromID(*block, &pointer);
  if (status) return status;
  if (std::memcmp(pointer, ENC_TAG, sizeof ENC_TAG) != 0) return EC_NOT_ENCRYPTED;

  u32 length = *size - ENC_OVERHEAD, words = length / 4, tail = length % 4;
  u8* in = nullptr;
  u8* out = nullptr;
  MEMHANDLE plain = 0;
  status = EncNewBlock(*block, length, &in, &plain, &out);
  if (status) return status;
  MthRandSeed(BytGetU32(in + 4));
  for (u32 i = 0; i < words; ++i) {
    u32 scrambled = BytGetU32(in + 8 + 4 * i);
    EncWrite32(out + 4 * i, MthRandNext() ^ scrambled);
    MthRandSeed(scrambled);
  }
  if (EncCheckWord(in, words, tail) != BytGetU32(in + 8 + 4 * words)) {
    MemFreeMemory(&plain);
    return EC_CHECKSUM;
  }
  std::memcpy(out + 4 * words, in + 12 + 4 * words, tail);
  MemFreeMemory(block);
  *block = plain;
  *size = length;
  return 0;
}

u16 EncEncryptBlock(MEMHANDLE* block, u32* size) {
  if (*size == 0) return EC_ZERO_SIZE;
  if (!EncFits(*block, *size)) return EC_BAD_INDEX;
  u32 length = *size, words = length / 4, tail = length % 4;
  u8* in = nullptr;
  u8* out = nullptr;
  MEMHANDLE scrambled = 0;
  u16 status = EncNewBlock(*block, length + ENC_OVERHEAD, &in, &scrambled, &out);
  if (status) return status;
  MthRandNext();
  u32 seed = MthRandNext();  // the generator now stands as if seeded with it
  std::memcpy(out, ENC_TAG, sizeof ENC_TAG);
  EncWrite32(out + 4, seed);
  for (u32 i = 0; i < words; ++i) {
    u32 word = MthRandNext() ^ BytGetU32(in + 4 * i);
    EncWrite32(out + 8 + 4 * i, word);
    MthRandSeed(word);
  }
  std::memcpy(out + 12 + 4 * words, in + 4 * words, tail);
  EncWrite32(out + 8 + 4 * words, EncCheckWord(out, words, tail));
  MemFreeMemory(block);
  *block = scrambled;
  *size = length + ENC_OVERHEAD;
  return 0;
}
