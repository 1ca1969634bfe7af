// The intro: at start-up, while the start-up music plays, a timed sequence of full-screen
// pictures that follows the music, a title dissolve, the sting clip with its own sting of
// music, and a final dissolve into the picture of the screen that comes next. A mouse button or
// Escape skips the rest. Its windows stay until the game main closes them.
#pragma once

#include "core/types.h"
#include "gfx/image.h"

enum : u16 {
  INT_WID_INTRO = 1903,  // the picture shown throughout (class 58)
  INT_WID_FINAL = 1904,  // the title, later the final picture (hidden)
  INT_WID_VIDEO = 1905,  // the sting clip's video window (hidden)
  INT_CLS_INTRO = 58,
  INT_SKIPPED = 86,  // EC_ESCAPE
};
// Where the video window stands, and the rectangle the title dissolve walks.
enum : i16 { INT_VIDEO_X = 205, INT_VIDEO_Y = 0, INT_TITLE_X = 65, INT_TITLE_Y = 172 };
enum : u32 { INT_TITLE_W = 512, INT_TITLE_H = 256 };

// Marks the intro as wanted (the game main at start-up; nothing clears it).
void IntSetIntroPending();
// When the intro is wanted: builds its windows and plays the sequence to its end (a result of
// the sequence other than 0 and a skip is fatal), the clip closed. 0 or a toolkit error.
u16 IntBuildIntro();
// Destroys the intro's windows when the intro was wanted.
void IntCloseIntro();
// The time base of the timed steps: the tick clock now (the screen layer's start-up, then the
// sequence).
void IntMarkStartTime();
u32 IntGetStartTime();
// The intro's top window (0 before it is built), and 1 while the sting clip plays (the video
// draws the clip's key pixels over the intro's picture then).
u16 IntGetIntroWindow();
u16 IntIsIntroPlaying();
// Class 58: Escape closes an open message box and sets the modal result 2; everything else is
// the bitmap procedure's.
i16 IntIntroWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
void IntInstallIntroProcs();

// The steps of the sequence. A skip: a mouse button down or Escape waiting (86); other keys
// waiting are dropped; else 0.
u16 IntCheckSkip();
// Waits, pumping messages and keeping the music fed, until ms after the time mark: 0, or 86
// on a skip.
u16 IntWaitUntil(u32 ms);
// 0, 86 on a skip, or the status of a picture that did not load.
u16 IntPlaySequence();
// "STING.QVF" opened and read piece by piece, a skip check after each; a skip closes it.
void IntLoadStingClip();
// The open clip played into 1905 at 20 frames a second: 0, or 86 on a skip; the clip closed.
u16 IntPlayStingClip();
// The source's pixels copied into the target in the walks' pseudo-random orders, the intro
// window repainted after every batch: the title's rectangle then the whole source, or every
// pixel of the screen with pixel 0 last. Every copy is clipped to both pictures. 0 or 86.
u16 IntDissolveTitle(const BITMAP_INFO* source, const BITMAP_INFO* target);
u16 IntDissolveScreen(const BITMAP_INFO* source, const BITMAP_INFO* target);
// The video window's picture copied into the screen window's at the video window's place,
// clipped to both.
void IntKeepLastFrame(u16 video, u16 screen);

// One step of each walk's shift register: the title's (18 bits, XOR 0x20400) and the screen's
// (19 bits, XOR 0x72000).
u32 IntStepTitleWalk(u32 state);
u32 IntStepScreenWalk(u32 state);
// The batch the last dissolve ended with (it grows by a fifth after a batch of over 1/12 s).
u32 IntGetDissolveBatch();

// Back to the state of program start (for tests).
void IntResetModule();
