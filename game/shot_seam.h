// The shot's test seam: what the shot cycle calls of the floors below, scripted by tests.
#pragma once

#include "core/camera.h"
#include "core/types.h"
#include "course/scene/photochoice.h"
#include "gfx/image.h"

// What PerformSwing calls of the swing, the ball's physics, the clip, the photos and the shade
// file. Null entries (or a null table) are the real functions; tests script them.
struct GAM_SHOT_SEAM {
  i16 (*control_swing)(const i32 ball[3], i16 mode);           // MouControlSwing
  u16 (*swing_step)();                                         // MouSwingStep
  i16 (*swing_frame)();                                        // MouGetSwingFrame
  u16 (*impact_timeout_passed)();                              // MouImpactTimeoutPassed
  u16 (*is_shot_done)();                                       // PhyIsShotDone
  u16 (*is_ball_moving)();                                     // PhyIsBallMoving
  i32 (*remaining_ms)();                                       // PhyGetRemainingMs
  u16 (*rest_lie)();                                           // PhyGetRestLie
  void (*rest_position)(i32 out[3]);                           // PhyGetRestPosition
  void (*set_rest_lie)(const u16* lie);                        // PhySetRestLie
  u16 (*ball_at_time)(i32 ticks, i32 ball[3], i32 ground[3]);  // PhyBallAtTime
  u16 (*simulate_shot)(u32 deadline);                          // PhySimulateShot
  i32 (*flight_time_ms)();                                     // PhyGetFlightTimeMs
  i32 (*landing_time_ms)();                                    // PhyGetLandingTimeMs
  i32 (*shot_hint)();                                          // PhyGetShotHint
  // The hole's clip, the reverse photo and the shade file.
  u16 (*clip_open)();                                        // VidIsOpen
  u16 (*choose_clip)(const i32 start[3], const i32 end[3]);  // VidChooseClip
  void (*find_shot_frames)(const i32 point[3], i16 time_ms, u16* first, u16* last,
                           i16* duration_ms);                                // VidFindShotFrames
  u16 (*frame_camera)(CAMERA_VIEW* out, u16 frame);                          // VidGetFrameCamera
  u16 (*select_photo)(i32 point[3], PHOTO_KEY* key, u32 mode, u8 material);  // PhoSelectForPosition
  u16 (*make_photo_current)(const PHOTO_KEY* key, MEMHANDLE* image, u32 wait);  // PhoMakeCurrent
  u16 (*photo_prefetch)();                                                      // PhoPrefetchHandle
  u16 (*set_second_view)(const PHOTO_KEY* key);                                 // PhoSetSecondView
  u16 (*point_visible)(const i32 point[3], i16 view);                           // PhoPointVisible
  u16 (*load_photo)(BITMAP_INFO* out, u16 photo);                  // CrsLoadPhotoWithoutGrid
  u16 (*swing_possible)(const i32 ball[3], u16 photo, u8 lie[2]);  // SolSwingObstructed
  u16 (*shade_pending)();                                          // ShdLoadPending
  void (*shade_wait)();                                            // ShdWaitForLoad
  void (*clear_golfer_mask)();                                     // FlgClearGolferMask
  // The analysis clip's background items.
  u16 (*clip_item)();             // AnmGetPrefetchSlot
  void (*cancel_clip)(u16 item);  // AnmCancelPrefetch
  void (*refresh_matte)();        // AnmRefreshGolferMatte
};
void GamSetShotSeam(const GAM_SHOT_SEAM* seam);
const GAM_SHOT_SEAM* GamShotSeam();  // every entry callable
