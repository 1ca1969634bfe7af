#include "tools/harness/round_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/system.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/port.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "course/views.h"
#include "game/aftershot.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/leaderboard.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game/savedrounds.h"
#include "game/scorecard.h"
#include "game/scoring.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "screens/gamescreen.h"
#include "screens/framework.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "tools/harness/pointer.h"
#include "tools/harness/scene_swing_feed.h"
#include "tools/harness/shot_harness.h"

namespace {
// A hole the driver cannot finish ends the run; a scripted player's worst holes, with their
// penalties, take fifteen strokes.
const u16 kMaxStrokes = 20;
const f64 kBlockedWithin = 3 * 65536;  // a full shot that moved the ball less was stopped
const f64 kAroundTheBlock = 0.5;       // radians off the line to play out from behind it
const u16 kClassConfirmQuit = 41;
const u16 kMainMenuQuickStart = 3;  // the quick start button
const i32 kShortOfTheHole = 45 * 65536 / 100;  // how far short a putt for a pick-up stops
const u16 kDropAttempts = 3;  // tee shots a hole sends at ground out of play at most

ROUND_DRIVER* driver = nullptr;

bool Shown(u16 wid) {
  return WinIsWindowIDInUse(wid) && WinIsShownByID(wid) && WinTestStyleByID(wid, WSTYLE_ENABLED);
}

void Note(const std::string& line) {
  driver->holes[CrsGetCurrentHole()].lines.push_back(line);
  if (RoundDriverTracing()) std::fprintf(stderr, "  %s\n", line.c_str());
}

void Input(const std::string& line);

// Tee shots are still sent off the line: no ball out of play has taken the penalty yet, or none
// has been dropped when the round is to show a drop.
bool WantsOutOfPlay() {
  return driver->out_of_play_aim != 0 &&
         ((driver->drop && !driver->dropped) || driver->penalties_taken == 0);
}

// The current hole has shown no ball out of play yet, so that the cases spread over the round.
bool QuietHole() {
  const ROUND_HOLE_TRACE& t = driver->holes[CrsGetCurrentHole()];
  return t.penalties[PlrGetCurrentIndex()] == 0 && driver->drop_hole_done != CrsGetCurrentHole();
}

// Ground out of play where a drop is taken: a special area's ground other than out of bounds.
bool DropGround(u16 lie) {
  const u8 ground = PlrLieGround(lie);
  return !(lie & LIE_IN_PLAY) && ground > GND_REGION && ground != GND_FLIGHT_END &&
         ground != GND_NONE;
}

// A point of such ground within a full shot of the ball and at most 0.6 rad off the line to
// the pin, sampled every 2 m and 0.02 rad: the middle of the samples within 8 m of the one
// nearest the line. False when the hole has none.
bool FindDropGround(i32 out[3]) {
  i32 ball[3], pin[3];
  PlrGetBallPosition(ball);
  CrsGetPinPosition(pin);
  const f64 ux0 = pin[0] - ball[0], uz0 = pin[2] - ball[2];
  const f64 length = std::hypot(ux0, uz0);
  if (length <= 0) return false;
  const f64 ux = ux0 / length, uz = uz0 / length;
  const f64 reach = std::min<f64>(length, ClbGetMaxDistance(CLB_1W)) / 65536.0;
  std::vector<std::pair<f64, std::pair<f64, f64>>> found;  // off the line, then x and z
  for (f64 r = 20; r <= reach; r += 2)
    for (int k = -30; k <= 30; ++k) {
      const f64 a = k * 0.02;
      const f64 dx = ux * std::cos(a) - uz * std::sin(a), dz = ux * std::sin(a) + uz * std::cos(a);
      const i32 point[3] = {ball[0] + static_cast<i32>(r * dx * 65536), ball[1],
                            ball[2] + static_cast<i32>(r * dz * 65536)};
      if (DropGround(TerLieAt(point, 0)))
        found.push_back({std::abs(a) * r, {point[0] / 65536.0, point[2] / 65536.0}});
    }
  if (found.empty()) return false;
  const auto nearest = *std::min_element(found.begin(), found.end());
  f64 sx = 0, sz = 0;
  int n = 0;
  for (const auto& f : found)
    if (std::hypot(f.second.first - nearest.second.first,
                   f.second.second - nearest.second.second) <= 8) {
      sx += f.second.first;
      sz += f.second.second;
      ++n;
    }
  out[0] = static_cast<i32>(sx / n * 65536);
  out[1] = ball[1];
  out[2] = static_cast<i32>(sz / n * 65536);
  return DropGround(TerLieAt(out, 0));
}

// A frame to look at, once for each name: the one on the screen when the driver next presses
// (the screen has been drawn by then).
void Dump(const std::string& base) {
  if (driver->frames.empty()) return;
  const std::string name = (driver->quick_start ? "quick_start_" : "") + base;
  if (driver->dumped.insert(name).second) driver->dump_at_press = name;
}
void DumpAtPress() {
  if (driver->dump_at_press.empty()) return;
  DemoDumpFrame(driver->frames + driver->dump_at_press);
  driver->dump_at_press.clear();
}

void Fail(const std::string& why) {
  if (driver->failure.empty()) driver->failure = why;
  if (driver->step == ROUND_DONE) return;
  driver->step = ROUND_DONE;
  Input("quit");  // the round cannot go on: close the program
}

// An input line due now.
void Input(const std::string& line) {
  std::string error;
  if (!DemoInput(line, &error)) Fail("script: " + error);
}

void Click(u16 wid) {
  if (RoundDriverTracing())
    std::fprintf(stderr, "%8u ms: hole %u player %u screen %u clicks %u\n", PltClockMs(),
                 CrsGetCurrentHole(), PlrGetCurrentIndex(), MnuGetCurrentScreen(), wid);
  driver->target = wid;
  driver->step = ROUND_MOVING;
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

// How far the next swing plays for: to the pin, or the first swing's own distance.
i32 PlannedDistance() {
  if (driver->aim_at_drop) {
    // To the middle of that ground, by what such shots went.
    i32 ball[3];
    PlrGetBallPosition(ball);
    const f64 middle = std::hypot<f64>(driver->drop_target[0] - ball[0],
                                       driver->drop_target[2] - ball[2]);
    return static_cast<i32>(middle * driver->drop_gain);
  }
  return driver->shots.empty() && driver->first_swing_distance > 0 ? driver->first_swing_distance
                                                                   : PlrGetDistanceToPin();
}

// Starts the swing of the current player, for a distance: the swing fed.
SCRIPTED_SWING PlanSwing() {
  const u8 club = PlrGetClub();
  const bool putt = club == CLB_PUTT;
  driver->planned = PlannedDistance();
  driver->planned_putt = putt;
  // A putt for a pick-up stops short of the hole.
  if (putt && driver->pick_up && !driver->pick_ups_taken && driver->planned > 2 * kShortOfTheHole)
    driver->planned -= kShortOfTheHole;
  // (A shot played out of play on purpose has its own gain in the plan.)
  const i32 distance = static_cast<i32>(
      driver->planned * (driver->aim_at_drop ? 1 : driver->reach_gain[PlrGetCurrentIndex()][putt]));
  SCRIPTED_SWING s;
  if (driver->shots.size() < driver->releases.size())
    s.release = driver->releases[driver->shots.size()];
  if (putt) {
    const f64 fraction = ClbPuttFraction(distance);
    s.target = std::clamp(fraction > 0 ? fraction * 100 : 100.0, 12.0, 100.0);
  } else {
    // The club's full distance from this lie (the roughs and sand take some of it).
    i32 on_ground[CLB_ALL];
    ClbDistancesOnGround(on_ground, PlrGetBallLie());
    const i32 full = on_ground[club];
    // The carry grows faster than the meter: about as its square.
    s.target = std::clamp(full > 0 ? 100.0 * std::sqrt(static_cast<f64>(distance) / full) : 100.0,
                          20.0, driver->most_meter);
    // How far it goes says nothing of the gain.
    if (s.target >= driver->most_meter) driver->planned = 0;
    // After shots out of play from here that did not fall short, a shorter, safer one each
    // time (but for one played out of play on purpose).
    if (!driver->aim_at_drop)
      s.target =
          std::max(20.0, s.target * std::pow(0.8, driver->penalty_streak[PlrGetCurrentIndex()]));
  }
  if (RoundDriverTracing()) {
    i16 pin[2];
    CrsPinScreenPoint(pin);
    i32 on_ground[CLB_ALL];
    ClbDistancesOnGround(on_ground, PlrGetBallLie());
    std::fprintf(stderr, "  target %.0f %%, aim at %u, pin at %d, full %.1f m, plan %.1f m\n",
                 s.target, GamGetAimMarkerX(), pin[0], on_ground[club] / 65536.0,
                 distance / 65536.0);
  }
  if (driver->adjust) driver->adjust(&s);
  if (driver->replayed < driver->replay.size()) {
    const ROUND_SHOT& given = driver->replay[driver->replayed++];
    s = given.swing;
    GamSetAimMarkerX(given.aim_x);
  }
  if (driver->swing_seed) {
    PltSrand(driver->swing_seed);
    MthRandSeed(driver->swing_seed);
  }
  GameSwingFeedPlan(s);
  return s;
}

void MovePointer() {
  ROUND_DRIVER& d = *driver;
  std::string error;
  switch (DemoMovePointerTowards(d.target, &d.pointer, &error)) {
    case DEMO_POINTER_NO_WINDOW: return Fail("no window to click");
    case DEMO_POINTER_MOVING:
      if (!error.empty()) Fail("script: " + error);
      return;
    case DEMO_POINTER_OVER: break;
  }
  // The press waits until the main loop has seen the pointer over the target (the program also
  // moves the pointer).
  if (RoundDriverTracing()) {
    i16 px, py;
    InpGetCursorPosition(&px, &py);
    std::fprintf(stderr, "%8u ms: press at %d,%d on %u\n", PltClockMs(), px, py, d.target);
  }
  DumpAtPress();
  Input("button 1 down");
  d.step = ROUND_PRESSING;
  d.since = PltClockMs();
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

// Whether a window is the open message box's.
bool InTheBox(u16 wid) {
  return WinIsMessageBoxOpen() && WinIsWindowIDInUse(wid) &&
         DemoWithin(WinGetWinHandleFromWindowID(wid), WinGetWinHandleFromWindowID(WID_MSGBOX));
}

// The wid of the open box's button of a class (0: its first button), 0 when it has none.
u16 BoxButton(u16 class_id) {
  const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
  for (u16 n = 0, count = WinGetChildCount(box); n < count; ++n) {
    const u16 child = WinGetChildSlot(box, n);
    if (!child || WinGetClassID(child) == CLS_TEXT) continue;
    if (class_id == 0 || WinGetClassID(child) == class_id) return WinGetWindowID(child);
  }
  return 0;
}

// Whether the open box still has its text line.
bool BoxHasText() {
  const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
  for (u16 n = 0, count = WinGetChildCount(box); n < count; ++n)
    if (const u16 child = WinGetChildSlot(box, n); child && WinGetClassID(child) == CLS_TEXT)
      return true;
  return false;
}

// The open box's buttons.
u16 BoxButtonCount() {
  const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
  u16 buttons = 0;
  for (u16 n = 0, count = WinGetChildCount(box); n < count; ++n)
    if (const u16 child = WinGetChildSlot(box, n); child && WinGetClassID(child) != CLS_TEXT)
      ++buttons;
  return buttons;
}

// The shown nine's first row of each player against the strokes in his slot: blanks for a hole
// not started, a dash for one under way, else its strokes; the total the round's strokes so far
// (blanks in match play).
void CheckScorecardRows() {
  ROUND_DRIVER& d = *driver;
  const u16 first_hole = CrsGetCurrentHole() <= 9 ? 1 : 10;
  for (u16 p = 0; p < d.players; ++p) {
    const PLAYER_SLOT* slot = PlrGetSlot(p);
    i32 total = 0;
    for (i8 strokes : slot->strokes) total += strokes;
    for (u16 column = 0; column <= 9; ++column) {
      char want[8];
      if (column == 9) {
        std::snprintf(want, sizeof want, d.match_type == 1 ? "  " : "%3d", total);
      } else {
        const u16 hole = static_cast<u16>(first_hole + column);
        const i8 strokes = slot->strokes[hole - 1];
        std::snprintf(want, sizeof want,
                      strokes == 0                  ? "  "
                      : !slot->played_out[hole - 1] ? " -"
                                                    : "%2d",
                      strokes);
      }
      const u16 wid =
          static_cast<u16>(SCC_WID_FIRST_STROKES + 10 * p + (column == 9 ? -1 : column));
      char shown[16] = "";
      WinGetText(WinGetWinHandleFromWindowID(wid), shown, sizeof shown);
      if (std::string(shown) != want) {
        ++d.scorecard_faults;
        if (d.failure.empty())
          Fail("the scorecard after hole " + std::to_string(CrsGetCurrentHole()) + " shows \"" +
               shown + "\" in window " + std::to_string(wid) + " for \"" + want + "\"");
      }
    }
  }
}

// What a careful player does when nothing is under way.
void Decide() {
  ROUND_DRIVER& d = *driver;
  if (d.instead) {
    const u16 wid = d.instead();
    if (d.step == ROUND_DONE) return;
    if (wid) return Click(wid);
  }
  const u16 screen = MnuGetCurrentScreen();
  if (WinIsMessageBoxOpen()) {
    // A box without its text line is closing (its children go first, the text line the first
    // of them, and that work polls), one without a button still opening; once the quit is
    // confirmed the program leaves.
    if (!BoxHasText() || !BoxButton(0) || d.quit_confirmed) return;
    // The scorecard asks whether to save a finished round (yes), and over it a box of one plain
    // button tells a decided match's result; otherwise the only question asked is the quit's.
    if (const u16 yes = BoxButton(SCC_CLS_SAVE_ROUND_YES)) {
      ++d.save_questions;
      return Click(yes);
    }
    const u16 first = BoxButton(0);
    const u16 first_class = WinGetClassID(WinGetWinHandleFromWindowID(first));
    if (!d.quitting && d.match_type == 1 && WinIsWindowIDInUse(WID_SCORECARD) &&
        first_class == CLS_DLGBUTTON && BoxButtonCount() == 1) {
      ++d.match_results;
      return Click(first);
    }
    if (!d.quitting)
      return Fail("a message box during the round (its first button's class " +
                  std::to_string(first_class) + ")");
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
  if (Shown(WID_LEADERBOARDDONE)) {
    ++d.leaderboards;
    d.holes_left_end = GopGetOption(GOP_HOLES_LEFT);
    d.playable_left = 0;
    for (u16 h = 0; h < GOP_HOLES; ++h) d.playable_left += GopGetPlayableHole(h) ? 1 : 0;
    for (u16 p = 0; p < kRoundPlayers; ++p) {
      std::copy(PlrGetSlot(p)->strokes, PlrGetSlot(p)->strokes + 18, d.strokes[p]);
      char path[32];
      SvrTempPath(p, path, sizeof path);
      std::vector<u8> bytes;
      ShrLoadFileBytes(path, &bytes);
      d.temp_files[p].assign(bytes.begin(), bytes.end());
    }
    for (u16 place = 0; place < d.players; ++place) {
      char name[PLR_NAME_BYTES] = "";
      WinGetText(
          WinGetChildSlot(WinGetWinHandleFromWindowID(LDB_WID_FIRST_ROW + place), LDB_ROW_NAME),
          name, sizeof name);
      d.leaderboard_names.push_back(name);
    }
    Dump("leaderboard");
    return Click(WID_LEADERBOARDDONE);
  }
  if (!WinIsWindowIDInUse(WID_SCORECARD)) d.card_read = false;
  // The scorecard once the hole's end has made it the current screen (its work polls the sound,
  // and so the driver, while it builds the card), read once however often it is clicked.
  if (screen == WID_SCORECARD && Shown(WID_SCORECARDCONTINUE)) {
    if (d.card_read) return Click(WID_SCORECARDCONTINUE);
    d.card_read = true;
    ++d.scorecards;
    ROUND_HOLE_TRACE& t = d.holes[CrsGetCurrentHole()];
    t.scored = true;
    t.par = CrsGetInfo(CRSINFO_HOLE_PAR, CrsGetCurrentHole(), 3);
    for (u16 p = 0; p < d.players; ++p) {
      t.strokes[p] = PlrGetSlot(p)->strokes[CrsGetCurrentHole() - 1];
      t.running[p] = PlrGetSlot(p)->running_score;
    }
    CheckScorecardRows();
    Dump("scorecard");
    return Click(WID_SCORECARDCONTINUE);
  }
  if (screen == WID_MAINMENU && d.leaderboards > 0) {
    if (!d.quitting) {
      d.screen_after_done = screen;
      for (u16 slot = 0; slot < PLR_SLOTS; ++slot) {
        char path[32];
        SvrTempPath(slot, path, sizeof path);
        if (FilAccess(path, 4) == 0) d.temp_left_after_done = true;
      }
    }
    d.quitting = true;
    return Click(WID_MAINMENUQUIT);
  }
  // The recorded opponent's turns are the program's own.
  if (screen == WID_GAMESCREEN && PlrIsRecorded()) return;
  if (GamIsOptionsBoxOpen() && Shown(GAM_CMD_PREVIOUS)) {
    ++d.backs_taken;
    d.back_pending = true;
    Note("back to the previous position");
    return Click(GAM_CMD_PREVIOUS);
  }
  // The return may come after the options row has gone: the ball is back where it was.
  if (d.back_pending && DrpHasPreviousPosition()) return;
  d.back_pending = false;
  if (Shown(DRP_WID_CONFIRM)) {
    // The drop panel (its confirm shows once its steps are set): steps away from the hole, then
    // the confirm.
    i32 ball[3];
    d.drop_yards.push_back(DrpYardCount(PlrGetBallPosition(ball)));
    d.drop_steps_offered.push_back({Shown(DRP_WID_FORWARD), Shown(DRP_WID_BACKWARD)});
    if (d.drop_yards.size() == 1) Dump("drop_panel");
    if (d.drop_yards.size() <= d.drop_steps && Shown(DRP_WID_BACKWARD))
      return Click(DRP_WID_BACKWARD);
    Dump("drop_panel_stepped");
    CrsGetPinPosition(d.drop_pin);
    DrpGetReferencePoint(d.drop_reference);
    std::copy(ball, ball + 3, d.drop_ball);
    d.dropped = true;
    d.drop_hole_done = CrsGetCurrentHole();
    return Click(DRP_WID_CONFIRM);
  }
  if (!Shown(WID_AFTERSHOTBAR)) d.bar_left = false;
  if (Shown(WID_AFTERSHOTBAR)) {
    // A choice was taken: a toggle's click may leave the bar a moment later.
    if (d.bar_left) return;
    if (RoundDriverTracing()) {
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
      const f64 went = std::hypot(rest[0] - swing->ball[0], rest[2] - swing->ball[2]);
      u16& blocked = d.blocked[PlrGetCurrentIndex()];
      if (!d.bar_seen) {
        // A shot that fell short of the pin (into water in front, say) is not played shorter
        // again for it.
        d.fell_short = went < 0.9 * CrsDistanceToPin(swing->ball);
        // A full shot that hardly moved the ball met a tree or the like on its line.
        const bool stopped = PlrGetClub() != CLB_PUTT && went < kBlockedWithin &&
                             (PhyGetRestLie() & LIE_IN_PLAY) != 0;
        blocked = stopped ? static_cast<u16>(blocked + 1) : 0;
      }
      if (PlrGetClub() != CLB_PUTT && !d.bar_seen && !blocked) {
        // The ball's line against the line aimed: the next full shot aims off by the miss.
        f32 flown = 0;
        CamBearingBetween(&flown, rest, swing->ball);
        f64& correction = d.aim_correction[PlrGetCurrentIndex()];
        correction =
            std::clamp(correction - 0.5 * Wrapped(flown - swing->aim_bearing), -0.15, 0.15);
      }
      const u16 rest_lie = PhyGetRestLie();
      if (!d.bar_seen && d.planned > 0 && d.aim_at_drop) {
        // A shot played out of play on purpose learns its own reach, wherever it went.
        if (went > 0)
          d.drop_gain *= std::sqrt(std::clamp(d.planned / d.drop_gain / went, 0.5, 2.0));
        ++d.drop_attempts;
      } else if (!d.bar_seen && d.planned > 0 && rest_lie & LIE_IN_PLAY &&
                 PlrLieGround(rest_lie) != PLR_GND_HOLED && !blocked) {
        // The next shot of the kind plans for more (or less) by what this one fell short (or
        // went past), half of it at a time.
        f64& gain = d.reach_gain[PlrGetCurrentIndex()][d.planned_putt];
        if (went > 0)
          gain = std::clamp(gain * std::sqrt(std::clamp(d.planned / went, 0.5, 2.0)), 0.5, 4.0);
      }
      if (!d.bar_seen && !d.shots.empty()) {
        ROUND_SHOT& shot = d.shots.back();
        shot.mode = swing->mode;
        shot.struck = swing->struck != 0;
        shot.passes = GameSwingFeedPasses();
        std::copy(rest, rest + 3, shot.rest);
        shot.rest_lie = PhyGetRestLie();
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
    if (d.swing_limit != 0 && d.shots.size() >= d.swing_limit) return RoundDriverFinish();
    const u16 lie = PhyGetRestLie();
    Dump(PlrLieGround(lie) == PLR_GND_HOLED ? "putt_dropped"
         : lie & LIE_IN_PLAY                ? "bar_in_play"
                                            : "bar_out_of_play");
    if (Shown(GAM_WID_PICKUP)) {
      ++d.pick_ups_taken;
      ++d.holes[CrsGetCurrentHole()].pick_ups[PlrGetCurrentIndex()];
      Note("pick up");
      d.bar_left = true;
      return Click(GAM_WID_PICKUP);
    }
    if (d.drop && !d.dropped && !(lie & LIE_IN_PLAY) && PlrLieGround(lie) != GND_FLIGHT_END &&
        Shown(GAM_WID_DROP)) {
      Note("drop");
      d.shot_before_drop = PlrGetShotNumber();
      d.bar_left = true;
      return Click(GAM_WID_DROP);
    }
    if (Shown(GAM_WID_PENALTY) && !Shown(GAM_WID_CONTINUE)) {
      if (!d.penalties_taken) d.first_penalty_hole = CrsGetCurrentHole();
      ++d.penalties_taken;
      ++d.holes[CrsGetCurrentHole()].penalties[PlrGetCurrentIndex()];
      if (!d.fell_short) ++d.penalty_streak[PlrGetCurrentIndex()];
      Note("penalty");
      d.bar_left = true;
      return Click(GAM_WID_PENALTY);
    }
    if (d.mulligan && !d.mulligans_taken && !WantsOutOfPlay() && QuietHole() &&
        Shown(GAM_WID_MULLIGAN) &&
        lie & LIE_IN_PLAY && PlrLieMaterial(lie) != PLR_MAT_GREEN &&
        PlrLieGround(lie) != PLR_GND_HOLED && PlrGetClub() != CLB_PUTT) {
      ++d.mulligans_taken;
      Note("mulligan");
      d.bar_left = true;
      return Click(GAM_WID_MULLIGAN);
    }
    if (Shown(GAM_WID_CONTINUE)) {
      d.penalty_streak[PlrGetCurrentIndex()] = 0;
      d.bar_left = true;
      return Click(GAM_WID_CONTINUE);
    }
    return;
  }
  if (Shown(GAM_WID_PLAYWINDOW) && screen == WID_GAMESCREEN) {
    const u16 hole = CrsGetCurrentHole();
    if (hole != d.last_hole) {
      d.holes_started.push_back(hole);
      d.last_hole = hole;
      for (u16 p = 0; p < kRoundPlayers; ++p)
        d.aim_correction[p] = d.penalty_streak[p] = d.blocked[p] = 0;
    }
    const u16 player = PlrGetCurrentIndex();
    if (d.dropped && !d.shot_after_drop) d.shot_after_drop = PlrGetShotNumber();
    ROUND_HOLE_TRACE& t = d.holes[hole];
    const u8 material = PlrLieMaterial(PlrGetBallLie());
    // Once the penalty is shown, a drop is looked for on the ground in front of the tee
    if (hole != d.drop_hole) d.drop_attempts = 0, d.drop_hole = hole;
    // (on a later hole than that penalty's, so that the cases spread over the round).
    d.aim_at_drop = material == PLR_MAT_TEE && WantsOutOfPlay() && d.penalties_taken > 0 &&
                    hole != d.first_penalty_hole && d.drop_attempts < kDropAttempts &&
                    FindDropGround(d.drop_target);
    const i32 distance = PlannedDistance();
    const bool putting = material == PLR_MAT_GREEN || material == PLR_MAT_APRON;
    // The club box is reachable only while the club bag is open (the view toggle that opens
    // it is still pending); otherwise the automatic choice stands.
    if (!putting && !d.club_chosen && Shown(WID_CLUBBAG)) {
      const u8 club = ClubFor(distance);
      d.club_chosen = true;
      for (u16 place = 0; club != PlrGetClub() && place < TOTAL_CLUBS; ++place)
        if (PlrNthClubInBag(place + 1) == club && Shown(WID_FIRST_CLUB_BUTTON + place))
          return Click(WID_FIRST_CLUB_BUTTON + place);
    }
    d.club_chosen = false;
    if (d.back_to_previous && !d.backs_taken && d.mulligans_taken >= (d.mulligan ? 1 : 0) &&
        !WantsOutOfPlay() && QuietHole() && !putting && DrpHasPreviousPosition() &&
        Shown(WID_OPTIONSBOX))
      return Click(WID_OPTIONSBOX);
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
    d.aimed_off = !putting && material == PLR_MAT_TEE && WantsOutOfPlay() &&
                  (d.penalties_taken == 0 || d.aim_at_drop);
    f64 off = d.aimed_off ? d.out_of_play_aim : 0;
    if (d.aim_at_drop) {
      i32 ball[3], pin[3];
      PlrGetBallPosition(ball);
      CrsGetPinPosition(pin);
      f32 to_pin = 0, to_target = 0;
      CamBearingBetween(&to_pin, pin, ball);
      CamBearingBetween(&to_target, d.drop_target, ball);
      off = Wrapped(to_target - to_pin);
      Note("aimed at ground out of play");
    } else if (d.aimed_off) {
      Note("aimed off the line");
    }
    // Out from behind what stopped the last shots: to one side, then to the other.
    if (const u16 blocked = d.blocked[player]) off += (blocked % 2 ? 1 : -1) * kAroundTheBlock;
    if (!putting) Aim(d.aim_correction[player] + off);
    d.bar_seen = false;
    if (t.order.size() == 1 && (hole == 1 || hole == 9 || hole == 18))
      Dump("tee_hole" + std::to_string(hole));
    ROUND_SHOT shot;
    shot.swing = PlanSwing();
    shot.aim_x = GamGetAimMarkerX();
    shot.hole = hole;
    shot.player = player;
    shot.club = PlrGetClub();
    shot.lie = PlrGetBallLie();
    PlrGetBallPosition(shot.from);
    d.shots.push_back(shot);
    return Click(GAM_WID_PLAYWINDOW);
  }
}

void SetUpRound();

void Drive() {
  ROUND_DRIVER& d = *driver;
  if (d.step == ROUND_DONE) return;
  if (!d.set_up) {
    // The round starts from the main menu, once the program shows it.
    if (MnuGetCurrentScreen() != WID_MAINMENU || !Shown(WID_MAINMENU)) return;
    d.set_up = true;
    if (!d.quick_start) return SetUpRound();
    OptSetOption(OPT_HOLE_INTRO, d.presentation);
    Dump("menu");
    return Click(kMainMenuQuickStart);
  }
  if (MouIsSwingActive()) {
    if (d.step != ROUND_SWINGING) {
      d.step = ROUND_SWINGING;
      if (RoundDriverTracing()) std::fprintf(stderr, "%8u ms: the swing starts\n", PltClockMs());
    }
    return;
  }
  if (d.step == ROUND_SWINGING) d.step = ROUND_WAIT;
  if (PltScriptPending() != 0) return;
  static u32 traced = 0;
  i16 cx, cy;
  InpGetCursorPosition(&cx, &cy);
  if (RoundDriverTracing() && PltClockMs() - traced > 5000) {
    traced = PltClockMs();
    std::fprintf(stderr,
                 "%8u ms: step %u target %u screen %u 204 %d 251 %d pointer %u pressed %u "
                 "at %d,%d cursor %u\n",
                 traced, d.step, d.target, MnuGetCurrentScreen(), Shown(GAM_WID_PLAYWINDOW),
                 WinIsWindowIDInUse(WID_AFTERSHOTBAR), WinGetWindowID(WinGetPointerWindow()),
                 WinGetPressedWindow() ? WinGetWindowID(WinGetPressedWindow()) : 0, cx, cy,
                 ScrGetCursor());
  }
  if (PltClockMs() - d.since > 600000) return Fail("no progress for ten minutes of the clock");
  switch (d.step) {
    case ROUND_WAIT:
      if (d.between_messages && WinGetMessageDepth() != 0) return;
      return Decide();
    case ROUND_MOVING:
      // A box that opens on the way (the scorecard's, once the hole's end is through) comes
      // first.
      if (WinIsMessageBoxOpen() && !InTheBox(d.target)) {
        d.step = ROUND_WAIT;
        return;
      }
      return MovePointer();
    case ROUND_PRESSING:
      if (DemoWithin(WinGetPressedWindow(), WinGetWinHandleFromWindowID(d.target))) {
        Input("button 1 up");
        d.step = ROUND_RELEASING;
        d.since = PltClockMs();
      } else if (PltClockMs() - d.since > 1000) {
        // The press landed elsewhere (the pointer moved under it): let go and aim again.
        Input("button 1 up");
        d.step = ROUND_MOVING;
        d.since = PltClockMs();
      }
      return;
    case ROUND_RELEASING:
      // Until the click has been taken: the clicked window goes (a swing it starts takes over
      // before that). The program's work inside the click polls the sound, and so the driver:
      // it must not act on the screen the click is leaving.
      if (Shown(d.target) && (!WinIsMessageBoxOpen() || InTheBox(d.target)) &&
          PltClockMs() - d.since < 60000)
        return;
      d.step = ROUND_WAIT;
      d.since = PltClockMs();
      return;
    default: return;
  }
}

void DriverPoll() {
  if (driver->below.poll) driver->below.poll();
  if (driver->in_poll) return;
  static u32 status_at = 0;
  if (RoundDriverTracing() && PltClockMs() - status_at > 5000) {
    status_at = PltClockMs();
    std::fprintf(stderr,
                 "%8u ms: status step %u swing %u struck %u moving %u passes %u P %.0f frame %d "
                 "204 %d 251 %d screen %u\n",
                 status_at, driver->step, MouIsSwingActive(), MouGetSwing()->struck,
                 PhyIsBallMoving(), GameSwingFeedPasses(), MouGetSwing()->position,
                 MouGetSwingFrame(), Shown(GAM_WID_PLAYWINDOW),
                 WinIsWindowIDInUse(WID_AFTERSHOTBAR), MnuGetCurrentScreen());
  }
  driver->in_poll = true;
  Drive();
  if (driver && driver->watch) driver->watch();
  driver->in_poll = false;
}

// The round's set-up through the program's own calls, as the quick start and the play
// options do: course 1, the first two players of the installation, stroke play (or the match
// type asked for) from tee set 3 over 18 holes (or the first ones).
void SetUpRound() {
  OptSetOption(OPT_HOLE_INTRO, driver->presentation);  // a system option
  GopSetOption(GOP_MATCH_TYPE, driver->match_type);
  GopSetOption(GOP_USE_HANDICAPS, 0);
  GopSetOption(GOP_TEES, 3);
  GopSetOption(GOP_NUMBER_OF_HOLES, 18);
  GopSetOption(GOP_RANDOMISE_HOLES, 0);
  GopSetOption(GOP_WIND_SPEED, 0);
  GopSetOption(GOP_WIND_VARIABILITY, 0);
  GopSetOption(GOP_WEATHER_DRYNESS, 66);
  GopSetOption(GOP_GIMMIES, 61);
  GopSetOption(GOP_MULLIGANS, driver->mulligans);
  for (u16 h = 0; h < GOP_HOLES; ++h)
    GopSetPlayableHole(
        h, h + 1 >= driver->first_hole && h + 1 < driver->first_hole + driver->hole_count);
  CrsSetCurrentCourse(1);
  // The installation's players (the right-handed man and woman unless asked for others), from
  // their files as the quick start loads them, and the recorded opponent as the player menu
  // adds it, its round's set-up then in force.
  for (u16 n = 0; n < driver->players; ++n) {
    PLAYER_SLOT slot{};
    const u16 file = static_cast<u16>(driver->first_file + n);
    PlrLoadFileIntoSlot(&slot, file);
    u16 index = PLR_FIRST_FREE;
    if (PlrAddSlot(&slot, &index) != 0) return Fail("no slot");
    GamSetMatchPlayer(n, GAM_PLAYER_HUMAN, static_cast<i16>(file));
  }
  if (driver->recorded_round) {
    SvrLoadRecordedPlayer(driver->recorded_round);
    GamSetMatchPlayer(driver->players, GAM_PLAYER_RECORDED,
                      static_cast<i16>(driver->recorded_round));
    GamRecreateRecordedRound();
  }
  for (u16 n = 1; n <= PlrGetPlayerCount(); ++n) {
    PlrSelect(PlrFindNthUsedSlot(n), 0);
    PlrSetGimmieDistance(static_cast<u8>(GopGetOption(GOP_GIMMIES)));
    PlrSetMulligansLeft(static_cast<u8>(GopGetOption(GOP_MULLIGANS)));
    PlrSetCourseNumber(1);
  }
  PlrSelect(0, 0);
  GopApplyPlayableHoles();
  driver->holes_left_start = GopGetOption(GOP_HOLES_LEFT);
  CrsSetCurrentHole(static_cast<u8>(driver->first_hole));
  if (PnlBuildGameScreen() != 0) return Fail("the game screen was not built");
  GamPrepareRound();
  if (GamStartHole() != 0) return Fail("the first hole did not start");
  if (RoundDriverTracing())
    std::fprintf(stderr, "%8u ms: set up, screen %u, 204 shown %d\n", PltClockMs(),
                 MnuGetCurrentScreen(), Shown(GAM_WID_PLAYWINDOW));
}
}  // namespace

bool RoundDriverTracing() {
  static const bool on = std::getenv("VERDANT_ROUND_TRACE") != nullptr;
  return on;
}

void RoundDriverAttach(ROUND_DRIVER* d) {
  driver = d;
  SysSetRecorder([](const char* call) {
    if (std::string(call) != "WinRunMainLoop()") return;
    GameSwingFeedInstall();
    GameSwingFeedSetSteadyReports(driver->swing_seed != 0);
    driver->below = SndGetServices();
    static SND_SERVICES wrapped;
    wrapped = driver->below;
    wrapped.poll = DriverPoll;
    SndInstallServices(&wrapped);
  });
}

void RoundDriverFinish() {
  driver->step = ROUND_DONE;
  Input("quit");
}

void RoundDriverDetach() {
  GameSwingFeedSetSteadyReports(false);
  SndInstallServices(nullptr);
  SysSetRecorder(nullptr);
  driver = nullptr;
}

int RoundDriverRunGame(ROUND_DRIVER* d, const char* disc_folder) {
  PltMapDrive('D', disc_folder, PLT_DRIVE_CDROM);
  if (std::getenv("VERDANT_ROUND_WINDOW")) PltSetHeadless(false);
  // A millisecond every 64 reads: the sound is serviced on every memory access, and at a
  // millisecond a read the screen's timers would take all the time there is.
  PltClockSetVirtual(0, 1);
  PltClockSetReadsPerStep(64);
  const PLT_LOCAL_TIME noon = {0, 0, 12, 15, 5, 1, 165, 1998};  // a fixed day: the run repeats
  PltClockSetLocalTime(&noon);
  PhyInitClubTable();  // as the program's entry does before it creates the window
  if (PrtCreateMainWindow(nullptr) != 1u) return -1;
  RoundDriverAttach(d);
  const int status = SysGameMain();
  RoundDriverDetach();
  return status;
}
