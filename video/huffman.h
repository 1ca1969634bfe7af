// The decoding tree of the open clip and the decode of one coded block with it. A clip's tree
// and each of its frames are headed by a 16-byte block header; the frames are streams of u16
// symbols, coded most significant bit first, that end with the code of N (the number of
// symbols).
#pragma once

#include "core/types.h"

// The block header: byte 1 the symbol size in bits, the u32 N at 2, and at 6 the size of the
// tree data (a tree) or of the decoded frame (a frame); the other bytes are not read.
enum : u32 {
  HUF_HEADER_SIZE = 16,
  HUF_NODE_SIZE = 12,
  HUF_MAX_SYMBOLS = 65536,  // symbols are u16
};
u32 HufHeaderSymbols(const u8* header);
u32 HufHeaderSize(const u8* header);
void HufStoreHeader(u32 symbols, u32 size, u8* header);  // symbol size 16, the rest 0

// The tree data: the u32 root index, then 2N + 2 node records of 12 bytes (u32 not read, the
// u32 child of a 0 bit, the u32 child of a 1 bit). An index above N is a record of the table,
// one below N a symbol, N itself the end.
u32 HufTreeDataSize(u32 symbols);  // 4 + (2N + 2) x 12

// Frees the loaded tree, then loads the tree of these data (MID_HUFF). A tree whose N is 0 or
// above HUF_MAX_SYMBOLS, whose data are shorter than its records, or whose root or a child lies
// beyond the table is refused: EC_DECRUSHER, and no tree is loaded. A failed allocation is
// fatal.
u16 HufLoadTree(MEMHANDLE tree_data, const u8* header);
// Decodes the source block into the destination's u16 symbols with the loaded tree, polling the
// sound before and after; a full destination stops it. 0; EC_HUFF_NO_NODE_TABLE (the
// destination untouched) without a tree; EC_DECRUSHER for a block whose N is not the tree's or
// whose stream runs out or leaves the table.
u16 HufDecodeBlock(MEMHANDLE source, MEMHANDLE destination, const u8* header);
void HufFreeTree();
// N of the loaded tree; 0 without one.
u32 HufGetSymbolCount();

// Back to the state at process start (for tests).
void HufResetModule();
