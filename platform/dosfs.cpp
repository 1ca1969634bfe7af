/*
 * Turns DOS paths into host paths and runs file, search and drive calls on the results. A call
 * that takes a path goes through PltResolve, which uses PltSplitPath to pick the drive and reduce
 * the path to components, then walks the host folders to find the real spelling of each. The drive
 * table, the current drive, the open handles and the running searches are globals shared by these
 * functions. The drive table fills itself on first use through PltReadyDrives, so no set-up call
 * has to come first. Handles and searches are small numbers looked up in tables, while streams are
 * heap objects that the caller gives back to PltFClose.
 */
#include "platform/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct PLT_DRIVE {
  std::string host;  // empty: no such drive
  u32 kind = PLT_DRIVE_NO_ROOT;
  std::string folder = "\\";  // current folder: "\" or "\A\B", no trailing '\'
};

// Indexed by letter, 0 for A to 25 for Z. An entry counts as mapped exactly when its host is not
// empty, which is the test used before a path is built on it.
PLT_DRIVE plt_drives[26];
bool plt_drives_ready = false;
int plt_current_drive = 'C' - 'A';

// Handles of this layer start where DOS's own five standard handles end.
const int PLT_FIRST_HANDLE = 5;
std::vector<int> plt_handles;  // host descriptor by handle - PLT_FIRST_HANDLE; -1 free

const u32 PLT_SEARCH_SLOTS = 32;
struct PLT_SEARCH {
  u16 id = 0;  // 0: free
  // Stamped from a rising counter when the search starts, so the lowest serial among full slots
  // marks the oldest search.
  u32 serial = 0;
  std::vector<PLT_FIND_DATA> entries;
  // Index of the entry PltFindNext hands out next. It starts at 1 because PltFindFirst has already
  // delivered entry 0.
  size_t next = 0;
};
PLT_SEARCH plt_searches[PLT_SEARCH_SLOTS];
PLT_SYNC_RECORDER plt_sync_recorder = nullptr;
u16 plt_last_search_id = 0;
u32 plt_search_serial = 0;

struct PLT_KIND_NAME {
  const char* name;
  u32 kind;
};
const PLT_KIND_NAME plt_kind_names[] = {
    {"fixed", PLT_DRIVE_FIXED},         {"cdrom", PLT_DRIVE_CDROM},
    {"removable", PLT_DRIVE_REMOVABLE}, {"remote", PLT_DRIVE_REMOTE},
    {"ramdisk", PLT_DRIVE_RAMDISK},     {"unknown", PLT_DRIVE_UNKNOWN},
};

char PltFold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns a negative, zero or positive value like strcmp. Only A-Z are folded, so bytes outside
// ASCII must be equal to match, and they compare as unsigned to sort after the ASCII ones.
int PltCompareFolded(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(PltFold(*a));
    unsigned char y = static_cast<unsigned char>(PltFold(*b));
    if (x != y || !x) return x - y;
  }
}

// Sorted without regard to case; names equal but for case in byte order.
bool PltNameBefore(const char* a, const char* b) {
  // The byte-order tie-break makes the order total, so "README" and "readme" in one folder come
  // out the same way whatever order the host lists them in.
  int folded = PltCompareFolded(a, b);
  return folded != 0 ? folded < 0 : std::strcmp(a, b) < 0;
}

int PltDriveIndex(char letter) {
  char up = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return up >= 'A' && up <= 'Z' ? up - 'A' : -1;
}

std::string PltJoin(const std::string& folder, const std::string& name) {
  // The root already ends in its separator; joining "/" and "cd" must give "/cd", not "//cd".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool PltIsFolder(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute host folder without a trailing '/', canonical when it exists.
std::string PltAbsoluteFolder(const std::string& folder, const std::string& base) {
  // A relative folder is taken from base, which callers pass as an absolute path. Resolving links
  // here matters to PltConfigureDrives, which finds the start folder's drive by comparing path
  // prefixes as text.
  std::string path = !folder.empty() && folder[0] == '/' ? folder : PltJoin(base, folder);
  if (char* real = realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string PltStartFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? PltAbsoluteFolder(cwd, "/") : std::string("/");
}

void PltClearDrives() {
  for (PLT_DRIVE& d : plt_drives) d = PLT_DRIVE{};
  plt_current_drive = 'C' - 'A';
}

void PltReadyDrives() {
  // PltConfigureDrives sets this flag before it calls PltMapDrive, which comes back through here;
  // without that order the two would call each other endlessly.
  if (plt_drives_ready) return;
  const char* table = std::getenv("VERDANT_DRIVES");
  // A variable that is set but empty counts as unset and gives the default drives.
  PltConfigureDrives(table && *table ? table : nullptr, PltStartFolder().c_str());
}

std::string PltTrim(const std::string& s) {
  // For a string of blanks both searches return npos, so the next line has to test for that before
  // computing a length.
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One "X=class:folder" entry of the table; false when it is malformed.
bool PltConfigureEntry(const std::string& entry, const std::string& start) {
  size_t equals = entry.find('=');
  if (equals == std::string::npos) return false;
  std::string letter = PltTrim(entry.substr(0, equals)), rest = entry.substr(equals + 1);
  // The first colon ends the class, so the folder may hold further colons. In "D=cdrom:/mnt/a:b"
  // the class is "cdrom" and the folder "/mnt/a:b".
  size_t colon = rest.find(':');
  if (letter.size() != 1 || colon == std::string::npos) return false;
  int index = PltDriveIndex(letter[0]);
  std::string kind_name = PltTrim(rest.substr(0, colon)), folder = PltTrim(rest.substr(colon + 1));
  if (index < 0 || folder.empty()) return false;
  for (const PLT_KIND_NAME& k : plt_kind_names) {
    if (PltCompareFolded(k.name, kind_name.c_str()) != 0) continue;
    // Reached only once the whole entry has proved valid, so a refused entry leaves the drive as
    // it was. A second entry for the same letter replaces the first.
    plt_drives[index].host = PltAbsoluteFolder(folder, start);
    plt_drives[index].kind = k.kind;
    plt_drives[index].folder = "\\";
    return true;
  }
  return false;
}

// The drive and the components below its root that a DOS path names, without touching the
// host; false for a drive outside A-Z or unmapped, or ".." above the root.
bool PltSplitPath(const char* dos_path, int* drive, std::vector<std::string>* parts) {
  PltReadyDrives();
  const char* p = dos_path;
  int index = plt_current_drive;
  // Testing p[0] first keeps an empty path from being read past its terminator.
  if (p[0] && p[1] == ':') {
    index = PltDriveIndex(p[0]);
    if (index < 0) return false;
    p += 2;
  }
  if (plt_drives[index].host.empty()) return false;
  // A path without a leading separator is put behind the drive's current folder. With "\A\B"
  // current, "..\C" becomes "\A\B\..\C" and ends as the components A and C. At the root this
  // doubles the separator, which is harmless because empty components are dropped below.
  std::string joined =
      (*p == '\\' || *p == '/') ? std::string(p) : plt_drives[index].folder + "\\" + p;
  parts->clear();
  std::string part;
  for (size_t i = 0; i <= joined.size(); ++i) {
    // One separator is imagined past the end, so the last component is stored by the same code as
    // the others.
    char c = i < joined.size() ? joined[i] : '\\';
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    if (part == "..") {
      // ".." is worked out on the text alone, before the host is asked, so "A\.." is the drive's
      // root even when A does not exist.
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    part.clear();
  }
  *drive = index;
  return true;
}

// The entry of a host folder whose name equals the given one without regard to case.
bool PltFindFolded(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (dirent* e = readdir(dir)) {
    if (PltCompareFolded(e->d_name, name.c_str()) != 0) continue;
    // readdir gives names in no fixed order. Keeping the smallest in byte order makes the choice
    // repeatable when several names differ only in case.
    if (!any || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
    any = true;
  }
  closedir(dir);
  return any;
}

// Maps a DOS path to a host path and succeeds even when the file is missing, since callers that
// create files need the path too. The drive and the components, as the caller spelled them, are
// handed out on request.
bool PltResolve(const char* dos_path, std::string* host_path, int* drive = nullptr,
                std::vector<std::string>* parts_out = nullptr) {
  int index;
  std::vector<std::string> parts;
  if (!PltSplitPath(dos_path, &index, &parts)) return false;
  std::string host = plt_drives[index].host;
  bool existing = true;
  for (const std::string& part : parts) {
    std::string exact = PltJoin(host, part), folded;
    struct stat st;
    // The exact spelling is tried first, and the folder is scanned only when that fails. After the
    // first component that cannot be found, nothing below it can exist, so the rest are appended
    // as given without further lookups.
    if (existing && lstat(exact.c_str(), &st) != 0) {
      if (PltFindFolded(host, part, &folded))
        exact = PltJoin(host, folded);
      else
        existing = false;
    }
    host = exact;
  }
  *host_path = host;
  if (drive) *drive = index;
  if (parts_out) *parts_out = parts;
  return true;
}

// DOS wildcard match without regard to case: '*' any run; '?' one character, or none at a
// '.' or at the end of the name; a '.' at the end of the name matches nothing, so "*.*" and
// "NAME.*" also match names without a dot.
bool PltMatch(const char* p, const char* n) {
  for (;; ++p) {
    switch (*p) {
      case 0: return *n == 0;
      // Tries the rest of the pattern at each position, from an empty run up to the end of the
      // name. For "*.*" against "README" the run grows to the whole name, then '.' matches nothing
      // at the end, the second '*' matches an empty run, and the names agree. Both ways out of the
      // loop return, so control does not fall into the '?' case.
      case '*':
        for (;; ++n) {
          if (PltMatch(p + 1, n)) return true;
          if (!*n) return false;
        }
      case '?':
        // Not advancing at a dot or at the end lets "FILE?.TXT" match "FILE.TXT" as well as
        // "FILE1.TXT".
        if (*n && *n != '.') ++n;
        break;
      case '.':
        if (*n == '.')
          ++n;
        else if (*n)
          return false;
        break;
      default:
        // This also stops at the end of the name: its terminator never equals a pattern character,
        // so n is not moved past it.
        if (PltFold(*p) != PltFold(*n)) return false;
        ++n;
    }
  }
}

int PltWhence(int whence) {
  switch (whence) {
    case 0: return SEEK_SET;
    case 1: return SEEK_CUR;
    case 2: return SEEK_END;
    default: return -1;
  }
}

// Gives -1 for handles 0 to 4, for handles beyond the table and for closed ones, so callers need
// only one test.
int PltHostHandle(i16 handle) {
  int i = handle - PLT_FIRST_HANDLE;
  return i >= 0 && i < static_cast<int>(plt_handles.size()) ? plt_handles[i] : -1;
}

// Asked of the open descriptor because the host lets a folder be opened for reading, while PltOpen
// and PltFOpen must refuse folders.
bool PltIsOpenFolder(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Text streams: CR LF reads as LF; a lone CR stays.
int PltTextGetc(std::FILE* file) {
  int c = std::getc(file);
  if (c != '\r') return c;
  int next = std::getc(file);
  if (next == '\n') return '\n';
  // Only the byte after the CR is pushed back, which is the one byte of pushback the C library
  // guarantees. For CR CR LF the first CR is returned alone and the next call reads the pair as
  // LF.
  if (next != EOF) std::ungetc(next, file);
  return c;
}

PLT_SEARCH* PltSearch(u16 id) {
  // Free slots carry id 0, so without this test a search for 0 would return a free slot as though
  // it were open.
  if (id == 0) return nullptr;
  for (PLT_SEARCH& s : plt_searches)
    if (s.id == id) return &s;
  return nullptr;
}
}  // namespace

// Holds the host stream, which is opened as binary in either mode, and whether this layer
// translates line ends on it.
struct PLT_STREAM {
  std::FILE* file;
  bool text;
};

u32 PltConfigureDrives(const char* table, const char* start_folder) {
  PltClearDrives();
  // Set before any drive is mapped, because PltMapDrive calls PltReadyDrives and would otherwise
  // start the configuration again.
  plt_drives_ready = true;
  std::string start = PltAbsoluteFolder(start_folder, "/");
  u32 refused = 0;
  if (table) {
    std::string text = table;
    size_t from = 0;
    while (from <= text.size()) {
      size_t end = text.find(';', from);
      if (end == std::string::npos) end = text.size();
      std::string entry = PltTrim(text.substr(from, end - from));
      // Empty entries, such as the one after a trailing ';', are passed over without counting as
      // refused.
      if (!entry.empty() && !PltConfigureEntry(entry, start)) {
        std::fprintf(stderr, "VERDANT_DRIVES: ignored \"%s\" (expected X=class:folder)\n",
                     entry.c_str());
        ++refused;
      }
      from = end + 1;
    }
  } else {
    std::string disc = PltAbsoluteFolder("../cd", start);
    if (PltIsFolder(disc)) PltMapDrive('D', disc.c_str(), PLT_DRIVE_CDROM);
  }
  // Applies with a table as well: "D=cdrom:/mnt/disc" alone still leaves C: on the start folder.
  if (plt_drives['C' - 'A'].host.empty()) PltMapDrive('C', start.c_str(), PLT_DRIVE_FIXED);

  // The drive whose folder holds the start folder (the deepest one) becomes current there.
  size_t best = 0;
  bool found = false;
  for (int i = 0; i < 26; ++i) {
    const std::string& host = plt_drives[i].host;
    // The added '/' keeps "/home/game" from being taken as the parent of "/home/game2".
    std::string prefix = host == "/" ? host : host + "/";
    bool inside = start == host || start.compare(0, prefix.size(), prefix) == 0;
    // Unmapped drives are skipped here, since their empty host gives the prefix "/" and would seem
    // to hold every folder. On equal depth the earlier letter stays.
    if (host.empty() || !inside || (found && host.size() <= best)) continue;
    found = true;
    best = host.size();
    plt_current_drive = i;
    std::string rest = start == host ? std::string() : start.substr(prefix.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    // With the drive on "/home/u" and the start folder "/home/u/game/bin", the current folder
    // becomes "\game\bin".
    plt_drives[i].folder = "\\" + rest;
  }
  return refused;
}

void PltResetDrives() {
  PltClearDrives();
  // Marks the empty table as configured, so the next call does not fill it from the environment.
  // Open handles and searches are left alone.
  plt_drives_ready = true;
  plt_sync_recorder = nullptr;
}

void PltMapDrive(char letter, const char* host_folder, u32 kind) {
  PltReadyDrives();
  int i = PltDriveIndex(letter);
  if (i < 0) return;
  // Clearing first serves both removal and remapping. If the current drive is removed it stays
  // selected, and paths without a letter then fail in PltSplitPath until a mapped drive is chosen.
  plt_drives[i] = PLT_DRIVE{};
  if (host_folder && *host_folder && kind != PLT_DRIVE_NO_ROOT) {
    plt_drives[i].host = PltAbsoluteFolder(host_folder, PltStartFolder());
    plt_drives[i].kind = kind;
  }
}

u32 PltGetDriveKind(char letter) {
  PltReadyDrives();
  int i = PltDriveIndex(letter);
  return i < 0 ? PLT_DRIVE_NO_ROOT : plt_drives[i].kind;
}

char PltGetCurrentDrive() {
  PltReadyDrives();
  return static_cast<char>('A' + plt_current_drive);
}

bool PltSetCurrentDrive(char letter) {
  PltReadyDrives();
  int i = PltDriveIndex(letter);
  if (i < 0 || plt_drives[i].host.empty()) return false;
  plt_current_drive = i;
  return true;
}

void PltGetCurrentFolder(char* out, u32 size) {
  if (!size) return;
  PltReadyDrives();
  // snprintf cuts a long folder to fit and still ends it with a NUL. A size of 0 has returned
  // above with the buffer untouched.
  std::snprintf(out, size, "%c:%s", 'A' + plt_current_drive,
                plt_drives[plt_current_drive].folder.c_str());
}

bool PltChangeFolder(const char* dos_path) {
  std::string host;
  int drive;
  std::vector<std::string> parts;
  if (!PltResolve(dos_path, &host, &drive, &parts) || !PltIsFolder(host)) return false;
  std::string folder;
  // The folder is rebuilt from the cleaned components in the caller's spelling, so it holds no "."
  // or ".." and later relative paths can be appended to it as text.
  for (const std::string& part : parts) folder += "\\" + part;
  plt_drives[drive].folder = folder.empty() ? "\\" : folder;
  return true;
}

bool PltHostPath(const char* dos_path, std::string* host_path) {
  return PltResolve(dos_path, host_path);
}

bool PltMatchName(const char* pattern, const char* name) { return PltMatch(pattern, name); }

u16 PltFindFirst(const char* dos_pattern, PLT_FIND_DATA* found) {
  const char* last = dos_pattern;
  if (last[0] && last[1] == ':') last += 2;
  for (const char* p = last; *p; ++p)
    if (*p == '\\' || *p == '/') last = p + 1;
  const char* name_pattern = last;
  // The part before the last separator or drive colon names the folder. "C:*.TXT" leaves "C:", the
  // current folder of that drive, and "*.TXT" leaves an empty path, the current folder of the
  // current drive.
  std::string folder(dos_pattern, static_cast<size_t>(name_pattern - dos_pattern)), host;
  if (!*name_pattern || !PltResolve(folder.c_str(), &host)) return 0;

  DIR* dir = opendir(host.c_str());
  if (!dir) return 0;
  std::vector<PLT_FIND_DATA> entries;
  while (dirent* e = readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    // Names that would not fit the result's buffer with their NUL are left out, which is what
    // makes the strcpy below stay in bounds.
    if (!PltMatch(name_pattern, e->d_name) || std::strlen(e->d_name) >= sizeof found->name)
      continue;
    struct stat st;
    // stat follows links, so a link is listed with the type and size of its target. An entry that
    // cannot be queried is passed over and does not end the search.
    if (stat(PltJoin(host, e->d_name).c_str(), &st) != 0) continue;
    PLT_FIND_DATA data{};
    if (S_ISDIR(st.st_mode)) {
      data.attributes = PLT_ATTR_FOLDER;
    } else if (S_ISREG(st.st_mode)) {
      data.attributes = PLT_ATTR_ARCHIVE;
      if (!(st.st_mode & 0222)) data.attributes |= PLT_ATTR_READONLY;
      data.size = static_cast<u64>(st.st_size);
    } else {
      continue;
    }
    data.modified = st.st_mtime;
    std::strcpy(data.name, e->d_name);
    entries.push_back(data);
  }
  closedir(dir);
  // The whole listing is taken up front, so a search with no match uses no slot, and files created
  // or deleted later do not change what PltFindNext returns.
  if (entries.empty()) return 0;
  std::sort(entries.begin(), entries.end(), [](const PLT_FIND_DATA& a, const PLT_FIND_DATA& b) {
    return PltNameBefore(a.name, b.name);
  });

  // Takes the first free slot, or else the one with the lowest serial, whose search is overwritten
  // and whose id then stops working.
  PLT_SEARCH* slot = &plt_searches[0];
  for (PLT_SEARCH& s : plt_searches) {
    if (s.id == 0) {
      slot = &s;
      break;
    }
    if (s.serial < slot->serial) slot = &s;
  }
  // The 16-bit id wraps from 65535 to 0, so 0 and ids still in use are stepped over. At most 32
  // can be in use, so the loop ends.
  do {
    ++plt_last_search_id;
  } while (plt_last_search_id == 0 || PltSearch(plt_last_search_id));
  slot->id = plt_last_search_id;
  slot->serial = ++plt_search_serial;
  slot->entries = std::move(entries);
  slot->next = 1;
  *found = slot->entries[0];
  return slot->id;
}

bool PltFindNext(u16 search, PLT_FIND_DATA* found) {
  PLT_SEARCH* s = PltSearch(search);
  // Reaching the end does not free the slot. It stays taken until PltFindClose or until a new
  // search replaces it.
  if (!s || s->next >= s->entries.size()) return false;
  *found = s->entries[s->next++];
  return true;
}

void PltFindClose(u16 search) {
  if (PLT_SEARCH* s = PltSearch(search)) *s = PLT_SEARCH{};
}

i16 PltOpen(const char* dos_path, u32 mode) {
  std::string host;
  if (!PltResolve(dos_path, &host)) return -1;
  bool writes = (mode & (PLT_OPEN_WRITE | PLT_OPEN_APPEND)) != 0;
  int flags = O_CLOEXEC | (!writes ? O_RDONLY : (mode & PLT_OPEN_READ) ? O_RDWR : O_WRONLY);
  if (mode & PLT_OPEN_APPEND) flags |= O_APPEND;
  if (mode & PLT_OPEN_CREATE) flags |= O_CREAT | O_TRUNC;
  int fd = open(host.c_str(), flags, 0666);
  if (fd < 0) return -1;
  if (PltIsOpenFolder(fd)) {
    close(fd);
    return -1;
  }
  // The lowest free slot is reused, so after handles 5, 6 and 7 are opened and 6 is closed, the
  // next open returns 6.
  size_t i = 0;
  while (i < plt_handles.size() && plt_handles[i] >= 0) ++i;
  // A handle must fit in i16, so the last usable slot is 32762, which gives handle 32767.
  if (i + PLT_FIRST_HANDLE > 32767) {
    close(fd);
    return -1;
  }
  if (i == plt_handles.size()) plt_handles.push_back(-1);
  plt_handles[i] = fd;
  return static_cast<i16>(i + PLT_FIRST_HANDLE);
}

i32 PltRead(i16 handle, void* buffer, u32 count) {
  int fd = PltHostHandle(handle);
  if (fd < 0) return -1;
  u32 done = 0;
  // The host may return fewer bytes than asked, so reading goes on until the count is met or the
  // file ends. An error after some bytes returns -1, though the file position has already moved.
  while (done < count) {
    ssize_t n = read(fd, static_cast<u8*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<u32>(n);
  }
  // Capped so that a very large count cannot turn negative and look like an error.
  return static_cast<i32>(std::min<u32>(done, INT32_MAX));
}

i32 PltWrite(i16 handle, const void* buffer, u32 count) {
  int fd = PltHostHandle(handle);
  if (fd < 0) return -1;
  u32 done = 0;
  while (done < count) {
    ssize_t n = write(fd, static_cast<const u8*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<u32>(n);
  }
  return static_cast<i32>(std::min<u32>(done, INT32_MAX));
}

i64 PltSeek(i16 handle, i64 offset, int whence) {
  int fd = PltHostHandle(handle), how = PltWhence(whence);
  if (fd < 0 || how < 0) return -1;
  return lseek(fd, offset, how);
}

i64 PltLength(i16 handle) {
  int fd = PltHostHandle(handle);
  struct stat st;
  return fd >= 0 && fstat(fd, &st) == 0 ? st.st_size : -1;
}

bool PltClose(i16 handle) {
  int fd = PltHostHandle(handle);
  if (fd < 0) return false;
  // The slot is only marked free. Removing it would shift the later descriptors and change which
  // file their handles name.
  plt_handles[handle - PLT_FIRST_HANDLE] = -1;
  close(fd);
  return true;
}

PLT_STREAM* PltFOpen(const char* dos_path, const char* mode) {
  // The tests for a NUL come before strchr, which would find the terminator of "rwa" or "bt" and
  // accept a mode that is too short.
  if (!mode || !mode[0] || !std::strchr("rwa", mode[0]) || !mode[1] ||
      !std::strchr("bt", mode[1]) || mode[2])
    return nullptr;
  std::string host;
  if (!PltResolve(dos_path, &host)) return nullptr;
  const char host_mode[] = {mode[0], 'b', 'e', 0};
  std::FILE* file = std::fopen(host.c_str(), host_mode);
  if (!file) return nullptr;
  if (PltIsOpenFolder(fileno(file))) {
    std::fclose(file);
    return nullptr;
  }
  return new PLT_STREAM{file, mode[1] == 't'};
}

u32 PltFRead(void* buffer, u32 count, PLT_STREAM* stream) {
  if (!stream->text) return static_cast<u32>(std::fread(buffer, 1, count, stream->file));
  u8* out = static_cast<u8*>(buffer);
  u32 done = 0;
  // The count is of translated bytes: reading 3 from "a", CR, LF, "b" delivers "a", LF, "b" and
  // consumes four bytes of the file.
  for (int c; done < count && (c = PltTextGetc(stream->file)) != EOF;)
    out[done++] = static_cast<u8>(c);
  return done;
}

// In text mode, writes each run up to an LF as it is, then CR LF in its place. The result counts
// the caller's bytes, so "a\nb" returns 3 although four bytes go out.
u32 PltFWrite(const void* buffer, u32 count, PLT_STREAM* stream) {
  const char* in = static_cast<const char*>(buffer);
  if (!stream->text) return static_cast<u32>(std::fwrite(in, 1, count, stream->file));
  u32 done = 0;
  while (done < count) {
    const void* lf = std::memchr(in + done, '\n', count - done);
    u32 run = lf ? static_cast<u32>(static_cast<const char*>(lf) - (in + done)) : count - done;
    u32 written = static_cast<u32>(std::fwrite(in + done, 1, run, stream->file));
    done += written;
    if (written < run || !lf) break;
    if (std::fwrite("\r\n", 1, 2, stream->file) != 2) break;
    // The LF counts only after both of its bytes were accepted, so a result below count tells the
    // caller that the write fell short.
    ++done;
  }
  return done;
}

i32 PltFGetLine(char* buffer, i32 max, PLT_STREAM* stream) {
  if (max <= 0) return -1;
  i32 n = 0;
  // Leaves room for the NUL. With max 5 the line "abcdef" comes as "abcd", and the next call goes
  // on with "ef" and the LF, which is kept.
  while (n < max - 1) {
    int c = stream->text ? PltTextGetc(stream->file) : std::getc(stream->file);
    if (c == EOF) break;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = 0;
  // With max 1 there is room only for the NUL, so 0 is returned without reading, and that must not
  // be taken for the end of the file.
  return n > 0 || max == 1 ? n : -1;
}

char* PltFGets(char* buffer, i32 max, PLT_STREAM* stream) {
  return PltFGetLine(buffer, max, stream) >= 0 ? buffer : nullptr;
}

i32 PltFSeek(PLT_STREAM* stream, i64 offset, int whence) {
  int how = PltWhence(whence);
  return how >= 0 && fseeko(stream->file, offset, how) == 0 ? 0 : -1;
}

i64 PltFTell(PLT_STREAM* stream) { return ftello(stream->file); }

bool PltFError(PLT_STREAM* stream) { return std::ferror(stream->file) != 0; }

bool PltFClose(PLT_STREAM* stream) {
  bool closed = std::fclose(stream->file) == 0;
  // The wrapper is freed even when fclose reports a failure, so the stream must not be used again
  // after either result.
  delete stream;
  return closed;
}

i32 PltAccess(const char* dos_path, i32 mode) {
  std::string host;
  int how = mode == 0 ? F_OK : mode == 2 ? W_OK : mode == 4 ? R_OK : mode == 6 ? R_OK | W_OK : -1;
  return how >= 0 && PltResolve(dos_path, &host) && access(host.c_str(), how) == 0 ? 0 : -1;
}

bool PltDelete(const char* dos_path) {
  std::string host;
  return PltResolve(dos_path, &host) && unlink(host.c_str()) == 0;
}

bool PltMakeFolder(const char* dos_path) {
  std::string host;
  // An existing folder that differs only in case resolves to its real name, so mkdir fails instead
  // of making a second one.
  return PltResolve(dos_path, &host) && mkdir(host.c_str(), 0777) == 0;
}

bool PltRename(const char* from_dos_path, const char* to_dos_path) {
  std::string from, to;
  // The new name is also matched without regard to case, so renaming to "save.dat" replaces an
  // existing "SAVE.DAT".
  return PltResolve(from_dos_path, &from) && PltResolve(to_dos_path, &to) &&
         std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {
// fsync of a host file or folder opened for reading (the flush covers every write to the file).
bool PltSyncHost(const std::string& host, int flags) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  // Decided before close, which may change errno.
  bool synced = fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system has no flush
  close(fd);
  return synced;
}
}  // namespace

bool PltSyncFile(const char* dos_path) {
  // The recorder receives the DOS path unresolved, so a test needs neither a mapped drive nor an
  // existing file.
  if (plt_sync_recorder) return plt_sync_recorder(dos_path, 0);
  std::string host;
  return PltResolve(dos_path, &host) && PltSyncHost(host, 0);
}

bool PltSyncFolderOf(const char* dos_path) {
  if (plt_sync_recorder) return plt_sync_recorder(dos_path, 1);
  std::string host;
  if (!PltResolve(dos_path, &host)) return false;
  const size_t slash = host.rfind('/');
  // For a path directly under the host root, such as "/x", the text before the slash is empty, so
  // "/" has to be named. O_DIRECTORY makes the open fail if the parent is not a folder.
  return PltSyncHost(slash == 0 ? "/" : host.substr(0, slash), O_DIRECTORY);
}

void PltSetSyncRecorder(PLT_SYNC_RECORDER recorder) { plt_sync_recorder = recorder; }

bool PltGetDiskSpace(char letter, u32* cluster_size, u32* free_bytes) {
  PltReadyDrives();
  int i = PltDriveIndex(letter);
  struct statvfs vfs;
  if (i < 0 || plt_drives[i].host.empty() || statvfs(plt_drives[i].host.c_str(), &vfs) != 0)
    return false;
  // The free block count is in fragment units, so the fragment size is used and the block size
  // only stands in when it is 0.
  u64 unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // Widened to 64 bits before multiplying, so a large disk reaches the clamp below and reports
  // 4294967295 instead of a wrapped value.
  u64 free = static_cast<u64>(vfs.f_bavail) * unit;
  *cluster_size = static_cast<u32>(std::min<u64>(unit, UINT32_MAX));
  *free_bytes = static_cast<u32>(std::min<u64>(free, UINT32_MAX));
  return true;
}
