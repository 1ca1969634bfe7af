/*
 * Decides the run mode on first use and keeps it, and ends the process: streams flushed, then the
 * hook if one is set, then the exit itself.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {
int plt_headless = -1;  // -1: not decided yet
PLT_EXIT_HOOK plt_exit_hook = nullptr;
}  // namespace

bool PltIsHeadless() {
  if (plt_headless < 0) {
    const char* forced = std::getenv("VERDANT_HEADLESS");
    // An empty VERDANT_HEADLESS counts as unset; other text than "0" means headless.
    if (forced && *forced)
      plt_headless = std::strcmp(forced, "0") != 0;
    else
      plt_headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  }
  return plt_headless != 0;
}

void PltSetHeadless(bool headless) { plt_headless = headless ? 1 : 0; }

void PltSetExitHook(PLT_EXIT_HOOK hook) { plt_exit_hook = hook; }

void PltExitAtOnce(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (plt_exit_hook) plt_exit_hook(code);
  _exit(code);
}

void PltExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (plt_exit_hook) plt_exit_hook(code);
  std::exit(code);
}
