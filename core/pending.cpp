// Pending core services (see pending.h).
#include "core/pending.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "core/system.h"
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

// File layer.
u32 fil_stream_count = 0;

// Paths: the default sub-folders of a program folder that is the current folder.
const char* const pth_defaults[8] = {"DATA\\",    "DATA\\",         "coursexx\\", "SWINGS\\",
                                     "DATA\\PLAYERS\\", "LESSONS\\", "SFX\\",      ""};
char pth_cd_path[16];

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

struct FIL_STREAM {
  std::FILE* file;
  bool text;
};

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

u16 FilFOpen(FIL_STREAM** stream, const char* name, u16 flags) {
  *stream = nullptr;
  std::string host;
  const char* mode = (flags & FIL_APPEND) ? "ab" : (flags & FIL_READ) ? "rb" : "wb";
  std::FILE* file = PltHostPath(name, &host) ? std::fopen(host.c_str(), mode) : nullptr;
  if (!file) {
    if (flags & FIL_FATAL) ErrFatal(EC_OPEN_FILE_NAMED, name);
    return EC_OPEN_FAILED;
  }
  *stream = new FIL_STREAM{file, (flags & FIL_BINARY) == 0};
  ++fil_stream_count;
  return 0;
}

char* FilFGets(char* buffer, i32 max, FIL_STREAM* stream) {
  if (!std::fgets(buffer, max, stream->file)) return nullptr;
  size_t n = std::strlen(buffer);
  if (stream->text && n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
    buffer[n - 2] = '\n';
    buffer[n - 1] = 0;
  }
  return buffer;
}

u32 FilFRead(void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream) {
  return static_cast<u32>(std::fread(buffer, item_size, item_count, stream->file));
}

u32 FilFWrite(const void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream) {
  return static_cast<u32>(std::fwrite(buffer, item_size, item_count, stream->file));
}

void FilFClose(FIL_STREAM* stream) {
  if (!stream) return;
  std::fclose(stream->file);
  delete stream;
  --fil_stream_count;
}

void FilReportOpenFiles() {
  if (fil_stream_count == 0) return;
  std::printf("There are %u files still opened\n", 0u);
  std::printf(" and %u files still fopened.\n\n", fil_stream_count);
}

const char* PthGetPath(u16 index) {
  if (index >= 8) return "";
  if (index != PTH_CD) return pth_defaults[index];
  if (SysCourseDataSwitch == 0) return "";  // the course data path "coursexx\" cut before COURSE
  pth_cd_path[0] = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (CdrGetDriveType(letter) == 2) {
      std::snprintf(pth_cd_path, sizeof pth_cd_path, "%c:\\VERDANT\\", letter);
      break;
    }
  return pth_cd_path;
}

i32 CdrGetDriveType(char letter) {
  switch (PltGetDriveKind(letter)) {
    case PLT_DRIVE_REMOVABLE: return 0;
    case PLT_DRIVE_FIXED: return 1;
    case PLT_DRIVE_CDROM: return 2;
    case PLT_DRIVE_NO_ROOT:
    case PLT_DRIVE_REMOTE:
    case PLT_DRIVE_RAMDISK: return 3;
    default: return 127;
  }
}

void CdrScanDrives() {}

u16 CdrIdentifyCourseDisc() {
  std::vector<PLT_DIR_ENTRY> entries;
  PltListDirectory(PthGetPath(PTH_CD), &entries);
  for (const PLT_DIR_ENTRY& e : entries)
    if (e.is_folder && strncasecmp(e.name.c_str(), "course", 6) == 0) return 0;
  return EC_NO_VALID_CD;
}

void CdrStartHook() {}
void CdrStopHook() {}

u16 CfgLoadSettings() { return 0; }
void CfgGetCommentaryLanguageCode(char* buffer) { std::strcpy(buffer, "ENG"); }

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
}
