// Pending core services (see pending.h).
#include "core/pending.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace {
// Memory manager: the budget the start-up asks for, and one heap block per handle.
const u16 MEM_FIRST_HANDLE = 21;
const u16 MEM_RECORDS = 2000;
struct MEM_PENDING_BLOCK {
  std::vector<u8> data;
  u8 id = 0;
  bool used = false;
  bool locked = false;
};
MEM_PENDING_BLOCK mem_blocks[MEM_RECORDS];
u16 mem_initialised = 0;
u16 mem_class = 4;
u32 mem_budget = 0;

MEM_PENDING_BLOCK* MemBlock(MEMHANDLE handle) {
  if (handle < MEM_FIRST_HANDLE || handle >= MEM_FIRST_HANDLE + MEM_RECORDS ||
      !mem_blocks[handle - MEM_FIRST_HANDLE].used) {
    ErrFatal(EC_BAD_HANDLE);
    return nullptr;
  }
  return &mem_blocks[handle - MEM_FIRST_HANDLE];
}

// Settings: the stored paths, the language and the data set's installed mark.
const u32 CFG_PATH_SIZE = 120;
const char* const cfg_sub_folders[PTH_COUNT] = {"DATA\\",    "DATA\\",  "coursexx\\",
                                                "SWINGS\\",  "DATA\\PLAYERS\\", "LESSONS\\",
                                                "SFX\\",     "VERDANT\\"};
const char* const cfg_language_codes[] = {"ENG", "GER", "FRE", "SPA", "ITA"};
char cfg_paths[PTH_COUNT][CFG_PATH_SIZE];
u16 cfg_language = 0;
u16 cfg_data_installed = 0;

// Options at their defaults.
const u16 opt_defaults[OPT_COUNT] = {0,   1,   0,  1,   1,   1, 1, 1, 1, 1, 1, 1, 0, 100,
                                     100, 35,  100, 100, 1, 1, 1, 1, 1, 1, 1, 100, 33};
u16 opt_values[OPT_COUNT];
bool opt_ready = false;

void OptReady() {
  if (opt_ready) return;
  std::memcpy(opt_values, opt_defaults, sizeof opt_values);
  opt_ready = true;
}
}  // namespace

u16 MemSelectMode() { return 1; }

u16 MemInit(i32 minimum, u32 maximum) {
  (void)minimum;
  mem_budget = maximum;
  mem_initialised = 1;
  return 0;
}

u16 MemIsInitialised() { return mem_initialised; }
u16 MemGetMemoryClass() { return mem_class; }
void MemRestore() { mem_initialised = 0; }
void MemPendingSetMemoryClass(u16 memory_class) { mem_class = memory_class; }

u32 MemGetFreeMemory() {
  u32 used = 0;
  for (const MEM_PENDING_BLOCK& b : mem_blocks)
    if (b.used) used += static_cast<u32>(b.data.size()) + 4;
  return used < mem_budget ? mem_budget - used : 0;
}

u16 MemAllocateMemory(u32 size, MEMHANDLE* handle, void** pointer, u8 memory_id, u8 flags) {
  if (size == 0) return EC_ZERO_SIZE;
  for (u16 i = 0; i < MEM_RECORDS; ++i) {
    MEM_PENDING_BLOCK& b = mem_blocks[i];
    if (b.used) continue;
    b.data.assign(size, 0);
    b.id = memory_id;
    b.used = true;
    b.locked = (flags & MEM_LOCKED) != 0;
    *handle = static_cast<MEMHANDLE>(i + MEM_FIRST_HANDLE);
    *pointer = b.data.data();
    return 0;
  }
  return EC_TOO_MANY_BLOCKS;
}

u16 MemGetPointerFromID(MEMHANDLE handle, void** pointer) {
  MEM_PENDING_BLOCK* b = MemBlock(handle);
  *pointer = b ? b->data.data() : nullptr;
  return b ? 0 : EC_BAD_HANDLE;
}

void MemFreeMemory(MEMHANDLE* handle) {
  if (*handle < MEM_FIRST_HANDLE) return;
  if (MEM_PENDING_BLOCK* b = MemBlock(*handle)) *b = MEM_PENDING_BLOCK{};
  *handle = 0;
}

u16 MemReallocMemory(MEMHANDLE* handle, i32 size) {
  if (size < 1) return EC_ZERO_SIZE;
  void* pointer;
  if (*handle == 0) return MemAllocateMemory(static_cast<u32>(size), handle, &pointer, MID_REMEM, 0);
  MEM_PENDING_BLOCK* b = MemBlock(*handle);
  if (!b) return EC_BAD_HANDLE;
  if (b->locked) return EC_REALLOC_LOCKED;
  b->data.resize(static_cast<u32>(size));
  return 0;
}

u16 MemEnsureSize(MEMHANDLE* handle, u32 size) {
  void* pointer;
  if (*handle == 0) return MemAllocateMemory(size, handle, &pointer, MID_MMEM, 0);
  if (MemGetSizeofMemoryBlock(*handle) < size) return MemReallocMemory(handle, static_cast<i32>(size));
  return 0;
}

u32 MemGetSizeofMemoryBlock(MEMHANDLE handle) {
  MEM_PENDING_BLOCK* b = MemBlock(handle);
  return b ? static_cast<u32>(b->data.size()) : 0;
}

u16 MemSetMemoryID(MEMHANDLE handle, u8 memory_id) {
  if (MEM_PENDING_BLOCK* b = MemBlock(handle)) b->id = memory_id;
  return 0;
}

u16 MemGetMemoryID(MEMHANDLE handle, u8* memory_id) {
  if (MEM_PENDING_BLOCK* b = MemBlock(handle)) *memory_id = b->id;
  return 0;
}

void MemSetMemoryIDIfUnset(MEMHANDLE handle, u8 memory_id) {
  MEM_PENDING_BLOCK* b = MemBlock(handle);
  if (b && (b->id == 0 || b->id == MID_MMEM || b->id >= 117)) b->id = memory_id;
}

u16 MemLockMemoryBlock(MEMHANDLE handle) {
  if (handle >= MEM_FIRST_HANDLE)
    if (MEM_PENDING_BLOCK* b = MemBlock(handle)) b->locked = true;
  return 0;
}

u16 MemUnLockMemoryBlock(MEMHANDLE handle) {
  if (handle >= MEM_FIRST_HANDLE)
    if (MEM_PENDING_BLOCK* b = MemBlock(handle)) b->locked = false;
  return 0;
}

u16 MemIsMemoryLocked(MEMHANDLE handle) {
  if (handle < MEM_FIRST_HANDLE) return 1;
  MEM_PENDING_BLOCK* b = MemBlock(handle);
  return b && b->locked ? 1 : 0;
}

void MemDisableAllocation(u16 on) { (void)on; }

u16 MemDuplicateBlock(MEMHANDLE source, MEMHANDLE* copy) {
  MEM_PENDING_BLOCK* s = MemBlock(source);
  if (!s) return EC_BAD_HANDLE;
  std::vector<u8> data = s->data;
  void* pointer;
  u16 status = MemAllocateMemory(static_cast<u32>(data.size()), copy, &pointer, s->id, 0);
  if (status == 0) std::memcpy(pointer, data.data(), data.size());
  return status;
}

void MemDumpDefragInfo(u16 to_file) { (void)to_file; }
void MemDebugHook() {}

u32 TimGetTicks() { return static_cast<u32>(static_cast<u64>(PltClockMs() * 1193.046)); }

u16 CdrIdentifyCourseDisc() {
  char pattern[CFG_PATH_SIZE + 16];
  std::snprintf(pattern, sizeof pattern, "%scourse*", PthGetPath(PTH_CD));
  FIL_FIND_RECORD record;
  u16 search;
  if (!FilFindFirst(pattern, FIL_FIND_FOLDERS, &record, &search)) return EC_NO_VALID_CD;
  // The folder's last two characters give the course; a disc with its HOLE01 is disc 1.
  size_t length = std::strlen(record.name);
  CdrSetCourseNumber(
      length >= 2 ? static_cast<u32>(std::strtoul(record.name + length - 2, nullptr, 10)) : 0);
  char hole[sizeof pattern + 256];
  std::snprintf(hole, sizeof hole, "%s%s\\HOLE01", PthGetPath(PTH_CD), record.name);
  CdrSetDiscState(FilStatAnyDrive(hole) == 0 ? 1 : 2);
  return 0;
}

u16 CfgLoadSettings() {
  // The defaults, with the current folder as the program folder.
  std::memset(cfg_paths, 0, sizeof cfg_paths);
  char program[CFG_PATH_SIZE];
  PltGetCurrentFolder(program, sizeof program);
  size_t length = std::strlen(program);
  if (length && program[length - 1] == '\\') program[length - 1] = 0;
  for (u16 i = 0; i < PTH_COUNT; ++i)
    CfgSetPath(i, (std::string(program) + "\\" + cfg_sub_folders[i]).c_str());
  std::strcpy(cfg_paths[PTH_SOUND], "SFX\\");
  u8 cd = CdrGetFirstCdDrive();
  CfgSetCdDrive(cd == CDR_NO_CD_DRIVE ? 0 : static_cast<char>(cd));
  cfg_language = 0;
  cfg_data_installed = 1;
  return 0;
}

const char* CfgGetPath(u16 index) { return index < PTH_COUNT ? cfg_paths[index] : ""; }

void CfgSetPath(u16 index, const char* text) {
  if (index < PTH_COUNT) std::snprintf(cfg_paths[index], CFG_PATH_SIZE, "%s", text);
}

u16 CfgIsDataInstalled() { return cfg_data_installed; }
void CfgSetDataInstalled() { cfg_data_installed = 1; }
void CfgClearDataInstalled() { cfg_data_installed = 0; }
const char* CfgGetLanguageCode() { return cfg_language_codes[cfg_language]; }
void CfgGetCommentaryLanguageCode(char* buffer) { std::strcpy(buffer, "ENG"); }
char CfgGetCdDriveLetter() { return cfg_paths[PTH_CD][0]; }

void CfgSetCdDrive(char letter) {
  if (letter)
    std::snprintf(cfg_paths[PTH_CD], CFG_PATH_SIZE, "%c:\\VERDANT\\", letter);
  else
    cfg_paths[PTH_CD][0] = 0;
}

void CfgPendingSetLanguage(u16 language) {
  if (language < sizeof cfg_language_codes / sizeof cfg_language_codes[0]) cfg_language = language;
}

u16 OptLoadOptions() {
  OptReady();
  return 0;
}

u16 OptGetOption(u16 number) {
  OptReady();
  return number < OPT_COUNT ? opt_values[number] : 0;
}

void OptSetOption(u16 number, u16 value) {
  OptReady();
  if (number < OPT_COUNT) opt_values[number] = value;
}

void PreInit() {}
void PreShutdown() {}

void CorePendingReset() {
  for (MEM_PENDING_BLOCK& b : mem_blocks) b = MEM_PENDING_BLOCK{};
  mem_initialised = 0;
  mem_class = 4;
  mem_budget = 0;
  opt_ready = false;
  std::memset(cfg_paths, 0, sizeof cfg_paths);
  cfg_language = 0;
  cfg_data_installed = 0;
}
