// Pending services of round play, players and commentary, until those modules exist.
#pragma once

#include "core/types.h"

// Players.
u16 PlrClearAllSlots(u16 free_memory);
u16 PlrResetAll();
i32* PlrGetBallPositionOrZero(i32 out[3]);
// The current player: there are none yet, so every attribute and the club are 0 until tests
// set them. A scratch player has a handicap (attribute 8, signed) of 0 or less.
u8 PlrGetClub();
u16 PlrGetAttribute(u16 attribute, u16 edit_buffer);
u16 PlrIsScratchOrBetter();
void PlrPendingSetClub(u8 club);                        // tests
void PlrPendingSetAttribute(u16 attribute, u16 value);  // tests
// The default handedness of new players, read from the settings (1 right-handed, 0
// left-handed).
u8 PlrPendingGetHandednessDefault();

// Game start-up, shutdown and music. GamInit starts the window toolkit, makes the root
// window and registers the game's classes that exist (30 the label, 68 the colour swatch,
// 88 the feedback bar); GamShutdown destroys the root window, and with
// it every window, once after a successful GamInit.
u16 GamInit();
void GamShutdown();
void GamPendingReset();  // tests: not started, no club, no attributes, no commentary
void GamGoToMainMenu();
void GamStartMusic(u16 which);
void GamStopMusic(u16 fade_speed);
void GamFadeOutMusic(u16 fade_speed);

// The game's small label (class CLS_LABEL, 30): paints through the text window's procedure;
// everything else (the panels' command handling does not exist yet) goes to the default procedure.
i16 GamLabelWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);

// Commentary: 1 when it started, 0 when it could not.
u16 CmtStartup(u32 free_memory, const char* language);
void CmtShutdown();
void CmtPendingSetStartupResult(u16 result);  // tests
