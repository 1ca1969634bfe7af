// The virtual DOS file system: drive letters mapped to host folders, a current drive with a
// current folder per drive, backslash paths resolved without regard to case, DOS text mode,
// sorted wildcard searches and drive queries. The program keeps DOS paths; only this layer
// sees host paths, and no path leaves its drive's host folder.
#pragma once

#include <string>

#include "platform/types.h"

// What the host says a drive is.
enum : u32 {
  PLT_DRIVE_NO_ROOT = 0,  // no such drive
  PLT_DRIVE_REMOVABLE,
  PLT_DRIVE_FIXED,
  PLT_DRIVE_REMOTE,
  PLT_DRIVE_CDROM,
  PLT_DRIVE_RAMDISK,
  PLT_DRIVE_UNKNOWN,
};

// The drive table. Until it is set, the first use reads it from VERDANT_DRIVES ("X=class:folder"
// entries separated by ';'), and without that variable takes the default: C: the folder the
// program was started in (fixed), D: its sibling folder "cd" when there is one (CD-ROM).
// Returns the number of entries that were refused (each is named on standard error).
u32 PltConfigureDrives(const char* table, const char* start_folder);
// Maps one drive (an empty or null folder removes it); its current folder becomes its root.
void PltMapDrive(char letter, const char* host_folder, u32 kind);
// An empty table: no drive, C: current, every current folder at its root, no sync recorder (for
// tests).
void PltResetDrives();
u32 PltGetDriveKind(char letter);

// The current drive, and making another drive current (false when it does not exist). Each
// drive keeps its own current folder.
char PltGetCurrentDrive();
bool PltSetCurrentDrive(char letter);
// The current folder of the current drive as a DOS path ("C:\" at start).
void PltGetCurrentFolder(char* out, u32 size);
// Changes the current folder of the path's drive (not the current drive); false when the path
// names no folder.
bool PltChangeFolder(const char* dos_path);

// The host path for a DOS path: absolute ("C:\A"), on a drive's current folder ("C:A"), from
// the current drive's root ("\A") or relative to the current folder ("A"); '\' and '/' both
// separate. Every existing component is matched without regard to case (an exact match wins,
// else the first in sorted order); components that do not exist keep the case given. False when
// the drive letter is outside A-Z or not mapped, or when ".." would climb above the drive's root.
bool PltHostPath(const char* dos_path, std::string* host_path);

// DOS attributes of search results: folders 0x10 only; files 0x20, plus 0x01 when read-only.
enum : u32 { PLT_ATTR_READONLY = 0x01, PLT_ATTR_FOLDER = 0x10, PLT_ATTR_ARCHIVE = 0x20 };

struct PLT_FIND_DATA {
  u32 attributes;
  u64 size;
  i64 modified;  // seconds since 1970
  char name[256];
};
// Wildcard searches: the pattern's last component may hold '*' and '?', matched as DOS does
// ("*.*" also matches names without a dot) without regard to case; results come sorted by name
// without regard to case; "." and ".." are never listed. A search handle is never 0; at most
// 32 searches stay open (starting one more drops the oldest).
u16 PltFindFirst(const char* dos_pattern, PLT_FIND_DATA* found);
bool PltFindNext(u16 search, PLT_FIND_DATA* found);
void PltFindClose(u16 search);
bool PltMatchName(const char* pattern, const char* name);

// Handles: always binary. Open modes combine these; without PLT_OPEN_CREATE the file must
// exist. Small handles of this layer, -1 on failure.
enum : u32 {
  PLT_OPEN_READ = 1,
  PLT_OPEN_WRITE = 2,
  PLT_OPEN_APPEND = 4,
  PLT_OPEN_CREATE = 8,  // create, or empty an existing file
};
i16 PltOpen(const char* dos_path, u32 mode);
i32 PltRead(i16 handle, void* buffer, u32 count);         // bytes read, -1 on error
i32 PltWrite(i16 handle, const void* buffer, u32 count);  // bytes written, -1 on error
i64 PltSeek(i16 handle, i64 offset, int whence);          // 0 start, 1 current, 2 end; -1 on error
i64 PltLength(i16 handle);
bool PltClose(i16 handle);  // false when the handle is not open

// Streams, opened with a mode of two letters: 'r' read, 'w' create or empty and write, 'a'
// append (creating the file); then 'b' binary or 't' text. Text streams read CR LF as LF and
// write LF as CR LF, while seek and tell work in on-disk offsets.
struct PLT_STREAM;
PLT_STREAM* PltFOpen(const char* dos_path, const char* mode);
u32 PltFRead(void* buffer, u32 count, PLT_STREAM* stream);         // bytes delivered
u32 PltFWrite(const void* buffer, u32 count, PLT_STREAM* stream);  // bytes written
char* PltFGets(char* buffer, i32 max, PLT_STREAM* stream);         // null at the end of the file
// The same line read, giving the bytes stored before the added NUL (a NUL byte of the line is
// stored and counted like any other); -1 at the end of the file.
i32 PltFGetLine(char* buffer, i32 max, PLT_STREAM* stream);
i32 PltFSeek(PLT_STREAM* stream, i64 offset, int whence);  // 0 on success
i64 PltFTell(PLT_STREAM* stream);
bool PltFError(PLT_STREAM* stream);
bool PltFClose(PLT_STREAM* stream);  // false when data could not be written out

// Names: existence (mode 0), writable (2), readable (4), both (6); 0 when granted, else -1.
i32 PltAccess(const char* dos_path, i32 mode);
bool PltDelete(const char* dos_path);
// Makes one folder (its parent must exist); false when it cannot be made or already exists.
bool PltMakeFolder(const char* dos_path);
// Renames a file, replacing the one the new name may already name; false when it fails.
bool PltRename(const char* from_dos_path, const char* to_dos_path);
// Flushes to the disk what was written to a closed file, or the entries of the folder that holds
// the path (so that a rename in it lasts); false when the host cannot. A file system that has
// no such flush counts as flushed.
bool PltSyncFile(const char* dos_path);
bool PltSyncFolderOf(const char* dos_path);
// Tests see the flushes instead of making them: the recorder's answer is the call's result.
// folder: 1 for PltSyncFolderOf. PltResetDrives removes the recorder.
typedef bool (*PLT_SYNC_RECORDER)(const char* dos_path, u16 folder);
void PltSetSyncRecorder(PLT_SYNC_RECORDER recorder);

// Bytes per allocation unit and free bytes of a drive, each clamped to 2^32 - 1; false when the
// drive cannot be queried.
bool PltGetDiskSpace(char letter, u32* cluster_size, u32* free_bytes);
