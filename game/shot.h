// One shot on the play screen, from the mouse swing to the ball at rest: the keep-alive read
// of the CD during the swing, the golfer's follow-through, the flight drawn frame by frame with
// the commentary, the extra views (a reverse view from the landing area, the hole's video clip,
// an analysis clip after a putt), the playability of the rest and the rest position handed back.
#pragma once

#include "core/camera.h"
#include "core/types.h"
#include "course/scene/photochoice.h"

struct BITMAP_INFO;

enum : u16 {
  GAM_VIEW_REVERSE = 1,   // a second photo looking back from the landing area
  GAM_VIEW_VIDEO = 2,     // the hole's video clip in window 244
  GAM_VIEW_ANALYSIS = 4,  // the analysis clip in the golfer window
  GAM_MSG_COMMENTARY = 528,
  GAM_COMMENTARY_AT_REST = 4,    // the section spoken once the ball rests
  GAM_RECORDING_FLAG_TIME = 37,  // MSG_COMMAND code: the ticks since the flag clock's restart
  // Ground codes of a rest that is out of play.
  GAM_LIE_NOT_SHOWN = 22,  // no photo shows the ball
  GAM_LIE_BLOCKED = 17,    // the next swing from there is blocked
  GAM_FACT_REST_GROUND = 33,
};
enum : i16 { GAM_SWING_RESTED = 4 };  // PerformSwing: the ball came to rest during the playback
enum : u32 { GAM_LONGEST_SPEECH_MS = 48695774 };

// Plays one shot from the position (i32 16.16 world units); mode goes to MouControlSwing
// (MOU_MODE_*). 3 when there was no swing (nothing else happens), else the swing's result or
// GAM_SWING_RESTED. The position then holds the rest position unless the result is 1 or 3.
i16 PerformSwing(i32 position[3], i16 mode);

// The extra views (GAM_VIEW_*) for a shot from start to rest; 0 for a rest out of play.
u16 GamChooseShotViews(u16* rest_lie, const i32 start[3], const i32 rest[3]);
// The clip's frames that show the rest for the time left: the first in the low half, the one
// whose camera is used in the high half; clip_end: the time left when the clip starts, in ms.
void GamGetClipFrames(u32* frames, i16* clip_end, const i32 rest[3]);
// Moves the video window to the side of the screen away from the golfer and fits view 2's
// viewport into it. 1.
u16 GamPlaceVideoWindow();
// The golfer's swing states (0 to 6): paints the golfer window 242 at the frame (the
// animation's time units, as the swing reports it) where the state says so; the next state.
i16 GamSwingAnimStep(i16 state, u16* frame);
// restart 1: stamps the tick clock as the flag's last wave; 0: waves the flag to now and tells a
// recorded player's symbol the ticks since the stamp.
void GamAnimateFlagDuringShot(u16 restart);
void GamDiscardKey();    // a key pressed during the flight is read and dropped
void GamBeep(u16 kind);  // kind 3: the speaker's 200 ms tone (silent here); others nothing

// The module's flags: the analysis clip being loaded into the golfer window (which must paint
// nothing meanwhile), the shot hint of the analysis clip (-1 none) and the last shot's
// choice of views.
u16 GamIsExtraClipBusy();
i32 GamGetShotHint();
u16 GamGetShotViewMask();

// Tests: the keep-alive file of the current hole as the swing opens it (out holds 160 bytes).
void GamKeepAlivePath(char* out, u32 size);

void GamShotResetModule();  // flags cleared, the real functions (tests)
