// The file layer: handles and streams over the virtual drives, with the sound poll around each
// host call, counts of open files, the retry of failed reads on the CD-ROM drives followed by
// the course-disc request, whole-file load and save, and DOS-style searches.
//
// Calls that may retry a read on the CD-ROM drives write the letter of the last drive tried into
// the first character of the caller's name, so they take a writable buffer and its size; the
// array overloads pass the size of a char array.
#pragma once

#include <cstddef>

#include "core/types.h"
#include "platform/dosfs.h"

enum : u16 {
  FIL_READ = 1,
  FIL_WRITE = 2,  // streams: names write access in the failure message
  FIL_READWRITE = 4,
  FIL_APPEND = 8,
  FIL_BINARY = 16,
  FIL_FATAL = 64,
};

// Why a whole-file call failed; the names are printed in its message.
enum : u16 {
  ERR_OK = 0,
  ERR_FOPEN,
  ERR_FREAD,
  ERR_FWRITE,
  ERR_FCLOSE,
  ERR_FSEEK,
  ERR_ZEROLEN,
  ERR_NOMEM,
  ERR_TOOLONG,
  ERR_READSIZE,
  ERR_FRENAME,
  ERR_COUNT
};

typedef PLT_STREAM FIL_STREAM;

// What FilFindFirst looks for, and the attribute masks it chooses.
enum : i32 { FIL_FIND_FILES = 0, FIL_FIND_FOLDERS = 16 };
enum : u32 { FIL_MASK_FILES = 0xA1, FIL_MASK_FOLDERS = 0x10 };

struct FIL_FIND_RECORD {
  const char* name;  // the bare name of the current entry, inside found
  PLT_FIND_DATA found;
  u32 mask;
};

// Handles (always binary).
u16 FilOpen(i16* handle, char* name, size_t name_size, u16 flags);
i32 FilRead(i16 handle, void* buffer, u32 count);
i32 FilWrite(i16 handle, const void* buffer, u32 count);
i32 FilSeek(i16 handle, i32 offset, i32 whence);
i32 FilTell(i16 handle);
i32 FilLength(i16 handle);
void FilClose(i16 handle);

// Streams.
u16 FilFOpen(FIL_STREAM** stream, char* name, size_t name_size, u16 flags);
u32 FilFRead(void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream);
u32 FilFWrite(const void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream);
char* FilFGets(char* buffer, i32 max, FIL_STREAM* stream);
// The same line read, giving the bytes stored before the added NUL; -1 at the end of the file.
// A NUL byte in the line is stored and counted like any other, so the count, not the text,
// tells whether the piece reached its line end.
i32 FilFGetLine(char* buffer, i32 max, FIL_STREAM* stream);
i32 FilFSeek(FIL_STREAM* stream, i32 offset, i32 whence);
i32 FilFTell(FIL_STREAM* stream);
void FilFClose(FIL_STREAM* stream);

// Whole files.
u16 FilLoadWhole(char* name, size_t name_size, MEMHANDLE* block, u16 flags);
// Writes size bytes as the whole named file (a text stream unless the flags hold FIL_BINARY)
// into a temporary file beside it, which then replaces it: a write that fails leaves the old
// file as it was. ERR_OK, or the ERR_* code of the failure, fatal with FIL_FATAL.
u16 FilReplaceWhole(const void* buffer, u32 size, const char* name, u16 flags);
// Copies a whole file in pieces of a bounded size through a temporary file beside the
// destination, which then replaces it (as FilReplaceWhole); never fatal. ERR_OK, ERR_FOPEN when
// the source does not open, or the ERR_* code of the failure (the destination then as it was).
u16 FilCopyWhole(const char* source, const char* destination);
// FilReplaceWhole of a binary file; every failure is fatal.
void FilSaveWhole(const void* buffer, u32 size, const char* name);
u32 FilLastLoadSize();
u16 FilSizeByName(char* name, size_t name_size, u32* size);

// Names, folders and searches.
i32 FilAccess(const char* name, i32 mode);
i32 FilStatAnyDrive(const char* path);
u16 FilFindFirst(char* pattern, size_t pattern_size, i32 attribute, FIL_FIND_RECORD* record,
                 u16* search);
u16 FilFindNext(u16 search, FIL_FIND_RECORD* record);
void FilReplaceExtension(char* out, size_t out_size, const char* name, const char* extension);
u16 FilChangeDirectory(const char* path);
// Makes one folder on the drive map: 0, or EC_SAVE_DIRS when it cannot be made (its parent
// missing, a file of its name, a name that would leave its drive).
u16 FilMakeDirectory(const char* path);
void FilDelete(const char* name);
// Renames a file over any file of the new name: 0, or ERR_FRENAME.
u16 FilRename(const char* from, const char* to);
void FilReportOpenFiles();

template <size_t N>
u16 FilOpen(i16* handle, char (&name)[N], u16 flags) {
  return FilOpen(handle, name, N, flags);
}
template <size_t N>
u16 FilFOpen(FIL_STREAM** stream, char (&name)[N], u16 flags) {
  return FilFOpen(stream, name, N, flags);
}
template <size_t N>
u16 FilLoadWhole(char (&name)[N], MEMHANDLE* block, u16 flags) {
  return FilLoadWhole(name, N, block, flags);
}
template <size_t N>
u16 FilSizeByName(char (&name)[N], u32* size) {
  return FilSizeByName(name, N, size);
}
template <size_t N>
u16 FilFindFirst(char (&pattern)[N], i32 attribute, FIL_FIND_RECORD* record, u16* search) {
  return FilFindFirst(pattern, N, attribute, record, search);
}
template <size_t N>
void FilReplaceExtension(char (&out)[N], const char* name, const char* extension) {
  FilReplaceExtension(out, N, name, extension);
}

// Open handles and streams (for tests), and back to the state at process start.
void FilGetOpenCounts(i16* handles, i16* streams);
// Test seam: the next stream write stores at most this many bytes and fails, as on a full
// disc; the writes after it go through again.
void FilFailNextWrite(u32 bytes);
// Test seam: the next open for reading (of a handle or a stream) fails as for a file that cannot
// be opened, without a retry on the CD-ROM drives.
void FilFailNextOpen();
void FilResetModule();
