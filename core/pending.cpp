// Pending core services (see pending.h).
#include "core/pending.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/system.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace {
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

// Display and input: nothing to set up; tests choose the answers.
u32 dsp_init_result = 1;
u32 inp_init_result = 1;
u16 inp_keyboard_installed = 0;

// The vertical blank: 60 a second, blank n at the first millisecond not before n x 1000/60.
const u64 DSP_BLANKS_PER_SECOND = 60;

// The report-interval measurement's bounds and previous intervals, in ticks.
const u32 INP_INTERVAL_BOUND = 0x10000000;
const i32 INP_INTERVAL_START = 65536;
u32 inp_interval_lower = 0;
u32 inp_interval_upper = 0;
i32 inp_interval_previous1 = 0;
i32 inp_interval_previous2 = 0;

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

u32 PrtCreateMainWindow(void* instance) {
  (void)instance;
  return 1;
}
void PrtDestroyMainWindow() {}
void PrtKillMainWindowTimer() {}

u32 DspInit(u32 full_screen, u32 reserved) {
  (void)full_screen;
  (void)reserved;
  return dsp_init_result;
}
void DspRelease() {}
void DspPendingSetInitResult(u32 result) { dsp_init_result = result; }

u16 InpMouseReset() { return 0; }
u16 InpRemoveMouse() { return 0; }
u32 InpInitDirectInput() { return inp_init_result; }
void InpReleaseDirectInput() { inp_keyboard_installed = 0; }
u16 InpInstallKeyboard() {
  inp_keyboard_installed = 1;
  return 0;
}
void InpRemoveKeyboard() { inp_keyboard_installed = 0; }
u16 InpIsKeyboardInstalled() { return inp_keyboard_installed; }
void InpPendingSetInitResult(u32 result) { inp_init_result = result; }

u32 DspWaitVerticalBlank() {
  u64 blank = static_cast<u64>(PltClockMs()) * DSP_BLANKS_PER_SECOND / 1000 + 1;
  u64 at = (blank * 1000 + DSP_BLANKS_PER_SECOND - 1) / DSP_BLANKS_PER_SECOND;
  PltClockWaitUntil(static_cast<u32>(at));
  return 1;
}

void InpStartReportInterval() {
  inp_interval_lower = inp_interval_upper = INP_INTERVAL_BOUND;
  inp_interval_previous1 = inp_interval_previous2 = INP_INTERVAL_START;
}

void InpPendingGetReportInterval(u32* lower, u32* upper, i32* previous1, i32* previous2) {
  *lower = inp_interval_lower;
  *upper = inp_interval_upper;
  *previous1 = inp_interval_previous1;
  *previous2 = inp_interval_previous2;
}

void CorePendingReset() {
  opt_ready = false;
  dsp_init_result = inp_init_result = 1;
  inp_keyboard_installed = 0;
  inp_interval_lower = inp_interval_upper = 0;
  inp_interval_previous1 = inp_interval_previous2 = 0;
}
