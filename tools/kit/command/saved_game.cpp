// The installation's saved game (see saved_game.h).
#include "tools/kit/command/saved_game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "course/course.h"
#include "game/savedgames.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "tools/harness/process.h"
#include "tools/harness/round_driver.h"
#include "tools/kit/command/saved_shots.h"

namespace {
namespace fs = std::filesystem;
const char kGameName[] = "GAME01.SAV";

u16 saved_status = 1;  // of the save at the scorecard; 1 until it ran

// At the scorecard after the hole the game is saved into the first slot and the run ends.
u16 SaveAtTheScorecard() {
  // The scorecard after hole 1 shows the same window, so the hole number is checked as well; until
  // both match, the function returns without touching the game.
  if (!WinIsWindowIDInUse(WID_SCORECARDCONTINUE) || !WinIsShownByID(WID_SCORECARDCONTINUE) ||
      CrsGetCurrentHole() != DEMO_SAVED_GAME_HOLE)
    return 0;
  SAVED_GAME_BLOCK block;
  SvgGatherGame(&block);
  // The status is kept in the file's static because this callback's own return value is 0 either
  // way; DemoWriteSavedGame reads it after the run.
  saved_status = SvgSaveGame(0, &block);
  RoundDriverFinish();
  return 0;
}
}  // namespace

bool DemoWriteSavedGame(const DEMO_TARGET& target) {
  const fs::path games = fs::path(target.program) / "SAVED" / "GAMES";
  std::error_code ec;
  // A game of an earlier run goes: the key sees none.
  fs::remove(games / kGameName, ec);
  const auto began = std::chrono::steady_clock::now();
  const auto seconds = [&began] {
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count();
  };
  const char* cache_root = std::getenv("VERDANT_PHOTO_CACHE");
  fs::path cache;
  // An unset or empty variable leaves the cache path empty, which turns off both the lookup and
  // the later store. The key hashes the installation's files, so it is taken after the old game is
  // removed; otherwise that game would change it.
  if (cache_root && *cache_root) cache = fs::path(cache_root) / "saved-game" / DemoPlayKey(target);
  fs::create_directories(games, ec);
  if (!cache.empty() && fs::is_regular_file(cache / kGameName)) {
    fs::copy_file(cache / kGameName, games / kGameName, fs::copy_options::overwrite_existing, ec);
    // A failed copy from the cache is not an error: the round is simply played instead.
    if (!ec) {
      std::printf("Saved game: from the cache in %.1f s\n", seconds());
      return true;
    }
  }

  // The game main on a copy of the installation, in a fresh process state.
  const fs::path scratch = fs::path(target.program).parent_path() / "saved-game-scratch";
  // Leftovers of an interrupted run must go first, since the recursive copy below does not
  // overwrite and would report existing files as an error.
  fs::remove_all(scratch, ec);
  fs::copy(target.program, scratch, fs::copy_options::recursive, ec);
  std::string error = ec ? "the installation could not be copied: " + ec.message() : "";
  if (error.empty()) {
    DemoResetProcess(scratch.string().c_str());
    const u32 clock = DEMO_SAVED_GAME_CLOCK;
    PltClockSetWallClock(&clock);
    ROUND_DRIVER driver;
    driver.instead = SaveAtTheScorecard;
    driver.frames.clear();  // the tests' frames are not the installation's to write
    // Set back to 1 so that a run that never reaches the scorecard cannot pass on the success of
    // an earlier call.
    saved_status = 1;
    const int status = RoundDriverRunGame(&driver, target.disc.c_str());
    PltReleaseInstanceLock();
    if (!driver.failure.empty())
      error = "the round driver: " + driver.failure;
    else if (status != 0 || saved_status != 0)
      error = "the game was not saved after hole " + std::to_string(DEMO_SAVED_GAME_HOLE) +
              " (the game ended with status " + std::to_string(status) + " after " +
              std::to_string(driver.holes_started.size()) + " holes, the save's status " +
              std::to_string(saved_status) + ")";
    else
      fs::copy_file(scratch / "SAVED" / "GAMES" / kGameName, games / kGameName,
                    fs::copy_options::overwrite_existing, ec);
    // The copy's result is turned into text here because the cleanup below reuses ec and would
    // overwrite it.
    if (error.empty() && ec) error = "the saved game could not be copied: " + ec.message();
  }
  fs::remove_all(scratch, ec);
  if (!error.empty()) {
    std::fprintf(stderr, "error: saved game: %s\n", error.c_str());
    return false;
  }
  // The game is already in the installation by now, so a failure to store it in the cache is
  // ignored and costs only a replay next time.
  if (!cache.empty()) {
    fs::create_directories(cache, ec);
    fs::copy_file(games / kGameName, cache / kGameName, fs::copy_options::overwrite_existing, ec);
  }
  std::printf("Saved game: holes 1 and %u played in %.1f s\n", DEMO_SAVED_GAME_HOLE, seconds());
  return true;
}
