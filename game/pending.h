// Pending services of round play, players and commentary, until those modules exist.
#pragma once

#include "core/types.h"

// Players.
u16 PlrClearAllSlots(u16 free_memory);
u16 PlrResetAll();
i32* PlrGetBallPositionOrZero(i32 out[3]);
// The default handedness of new players, from the settings (1 right-handed, 0 left-handed).
void PlrSetLeftHandedDefault(u8 right_handed);
u8 PlrPendingGetHandednessDefault();  // tests

// Game start-up, shutdown and music. GamInit starts the window toolkit and makes the root
// window (there are no classes of the game yet); GamShutdown destroys the root window, and with
// it every window, once after a successful GamInit.
u16 GamInit();
void GamShutdown();
void GamPendingReset();  // tests: not started
void GamGoToMainMenu();
void GamStartMusic(u16 which);
void GamStopMusic(u16 fade_speed);
void GamFadeOutMusic(u16 fade_speed);

// Commentary: 1 when it started, 0 when it could not.
u16 CmtStartup(u32 free_memory, const char* language);
void CmtShutdown();
void CmtPendingSetStartupResult(u16 result);  // tests
