/*
 * Wraps the platform's file calls for the rest of the program, calling SndPoll around most of them
 * so that sound is polled during slow disc work. Names are passed in writable buffers because a
 * failed read on a CD-ROM drive is tried on the other CD-ROM drives, and the letter that worked is
 * left in the name. Whole-file saves and copies go through a temporary file that replaces the old
 * one only once complete. Opens and closes keep two counters, which FilReportOpenFiles prints if
 * anything was left open.
 */
#include "core/files.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/soundhook.h"

namespace {
const u32 FIL_CHUNK = 8192;
const u32 FIL_COPY_BUFFER = 65536;  // a copy holds this much of its file at a time
const u8 FIL_DRIVES = 26;

// Indexed by the ERR_ result when a failure is reported, so the order must follow that
// enumeration.
const char* const fil_error_names[ERR_COUNT] = {
    "ERR_OK",      "ERR_FOPEN", "ERR_FREAD",   "ERR_FWRITE",   "ERR_FCLOSE",  "ERR_FSEEK",
    "ERR_ZEROLEN", "ERR_NOMEM", "ERR_TOOLONG", "ERR_READSIZE", "ERR_FRENAME",
};

i16 fil_open_handles = 0;
i16 fil_open_streams = 0;
u32 fil_last_load_size = 0;
bool fil_fail_next_write = false;
bool fil_fail_next_open = false;
u32 fil_write_allowance = 0;  // what the failing write stores

bool FilTerminated(const char* name, size_t size) {
  return name && size && std::memchr(name, 0, size);
}

// The name for a message, even when the buffer holds no terminator.
std::string FilPrintable(const char* name, size_t size) {
  return name ? std::string(name, strnlen(name, size)) : std::string();
}

bool FilHasDriveLetter(const char* name) {
  // Setting bit 0x20 folds upper case to lower: 'D' (0x44) becomes 'd' (0x64). An empty name fails
  // the letter test, so its second character is not read.
  char c = static_cast<char>(name[0] | 0x20);
  return c >= 'a' && c <= 'z' && name[1] == ':';
}

i32 FilClamp(i64 position) {
  // Callers work with 32-bit positions, so a failure and a position above 2147483647 both come
  // back as -1.
  return position >= 0 && position <= INT32_MAX ? static_cast<i32>(position) : -1;
}

// A read that failed on a CD-ROM drive: the same open on every CD-ROM drive in turn, then the
// course-disc request, until one opens or the user gives up. The name keeps the last letter.
template <class ATTEMPT>
bool FilRetryOnCdDrives(char* name, ATTEMPT attempt) {
  // Only a name that already points at a CD-ROM drive is retried; a file missing from a hard disk
  // fails at once, without a prompt.
  if (!FilHasDriveLetter(name) || CdrGetDriveType(name[0]) != CDR_CDROM) return false;
  for (;;) {
    for (u8 i = 0; i < FIL_DRIVES; ++i) {
      if (!CdrIsCdDrive(i)) continue;
      name[0] = static_cast<char>('A' + i);
      // The letter was changed in the caller's buffer, which the attempt reads again on each call,
      // and it stays there on success so that later opens go to the same drive.
      if (attempt()) return true;
    }
    // The only way out without an open file: each "try again" starts another round over all the
    // drives.
    if (!CdrPromptForCourseDisc()) return false;
  }
}

// Closes a stream; false when its data could not be written out.
bool FilCloseStream(FIL_STREAM* stream) {
  SndPoll();
  if (!stream) return true;
  // Counted down even when the close reports lost data, because the stream is gone either way.
  --fil_open_streams;
  return PltFClose(stream);
}

// The test seam's failing open for reading, once.
bool FilFailingRead(u16 flags) {
  if (!fil_fail_next_open || !(flags & FIL_READ)) return false;
  // Cleared as it fires, so one request fails exactly one open for reading; other opens leave it
  // waiting.
  fil_fail_next_open = false;
  return true;
}

i32 FilQueryExists(const char* path) {
  SndPoll();
  i32 result = PltAccess(path, 0);
  SndPoll();
  return result;
}

// A whole file written through a temporary file beside it, which then replaces it: `write`
// fills the open stream and gives ERR_OK or its failure; a failure leaves the old file as it
// was and no temporary behind.
template <class WRITE>
u16 FilReplaceThrough(const char* name, u16 flags, WRITE write) {
  // Writes are never retried on other drives, so the caller's name is not needed writable.
  // The temporary file lies in the same folder, so that the rename never copies.
  std::string temporary = std::string(name) + "~";
  std::vector<char> copy(temporary.begin(), temporary.end() + 1);
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, copy.data(), copy.size(), FIL_WRITE | (flags & FIL_BINARY)) != 0)
    return ERR_FOPEN;
  // The first failure is the one kept: each later step still runs where it must, but replaces only
  // ERR_OK.
  u16 failure = write(stream);
  // Catches a stream error that the callback itself did not notice.
  if (PltFError(stream) && !failure) failure = ERR_FWRITE;
  // Buffered data that cannot be written out is lost as surely as a failed write.
  if (!FilCloseStream(stream) && !failure) failure = ERR_FCLOSE;
  // The new contents reach the disk before the rename and the rename after it, so that a
  // crash at any moment leaves the old file or the new one, never a short one.
  if (!failure && !PltSyncFile(temporary.c_str())) failure = ERR_FWRITE;
  if (!failure) failure = FilRename(temporary.c_str(), name);
  // The new file is whole and in place: a folder that cannot be flushed costs at worst the
  // old file back after a crash, so the save stands.
  if (!failure) PltSyncFolderOf(name);
  // Runs after the stream was closed; the old file was not touched, because the rename is the only
  // step that replaces it.
  if (failure) FilDelete(temporary.c_str());
  return failure;
}
}  // namespace

u16 FilOpen(i16* handle, char* name, size_t name_size, u16 flags) {
  *handle = -1;
  if (FilFailingRead(flags)) return EC_OPEN_FAILED;
  // FIL_READ wins over the other access flags. Without it the mode is read and write for
  // FIL_READWRITE, else write only; FIL_APPEND is added to either, and only plain writing asks for
  // the file to be created.
  u32 mode = PLT_OPEN_READ;
  if (!(flags & FIL_READ)) {
    mode = (flags & FIL_READWRITE) ? PLT_OPEN_READ | PLT_OPEN_WRITE : PLT_OPEN_WRITE;
    if (flags & FIL_APPEND) mode |= PLT_OPEN_APPEND;
    if (!(flags & (FIL_READWRITE | FIL_APPEND))) mode |= PLT_OPEN_CREATE;
  }
  // Captures the name by reference, so that each retry opens the path with the drive letter just
  // put into it.
  auto attempt = [&] {
    SndPoll();
    *handle = PltOpen(name, mode);
    SndPoll();
    return *handle >= 0;
  };
  // A buffer without a terminator is never handed to the platform; it counts as a failed open.
  // Writes are tried once, on the named drive only.
  if (FilTerminated(name, name_size) &&
      (attempt() || ((flags & FIL_READ) && FilRetryOnCdDrives(name, attempt)))) {
    ++fil_open_handles;
    return 0;
  }
  if (flags & FIL_FATAL)
    ErrFatalFUnlessClosing("Failed to open %s\n", FilPrintable(name, name_size).c_str());
  return EC_OPEN_FAILED;
}

// Reads in pieces of 8192 bytes with a sound poll after each: 20000 bytes are asked for as 8192,
// 8192 and 3616. The loop counts what was asked, so a short piece does not stop it, and the next
// piece lands directly behind the bytes that arrived. An error gives -1 even when earlier pieces
// succeeded.
i32 FilRead(i16 handle, void* buffer, u32 count) {
  SndPoll();
  u8* out = static_cast<u8*>(buffer);
  u32 asked = 0, delivered = 0;
  while (asked < count) {
    u32 chunk = std::min(FIL_CHUNK, count - asked);
    i32 got = PltRead(handle, out + delivered, chunk);
    SndPoll();
    if (got < 0) return -1;
    delivered += static_cast<u32>(got);
    asked += chunk;
  }
  return static_cast<i32>(std::min<u32>(delivered, INT32_MAX));
}

i32 FilWrite(i16 handle, const void* buffer, u32 count) {
  SndPoll();
  i32 result = PltWrite(handle, buffer, count);
  SndPoll();
  return result;
}

i32 FilSeek(i16 handle, i32 offset, i32 whence) {
  SndPoll();
  i64 position = PltSeek(handle, offset, whence);
  SndPoll();
  return FilClamp(position);
}

i32 FilTell(i16 handle) {
  SndPoll();
  // Moving by 0 from the current position (whence 1) gives the position without changing it.
  i64 position = PltSeek(handle, 0, 1);
  SndPoll();
  return FilClamp(position);
}

i32 FilLength(i16 handle) { return FilClamp(PltLength(handle)); }

void FilClose(i16 handle) {
  SndPoll();
  // A handle that the platform refuses to close does not lower the count.
  if (PltClose(handle)) --fil_open_handles;
}

u16 FilFOpen(FIL_STREAM** stream, char* name, size_t name_size, u16 flags) {
  *stream = nullptr;
  if (FilFailingRead(flags)) return EC_OPEN_FAILED;
  // Append comes before read, so a stream opened with both flags gets mode 'a' and is not retried
  // on the CD-ROM drives.
  const char mode[3] = {(flags & FIL_APPEND) ? 'a'
                        : (flags & FIL_READ) ? 'r'
                                             : 'w',
                        (flags & FIL_BINARY) ? 'b' : 't', 0};
  auto attempt = [&] {
    SndPoll();
    *stream = PltFOpen(name, mode);
    SndPoll();
    return *stream != nullptr;
  };
  if (FilTerminated(name, name_size) &&
      (attempt() || (mode[0] == 'r' && FilRetryOnCdDrives(name, attempt)))) {
    ++fil_open_streams;
    return 0;
  }
  if (flags & FIL_FATAL) {
    bool read = flags & FIL_READ, write = flags & FIL_WRITE;
    ErrFatalFUnlessClosing("Failed to open %s (for %s%s%s access)\n",
                           FilPrintable(name, name_size).c_str(), read ? "read" : "",
                           read && write ? " and " : "", write ? "write" : "");
  }
  return EC_OPEN_FAILED;
}

u32 FilFRead(void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream) {
  SndPoll();
  if (!stream || !item_size) return 0;
  u8* out = static_cast<u8*>(buffer);
  // Computed in 64 bits, since the product of two 32-bit values can exceed 32 bits.
  u64 total = static_cast<u64>(item_size) * item_count, done = 0;
  while (done < total) {
    u32 chunk = static_cast<u32>(std::min<u64>(FIL_CHUNK, total - done));
    u32 got = PltFRead(out + done, chunk, stream);
    SndPoll();
    done += got;
    if (got < chunk) break;
  }
  // Only whole items count: 10 bytes read with an item size of 4 give 2, although all 10 bytes are
  // in the buffer.
  return static_cast<u32>(done / item_size);
}

u32 FilFWrite(const void* buffer, u32 item_size, u32 item_count, FIL_STREAM* stream) {
  SndPoll();
  u64 total = static_cast<u64>(item_size) * item_count;
  u32 written = 0;
  // A null stream, a zero item size or a total beyond 32 bits writes nothing and gives 0; this
  // test also protects the division below.
  if (stream && item_size && total <= UINT32_MAX) {
    u32 bytes = static_cast<u32>(total);
    if (fil_fail_next_write && bytes) {
      fil_fail_next_write = false;
      // For a write of 100 bytes, an allowance of 10 stores 10 and an allowance of 500 stores 99.
      bytes = std::min(bytes - 1, fil_write_allowance);  // never all of it
    }
    written = PltFWrite(buffer, bytes, stream) / item_size;
  }
  SndPoll();
  return written;
}

char* FilFGets(char* buffer, i32 max, FIL_STREAM* stream) {
  // An empty line has length 0 and still gives the buffer; only a negative length means that no
  // line was read.
  return FilFGetLine(buffer, max, stream) >= 0 ? buffer : nullptr;
}

i32 FilFGetLine(char* buffer, i32 max, FIL_STREAM* stream) {
  SndPoll();
  i32 length = stream ? PltFGetLine(buffer, max, stream) : -1;
  SndPoll();
  return length;
}

i32 FilFSeek(FIL_STREAM* stream, i32 offset, i32 whence) {
  SndPoll();
  i32 result = stream ? PltFSeek(stream, offset, whence) : -1;
  SndPoll();
  return result;
}

i32 FilFTell(FIL_STREAM* stream) {
  SndPoll();
  i64 position = stream ? PltFTell(stream) : -1;
  SndPoll();
  return FilClamp(position);
}

void FilFClose(FIL_STREAM* stream) { FilCloseStream(stream); }

u16 FilLoadWhole(char* name, size_t name_size, MEMHANDLE* block, u16 flags) {
  *block = 0;
  FIL_STREAM* stream = nullptr;
  u16 failure = ERR_OK;
  if (FilFOpen(&stream, name, name_size, FIL_READ | FIL_BINARY) != 0) {
    failure = ERR_FOPEN;
  } else {
    // The size is the position after seeking to the end (whence 2); if either step fails it
    // becomes -1.
    i32 size = FilFSeek(stream, 0, 2) == 0 ? FilFTell(stream) : -1;
    void* data = nullptr;
    if (size < 0) {
      failure = ERR_FSEEK;
    } else if ((fil_last_load_size = static_cast<u32>(size)) == 0) {
      // An empty file counts as a failure, and no block is allocated for it.
      failure = ERR_ZEROLEN;
    } else if (MemAllocateMemory(fil_last_load_size, block, &data, MID_FILELOAD, 0) != 0) {
      *block = 0;
      failure = ERR_NOMEM;
    } else {
      SndPoll();
      // Measuring left the position at the end, so without this step the read would deliver
      // nothing.
      PltFSeek(stream, 0, 0);
      SndPoll();
      u32 got = PltFRead(data, fil_last_load_size, stream);
      SndPoll();
      if (PltFError(stream))
        failure = ERR_FREAD;
      else if (got < fil_last_load_size)
        failure = ERR_READSIZE;
      // A block that was only partly filled is not handed to the caller.
      if (failure) MemFreeMemory(block);
    }
  }
  // Closed before the report below, which may not return.
  if (stream) FilCloseStream(stream);
  if (failure == ERR_OK) return 1;
  if (flags & FIL_FATAL)
    ErrFatalFUnlessClosing("ERROR: %s in file \"%s\"", fil_error_names[failure],
                           FilPrintable(name, name_size).c_str());
  return 0;
}

u16 FilReplaceWhole(const void* buffer, u32 size, const char* name, u16 flags) {
  const u16 failure = FilReplaceThrough(name, flags, [&](FIL_STREAM* stream) -> u16 {
    // The whole buffer is written as one item, so any short write gives 0. Size 0 skips the call,
    // because FilFWrite also gives 0 for an empty item, and an empty file is produced.
    return size && FilFWrite(buffer, size, 1, stream) != 1 ? ERR_FWRITE : ERR_OK;
  });
  if (failure && (flags & FIL_FATAL))
    ErrFatalFUnlessClosing("ERROR: %s in file \"%s\"", fil_error_names[failure], name);
  return failure;
}

u16 FilCopyWhole(const char* source, const char* destination) {
  // FilOpen may change the drive letter, so it works on a copy and the source path stays as it
  // was.
  std::vector<char> name(source, source + std::strlen(source) + 1);
  i16 handle = -1;
  if (FilOpen(&handle, name.data(), name.size(), FIL_READ) != 0) return ERR_FOPEN;
  std::vector<u8> buffer(FIL_COPY_BUFFER);
  const u16 failure = FilReplaceThrough(destination, FIL_BINARY, [&](FIL_STREAM* stream) -> u16 {
    for (;;) {
      const i32 got = FilRead(handle, buffer.data(), FIL_COPY_BUFFER);
      if (got < 0) return ERR_FREAD;
      if (got == 0) return ERR_OK;
      const u32 bytes = static_cast<u32>(got);
      if (FilFWrite(buffer.data(), 1, bytes, stream) != bytes) return ERR_FWRITE;
      // A short block means the end of the file: 150000 bytes arrive as 65536, 65536 and 18928. A
      // file that is an exact multiple of the buffer ends with the empty read above instead.
      if (bytes < FIL_COPY_BUFFER) return ERR_OK;
    }
  });
  FilClose(handle);
  return failure;
}

void FilSaveWhole(const void* buffer, u32 size, const char* name) {
  FilReplaceWhole(buffer, size, name, FIL_BINARY | FIL_FATAL);
}

u32 FilLastLoadSize() { return fil_last_load_size; }

u16 FilSizeByName(char* name, size_t name_size, u32* size) {
  *size = 0;
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, name, name_size, FIL_READ | FIL_BINARY) != 0) return EC_OPEN_FAILED;
  i32 end = FilFSeek(stream, 0, 2) == 0 ? FilFTell(stream) : -1;
  FilFClose(stream);
  if (end < 0) return EC_READ_FILE_NAMED;
  *size = static_cast<u32>(end);
  return 0;
}

i32 FilAccess(const char* name, i32 mode) {
  // Mode 4 is answered by an existence check that also looks on the CD-ROM drives; other modes ask
  // about the given path alone.
  if (mode == 4) return FilStatAnyDrive(name);
  SndPoll();
  i32 result = PltAccess(name, mode);
  SndPoll();
  return result;
}

i32 FilStatAnyDrive(const char* path) {
  i32 result = FilQueryExists(path);
  // Any path with a drive letter is looked for on the CD-ROM drives, even one naming a hard disk.
  // The search changes a copy, so the caller does not learn which drive had the file.
  if (result == 0 || !FilHasDriveLetter(path)) return result;
  std::string copy = path;
  for (u8 i = 0; i < FIL_DRIVES; ++i) {
    if (!CdrIsCdDrive(i)) continue;
    copy[0] = static_cast<char>('A' + i);
    if ((result = FilQueryExists(copy.c_str())) == 0) return 0;
  }
  return result;
}

u16 FilFindFirst(char* pattern, size_t pattern_size, i32 attribute, FIL_FIND_RECORD* record,
                 u16* search) {
  record->mask = attribute == FIL_FIND_FOLDERS ? FIL_MASK_FOLDERS : FIL_MASK_FILES;
  record->name = record->found.name;
  *search = 0;
  if (!FilTerminated(pattern, pattern_size)) return 0;
  u16 found = PltFindFirst(pattern, &record->found);
  if (!found && pattern[0] && pattern[1] == ':') {
    for (u8 i = 0; i < FIL_DRIVES && !found; ++i) {
      if (!CdrIsCdDrive(i)) continue;
      // The caller's pattern keeps this letter, which tells it where the match was found.
      pattern[0] = static_cast<char>('A' + i);
      found = PltFindFirst(pattern, &record->found);
    }
  }
  if (!found) return 0;
  *search = found;
  // The first entry may be of the wrong kind, a folder when files were asked for; FilFindNext then
  // moves on to the first that fits.
  return (record->found.attributes & record->mask) ? 1 : FilFindNext(found, record);
}

u16 FilFindNext(u16 search, FIL_FIND_RECORD* record) {
  // The pointer refers into the record itself, so it is set again in case the caller copied the
  // record since the last call.
  record->name = record->found.name;
  while (PltFindNext(search, &record->found))
    if (record->found.attributes & record->mask) return 1;
  // Running out of entries closes the search, so its number must not be used again after a result
  // of 0.
  PltFindClose(search);
  return 0;
}

void FilReplaceExtension(char* out, size_t out_size, const char* name, const char* extension) {
  if (*extension == '.') ++extension;
  std::string result = name;
  size_t dot = std::string::npos;
  // Looks only at the last four characters, enough for a dot and three letters: "a.dat" with "bak"
  // gives "a.bak", but "a.html" gives "a.html.bak".
  for (size_t back = 1; back <= 4 && back <= result.size(); ++back) {
    char c = result[result.size() - back];
    if (c == '.') {
      dot = result.size() - back;
      break;
    }
    // A dot before a separator belongs to a folder name, so "a.b/c" becomes "a.b/c.bak".
    if (c == '\\' || c == '/' || c == ':') break;
  }
  if (dot != std::string::npos)
    result.resize(dot + 1);
  else
    result += '.';
  result += extension;
  // Built separately, so that out may be the same buffer as name; a result too long for it is cut
  // but still terminated.
  if (out_size) std::snprintf(out, out_size, "%s", result.c_str());
}

u16 FilChangeDirectory(const char* path) {
  // The drive is made current before the folder is changed; clearing bit 0x20 gives the letter in
  // upper case.
  if (!FilHasDriveLetter(path) || !PltSetCurrentDrive(static_cast<char>(path[0] & ~0x20)) ||
      !PltChangeFolder(path))
    return EC_SAVE_DIRS;
  return 0;
}

u16 FilMakeDirectory(const char* path) {
  SndPoll();
  const bool made = PltMakeFolder(path);
  SndPoll();
  return made ? 0 : EC_SAVE_DIRS;
}

void FilDelete(const char* name) { PltDelete(name); }

u16 FilRename(const char* from, const char* to) { return PltRename(from, to) ? 0 : ERR_FRENAME; }

void FilReportOpenFiles() {
  if (fil_open_handles == 0 && fil_open_streams == 0) return;
  std::printf("There are %u files still opened\n", static_cast<unsigned>(fil_open_handles));
  std::printf(" and %u files still fopened.\n\n", static_cast<unsigned>(fil_open_streams));
}

void FilGetOpenCounts(i16* handles, i16* streams) {
  *handles = fil_open_handles;
  *streams = fil_open_streams;
}

void FilFailNextWrite(u32 bytes) {
  fil_fail_next_write = true;
  fil_write_allowance = bytes;
}

void FilFailNextOpen() { fil_fail_next_open = true; }

void FilResetModule() {
  fil_fail_next_open = false;
  fil_open_handles = 0;
  fil_open_streams = 0;
  fil_last_load_size = 0;
  fil_fail_next_write = false;
}
