// The installation's saved round (see saved_round.h).
#include "tools/kit/command/saved_round.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/system.h"
#include "core/options.h"
#include "core/port.h"
#include "game/player.h"
#include "game/shotfiles.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "swing/clubs.h"
#include "tools/harness/process.h"
#include "tools/harness/round_driver.h"
#include "tools/kit/command/saved_shots.h"

namespace {
namespace fs = std::filesystem;
const char kRoundFile[] = "RND00001.RND";
const f64 kOffTheLine = 0.3;  // radians a tee shot is sent off the line to leave play
// What the copy's player has off: nothing of it changes a shot, and the round plays faster.
const u16 kOptionsOff[] = {OPT_SOUND,        OPT_COMMENTARY,    OPT_VIDEO,
                           OPT_REVERSE_VIEW, OPT_SHOT_ANALYSIS, OPT_HOLE_INTRO};

bool round_saved = false;
const ROUND_DRIVER* playing = nullptr;

// The round is saved once, when the leaderboard shows: by the scorecard's question where the
// round is long enough to be kept (the driver answers yes), else here.
void SaveAtTheLeaderboard() {
  if (round_saved || !WinIsWindowIDInUse(WID_LEADERBOARDDONE) ||
      !WinIsShownByID(WID_LEADERBOARDDONE))
    return;
  round_saved = true;
  if (playing->save_questions != 0) return;
  PlrSelect(PlrFindNthUsedSlot(1), 0);
  SvrWriteRound();
}

// The first case the round was to show and did not, or the driver's failure; "" when all are in.
std::string MissingCase(const ROUND_DRIVER& d, int status) {
  if (!d.failure.empty()) return d.failure;
  if (status != 0) return "the game ended with status " + std::to_string(status);
  if (!round_saved) return "the round did not reach the leaderboard";
  if (!d.dropped) return "no ball out of play was dropped";
  if (d.drop_yards.size() < 2) return "the drop was not stepped back";
  if (d.penalties_taken == 0) return "no ball out of play took the penalty";
  if (d.mulligans_taken == 0) return "no mulligan was taken";
  if (d.backs_taken == 0) return "the player never went back to the previous position";
  if (d.pick_ups_taken == 0) return "no ball was picked up";
  return "";
}

// The round played on the copy of the installation in `scratch`; the round file left there.
bool PlayRound(const DEMO_TARGET& target, const fs::path& scratch, std::string* strokes,
               std::string* error) {
  std::error_code ec;
  fs::copy(target.program, scratch, fs::copy_options::recursive, ec);
  if (ec) return (*error = "cannot copy the installation: " + ec.message()), false;
  DemoResetProcess(scratch.string().c_str());
  PltMapDrive('D', target.disc.c_str(), PLT_DRIVE_CDROM);
  OptLoadOptions();
  for (u16 option : kOptionsOff)
    if (OptGetOption(option)) OptToggleOption(option);
  OptSaveOptions();
  OptResetModule();
  // A millisecond every 64 reads, as the whole-round test runs, and a fixed day.
  PltClockSetVirtual(0, 1);
  PltClockSetReadsPerStep(64);
  const PLT_LOCAL_TIME noon = {0, 0, 12, 23, 12, 1, 357, 1996};  // a Monday
  PltClockSetLocalTime(&noon);
  const u32 clock = DEMO_ROUND_CLOCK;
  PltClockSetWallClock(&clock);
  PhyInitClubTable();
  if (PrtCreateMainWindow(nullptr) != 1u) return (*error = "no window"), false;
  ROUND_DRIVER d;
  d.players = 1;
  d.first_file = DEMO_ROUND_PLAYER;
  d.hole_count = target.quick ? DEMO_ROUND_QUICK_HOLES : DEMO_ROUND_HOLES;
  d.mulligans = 1;
  d.between_messages = true;
  d.most_meter = 85;
  d.drop = true;
  d.out_of_play_aim = kOffTheLine;
  d.mulligan = d.back_to_previous = d.pick_up = true;
  d.watch = SaveAtTheLeaderboard;
  round_saved = false;
  playing = &d;
  RoundDriverAttach(&d);
  const int status = SysGameMain();
  RoundDriverDetach();
  playing = nullptr;
  *error = MissingCase(d, status);
  for (u16 h = 0; h < d.hole_count; ++h)
    *strokes += (h ? ", " : "") + std::to_string(d.strokes[0][h]);
  return error->empty();
}
}  // namespace

bool DemoWriteSavedRound(const DEMO_TARGET& target) {
  const fs::path rounds = fs::path(target.program) / "SAVED" / "ROUNDS";
  std::error_code ec;
  fs::remove(rounds / kRoundFile, ec);  // an earlier run's, which the key must not see
  const auto began = std::chrono::steady_clock::now();
  const auto seconds = [&began] {
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count();
  };
  const fs::path cache = DemoPlayCacheFolder(target, "saved-round");
  fs::create_directories(rounds, ec);
  if (!cache.empty() && fs::is_regular_file(cache / kRoundFile)) {
    fs::copy_file(cache / kRoundFile, rounds / kRoundFile, fs::copy_options::overwrite_existing,
                  ec);
    if (!ec) {
      std::printf("Saved round: from the cache in %.1f s\n", seconds());
      return true;
    }
  }

  const fs::path scratch = fs::path(target.program).parent_path() / "saved-round-scratch";
  fs::remove_all(scratch, ec);
  std::string error, strokes;
  bool played = PlayRound(target, scratch, &strokes, &error);
  PltReleaseInstanceLock();
  if (played)
    fs::copy_file(scratch / "SAVED" / "ROUNDS" / kRoundFile, rounds / kRoundFile,
                  fs::copy_options::overwrite_existing, ec);
  played = played && !ec;
  fs::remove_all(scratch, ec);
  if (!played) {
    std::fprintf(stderr, "%s: saved round: %s\n", target.quick ? "error" : "warning",
                 error.c_str());
    return !target.quick;
  }
  if (!cache.empty()) {
    fs::create_directories(cache, ec);
    fs::copy_file(rounds / kRoundFile, cache / kRoundFile, fs::copy_options::overwrite_existing,
                  ec);
  }
  std::printf("Saved round: holes of %s strokes played in %.1f s\n", strokes.c_str(), seconds());
  return true;
}
