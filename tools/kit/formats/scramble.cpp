/*
 * Copies a string into a block of the program's own memory, has the program's encryption work on
 * it there, and copies the result back out.
 */
#include "tools/kit/formats/scramble.h"

#include <cstring>

#include "core/memory.h"
#include "core/scramble.h"

bool DemoScramble(const std::string& plain, std::string* scrambled, std::string* error) {
  // The upper limit leaves room for ENC_OVERHEAD within a signed 32-bit size.
  if (plain.empty() || plain.size() > 0x7FFFFFFF - ENC_OVERHEAD) {
    *error = plain.empty() ? "an empty file cannot be scrambled" : "the file is too large";
    return false;
  }
  MEMHANDLE block = 0;
  void* pointer = nullptr;
  u32 size = static_cast<u32>(plain.size());
  if (MemAllocateMemory(size, &block, &pointer, MID_DATA, 0) != 0) {
    *error = "out of memory";
    return false;
  }
  std::memcpy(pointer, plain.data(), size);
  u16 status = EncEncryptBlock(&block, &size);
  // The encryption takes handle and size by address and may change both, so the pointer is fetched
  // again before the copy.
  if (status == 0) status = MemGetPointerFromID(block, &pointer);
  if (status == 0) scrambled->assign(static_cast<const char*>(pointer), size);
  MemFreeMemory(&block);
  if (status) *error = "the scrambler failed with code " + std::to_string(status);
  return status == 0;
}
