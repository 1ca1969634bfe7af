// A player by script in the real main loop, on the demo course: two players, stroke play over
// the 18 holes (or match play, or the first holes only). The driver does only what a player does,
// through the platform's input: it moves the pointer onto a window and clicks it, one main-loop
// pass apart, sets the aim marker on the pin (its panel is still pending), takes the automatic
// club, swings closed-loop scripted swings on the golfer window's reports, goes on after each shot,
// through the scorecards (checking each one's first rows, saving the finished round when asked)
// and the leaderboard, and quits from the main menu. It sets the round up through the program's
// own calls once the main menu shows. VERDANT_ROUND_TRACE=1 prints what it does; frames to look
// at go to the drivers' frames folder (DemoFramesFolder) as "round_<moment>.png" (another start
// of the name as the driver's frames says).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/soundhook.h"
#include "core/types.h"
#include "tools/harness/pointer.h"
#include "tools/harness/shot_harness.h"

const u16 kRoundPlayers = 2;

struct ROUND_HOLE_TRACE {
  std::vector<u16> order;  // the slot of each swing, in order
  u16 swings[kRoundPlayers] = {}, penalties[kRoundPlayers] = {}, pick_ups[kRoundPlayers] = {};
  std::vector<std::string> lines;  // what happened, for a hole that goes wrong
  // Each player's strokes on the hole and running score when its scorecard last showed.
  bool scored = false;
  u16 par = 0;  // from tee set 3
  i8 strokes[kRoundPlayers] = {};
  i16 running[kRoundPlayers] = {};
};

// One swing as its after-shot bar showed it.
struct ROUND_SHOT {
  u16 hole = 0, player = 0;
  u8 club = 0;
  u16 lie = 0;  // where it was played from
  i16 mode = -1;
  bool struck = false;
  u32 passes = 0;  // swing passes fed
  i32 from[3] = {}, rest[3] = {};
  u16 rest_lie = 0;
  SCRIPTED_SWING swing;  // as it was fed
  u16 aim_x = 0;         // the aim marker's column
};

// What the driver does next.
enum ROUND_STEP : u16 {
  ROUND_WAIT,       // for something to act on
  ROUND_MOVING,     // the pointer towards a window's centre
  ROUND_PRESSING,   // the button is down, until the toolkit saw the press
  ROUND_RELEASING,  // the button is up, until the click has run
  ROUND_SWINGING,   // the swing runs on the golfer window's reports
  ROUND_DONE,
};

struct ROUND_DRIVER {
  // 0: the whole round; otherwise the program is closed at the after-shot bar of that swing.
  u16 swing_limit = 0;
  u16 players = kRoundPlayers;  // 1 or 2
  u16 match_type = 0;           // GOP_MATCH_TYPE, without handicaps
  u16 hole_count = 18;          // holes first_hole to first_hole + hole_count - 1 are played
  u16 first_hole = 1;
  bool presentation = false;    // each hole's presentation runs before it
  std::string frames = "round_";  // the start of its frames' names; empty: no frames
  // The round starts with a click on the main menu's quick start, with the installation's
  // set-up, rather than through the program's calls; its frames' names start with "quick_start_".
  bool quick_start = false;
  i32 first_swing_distance = 0;  // 16.16 m; 0: the first swing, as every other, to the pin
  // For each swing in turn, the downswing samples before the swing button is let go; beyond
  // the list, and -1, hold it through.
  std::vector<i32> releases;
  // Called on every sound poll of the program while the driver is not itself at work.
  void (*watch)() = nullptr;
  // Asked whenever the driver is about to act on what the screen shows: a window to click in
  // place of what it would do, or 0 to go on as it would. It may do work of its own first (the
  // program is idle in its main loop then) and may end the run (RoundDriverFinish).
  u16 (*instead)() = nullptr;
  // Called with each swing the driver has planned, to change it.
  void (*adjust)(SCRIPTED_SWING* swing) = nullptr;
  // Not 0: the runtime's generator (which seeds each swing's) and the shared one seeded with it
  // before each swing, and each swing with steady reports (GameSwingFeedSetSteadyReports), so
  // that a swing from the same state plays the same whatever came before.
  u32 swing_seed = 0;
  // Swings fed in place of the planned ones, one for each swing from the first after they were
  // given, each with its aim column: another run's.
  std::vector<ROUND_SHOT> replay;
  size_t replayed = 0;
  // A ball out of play whose bar offers the drop is dropped (rather than played again with the
  // penalty), stepped back this many times and the drop confirmed.
  bool drop = false;
  u16 drop_steps = 2;
  u16 first_file = 1;  // the players are the installation's files from this one on
  // A saved round whose player joins after them as the recorded opponent (0: none), as the
  // player menu adds it, with the round's set-up in force as the menu's next button leaves it;
  // the program plays its turns.
  u16 recorded_round = 0;
  u16 mulligans = 0;  // the set-up's
  // Decisions wait until the program is between messages (its polls inside a message, while
  // a shot is being prepared or a bar built, see a screen half made).
  bool between_messages = false;
  f64 most_meter = 100;  // the highest meter target of a full shot, percent
  // Cases a round is asked to show, each at the first shot it fits: tee shots aimed this far off
  // the line (radians) until a ball out of play took the penalty; with `drop`, then tee shots
  // played at ground out of play where a drop is taken (found on the hole's ground, not out of
  // bounds) until one was dropped; a mulligan on a ball at rest in play off the green; then a
  // return to the previous position from the options box before a shot from in play off the
  // green; putts planned to stop short until a ball is picked up.
  f64 out_of_play_aim = 0;
  bool mulligan = false, back_to_previous = false, pick_up = false;

  ROUND_STEP step = ROUND_WAIT;
  u16 target = 0;  // wid of the window being clicked
  u32 since = 0;   // clock when the step began
  DEMO_POINTER_STATE pointer;
  bool in_poll = false;
  SND_SERVICES below{};  // the services the driver's poll wraps
  // What the round showed.
  std::map<u16, ROUND_HOLE_TRACE> holes;
  std::vector<u16> holes_started;
  std::vector<ROUND_SHOT> shots;
  u16 scorecards = 0, leaderboards = 0;
  bool card_read = false;                      // the scorecard standing has been read
  u16 scorecard_faults = 0;                    // first-row cells that were not the slots' strokes
  u16 save_questions = 0, match_results = 0;   // the scorecard's boxes answered
  std::vector<std::string> leaderboard_names;  // its rows' names, first place first
  u16 holes_left_start = 0, holes_left_end = 0xFFFF;  // when the round starts and ends
  bool quitting = false, quit_confirmed = false;
  std::string failure;
  u16 last_hole = 0;
  bool club_chosen = false;
  bool set_up = false;
  u16 penalty_streak[kRoundPlayers] = {};  // shots out of play in a row, by player
  bool fell_short = false;                 // the last swing's ball stopped short of the pin
  u16 blocked[kRoundPlayers] = {};         // full shots in a row stopped where they started
  f64 aim_correction[kRoundPlayers] = {};  // radians added to the pin's bearing, from misses
  // What a player's full shots (0) and putts (1) are planned for, as a share of the distance,
  // from how far the last ones went: the golfers' films and skills swing differently.
  f64 reach_gain[kRoundPlayers][2] = {{1, 1}, {1, 1}};
  i32 planned = 0;  // the distance the last swing was planned for, 0 when its meter was full
  bool planned_putt = false;
  bool bar_seen = false;  // the after-shot bar of the last swing was looked at
  bool bar_left = false;  // a choice on the bar was clicked
  bool back_pending = false;  // the return to the previous position was clicked
  std::set<std::string> dumped;
  std::string dump_at_press;
  // When the leaderboard shows: each player's strokes by hole, and the holes still playable.
  i8 strokes[kRoundPlayers][18] = {};
  u16 playable_left = 0xFFFF;
  u16 screen_after_done = 0;
  // Each player's temporary shot file at the leaderboard (empty when there is none), and
  // whether any slot's file is left once the main menu is back.
  std::string temp_files[kRoundPlayers];
  bool temp_left_after_done = false;
  // The drop: the ball's yard count behind the reference point as the panel showed it before
  // each step and before the confirm, the step buttons offered then (towards the hole, away),
  // the pin, the reference point and the ball confirmed, and the shot number before the drop
  // button and once the next shot is prepared.
  std::vector<u16> drop_yards;
  std::vector<std::pair<bool, bool>> drop_steps_offered;
  i32 drop_pin[3] = {}, drop_reference[3] = {}, drop_ball[3] = {};
  u16 shot_before_drop = 0, shot_after_drop = 0;
  bool dropped = false;
  u16 penalties_taken = 0, mulligans_taken = 0, backs_taken = 0, pick_ups_taken = 0;
  bool aimed_off = false;  // the last swing was sent off the line
  // The tee shot is played at this point of ground out of play (x, y, z in 16.16 m).
  bool aim_at_drop = false;
  i32 drop_target[3] = {};
  u16 drop_hole = 0, drop_attempts = 0;  // how many this hole sent there
  u16 drop_hole_done = 0;                 // the hole where the ball was dropped
  u16 first_penalty_hole = 0;             // the hole of the first penalty
  f64 drop_gain = 1;  // what they are planned for, as a share, from how far the last ones went
};

// From the main loop's first pass on, the driver plays: call before the game main starts (it
// records through the start-up's recorder). Detach after the game main has returned.
void RoundDriverAttach(ROUND_DRIVER* driver);
void RoundDriverDetach();
// The driver stops and the program is closed.
void RoundDriverFinish();
// The game main on drive C: as it stands, the course disc's folder as drive D: (a CD-ROM),
// headless (unless VERDANT_ROUND_WINDOW is set) on the virtual clock at noon of a fixed day,
// the driver playing: its status, or -1 when the window could not be made.
int RoundDriverRunGame(ROUND_DRIVER* driver, const char* disc_folder);
bool RoundDriverTracing();
