/*
 * Keeps the command line and the instance lock, and runs work outside this process, by spawning
 * programs or by forking copies of itself. A copy takes item numbers from a counter in shared
 * memory and sends each result through a pipe of its own, as item number, length and bytes. The
 * parent reads the pipes together, stores the results by item number and then collects the exit
 * statuses. The job count is worked out separately; the copying function does not apply it itself.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {
std::string plt_command_line;
std::string plt_lock_path;
// Open while this process holds the lock, -1 otherwise.
int plt_lock_fd = -1;
PLT_LAUNCH_RECORDER plt_launch_recorder = nullptr;

std::string PltDefaultLockPath(const char* name) {
  // A variable set to an empty string counts as unset. The user number is added only in /tmp,
  // which users share.
  if (const char* forced = std::getenv("VERDANT_LOCK_FILE"); forced && *forced) return forced;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    return std::string(run) + "/" + name + ".lock";
  return std::string("/tmp/") + name + "-" + std::to_string(getuid()) + ".lock";
}

std::string PltExecutableFolder() {
  // readlink adds no terminating zero, so one byte is kept for it. /opt/game/app gives /opt/game.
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
  // Taking a held lock again succeeds here, because flock through a second descriptor would clash
  // with our own.
  if (plt_lock_fd >= 0) return PLT_LOCK_TAKEN;
  std::string path = plt_lock_path.empty() ? PltDefaultLockPath(name) : plt_lock_path;
  // Closed on exec: a started program would otherwise inherit the descriptor and could keep the
  // lock after this process ended.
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
  // Changes the folder in the child alone; this process keeps its own.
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

namespace {
// Writes all of a buffer to a pipe; false when the pipe fails.
bool PltWriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // A pipe may take only part: with 60 of 100 bytes written, the next turn sends the other 40.
    // An empty buffer succeeds without a write, as for an item that gives no bytes.
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool PltForEachInCopies(u32 count, u32 copies, const std::function<std::string(u32)>& work,
                        std::vector<std::string>* results) {
  results->assign(count, std::string());
  if (copies > count) copies = count;
  if (copies <= 1) {
    for (u32 i = 0; i < count; ++i) (*results)[i] = work(i);
    return true;
  }
  // Text still buffered would be duplicated in each copy and could be written more than once.
  std::fflush(nullptr);
  // The next item to take, shared by the copies: each takes one when it is free, so that long
  // items do not hold the others up (where no shared page can be had, copy k takes the items
  // k, k + copies and so on).
  void* page = mmap(nullptr, sizeof(std::atomic<u32>), PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  std::atomic<u32>* next = page == MAP_FAILED ? nullptr : new (page) std::atomic<u32>(0);
  std::vector<int> reads(copies, -1);
  std::vector<pid_t> children(copies, -1);
  bool ok = true;
  for (u32 k = 0; k < copies; ++k) {
    int ends[2];
    if (pipe(ends) != 0) {
      ok = false;
      break;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      for (u32 j = 0; j < k; ++j) close(reads[j]);
      bool written = true;
      for (u32 i = next ? next->fetch_add(1) : k; i < count && written;
           i = next ? next->fetch_add(1) : i + copies) {
        const std::string bytes = work(i);
        const u32 head[2] = {i, static_cast<u32>(bytes.size())};
        written = PltWriteAll(ends[1], head, sizeof head) &&
                  PltWriteAll(ends[1], bytes.data(), bytes.size());
      }
      // Leaves through _exit, so that exit handlers inherited from the parent do not run in the
      // copy.
      _exit(written ? 0 : 1);
    }
    // Must come before the next fork: a later copy holding this write end would hide the end of
    // the pipe from the parent when this copy ends.
    close(ends[1]);
    if (child < 0) {
      close(ends[0]);
      ok = false;
      break;
    }
    reads[k] = ends[0];
    children[k] = child;
  }
  // Every copy's pipe read as it fills, so that none waits on a full pipe.
  struct PENDING {
    std::string bytes;
    // Bytes awaited: first the 8 of the head (two u32 numbers), then the length the head gave.
    size_t wanted = 8;
    bool head = true;
    u32 item = 0;
  };
  std::vector<PENDING> pending(copies);
  std::vector<u8> given(count, 0);
  std::vector<pollfd> polls;
  for (u32 k = 0; k < copies; ++k)
    if (reads[k] >= 0) polls.push_back({reads[k], POLLIN, 0});
  char chunk[65536];
  while (!polls.empty()) {
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // Backwards, so that erasing an entry moves only those already visited.
    for (size_t p = polls.size(); p-- > 0;) {
      if (!polls[p].revents) continue;
      // Positions in polls shift as pipes end, so the copy is found by its descriptor.
      const u32 k =
          static_cast<u32>(std::find(reads.begin(), reads.end(), polls[p].fd) - reads.begin());
      const ssize_t n = read(polls[p].fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(polls[p].fd);
        polls.erase(polls.begin() + static_cast<std::ptrdiff_t>(p));
        continue;
      }
      PENDING& q = pending[k];
      // One read may hold several messages or part of one. Item 3 with 5 bytes takes 13: if a read
      // stops after 10, the head is done and 2 bytes are held, and the next read first supplies
      // the missing 3.
      for (ssize_t at = 0; at < n;) {
        const size_t take = std::min(q.wanted - q.bytes.size(), static_cast<size_t>(n - at));
        q.bytes.append(chunk + at, take);
        at += static_cast<ssize_t>(take);
        if (q.bytes.size() < q.wanted) continue;
        if (q.head) {
          u32 head[2];
          std::memcpy(head, q.bytes.data(), sizeof head);
          q.item = head[0];
          q.wanted = head[1];
          q.head = false;
          q.bytes.clear();
          if (q.item >= count) ok = false;
        }
        // Checked in the same turn as the head, because an item of length 0 is complete at once
        // and no further bytes would bring the loop back for it.
        if (!q.head && q.bytes.size() == q.wanted) {
          if (q.item < count) {
            if (given[q.item]++) ok = false;
            (*results)[q.item] = std::move(q.bytes);
          }
          q = PENDING{};
        }
      }
    }
  }
  for (u32 k = 0; k < copies; ++k) {
    if (children[k] < 0) continue;
    int status = 0;
    while (waitpid(children[k], &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  if (next) munmap(page, sizeof(std::atomic<u32>));
  // An item that no copy delivered, for example because its copy crashed, still has 0 here.
  return ok && std::find(given.begin(), given.end(), 0) == given.end();
}

namespace {
u32 plt_data_jobs = 0;
}
void PltSetDataJobs(u32 jobs) { plt_data_jobs = jobs <= 64 ? jobs : 64; }

u32 PltDataJobs() {
  if (plt_data_jobs) return plt_data_jobs;
  if (const char* jobs = std::getenv("VERDANT_DATA_JOBS"); jobs && *jobs) {
    // A number outside 1 to 64 is passed over, not clamped: 200 leads on to the processor count.
    const long n = std::strtol(jobs, nullptr, 10);
    if (n >= 1 && n <= 64) return static_cast<u32>(n);
  }
  // The processors this process may run on.
  cpu_set_t set;
  CPU_ZERO(&set);
  long online = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  // Asked only when the affinity call gives no count; if this fails too, the answer is one job.
  if (online < 1) online = sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? static_cast<u32>(std::min<long>(online, 64)) : 1;
}
