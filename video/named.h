// Clips played by name (the intro's sting, the lesson videos): the file read into memory in
// pieces of 100000 bytes between which the caller keeps the screen and the sound alive, the
// frames drawn 1:1 into a window, a key pixel showing the picture behind it, and the frame
// timing the caller's timer goes by.
#pragma once

#include "core/types.h"

enum : u32 {
  VID_CHUNK_SIZE = 100000,
  VID_DEFAULT_FRAME_TICKS = 59652,  // 20 frames a second
};

// What the video asks of the screens above it, to find the picture behind a clip (whether a
// lesson runs is the play mode's): the lesson video window, whether the intro plays its clip,
// the intro's top window. Unset (or a null member): no intro, no window.
struct VID_SCREEN_HOOKS {
  u16 (*lesson_video_window)();
  u16 (*intro_playing)();
  u16 (*intro_window)();
};
void VidSetScreenHooks(const VID_SCREEN_HOOKS* hooks);  // null: none

// Closes any clip, opens the file and reads it up to its frame data, for which it makes room;
// the file stays open for VidReadClipChunk. 0, or EC_OPEN_FAILED when the file cannot be opened
// or holds no clip that can be shown (nothing is then kept). A failed allocation is fatal.
u16 VidOpenClip(const char* name);
// Reads the next piece of frame data: 1 when all of it is in memory (the clip is then open and
// the file closed, and also when no clip is being read), else 0.
u16 VidReadClipChunk();
// VidOpenClip, then every piece; the open's result.
u16 VidLoadClip(const char* name);
// Locks the frame data for playback (a refusal is fatal), and reads one byte of every 64 KB of
// them so that the whole block is in memory before the timed frames.
void VidLockBuffer();
void VidTouchData();

// Draws frame n into the target, the pixel block of the window's picture (its rows as wide as
// the picture, or the window when it has none): n becomes the current frame (clamped to the
// last), and for n below the frame count the frame is decoded and copied, clipped to the
// frame and the picture, at the window's top left. With the key background on, a pixel of the
// colour key shows instead the pixel of the background picture at the same place on the
// screen (and leaves the target's pixel where there is no background picture there). The
// background picture is window 200's while a lesson runs, else the intro's top window's while
// the intro plays its clip, else the lesson video window's. 0 or a memory code.
u16 VidDecodeFrameToWindow(MEMHANDLE target, u16 frame, u16 window);
// Draws the frames from the keyframe at or before n up to n.
u16 VidShowFrame(MEMHANDLE target, u16 frame, u16 window);
// Unlocks the frame data, closes the clip and turns the key background on.
void VidCloseClip();

// Ticks of the tick clock a frame: trunc(1193046 / fps); a rate of 0 or below changes nothing.
void VidSetFrameRate(f32 fps);
u32 VidGetFrameTicks();
void VidSetFinished(u16 finished);
u16 VidIsPlaying();  // 1 while not finished
void VidSetKeyBackground(u16 on);

// Back to the state at process start (for tests).
void VidResetNamedModule();
