#include "platform/dosfs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cstring>
#include <vector>

namespace {
struct PLT_DRIVE {
  std::string host;  // empty: no such drive
  u32 kind = PLT_DRIVE_NO_ROOT;
};

PLT_DRIVE plt_drives[26];
bool plt_drives_ready = false;
char plt_current_drive = 'C';
std::string plt_current_dir = "\\";  // of the current drive, always starting with '\'

int PltDriveIndex(char letter) {
  int up = std::toupper(static_cast<unsigned char>(letter));
  return up >= 'A' && up <= 'Z' ? up - 'A' : -1;
}

void PltReadyDrives() {
  if (plt_drives_ready) return;
  plt_drives_ready = true;
  char cwd[4096];
  plt_drives['C' - 'A'].host = getcwd(cwd, sizeof cwd) ? cwd : ".";
  plt_drives['C' - 'A'].kind = PLT_DRIVE_FIXED;
}
}  // namespace

void PltResetDrives() {
  for (PLT_DRIVE& d : plt_drives) d = PLT_DRIVE{};
  plt_drives_ready = false;
  plt_current_drive = 'C';
  plt_current_dir = "\\";
}

void PltMapDrive(char letter, const char* host_folder, u32 kind) {
  PltReadyDrives();
  int i = PltDriveIndex(letter);
  if (i < 0) return;
  plt_drives[i].host = host_folder ? host_folder : "";
  plt_drives[i].kind = plt_drives[i].host.empty() ? PLT_DRIVE_NO_ROOT : kind;
}

u32 PltGetDriveKind(char letter) {
  PltReadyDrives();
  int i = PltDriveIndex(letter);
  return i < 0 ? PLT_DRIVE_NO_ROOT : plt_drives[i].kind;
}

void PltGetCurrentFolder(char* out, u32 size) {
  if (!size) return;
  std::string folder = std::string(1, plt_current_drive) + ":" + plt_current_dir;
  std::strncpy(out, folder.c_str(), size - 1);
  out[size - 1] = 0;
}

bool PltHostPath(const char* dos_path, std::string* host_path) {
  PltReadyDrives();
  char drive = plt_current_drive;
  const char* p = dos_path;
  if (p[0] && p[1] == ':') {
    drive = p[0];
    p += 2;
  }
  int index = PltDriveIndex(drive);
  if (index < 0 || plt_drives[index].host.empty()) return false;

  // Components below the drive root; a relative path starts in the current folder.
  std::string joined = (*p == '\\' || *p == '/') ? std::string(p)
                       : std::toupper(static_cast<unsigned char>(drive)) == plt_current_drive
                           ? plt_current_dir + "\\" + p
                           : std::string("\\") + p;
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= joined.size(); ++i) {
    char c = i < joined.size() ? joined[i] : '\\';
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  std::string host = plt_drives[index].host;
  for (const std::string& q : parts) host += "/" + q;
  *host_path = host;
  return true;
}

bool PltListDirectory(const char* dos_folder, std::vector<PLT_DIR_ENTRY>* entries) {
  entries->clear();
  std::string host;
  if (!PltHostPath(dos_folder, &host)) return false;
  DIR* dir = opendir(host.c_str());
  if (!dir) return false;
  while (dirent* e = readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    struct stat st;
    std::string full = host + "/" + e->d_name;
    if (stat(full.c_str(), &st) != 0) continue;
    entries->push_back({e->d_name, S_ISDIR(st.st_mode)});
  }
  closedir(dir);
  std::sort(entries->begin(), entries->end(), [](const PLT_DIR_ENTRY& a, const PLT_DIR_ENTRY& b) {
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  return true;
}
