// The golfer's swing animation: one ".S16" film of the current player's swing, scaled to the
// golfer's size at the ball, sheared to a sloping lie, placed with the film's ball on the
// photo's ball and drawn frame by frame into the back buffer over the photo. The matte (one
// byte per sprite pixel, 255 where the last frame drawn put a golfer pixel) tells the flag,
// the shadow and the overlays where the golfer hides them.
#pragma once

#include "core/types.h"
#include "course/provider.h"

enum : u32 { ANM_NO_SWING = 26 };
enum : u8 { ANM_NO_GOLFER = 0xFE };
enum : u16 { ANM_MAX_WIDTH = 640, ANM_MAX_HEIGHT = 480, ANM_RATIO_ROWS = 41 };

// The ball's screen point and the golfer's scale in percent there.
typedef PRV_GOLFER_SPAN ANM_GOLFER_SPAN;

// The player comes from the world's player provider. Unset entries: a right-handed player
// whose ball lies at (0, 0, 0), stance swing 0, the span of AnmSpanFromBall, club 0 and every
// attribute 0 (attribute 30: the aim, degrees, for the stills of the reverse views).
u16 AnmPlayerAttribute(u16 attribute);
// Where the golfer's feet stand on the lie (the screen slope and the feet's camera depth);
// null: the scene provider's placement. Tests stand the golfer at a slope of their own.
typedef f64 (*ANM_FEET_PLACER)(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                               u16 left_handed);
void AnmSetFeetPlacer(ANM_FEET_PLACER placer);
// The span from view 0's camera: EC_POSITION_NOT_IN_PHOTO when the ball does not project
// inside view 0 or its golfer scale lies outside 10..200.
u16 AnmSpanFromBall(ANM_GOLFER_SPAN* out, const i32 ball[3]);

// Makes a catalogue swing or extra clip the loaded animation, built for the current player,
// ball and photo; read again only when something it was built for changed. 0, the span's
// status, or the build's. A damaged file is fatal, naming it.
u16 AnmLoadSwing(u32 swing);
// Frame 0 of a catalogue swing over a BITMAP_INFO record's picture (the swing preview).
u16 AnmLoadSwingForWindow(u8 swing, MEMHANDLE bitmap_info);
// 1 when the next load must read the file (see AnmLoadSwing); remembers the handedness, the
// hole and the ball.
u16 AnmNeedsReload(u32 swing, u16 scale);
// Scales, shears and re-encodes the frames of a read block (the file from offset 48 on) into
// the loaded animation.
u16 AnmBuildAnimation(u32 swing, MEMHANDLE read_block, u32 byte_count);

// Draws the frame current at a time (1/75 s units since the swing's start); 0, 53 (also with
// no film loaded, when nothing is drawn) or a memory status. frame may be null.
u16 AnmDrawFrameAtTime(u16 time, u16* frame);
u16 AnmDrawFrame(u16 frame);
u16 AnmGetSwingLength();  // 0 with no film loaded
u16 AnmBuildStanceMask();
// Copies the matte into a mask of rectangle's size (x, y, width, height) where they overlap;
// flag bit 0: the complement, only where the matte is not 0.
u16 AnmCopyGolferMask(MEMHANDLE mask, const i16 rectangle[4], u16 flags);
u16 AnmBuildGolferOcclusion(u16 with_feedback_bar);
void AnmSetBackgroundImage(MEMHANDLE pixels);  // 640 x 480 pixels
u32 AnmGetLoadedSwing();
u16 AnmIsExtraClipLoaded();
void AnmGetBallOffset(u16* x, u16* y);  // as filmed
void AnmGetFrameSize(u16* width, u16* height);
void AnmGetScreenPos(u16* x, u16* y);
i32 AnmGetGolferDepth();
u16 AnmReadClipDuration(u32 swing);  // 0 when the file cannot be opened
void AnmFreeSwing();
u16 AnmLockMemory(u16 lock);
// The player's span, the scale clamped to 25..150.
u16 AnmGetGolferSpan(ANM_GOLFER_SPAN* out, u16 mode);
void AnmConvertTo555(u16* pixels, u32 count);

void AnmSetRebuildFlag(u16 flag);
u16 AnmGetRebuildFlag();

// Tests: the built frames' code (frame f from *start to *end), the occlusion mask and matte.
const u8* AnmGetFrameCode(u16 frame, u32* size);
const u8* AnmGetMatte();
MEMHANDLE AnmGetOcclusionMask();

void AnmResetModule();  // tests: the start state
