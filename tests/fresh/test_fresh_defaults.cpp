// A process of its own that nothing reset: each module reads, before the tests' process reset,
// what it reads after it. A default that only a module's reset gives shows here as a difference,
// where the tests, which all start from the reset, cannot see it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/system.h"
#include "core/display.h"
#include "core/paths.h"
#include "course/scene/photochoice.h"
#include "course/sky.h"
#include "game/aftershot.h"
#include "game/aftershot_seam.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/commentary/engine_seam.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/windows.h"
#include "gfx/screen.h"
#include "platform/sysinfo.h"
#include "screens/intro.h"
#include "swing/catalogue.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "swing/wind.h"
#include "tools/harness/process.h"
#include "video/named.h"

namespace {
// Turns the values into one text, so that modules with quite different state can be compared as
// strings. The unary plus promotes a u8 to int, which prints 65 as a number and not as the letter
// A. The space after each value keeps neighbours apart: 1, 23 and 12, 3 would otherwise both read
// 123.
template <class... T>
std::string Join(const T&... values) {
  std::ostringstream s;
  // With the default six digits 0.1234567 and 0.1234568 would print alike; 17 are enough to tell
  // any two doubles apart.
  s << std::setprecision(17);
  ((s << +values << ' '), ...);
  return s.str();
}

// A stream prints a plain function pointer as a bool, 1 for every non-null one, so a changed
// handler would not show. As an integer the address itself is compared.
template <class F>
std::uintptr_t Address(F function) {
  return reinterpret_cast<std::uintptr_t>(function);
}

// One row of the comparison. The lambdas capture nothing, so they convert to this plain pointer,
// and each fetches its module's state anew when called. The same function therefore serves before
// and after the reset.
struct START_READ {
  const char* module;
  std::string (*read)();
};

const START_READ start_reads[] = {
    {"after-shot services",
     [] {
       const GAM_AFTERSHOT_SERVICES& s = *GamGetAfterShotServices();
       return Join(Address(s.next_shot), Address(s.continue_play), Address(s.hole_out),
                   Address(s.penalise_out_of_play), Address(s.finish_hole), Address(s.go_back),
                   Address(s.append_shot_entry), Address(s.start_drop),
                   Address(s.match_hole_result));
     }},
    {"swing",
     [] {
       const MOU_SWING& s = *MouGetSwing();
       return Join(s.interval_ticks, s.interval_seconds, s.angle, s.side_count, s.position, s.phase,
                   MouGetSampleInterval());
     }},
    {"ball",
     [] {
       const BALL_STATE& b = *PhyGetBallState();
       return Join(b.motion, b.streak, b.in_play, b.near_pin_sample, b.hint);
     }},
    {"best photos",
     [] {
       const PHO_BEST* b = PhoBestThree();
       return Join(b[0].record, b[0].score, b[1].record, b[1].score, b[2].record, b[2].score);
     }},
    {"clip clocks",
     [] {
       const GAM_CLIP_CLOCKS& c = *GamGetClipClocks();
       return Join(c.golfer_start, c.golfer_last, c.video_start, c.repaint, c.ball_x, c.ball_y);
     }},
    {"commentary log",
     [] {
       const CMT_TRACE& l = *CmtTrace();
       return Join(l.facts[0], l.facts[CMT_TRACE_FACTS - 1], l.counter,
                   l.calls[CMT_CALL_HOLE_START], l.calls[CMT_CALL_STROKE], l.pending_ms.size());
     }},
    {"commentary",
     [] {
       const CMT_TRACE& t = *CmtTrace();
       // Only whether speech time is left is compared, not how much.
       return Join(CmtIsActive(), CmtPlayerList()->count, CmtGetRandomState(), CmtGetEmphasis(),
                   CmtGetVariable(0), CmtSpeechTimeLeft() > 0, t.ask_count, t.phrase_count);
     }},
    {"system version",
     [] {
       // Set to 0 so that the text is defined even if the call leaves one of them unwritten.
       u32 platform = 0, version = 0;
       PltGetSystemVersion(&platform, &version);
       return Join(platform, version);
     }},
    {"display", [] { return Join(DspColourDepth, DspColourKey, SysCourseDataSwitch); }},
    {"screen", [] { return Join(ScrGetBytesPerPixel(), ScrGetDrawMode(), ScrGetCursor()); }},
    {"sky", [] { return Join(CldGetCoverLevel(), CldGetSkyRows()); }},
    {"video", [] { return Join(VidGetFrameTicks()); }},
    {"intro",
     [] {
       return Join(IntGetIntroWindow(), IntIsIntroPlaying(), IntGetStartTime(),
                   IntGetDissolveBatch());
     }},
    {"wind",
     [] {
       const WIND_CONFIG& w = *WndConfig();
       return Join(w.direction_scale, w.countdown, w.gust_divisor, w.base_speed, w.variability,
                   w.max_speed, w.min_speed);
     }},
    {"swing catalogue", [] { return Join(SwgGetLoadedGolfer(), SwgGetSwingCount()); }},
    {"players", [] { return Join(PlrGetCurrentIndex(), PlrGetPlayerCount()); }},
    {"game", [] { return Join(GamGetAnnounceFlag(), GamGetAfterShotMode(), GamGetShotHint()); }},
    {"match options",
     [] {
       std::string all;
       // Each piece ends in a space, so the options stay apart when appended.
       for (u16 option = 0; option < GOP_OPTION_COUNT; ++option) all += Join(GopGetOption(option));
       return all;
     }},
};

TEST(FreshProcess, EveryModuleStartsAsTheProcessResetLeavesIt) {
  // The process entry's first step, which the reset also ends with.
  SysInstallHooks();
  // The texts are copies, taken before the reset can overwrite the state they describe. They
  // follow the table's order, so index i below pairs a text with its row.
  std::vector<std::string> fresh;
  for (const START_READ& r : start_reads) fresh.push_back(r.read());

  // A writable array, because mkdtemp replaces the six X's in place; afterwards it holds the
  // folder's path for the reset and the removal.
  char pattern[] = "/tmp/verdant-fresh-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  DemoResetProcess(pattern);

  // EXPECT lets the loop go on after a difference, so one run names every module that differs and
  // still reaches the folder's removal.
  for (size_t i = 0; i < fresh.size(); ++i)
    EXPECT_EQ(fresh[i], start_reads[i].read()) << start_reads[i].module;
  std::filesystem::remove_all(pattern);
}
}  // namespace
