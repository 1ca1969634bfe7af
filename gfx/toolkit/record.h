// Records a window keeps in its class-data words: each a block of the record's memory id,
// named by the word. Controls copy their records out and back (memory blocks are only 2-byte
// aligned); the text and bitmap records, whose members keep that alignment, are also used in
// place.
#pragma once

#include <cstring>

#include "core/error.h"
#include "core/types.h"

// The block of class-data word n when it is a block of that memory id; else 0.
MEMHANDLE WinFindRecord(u16 window, u16 n, u8 memory_id);
// The same; a word that holds no such block is the fatal error EC_BAD_WINDOW_HANDLE.
MEMHANDLE WinGetRecord(u16 window, u16 n, u8 memory_id);
// The record of word n, made zero-filled of that size when the word holds none: its block, or
// 0 with the error in *status: the memory manager's, or EC_BAD_WINDOW_HANDLE for a window
// without room for the word and (fatal) for a word that holds a block of another kind.
MEMHANDLE WinMakeRecord(u16 window, u16 n, u8 memory_id, u32 size, u16* status);

// Copies of a record: false (out zero-filled, nothing written) for a block smaller than the
// record or none.
bool WinReadRecordBytes(MEMHANDLE block, void* out, u32 size);
bool WinWriteRecordBytes(MEMHANDLE block, const void* in, u32 size);

// A control's record in class-data word 0, which must be of that memory id (else fatal).
template <class T>
bool WinReadControl(u16 window, u8 memory_id, T* out) {
  return WinReadRecordBytes(WinGetRecord(window, 0, memory_id), out, sizeof(T));
}
template <class T>
void WinWriteControl(u16 window, u8 memory_id, const T& in) {
  WinWriteRecordBytes(WinGetRecord(window, 0, memory_id), &in, sizeof(T));
}
// A zero-filled record of that type and memory id into class-data word 0; an allocation
// failure is fatal.
template <class T>
void WinAllocControl(u16 window, u8 memory_id) {
  u16 status = 0;
  WinMakeRecord(window, 0, memory_id, sizeof(T), &status);
  if (status && status != EC_BAD_WINDOW_HANDLE) ErrFatal(status);
}

// A record used in place: null unless the block is of that memory id and holds a T.
u8* WinRecordBytes(MEMHANDLE block, u8 memory_id, u32 size);
template <class T>
T* WinRecordIn(MEMHANDLE block, u8 memory_id) {
  static_assert(alignof(T) <= 2, "records are used in place in blocks aligned to 2 bytes");
  return reinterpret_cast<T*>(WinRecordBytes(block, memory_id, sizeof(T)));
}
