/*
 * Holds one Huffman tree and decodes coded blocks with it into u16 symbols. HufLoadTree checks the
 * tree data, copies the node records into a block of its own and keeps the root and the symbol
 * count. HufDecodeBlock hands these to HufDecodeToWords, so a tree must be loaded first.
 */
#include "video/huffman.h"

#include <cstring>

#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/soundhook.h"

namespace {
const u32 HUF_SYMBOLS_OFFSET = 2, HUF_SIZE_OFFSET = 6, HUF_BITS_OFFSET = 1;
const u8 HUF_SYMBOL_BITS = 16;
const u32 HUF_ROOT_BYTES = 4;

// A zero handle means no tree is loaded; the root and the symbol count have a meaning only beside
// a handle.
MEMHANDLE huf_nodes = 0;
u32 huf_root = 0;
u32 huf_symbols = 0;

// Little-endian and byte by byte, so the header's fields at the unaligned offsets 2 and 6 can be
// read: 10 01 00 00 (hex) gives 272.
u32 HufRead32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
void HufWrite32(u8* p, u32 v) {
  for (u32 i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

u32 HufNodeCount(u32 symbols) { return 2 * symbols + 2; }

// Every child of the records, and the root, names a record of the table.
bool HufIndicesInTable(u32 root, const u8* records, u32 count) {
  if (root >= count) return false;
  for (u32 n = 0; n < count; ++n)
    if (HufRead32(records + n * HUF_NODE_SIZE + 4) >= count ||
        HufRead32(records + n * HUF_NODE_SIZE + 8) >= count)
      return false;
  return true;
}
}  // namespace

u32 HufHeaderSymbols(const u8* header) { return HufRead32(header + HUF_SYMBOLS_OFFSET); }
u32 HufHeaderSize(const u8* header) { return HufRead32(header + HUF_SIZE_OFFSET); }

void HufStoreHeader(u32 symbols, u32 size, u8* header) {
  std::memset(header, 0, HUF_HEADER_SIZE);
  header[HUF_BITS_OFFSET] = HUF_SYMBOL_BITS;
  HufWrite32(header + HUF_SYMBOLS_OFFSET, symbols);
  HufWrite32(header + HUF_SIZE_OFFSET, size);
}

u32 HufTreeDataSize(u32 symbols) { return HUF_ROOT_BYTES + HufNodeCount(symbols) * HUF_NODE_SIZE; }

u16 HufLoadTree(MEMHANDLE tree_data, const u8* header) {
  HufFreeTree();
  const u32 symbols = HufHeaderSymbols(header);
  // The bound comes before the size sum: at 65536 symbols the data take 4 + 131074 x 12 = 1572892
  // bytes, while a much larger count could wrap the u32 product and pass the length test.
  if (symbols == 0 || symbols > HUF_MAX_SYMBOLS) return EC_DECRUSHER;
  void* data = nullptr;
  if (MemGetPointerFromID(tree_data, &data) != 0) return EC_DECRUSHER;
  const u32 count = HufNodeCount(symbols);
  if (HufTreeDataSize(symbols) > MemGetSizeofMemoryBlock(tree_data)) return EC_DECRUSHER;
  const u8* bytes = static_cast<const u8*>(data);
  const u32 root = HufRead32(bytes);
  // Reads every record, so it must follow the length test.
  if (!HufIndicesInTable(root, bytes + HUF_ROOT_BYTES, count)) return EC_DECRUSHER;

  void* nodes = nullptr;
  if (MemAllocateMemory(count * HUF_NODE_SIZE, &huf_nodes, &nodes, MID_HUFF, 0) != 0) {
    MemFreeMemory(&huf_nodes);
    ErrFatalF("Error allocating nodes array\n");
    return EC_HEAP_ALLOC;
  }
  std::memcpy(nodes, bytes + HUF_ROOT_BYTES, count * HUF_NODE_SIZE);
  huf_root = root;
  huf_symbols = symbols;
  return 0;
}

u16 HufDecodeBlock(MEMHANDLE source, MEMHANDLE destination, const u8* header) {
  void* nodes = nullptr;
  if (!huf_nodes || MemGetPointerFromID(huf_nodes, &nodes) != 0) return EC_HUFF_NO_NODE_TABLE;
  if (HufHeaderSymbols(header) != huf_symbols) return EC_DECRUSHER;
  void* from = nullptr;
  void* to = nullptr;
  if (MemGetPointerFromID(source, &from) != 0 || MemGetPointerFromID(destination, &to) != 0)
    return EC_BAD_HANDLE;
  SndPoll();
  // The source is bounded in bytes, the destination in u16 symbols, hence its size halved.
  const u16 status =
      HufDecodeToWords(huf_root, static_cast<const u8*>(from), MemGetSizeofMemoryBlock(source),
                       static_cast<u16*>(to), MemGetSizeofMemoryBlock(destination) / 2,
                       static_cast<const u8*>(nodes), HufNodeCount(huf_symbols), huf_symbols);
  SndPoll();
  return status;
}

void HufFreeTree() {
  MemFreeMemory(&huf_nodes);
  huf_root = huf_symbols = 0;
}

u32 HufGetSymbolCount() { return huf_symbols; }

void HufResetModule() {
  // The handle is forgotten, not freed as in HufFreeTree.
  huf_nodes = 0;
  huf_root = huf_symbols = 0;
}
