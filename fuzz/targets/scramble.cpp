// Scrambled files: loaded whole and unscrambled; a block that unscrambles is scrambled again
// and must unscramble to the same plain bytes.
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "fuzz/harness.h"

namespace {
// Returns a copy, so the plain bytes kept in Body stay comparable after the block is scrambled and
// unscrambled again.
std::string Bytes(MEMHANDLE block, u32 size) {
  void* pointer = nullptr;
  if (MemGetPointerFromID(block, &pointer) != 0) FuzzFault("a block has no memory");
  return std::string(static_cast<const char*>(pointer), size);
}

void Body(const u8*, size_t size) {
  char name[] = "C:\\DATA\\FUZZ.DAT";
  MEMHANDLE block = 0;
  if (!FilLoadWhole(name, &block, 0)) return;
  u32 length = FilLastLoadSize();
  if (length != size) FuzzFault("the file did not load whole");
  if (EncDecryptBlock(&block, &length) == 0) {
    // Scrambling adds ENC_OVERHEAD bytes, so the plain length plus that overhead must give back
    // the input's size.
    if (length + ENC_OVERHEAD != size) FuzzFault("the plain block has the wrong size");
    const std::string plain = Bytes(block, length);
    // Both calls update block and length, and || stops at the first failure, so the bytes are
    // compared only after both succeed.
    if (EncEncryptBlock(&block, &length) != 0 || EncDecryptBlock(&block, &length) != 0 ||
        Bytes(block, length) != plain)
      FuzzFault("a block scrambled again does not unscramble to its plain bytes");
  }
  // Also reached when the first unscrambling is refused, so the loaded block is released either
  // way.
  MemFreeMemory(&block);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "DATA/FUZZ.DAT", data, size, Body);
}
