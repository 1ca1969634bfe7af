// The scorecard (window 400), shown after every hole: one nine of the course at a time (hole
// numbers, pars and stroke indexes from the current player's tee set, the hole lengths of the
// four tee sets) and, for each player in slot order, two rows of nine scores with their totals
// and, with handicaps in use, the player's handicap. Its buttons go on to the next hole or the
// end of the round, save the game, save the finished round or quit the round; it owns the two
// boxes the hole's end raises over it: the save-round question and a decided match's result.
//
// What the scorecard and the leaderboard share lives here too: the title band, the tee panel,
// the score classes' colours, and the round flow their buttons run.
#pragma once

#include "core/types.h"

enum : u16 {
  SCC_CLS_SAVE_GAME = 169,
  SCC_CLS_CONTINUE = 172,
  SCC_CLS_SAVE_ROUND = 174,
  SCC_CLS_NEXT_HOLE = 180,  // the disc prompt's button
  SCC_CLS_QUIT = 202,
  SCC_CLS_QUIT_YES = 203,  // the quit question's confirming button
  SCC_CLS_SAVE_ROUND_YES = 205,
};
enum : u16 {
  SCC_WID_NINE_TEXT = 403,
  SCC_WID_NINE_TOGGLE = 404,
  SCC_WID_SAVE_GAME = 405,
  SCC_WID_SAVE_ROUND = 406,
  SCC_WID_FIRST_NAME = 407,      // + 4 x player
  SCC_WID_FIRST_HANDICAP = 410,  // + 4 x player
  SCC_WID_FIRST_STROKES = 1411,  // + 10 x player + column; the total at 1410 + 10 x player
  SCC_WID_FIRST_RESULTS = 1451,  // the same for the second row, total 1450 + 10 x player
  SCC_WID_FIRST_LENGTH = 1491,   // + 10 x tee set + column; the total at 1490 + 10 x tee set
  SCC_WID_FIRST_HOLE = 1381,     // + column: the hole numbers, the pars and the stroke indexes
  SCC_WID_FIRST_PAR = 1391,
  SCC_WID_FIRST_INDEX = 1401,
  SCC_WID_PAR_TOTAL = 1390,
};
// The round's state as the scorecard sees it.
enum : u16 {
  SCC_HOLES_FOLLOW = 0,   // another hole follows: the save-game button
  SCC_ROUND_SAVABLE = 1,  // the round is over and can be saved as a round: the save-round button
  SCC_ROUND_OVER = 2,     // over otherwise: neither
};
// Game texts.
enum : u16 {
  SCC_TEXT_QUIT = 17,
  SCC_TEXT_SKILL_LEVEL = 34,  // + the skill level 0..2
  SCC_TEXT_MATCH_TYPE = 100,  // + the match type
  SCC_TEXT_TEE_SET = 104,     // + the tee set 0..3
  SCC_TEXT_PAR = 168,
  SCC_TEXT_LEAVE = 186,
  SCC_TEXT_WINS = 418,
};
enum : u8 { SCC_COLOUR_PLAIN = 1, SCC_COLOUR_FIRST_CLASS = 71 };  // classes: 71 .. 77

// Window 400, replacing one left from before, on the front nine, with the buttons of the round
// state; 0 or the first toolkit or picture error (the caller makes it fatal).
u16 SccBuildScorecard();
// The tee panel "BLUEPAN.TGA" at (213, 27) on a screen: the tee set's name, the word "par" and
// the course's par from that tee set; 0 or the first error.
u16 SccBuildTeePanel(u16 parent, u16 tee_set);
// The other nine: the toggle's frame and label, every row refilled; 0 or the first error.
u16 SccToggleNine();
u16 SccRoundState();
// With the round savable and at least 9 holes, the question whether to save it over window
// 400 (its yes button class 205): 1; otherwise 0.
u16 SccAskSaveRound();
// The box that ends a decided match: the leader, his holes up and the holes left.
void SccShowMatchResult();

// The colour of a score against par: 71 three or more under .. 74 par .. 77 three or more over.
u8 SccScoreColour(i32 score, u16 par);
// The title band of a screen: the course's name (font 11) at (63, 8) and the match type (font
// 8) after it, of the classes and wids given (0: the next free); the course's small logo at
// (566, 7). 0 or the first error.
u16 SccBuildTitle(u16 parent, u16 title_wid, u16 title_class, u16 type_wid, u16 type_class);
// A text window made (wid 0: the next free) and given its font, its text (a game text, or the
// literal when there is one) with its flags, and its colours; 0 or the first error.
struct SCC_COLOURS {
  u8 text, background;
};
u16 SccMakeText(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 w, u16 h, u16 parent, u16 font,
                u16 text, const char* literal, u16 flags, SCC_COLOURS colours, u16* out = nullptr);

// The current player when made, made current again when it goes.
struct SCC_KEEP_PLAYER {
  u16 slot;
  SCC_KEEP_PLAYER();
  ~SCC_KEEP_PLAYER();
};

// The buttons' procedures; each passes every message to its base procedure first.
i16 SccContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 SccNextHoleButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 SccQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 SccEndRoundButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 SccSaveGameButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 SccSaveRoundButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The save-round question's yes: a click (or Enter) saves, Escape closes without saving, other
// keys are swallowed.
i16 LdbSaveRoundButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The round flow the two screens' buttons run; tests give their own (null: the real one).
struct SCC_ROUND_FLOW {
  u16 (*continue_after_hole_out)();
  void (*end_round)();
  void (*quit_round)();
  i16 (*ask_quit_round)(u16 parent, u16 yes_class);  // over a window handle
  u16 (*select_course)(u32 course, u16 hole);        // 1 when the hole's disc is there
  u16 (*identify_disc)();                            // 0 when a course disc is found
};
void SccSetRoundFlow(const SCC_ROUND_FLOW* flow);
const SCC_ROUND_FLOW* SccRoundFlow();
// Destroys a screen's top window when it still exists and forgets the window under the pointer.
void SccCloseScreen(u16 wid);

void SccResetModule();  // the front nine, the real round flow
