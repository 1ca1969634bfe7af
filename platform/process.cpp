#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {
std::string plt_command_line;
std::string plt_lock_path;
int plt_lock_fd = -1;
PLT_LAUNCH_RECORDER plt_launch_recorder = nullptr;

std::string PltDefaultLockPath(const char* name) {
  if (const char* forced = std::getenv("VERDANT_LOCK_FILE"); forced && *forced) return forced;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    return std::string(run) + "/" + name + ".lock";
  return std::string("/tmp/") + name + "-" + std::to_string(getuid()) + ".lock";
}

std::string PltExecutableFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  char* slash = std::strrchr(path, '/');
  if (!slash) return ".";
  *slash = 0;
  return path;
}

// DOS program names the program may start, and the host programs standing in for them.
struct PLT_PROGRAM {
  const char* dos_name;
  const char* host_name;
};
const PLT_PROGRAM plt_programs[] = {
    {"error.exe", "verdant-error"},
};
}  // namespace

void PltSetCommandLine(int argc, const char* const* argv) {
  plt_command_line.clear();
  for (int i = 0; i < argc; ++i) {
    if (i) plt_command_line += ' ';
    bool quote = std::strchr(argv[i], ' ') != nullptr;
    if (quote) plt_command_line += '"';
    plt_command_line += argv[i];
    if (quote) plt_command_line += '"';
  }
}

const char* PltGetCommandLine() { return plt_command_line.c_str(); }

void PltSetInstanceLockPath(const char* path) { plt_lock_path = path ? path : ""; }

u16 PltTakeInstanceLock(const char* name) {
  if (plt_lock_fd >= 0) return PLT_LOCK_TAKEN;
  std::string path = plt_lock_path.empty() ? PltDefaultLockPath(name) : plt_lock_path;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return PLT_LOCK_FAILED;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return PLT_LOCK_EXISTS;
  }
  plt_lock_fd = fd;
  return PLT_LOCK_TAKEN;
}

void PltReleaseInstanceLock() {
  if (plt_lock_fd < 0) return;
  close(plt_lock_fd);
  plt_lock_fd = -1;
}

void PltSetLaunchRecorder(PLT_LAUNCH_RECORDER recorder) { plt_launch_recorder = recorder; }

u16 PltStartProgram(const char* dos_name, const char* host_folder) {
  const PLT_PROGRAM* program = nullptr;
  for (const PLT_PROGRAM& p : plt_programs)
    if (strcasecmp(p.dos_name, dos_name) == 0) program = &p;
  if (!program) return 0;
  std::string host = PltExecutableFolder() + "/" + program->host_name;
  if (plt_launch_recorder) {
    plt_launch_recorder(host.c_str(), host_folder);
    return 1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, host_folder);
  char* args[] = {const_cast<char*>(host.c_str()), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, host.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? 1 : 0;
}

i32 PltRunProgram(const char* const* argv, const char* output_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output_path)
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  const int rc =
      posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
