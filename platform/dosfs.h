// DOS-style paths over host folders: drive letters map to host folders, backslashes to
// slashes. The program keeps DOS paths; only this layer sees host paths.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

// What the host says a drive is.
enum : u32 {
  PLT_DRIVE_NO_ROOT = 0,
  PLT_DRIVE_REMOVABLE,
  PLT_DRIVE_FIXED,
  PLT_DRIVE_REMOTE,
  PLT_DRIVE_CDROM,
  PLT_DRIVE_RAMDISK,
  PLT_DRIVE_UNKNOWN,
};

// Drive C: is the host folder the program was started in, a fixed drive; no other drive
// exists until it is mapped.
void PltMapDrive(char letter, const char* host_folder, u32 kind);
u32 PltGetDriveKind(char letter);
void PltResetDrives();

// The current folder as a DOS path ("C:\" at start).
void PltGetCurrentFolder(char* out, u32 size);

// The host path for a DOS path (absolute, rooted, or relative to the current folder).
// False when the drive does not exist or the path would climb above its drive's root.
bool PltHostPath(const char* dos_path, std::string* host_path);

// The entries of a folder (without "." and ".."), sorted by name without regard to case.
struct PLT_DIR_ENTRY {
  std::string name;
  bool is_folder;
};
bool PltListDirectory(const char* dos_folder, std::vector<PLT_DIR_ENTRY>* entries);
