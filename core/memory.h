// Memory blocks owned through 16-bit handles, each tagged with the owner's memory id and
// guarded by a word before and after its data.
#pragma once

#include "core/types.h"

// Owner tags of blocks (the report prints their names).
enum : u8 {
  MID_BITMAP = 1,
  MID_TEXT = 2,
  MID_TEXTINFO = 3,
  MID_DATA = 4,
  MID_USER1 = 5,
  MID_INTHANDLER = 6,
  MID_LISTBOX = 9,
  MID_SCROLLBAR = 10,
  MID_DRMDATA = 12,
  MID_CMNT_PP = 13,
  MID_CMNTDSFX1 = 14,
  MID_CMNTDSFX2 = 15,
  MID_CMNTRULE = 16,
  MID_CMNTSLIST = 17,
  MID_CMNT_SPARE = 18,
  MID_KTZTMP_TEST = 19,
  MID_IPXDATA = 20,
  MID_MAT1 = 21,
  MID_MAT2 = 22,
  MID_MAT3 = 23,
  MID_MAT4 = 24,
  MID_GRID6 = 25,
  MID_ZB1 = 26,
  MID_ZB2 = 27,
  MID_ZB3 = 28,
  MID_GRID1 = 29,
  MID_GRID2 = 30,
  MID_GRID3 = 31,
  MID_GRID4 = 32,
  MID_GRID5 = 33,
  MID_SCREEN = 34,
  MID_PLYR = 35,
  MID_HUFF = 36,
  MID_GCONF = 37,
  MID_PREF = 38,
  MID_RDJPEG = 39,
  MID_QCB = 40,
  MID_IMGRD = 41,
  MID_PEGG = 42,
  MID_SWING = 43,
  MID_MEM = 44,
  MID_PLANV = 45,
  MID_FLAGP = 46,
  MID_VBE = 47,
  MID_PHOTO = 48,
  MID_GAME = 49,
  MID_CHOOSE = 50,
  MID_VID = 51,
  MID_WIN = 52,
  MID_SLIDERBAR = 54,
  MID_SLDARROW = 55,
  MID_RADIO_B = 56,
  MID_COURSE = 57,
  MID_RECT_INFO = 58,
  MID_CRUSHER = 59,
  MID_SAVING = 60,
  MID_MAT5 = 61,
  MID_MAT6 = 62,
  MID_MAT7 = 63,
  MID_MAT8 = 64,
  MID_MAT9 = 65,
  MID_RAVL = 66,
  MID_MAT10 = 67,
  MID_MAT11 = 68,
  MID_MAT12 = 69,
  MID_MAT13 = 70,
  MID_MAT14 = 71,
  MID_PRFSIMPLE = 72,
  MID_FILELOAD = 73,
  MID_FEEDBACK = 74,
  MID_STBOX = 75,
  MID_STTXTWIN = 76,
  MID_QSTART = 77,
  MID_MAT15 = 78,
  MID_MAT16 = 79,
  MID_MAT17 = 80,
  MID_MAT18 = 81,
  MID_MAT19 = 82,
  MID_MAT20 = 83,
  MID_PCSPC = 84,
  MID_KTZ1DATA = 85,
  MID_KTZ2DATA = 86,
  MID_KTZ3DATA = 87,
  MID_KTZ4DATA = 88,
  MID_KTZ5DATA = 89,
  MID_REMEM = 90,
  MID_MMEM = 91,
  MID_IPX = 92,
  MID_TCPIP = 93,
  MID_DIRE = 94,
  MID_LOOKUP = 95,
  MID_LSERVER = 96,
  MID_LCLIENT = 97,
  MID_GSERVER = 98,
  MID_GCLIENT = 100,
  MID_NETCOMM = 101,
  MID_INTERNAL = 102,
  MID_LOADDRV = 103,
  MID_QUEUE = 104,
  MID_LINKBOOK = 105,
  MID_NETLIST = 106,
  MID_NETQUEUES = 107,
  MID_CHATLIST = 108,
  MID_NETCHAT = 109,
  MID_NETUSE5 = 110,
  MID_NETUSE6 = 111,
  MID_NETUSE7 = 112,
  MID_NETUSE8 = 113,
  MID_NETUSE9 = 114,
  MID_NETUSE10 = 115,
  MID_FLOWCON = 116,
};

// Allocation flags.
enum : u8 { MEM_LOCKED = 2 };

u16 MemSelectMode();
u16 MemInit(i32 minimum, u32 maximum);
u16 MemIsInitialised();
void MemRestore();
u16 MemGetMemoryClass();
u16 MemAllocateMemory(u32 size, MEMHANDLE* handle, void** pointer, u8 memory_id, u8 flags);
u16 MemGetPointerFromID(MEMHANDLE handle, void** pointer);
void MemFreeMemory(MEMHANDLE* handle);
u16 MemReallocMemory(MEMHANDLE* handle, i32 size);
u16 MemEnsureSize(MEMHANDLE* handle, u32 size);
u32 MemGetSizeofMemoryBlock(MEMHANDLE handle);
u32 MemGetFreeMemory();
u16 MemSetMemoryID(MEMHANDLE handle, u8 memory_id);
u16 MemGetMemoryID(MEMHANDLE handle, u8* memory_id);
void MemSetMemoryIDIfUnset(MEMHANDLE handle, u8 memory_id);
u16 MemLockMemoryBlock(MEMHANDLE handle);
u16 MemUnLockMemoryBlock(MEMHANDLE handle);
u16 MemIsMemoryLocked(MEMHANDLE handle);
void MemDisableAllocation(u16 on);
u16 MemDuplicateBlock(MEMHANDLE source, MEMHANDLE* copy);
void MemDumpDefragInfo(u16 to_file);
void MemDebugHook();

// The runtime heap the blocks come from. Tests put their own in place (fixed addresses for
// the report, refusals); null restores the runtime heap.
struct MEM_HEAP {
  void* (*allocate)(size_t size);
  void* (*resize)(void* block, size_t size);
  void (*release)(void* block);
};
void MemSetHeap(const MEM_HEAP* heap);

// The blocks in use with that memory id (for tests).
u16 MemCountBlocks(u8 memory_id);
// Back to the state at process start, every block released (for tests).
void MemResetModule();
