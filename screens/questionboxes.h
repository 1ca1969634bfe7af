// The questions and notices that interrupt play on the game screen, each a toolkit message box
// whose first button has a class of its own that carries out the answer: the quit-round
// question, the handicap strokes of a match-play hole and the answer that gives up the hole.
// Restoring the top window's children closes a box; a second button only closes it.
#pragma once

#include "core/paths.h"
#include "core/types.h"

enum : u16 {
  PNL_TEXT_QUIT_QUESTION = 350,
  PNL_TEXT_STROKES_RECEIVED = 413,
  PNL_TEXT_STROKES_GIVEN = 414,
  PNL_TEXT_STROKE = 181,
  PNL_TEXT_STROKES = 180,
  PNL_CLS_QUIT_YES = 204,
  PNL_CLS_STROKES_OK = 87,
  PNL_CLS_CLOSE_HOLE_YES = 136,
};
// The texts' buffers hold the longest game texts: the question, and the notice's two texts with
// its count.
enum : u32 {
  PNL_QUIT_TEXT_BYTES = TXT_LINE_MAX + 1,
  PNL_STROKES_TEXT_BYTES = 2 * TXT_LINE_MAX + 16,
};

// Game text 350 in a two-button box over the parent (a handle), its first button of the class
// given (the game screen's 204, the scorecard's own), its second only closing the box; the
// box's status.
i16 PnlAskQuitRound(u16 parent, u16 yes_class);
// The text of the quit question ("%s" of game text 350), cut to the buffer's size.
void PnlFormatQuitQuestion(char* text, u32 size);
// Class 204: a click (or Enter) restores the game screen's children and abandons the round for
// the main menu; Escape only closes the box, and play goes on.
i16 PnlQuitConfirmYesProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The notice of the strokes the current player receives (text 413) or gives (414) on the current
// hole in match play, 1 (text 181) or more (text 180), in a one-button box over the game screen:
// 1 when it is shown, 0 when the hole has no strokes (the caller enters the play screen then). A
// box that cannot be opened is fatal.
u16 PnlShowHandicapStrokesBox();
// "%s\n     %d %s\n" of the verb, the count and the noun, cut to the buffer's size.
void PnlFormatStrokesNotice(i16 strokes, char* text, u32 size);
// Class 87: its click closes the notice and enters the play screen.
i16 PnlHandicapStrokesOkProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 136: its click closes the question, gives the hole up for both players of the match and
// finishes the hole.
i16 PnlCloseHoleYesProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The three answers' procedures, for their classes (GamSetScreenClassProc).
void PnlInstallQuestionProcs();
