// A whole round by script: two players play the 18 holes of the demo course in the real game
// main and its main loop, headless on the virtual clock. The driver does only what a player
// does, through the platform's input: it moves the pointer onto a window and clicks it, one
// main-loop pass apart, sets the aim marker on the pin (its panel is still pending), takes the
// automatic club, swings closed-loop scripted swings on the golfer window's reports, goes on
// after each shot, through the scorecards and the leaderboard, and quits from the main menu. The
// per-hole summary is compared with the golden file; VERDANT_ROUND_WINDOW=1 plays in a real window,
// VERDANT_ROUND_TRACE=1 prints what the driver does. Frames to look at are written under
// /tmp/verdant-round-frames.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/system.h"
#include "core/error.h"
#include "core/input.h"
#include "core/options.h"
#include "core/port.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/views.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/options.h"
#include "game/pending.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game_swing_feed.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "screens/pending.h"
#include "support.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "tools/demo_shot_harness.h"

namespace {
const u16 kPlayers = 2;
const u16 kMaxStrokes = 15;
const u16 kClassConfirmQuit = 41;

struct HOLE_TRACE {
  std::vector<u16> order;  // the slot of each swing, in order
  u16 swings[kPlayers] = {}, penalties[kPlayers] = {}, pick_ups[kPlayers] = {};
  std::vector<std::string> lines;  // what happened, for a hole that goes wrong
};

// What the driver does next.
enum STEP : u16 {
  WAIT,       // for something to act on
  MOVING,     // the pointer towards a window's centre
  PRESSING,   // the button is down, until the toolkit saw the press
  RELEASING,  // the button is up, until the click has run
  SWINGING,   // the swing runs on the golfer window's reports
  DONE,
};

struct DRIVER {
  STEP step = WAIT;
  u16 target = 0;                    // wid of the window being clicked
  u32 since = 0;                     // clock when the step began
  u32 moved_from = 0, moved_at = 0;  // the pointer's position at the last move, and when
  bool in_poll = false;
  SND_SERVICES below{};  // the services the driver's poll wraps
  // What the round showed.
  std::map<u16, HOLE_TRACE> holes;
  std::vector<u16> holes_started;
  u16 scorecards = 0, leaderboards = 0;
  u16 holes_left_start = 0, holes_left_end = 0xFFFF;  // when the round starts and ends
  bool quitting = false, quit_confirmed = false;
  std::string failure;
  u16 last_hole = 0;
  bool club_chosen = false;
  bool set_up = false;
  u16 penalty_streak[kPlayers] = {};  // shots out of play in a row, by player
  f64 aim_correction[kPlayers] = {};  // radians added to the pin's bearing, from past misses
  bool bar_seen = false;              // the after-shot bar of the last swing was looked at
  std::set<std::string> dumped;
  std::string dump_at_press;
  // When the leaderboard shows: each player's strokes by hole, and the holes still playable.
  i8 strokes[kPlayers][18] = {};
  u16 playable_left = 0xFFFF;
  u16 screen_after_done = 0;
  // The first shot only: what it showed.
  bool first_shot_only = false, after_shot_seen = false, struck = false;
  i16 swing_mode = -1;
  u32 swing_passes = 0;
  i32 tee[3] = {}, rest[3] = {};
};
DRIVER* driver = nullptr;

bool Shown(u16 wid) {
  return WinIsWindowIDInUse(wid) && WinIsShownByID(wid) && WinTestStyleByID(wid, WSTYLE_ENABLED);
}

bool Tracing();

void Note(const std::string& line) {
  driver->holes[CrsGetCurrentHole()].lines.push_back(line);
  if (Tracing()) std::fprintf(stderr, "  %s\n", line.c_str());
}

void Input(const std::string& line);

// A frame to look at, once for each name: the one on the screen when the driver next presses
// (the screen has been drawn by then).
void Dump(const std::string& name) {
  if (driver->dumped.insert(name).second) driver->dump_at_press = name;
}
void DumpAtPress() {
  static const std::string folder = "/tmp/verdant-round-frames/";
  if (driver->dump_at_press.empty()) return;
  std::filesystem::create_directories(folder);
  PltDumpFrame((folder + driver->dump_at_press + ".png").c_str());
  driver->dump_at_press.clear();
}

void Fail(const std::string& why) {
  if (driver->failure.empty()) driver->failure = why;
  if (driver->step == DONE) return;
  driver->step = DONE;
  Input("quit");  // the round cannot go on: close the program
}

// An input line due now.
void Input(const std::string& line) {
  std::string error;
  if (!PltScriptLoadText("0 " + line + "\n", PltClockMs(), &error)) Fail("script: " + error);
}

bool Tracing() {
  static const bool on = std::getenv("VERDANT_ROUND_TRACE") != nullptr;
  return on;
}

void Click(u16 wid) {
  if (Tracing())
    std::fprintf(stderr, "%8u ms: hole %u player %u screen %u clicks %u\n", PltClockMs(),
                 CrsGetCurrentHole(), PlrGetCurrentIndex(), MnuGetCurrentScreen(), wid);
  driver->target = wid;
  driver->step = MOVING;
  driver->since = PltClockMs();
}

// The club whose full shot reaches the distance with the least to spare, else the longest.
u8 ClubFor(i32 distance) {
  u8 best = CLB_1W;
  for (u8 club = CLB_1W; club < CLB_PUTT; ++club)
    if (ClbGetMaxDistance(club) >= distance &&
        ClbGetMaxDistance(club) < ClbGetMaxDistance(best) + (best == CLB_1W ? 1 << 30 : 0))
      best = club;
  return best;
}

// Starts the swing of the current player from the distance left.
void PlanSwing() {
  const i32 distance = PlrGetDistanceToPin();
  SCRIPTED_SWING s;
  const u8 club = PlrGetClub();
  if (club == CLB_PUTT) {
    const f64 fraction = ClbPuttFraction(distance);
    s.target = std::clamp(fraction > 0 ? fraction * 100 : 100.0, 12.0, 100.0);
  } else {
    // The club's full distance from this lie (the roughs and sand take some of it).
    i32 on_ground[CLB_ALL];
    ClbDistancesOnGround(on_ground, PlrGetBallLie());
    const i32 full = on_ground[club];
    // The carry grows faster than the meter: about as its square.
    s.target = std::clamp(full > 0 ? 100.0 * std::sqrt(static_cast<f64>(distance) / full) : 100.0,
                          20.0, 100.0);
    // After shots out of play from here, a shorter, safer one each time.
    s.target =
        std::max(20.0, s.target * std::pow(0.8, driver->penalty_streak[PlrGetCurrentIndex()]));
  }
  if (Tracing()) {
    i16 pin[2];
    CrsPinScreenPoint(pin);
    std::fprintf(stderr, "  target %.0f %%, aim at %u, pin at %d\n", s.target, GamGetAimMarkerX(),
                 pin[0]);
  }
  GameSwingFeedPlan(s);
}

// The window or one of its children (a button's text takes the press for it).
bool Within(u16 window, u16 target) {
  for (u16 w = window; w != 0 && w != WIN_ROOT; w = WinGetParent(w))
    if (w == target) return true;
  return false;
}

// The pointer's way to the target's centre: the mouse's counts move it further than one pixel
// each, so each move covers half the way left (the last pixels one at a time), and the next
// waits until the pointer has moved.
i16 Towards(i32 left) {
  if (left == 0) return 0;
  if (left > -3 && left < 3) return left > 0 ? 1 : -1;
  return static_cast<i16>(left / 2);
}

void MovePointer() {
  DRIVER& d = *driver;
  i16 x, y;
  u16 w, h;
  if (WinGetRectFromWindowID(d.target, &x, &y, &w, &h) != 0) return Fail("no window to click");
  const i16 cx = static_cast<i16>(x + w / 2), cy = static_cast<i16>(y + h / 2);
  i16 px, py;
  InpGetCursorPosition(&px, &py);
  // A count moves the pointer 2 pixels. Over the target a centred column is enough: on the play
  // screen the cross-hair keeps to the pin's row, and the pointer cannot reach the screen's
  // lowest rows. The press waits until the main loop has seen the pointer over the target (the
  // program also moves the pointer).
  const bool over = Within(WinGetPointerWindow(), WinGetWinHandleFromWindowID(d.target));
  if (over && std::abs(px - cx) <= 2) {
    if (Tracing())
      std::fprintf(stderr, "%8u ms: press at %d,%d on %u\n", PltClockMs(), px, py, d.target);
    DumpAtPress();
    Input("button 1 down");
    d.step = PRESSING;
    d.since = PltClockMs();
    return;
  }
  const u32 position = WinPackPoint(px, py);
  if (position == d.moved_from && PltClockMs() - d.moved_at < 200) return;
  d.moved_from = position;
  d.moved_at = PltClockMs();
  i16 mx = Towards(cx - px);
  const i16 my = Towards(cy - py);
  if (mx == 0 && my == 0) mx = 1;  // at the centre, not yet seen there: a nudge
  Input("move " + std::to_string(mx) + " " + std::to_string(my));
}

// An angle brought into -pi..pi.
f64 Wrapped(f64 angle) {
  while (angle > M_PI) angle -= 2 * M_PI;
  while (angle < -M_PI) angle += 2 * M_PI;
  return angle;
}

// The aim marker on the column whose line from the ball runs at the pin's bearing plus the
// correction.
void Aim(f64 correction) {
  i32 ball[3], pin[3];
  PlrGetBallPosition(ball);
  CrsGetPinPosition(pin);
  f32 to_pin = 0;
  CamBearingBetween(&to_pin, pin, ball);
  const f64 wanted = to_pin + correction;
  u16 best = GamGetAimMarkerX();
  f64 best_off = 1e9;
  for (i16 column = 0; column < 640; ++column) {
    const f64 off = std::abs(Wrapped(CamBearingToScreenColumn(ball, column, 0) - wanted));
    if (off < best_off) {
      best_off = off;
      best = static_cast<u16>(column);
    }
  }
  GamSetAimMarkerX(best);
}

// What a careful player does when nothing is under way.
void Decide() {
  DRIVER& d = *driver;
  const u16 screen = MnuGetCurrentScreen();
  if (WinIsMessageBoxOpen()) {
    // The only question asked is the quit's.
    if (!d.quitting) return Fail("a message box during the round");
    for (u16 wid = 1; wid < WIN_MAX_WINDOWS + WIN_FIRST_FREE_WID; ++wid) {
      if (wid == WIN_MAX_WINDOWS) wid = WIN_FIRST_FREE_WID;
      if (!WinIsWindowIDInUse(wid)) continue;
      if (WinGetClassID(WinGetWinHandleFromWindowID(wid)) == kClassConfirmQuit) {
        d.quit_confirmed = true;
        return Click(wid);
      }
    }
    return Fail("no confirmation button in the quit box");
  }
  if (Shown(LDB_WID_DONE)) {
    ++d.leaderboards;
    d.holes_left_end = GopGetOption(GOP_HOLES_LEFT);
    d.playable_left = 0;
    for (u16 h = 0; h < GOP_HOLES; ++h) d.playable_left += GopGetPlayableHole(h) ? 1 : 0;
    for (u16 p = 0; p < kPlayers; ++p)
      std::copy(PlrGetSlot(p)->strokes, PlrGetSlot(p)->strokes + 18, d.strokes[p]);
    Dump("leaderboard");
    return Click(LDB_WID_DONE);
  }
  if (Shown(SCC_WID_CONTINUE)) {
    ++d.scorecards;
    Dump("scorecard");
    return Click(SCC_WID_CONTINUE);
  }
  if (screen == GAM_WID_MAINMENU && d.leaderboards > 0) {
    if (!d.quitting) d.screen_after_done = screen;
    d.quitting = true;
    return Click(GAM_WID_MAINMENU_QUIT);
  }
  if (Shown(GAM_WID_AFTERSHOTBAR) && d.first_shot_only) {
    d.after_shot_seen = true;
    d.struck = MouGetSwing()->struck != 0;
    d.swing_mode = MouGetSwing()->mode;
    d.swing_passes = GameSwingFeedPasses();
    std::copy(MouGetSwing()->ball, MouGetSwing()->ball + 3, d.tee);
    PhyGetRestPosition(d.rest);
    d.step = DONE;
    Input("quit");
    return;
  }
  if (Shown(GAM_WID_AFTERSHOTBAR)) {
    if (Tracing()) {
      i32 rest[3];
      PhyGetRestPosition(rest);
      i32 pin[3];
      CrsGetPinPosition(pin);
      const i32* from = MouGetSwing()->ball;
      std::fprintf(stderr,
                   "%8u ms: rests with lie %04x, %.1f m left; from %.1f,%.1f to %.1f,%.1f, pin "
                   "%.1f,%.1f, aim %.3f\n",
                   PltClockMs(), PhyGetRestLie(), CrsDistanceToPin(rest) / 65536.0,
                   from[0] / 65536.0, from[2] / 65536.0, rest[0] / 65536.0, rest[2] / 65536.0,
                   pin[0] / 65536.0, pin[2] / 65536.0, MouGetSwing()->aim_bearing);
    }
    {
      i32 rest[3];
      PhyGetRestPosition(rest);
      const MOU_SWING* swing = MouGetSwing();
      if (PlrGetClub() != CLB_PUTT && !d.bar_seen) {
        // The ball's line against the line aimed: the next full shot aims off by the miss.
        f32 flown = 0;
        CamBearingBetween(&flown, rest, swing->ball);
        f64& correction = d.aim_correction[PlrGetCurrentIndex()];
        correction =
            std::clamp(correction - 0.5 * Wrapped(flown - swing->aim_bearing), -0.15, 0.15);
      }
      d.bar_seen = true;
      char line[96];
      std::snprintf(line, sizeof line, "rests at %.1f, %.1f, lie %04x, %.1f m left",
                    rest[0] / 65536.0, rest[2] / 65536.0, PhyGetRestLie(),
                    CrsDistanceToPin(rest) / 65536.0);
      if (!d.holes[CrsGetCurrentHole()].lines.empty() &&
          d.holes[CrsGetCurrentHole()].lines.back() != line)
        Note(line);
    }
    const u16 lie = PhyGetRestLie();
    Dump(PlrLieGround(lie) == PLR_GND_HOLED ? "putt_dropped"
         : lie & LIE_IN_PLAY                ? "bar_in_play"
                                            : "bar_out_of_play");
    if (Shown(GAM_WID_PICKUP)) {
      ++d.holes[CrsGetCurrentHole()].pick_ups[PlrGetCurrentIndex()];
      Note("pick up");
      return Click(GAM_WID_PICKUP);
    }
    if (Shown(GAM_WID_PENALTY) && !Shown(GAM_WID_CONTINUE)) {
      ++d.holes[CrsGetCurrentHole()].penalties[PlrGetCurrentIndex()];
      ++d.penalty_streak[PlrGetCurrentIndex()];
      Note("penalty");
      return Click(GAM_WID_PENALTY);
    }
    if (Shown(GAM_WID_CONTINUE)) {
      d.penalty_streak[PlrGetCurrentIndex()] = 0;
      return Click(GAM_WID_CONTINUE);
    }
    return;
  }
  if (Shown(GAM_WID_PLAYWINDOW) && screen == GAM_WID_GAMESCREEN) {
    const u16 hole = CrsGetCurrentHole();
    if (hole != d.last_hole) {
      d.holes_started.push_back(hole);
      d.last_hole = hole;
      for (u16 p = 0; p < kPlayers; ++p) d.aim_correction[p] = d.penalty_streak[p] = 0;
    }
    const u16 player = PlrGetCurrentIndex();
    HOLE_TRACE& t = d.holes[hole];
    const i32 distance = PlrGetDistanceToPin();
    const u8 material = PlrLieMaterial(PlrGetBallLie());
    const bool putting = material == PLR_MAT_GREEN || material == PLR_MAT_APRON;
    // The club box is reachable only while the club bag is open (the view toggle that opens
    // it is still pending); otherwise the automatic choice stands.
    if (!putting && !d.club_chosen && Shown(PNL_WID_CLUBBAG)) {
      const u8 club = ClubFor(distance);
      d.club_chosen = true;
      for (u16 place = 0; club != PlrGetClub() && place < TOTAL_CLUBS; ++place)
        if (PlrNthClubInBag(place + 1) == club && Shown(PNL_WID_FIRST_CLUB_BUTTON + place))
          return Click(PNL_WID_FIRST_CLUB_BUTTON + place);
    }
    d.club_chosen = false;
    if (t.swings[player] + t.penalties[player] >= kMaxStrokes)
      return Fail("hole " + std::to_string(hole) + ": more than 15 strokes");
    ++t.swings[player];
    t.order.push_back(player);
    char line[96];
    std::snprintf(line, sizeof line, "player %u swings club %u from %.1f m", player, PlrGetClub(),
                  distance / 65536.0);
    Note(line);
    // The aim: the marker where the photo shows the line to the pin, turned by what past shots
    // missed by (the aim panel that drags the marker is still pending).
    if (!putting) Aim(d.aim_correction[player]);
    d.bar_seen = false;
    if (t.order.size() == 1 && (hole == 1 || hole == 9 || hole == 18))
      Dump("tee_hole" + std::to_string(hole));
    PlanSwing();
    return Click(GAM_WID_PLAYWINDOW);
  }
}

void SetUpRound();

void Drive() {
  DRIVER& d = *driver;
  if (d.step == DONE) return;
  if (!d.set_up) {
    // The round starts from the main menu, once the program shows it.
    if (MnuGetCurrentScreen() != GAM_WID_MAINMENU || !Shown(GAM_WID_MAINMENU)) return;
    d.set_up = true;
    return SetUpRound();
  }
  if (MouIsSwingActive()) {
    if (d.step != SWINGING) {
      d.step = SWINGING;
      if (Tracing()) std::fprintf(stderr, "%8u ms: the swing starts\n", PltClockMs());
    }
    return;
  }
  if (d.step == SWINGING) d.step = WAIT;
  if (PltScriptPending() != 0) return;
  static u32 traced = 0;
  i16 cx, cy;
  InpGetCursorPosition(&cx, &cy);
  if (Tracing() && PltClockMs() - traced > 5000) {
    traced = PltClockMs();
    std::fprintf(stderr,
                 "%8u ms: step %u target %u screen %u 204 %d 251 %d pointer %u pressed %u "
                 "at %d,%d cursor %u\n",
                 traced, d.step, d.target, MnuGetCurrentScreen(), Shown(GAM_WID_PLAYWINDOW),
                 WinIsWindowIDInUse(GAM_WID_AFTERSHOTBAR), WinGetWindowID(WinGetPointerWindow()),
                 WinGetPressedWindow() ? WinGetWindowID(WinGetPressedWindow()) : 0, cx, cy,
                 ScrGetCursor());
  }
  if (PltClockMs() - d.since > 600000) return Fail("no progress for ten minutes of the clock");
  switch (d.step) {
    case WAIT: return Decide();
    case MOVING: return MovePointer();
    case PRESSING:
      if (Within(WinGetPressedWindow(), WinGetWinHandleFromWindowID(d.target))) {
        Input("button 1 up");
        d.step = RELEASING;
        d.since = PltClockMs();
      } else if (PltClockMs() - d.since > 1000) {
        // The press landed elsewhere (the pointer moved under it): let go and aim again.
        Input("button 1 up");
        d.step = MOVING;
        d.since = PltClockMs();
      }
      return;
    case RELEASING:
      // Until the click has been taken: the clicked window goes (a swing it starts takes over
      // before that). The program's work inside the click polls the sound, and so the driver:
      // it must not act on the screen the click is leaving.
      if (Shown(d.target) && !WinIsMessageBoxOpen() && PltClockMs() - d.since < 60000) return;
      d.step = WAIT;
      d.since = PltClockMs();
      return;
    default: return;
  }
}

void DriverPoll() {
  if (driver->below.poll) driver->below.poll();
  if (driver->in_poll) return;
  static u32 status_at = 0;
  if (Tracing() && PltClockMs() - status_at > 5000) {
    status_at = PltClockMs();
    std::fprintf(stderr,
                 "%8u ms: status step %u swing %u struck %u moving %u passes %u P %.0f frame %d "
                 "204 %d 251 %d screen %u\n",
                 status_at, driver->step, MouIsSwingActive(), MouGetSwing()->struck,
                 PhyIsBallMoving(), GameSwingFeedPasses(), MouGetSwing()->position,
                 MouGetSwingFrame(), Shown(GAM_WID_PLAYWINDOW),
                 WinIsWindowIDInUse(GAM_WID_AFTERSHOTBAR), MnuGetCurrentScreen());
  }
  driver->in_poll = true;
  Drive();
  driver->in_poll = false;
}

// The round's set-up through the program's own calls, as the quick start and the play
// options do: course 1, two new players, stroke play from tee set 3 over 18 holes.
void SetUpRound() {
  OptSetOption(OPT_HOLE_INTRO, 0);  // the hole's presentation is a system option
  GopSetOption(GOP_MATCH_TYPE, 0);
  GopSetOption(GOP_TEES, 3);
  GopSetOption(GOP_NUMBER_OF_HOLES, 18);
  GopSetOption(GOP_RANDOMISE_HOLES, 0);
  GopSetOption(GOP_WIND_SPEED, 0);
  GopSetOption(GOP_WIND_VARIABILITY, 0);
  GopSetOption(GOP_WEATHER_DRYNESS, 66);
  GopSetOption(GOP_GIMMIES, 61);
  GopSetOption(GOP_MULLIGANS, 0);
  for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, 1);
  CrsSetCurrentCourse(1);
  for (u16 n = 0; n < kPlayers; ++n) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    std::snprintf(slot.profile.name, sizeof slot.profile.name, "Player %u", n + 1);
    u16 index = PLR_FIRST_FREE;
    if (PlrAddSlot(&slot, &index) != 0) return Fail("no slot");
    PlrSelect(index, 0);
    PlrSetGimmieDistance(static_cast<u8>(GopGetOption(GOP_GIMMIES)));
    PlrSetMulligansLeft(static_cast<u8>(GopGetOption(GOP_MULLIGANS)));
    PlrSetCourseNumber(1);
  }
  PlrSelect(0, 0);
  GopApplyPlayableHoles();
  driver->holes_left_start = GopGetOption(GOP_HOLES_LEFT);
  CrsSetCurrentHole(1);
  if (PnlBuildGameScreen() != 0) return Fail("the game screen was not built");
  GamPrepareRound();
  if (GamStartHole() != 0) return Fail("the first hole did not start");
  if (Tracing())
    std::fprintf(stderr, "%8u ms: set up, screen %u, 204 shown %d\n", PltClockMs(),
                 MnuGetCurrentScreen(), Shown(GAM_WID_PLAYWINDOW));
}

class WholeRoundTest : public StartupTest {
 protected:
  // The game main on a copy of the demo installation, the driver playing: its status.
  int Play(DRIVER* d) {
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant";
    EXPECT_TRUE(std::filesystem::exists(demo + "/verdant.ini")) << demo;
    std::filesystem::copy(demo, root_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    PltMapDrive('D', (std::string(VERDANT_DEMO_DATA) + "/cd").c_str(), PLT_DRIVE_CDROM);
    if (std::getenv("VERDANT_ROUND_WINDOW")) PltSetHeadless(false);
    // A millisecond every 64 reads: the sound is serviced on every memory access, and at a
    // millisecond a read the screen's timers would take all the time there is.
    PltClockSetVirtual(0, 1);
    PltClockSetReadsPerStep(64);
    const PLT_LOCAL_TIME noon = {0, 0, 12, 15, 5, 1, 165};  // a fixed day: the run repeats
    PltClockSetLocalTime(&noon);
    PhyInitClubTable();  // as the program's entry does before it creates the window
    if (PrtCreateMainWindow(nullptr) != 1u) return -1;
    driver = d;
    // The driver runs from the main loop's first pass on; it sets the round up on the main
    // menu.
    SysSetRecorder([](const char* call) {
      if (std::string(call) != "WinRunMainLoop()") return;
      GameSwingFeedInstall();
      driver->below = SndGetServices();
      static SND_SERVICES wrapped;
      wrapped = driver->below;
      wrapped.poll = DriverPoll;
      SndInstallServices(&wrapped);
    });
    const int status = SysGameMain();
    SndInstallServices(nullptr);
    driver = nullptr;
    return status;
  }
};

// The first shot of hole 1 in the real main loop: the play window is clicked, the swing is live
// on the mouse's reports, and the ball's rest is shown on the after-shot bar.
TEST_F(WholeRoundTest, TheFirstShotIsPlayedFromThePlayWindow) {
  DRIVER d;
  d.first_shot_only = true;
  const int status = Play(&d);
  EXPECT_EQ(d.failure, "");
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(FileExists("error.txt"));
  EXPECT_EQ(d.holes_started, std::vector<u16>{1});
  ASSERT_EQ(d.holes[1].order, std::vector<u16>{0}) << "one swing, of the first player";
  EXPECT_TRUE(d.after_shot_seen);
  EXPECT_EQ(d.swing_mode, MOU_MODE_LIVE);
  EXPECT_GT(d.swing_passes, 40u) << "the swing ran on the golfer window's reports";
  EXPECT_TRUE(d.struck);
  // The rest the bar shows is where the flight ended, away from the tee.
  EXPECT_GT(std::hypot(d.rest[0] - d.tee[0], d.rest[2] - d.tee[2]) / 65536.0, 10.0);
}

TEST_F(WholeRoundTest, TwoPlayersPlayTheDemoCourseByScript) {
  DRIVER d;
  const int status = Play(&d);
  EXPECT_EQ(d.failure, "");
  if (!d.failure.empty())
    for (const std::string& line : d.holes[d.last_hole].lines) std::printf("  %s\n", line.c_str());
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(FileExists("error.txt"));
  std::vector<u16> in_order;
  for (u16 h = 1; h <= 18; ++h) in_order.push_back(h);
  EXPECT_EQ(d.holes_started, in_order);
  EXPECT_EQ(d.scorecards, 19) << "after holes 1 to 17, and after each hole-out on hole 18";
  EXPECT_EQ(d.leaderboards, 1);
  EXPECT_EQ(d.holes_left_start, 18);
  EXPECT_EQ(d.holes_left_end, 0);
  EXPECT_EQ(d.playable_left, 0);
  EXPECT_EQ(d.screen_after_done, GAM_WID_MAINMENU);
  EXPECT_TRUE(d.quit_confirmed);

  // The strokes the slots counted: a swing each, a penalty's two strokes standing for the
  // uncounted swing and the penalty, and one for a pick-up.
  std::ostringstream summary;
  for (const auto& [hole, t] : d.holes) {
    summary << "hole " << hole << ":";
    for (u16 p = 0; p < kPlayers; ++p) {
      EXPECT_EQ(d.strokes[p][hole - 1], t.swings[p] + t.penalties[p] + t.pick_ups[p])
          << "hole " << hole << " player " << p;
      summary << " p" << p << " strokes " << int{d.strokes[p][hole - 1]} << " penalties "
              << t.penalties[p] << " pick-ups " << t.pick_ups[p] << ";";
    }
    summary << " order";
    for (u16 p : t.order) summary << ' ' << p;
    summary << '\n';
  }
  // The summary of the project's own headless run: it catches unintended change only. A round
  // in a window plays a little differently (the window's events take time of their own).
  std::ofstream(root_ + "/ROUND.TXT", std::ios::binary) << summary.str();
  if (std::getenv("VERDANT_ROUND_WINDOW") || Tracing()) {
    std::printf("%s", summary.str().c_str());
    return;
  }
  ExpectGolden("game/golden/round.txt", summary.str());
}

}  // namespace
