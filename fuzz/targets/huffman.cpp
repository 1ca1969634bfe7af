// The Huffman decoder of the video frames: a clip's tree (its 16-byte block header, then the
// tree data of the size the header gives) and, after it, a frame's block header and coded
// stream, decoded into a frame of the size that header gives (at most a screen's). A refused
// tree must leave none loaded; the decode ends normally or as a corrupt stream.
#include <algorithm>
#include <cstring>

#include "core/error.h"
#include "core/memory.h"
#include "fuzz/harness.h"
#include "video/huffman.h"

namespace {
const u32 FUZZ_MAX_WORDS = 640 * 480;

MEMHANDLE FuzzBlock(const u8* bytes, u32 size) {
  MEMHANDLE block = 0;
  void* p = nullptr;
  if (MemAllocateMemory(size, &block, &p, MID_VID, 0) != 0) FuzzFault("cannot make a block");
  if (bytes) std::memcpy(p, bytes, size);
  return block;
}

void Body(const u8* data, size_t size) {
  if (size < 2 * HUF_HEADER_SIZE + 2) return;
  const u8* tree_header = data;
  const size_t left = size - 2 * HUF_HEADER_SIZE - 1;
  const u32 tree_size = static_cast<u32>(std::clamp<size_t>(HufHeaderSize(tree_header), 1, left));
  MEMHANDLE tree = FuzzBlock(data + HUF_HEADER_SIZE, tree_size);
  const u16 loaded = HufLoadTree(tree, tree_header);
  MemFreeMemory(&tree);
  if (loaded != 0) {
    if (MemCountBlocks(MID_HUFF) != 0) FuzzFault("a refused tree stays loaded");
    return;
  }
  const u8* frame_header = data + HUF_HEADER_SIZE + tree_size;
  const u8* stream = frame_header + HUF_HEADER_SIZE;
  const u32 words = std::clamp<u32>(HufHeaderSize(frame_header) / 2, 1, FUZZ_MAX_WORDS);
  MEMHANDLE source = FuzzBlock(stream, static_cast<u32>(data + size - stream));
  MEMHANDLE destination = FuzzBlock(nullptr, words * 2);
  const u16 status = HufDecodeBlock(source, destination, frame_header);
  if (status != 0 && status != EC_DECRUSHER) FuzzFault("the decode failed with a tree loaded");
  MemFreeMemory(&source);
  MemFreeMemory(&destination);
  HufFreeTree();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FUZZ.HUF", data, size, Body);
}
