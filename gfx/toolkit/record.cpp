/*
 * Ties memory blocks to windows through their class-data words. A handle found in a word counts as
 * a record only when the memory manager reports the expected id for its block, and bytes are
 * reached through WinBlockPointer with the size wanted.
 */
#include "gfx/toolkit/record.h"

#include "core/error.h"
#include "core/memory.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
// 0 stands for no block or a failed lookup, so a record kind needs a nonzero id.
u8 WinBlockId(MEMHANDLE block) {
  u8 id = 0;
  return block && MemGetMemoryID(block, &id) == 0 ? id : 0;
}
}  // namespace

MEMHANDLE WinFindRecord(u16 window, u16 n, u8 memory_id) {
  const MEMHANDLE block = WinGetClassWord(window, n);
  return WinBlockId(block) == memory_id ? block : MEMHANDLE{0};
}

MEMHANDLE WinGetRecord(u16 window, u16 n, u8 memory_id) {
  if (MEMHANDLE block = WinFindRecord(window, n, memory_id)) return block;
  ErrFatal(EC_BAD_WINDOW_HANDLE);
  return 0;
}

MEMHANDLE WinMakeRecord(u16 window, u16 n, u8 memory_id, u32 size, u16* status) {
  *status = 0;
  const MEMHANDLE word = WinGetClassWord(window, n);
  // A record already there is returned with its contents, not cleared again.
  if (word && WinBlockId(word) == memory_id && WinBlockPointer(word, size)) return word;
  if (word) {
    ErrFatal(EC_BAD_WINDOW_HANDLE);
    *status = EC_BAD_WINDOW_HANDLE;
    return 0;
  }
  MEMHANDLE block = 0;
  void* p = nullptr;
  if ((*status = MemAllocateMemory(size, &block, &p, memory_id, 0)) != 0) return 0;
  std::memset(p, 0, size);
  WinSetClassWord(window, n, block);
  // Reading the word back shows whether it was stored; if not, nothing names the block and it is
  // freed here.
  if (WinGetClassWord(window, n) != block) {  // no room for it (only during shutdown)
    MemFreeMemory(&block);
    *status = EC_BAD_WINDOW_HANDLE;
    return 0;
  }
  return block;
}

bool WinReadRecordBytes(MEMHANDLE block, void* out, u32 size) {
  std::memset(out, 0, size);
  const u8* p = WinBlockPointer(block, size);
  if (!p) return false;
  std::memcpy(out, p, size);
  return true;
}

bool WinWriteRecordBytes(MEMHANDLE block, const void* in, u32 size) {
  u8* p = WinBlockPointer(block, size);
  if (!p) return false;
  std::memcpy(p, in, size);
  return true;
}

u8* WinRecordBytes(MEMHANDLE block, u8 memory_id, u32 size) {
  if (WinBlockId(block) != memory_id) return nullptr;
  return WinBlockPointer(block, size);
}
