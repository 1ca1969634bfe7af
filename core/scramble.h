// Scrambled data files: the tag "EnCr", a seed word, the plain block's whole 32-bit words
// scrambled with the shared random generator, a check word, then the last L mod 4 plain bytes
// unchanged (all words little-endian; L + 12 bytes for L plain bytes).
//
// Each plain word is combined by exclusive or with the generator's next value, and the
// generator is then seeded with the scrambled word. After the last word (the seed word when
// there is none) as many values as its low 4 bits give are discarded, and the next value,
// combined with a mix of the whole block, is the check word. The mix starts at the seed word;
// for each scrambled word it is rotated left by 1 and combined with the word, then once more
// with the tail word (the tail bytes little-endian in bits 0-23, their count in bits 24-31),
// and finally rotated left by 1 again. Both directions leave the generator on the value drawn
// for the check.
#pragma once

#include "core/types.h"

enum : u32 { ENC_OVERHEAD = 12 };

// Unscrambles a loaded block: 0, and the handle names a new block of the plain L bytes (same
// memory id) with *size = L; EC_NOT_ENCRYPTED when the block has 12 bytes or fewer, lacks the
// tag or is smaller than *size says; EC_CHECKSUM when the check word does not match. On either
// code the caller's block and size are unchanged.
u16 EncDecryptBlock(MEMHANDLE* block, u32* size);
// Replaces the first *size bytes of a block by a new block (same memory id) of their scrambled
// form and adds 12 to the size: 0. An empty block is refused with EC_ZERO_SIZE (it could not
// be unscrambled) and one smaller than *size says with EC_BAD_INDEX; the block is then kept.
u16 EncEncryptBlock(MEMHANDLE* block, u32* size);
