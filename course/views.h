// The seven views, each a camera with the screen rectangle it is shown in: the projection of
// world points into them with its clip codes, its inverses, the ray angles through a pixel and
// the golfer's scale from the perspective. Views are 0 to 6 (3 is not used); points are three
// i32 of 16.16 metres (x and z horizontal, y up), screen points two i16 (x, y). A heading is
// measured from -z toward +x; camera-space depth is negative in front of the eye.
#pragma once

#include "core/camera.h"
#include "core/types.h"

// Clip codes of a projection, OR-ed; CAM_BEHIND alone for a point less than 1 m in front.
enum : i32 { CAM_LEFT = 1, CAM_RIGHT = 2, CAM_ABOVE = 4, CAM_BELOW = 8, CAM_BEHIND = -1 };
// The depth a point behind the camera leaves as the last one (raw units), and the bytes of a
// stored camera.
enum : i32 { CAM_BEHIND_DEPTH = -250 };
enum : u32 { CAM_RECORD_BYTES = 28 };

// A camera as it is stored: eye x, y, z, the four sines and cosines, scale x, scale y.
void CamReadRecord(const u8* bytes, CAMERA_VIEW* camera);
void CamWriteRecord(u8* bytes, const CAMERA_VIEW* camera);

// Views 7 and above (or below 0) are ignored.
void CamSetViewport(i16 width, i16 height, i16 x, i16 y, i16 view);
const VIEWPORT* CamGetViewport(i16 view);  // null outside 0 to 6
// Copies a camera into a view; view 1 (the photo at twice the resolution) takes twice the
// camera's scale x as both its scales.
void CamSetView(const CAMERA_VIEW* camera, i16 view);
const CAMERA_VIEW* CamGetView(i16 view);  // null outside 0 to 6
// A camera at the eye looking at the target, with a vertical field of view in radians.
void CamLookAt(const i32 eye[3], const i32 target[3], f32 field_of_view, i16 view);
void CamGetEye(i32 out[3], i16 view);
// Headings in binary units, 65536 a turn.
i32 CamViewHeading(i16 view);
i32 CamBlockHeading(const CAMERA_VIEW* camera);

// World to camera space; the result is also kept as the last transformed point.
void CamWorldToCamera(i32 out[3], const i32 world[3], i16 view);
// The screen point of a world point and its clip code (0 inside the viewport). A point that
// lies off the 16-bit screen range keeps its clip code and is stored at the nearest limit.
i32 CamProjectPoint(const i32 world[3], i16 screen[2], i16 view);
u16 CamPointOnScreen(const i32 world[3], i16 view);
// The same test with both scales of the view at trunc(scale x x 100 / percent) for the call
// (a percent of 0 keeps the scales).
u16 CamPointOnScreenZoomed(const i32 world[3], i16 view, u16 percent);
i32 CamLastDepth();
i32 CamLastX();

// Camera space to world; the view's camera.
const CAMERA_VIEW* CamCameraToWorld(i32 out[3], const i32 camera[3], i16 view);
// The world point seen at a pixel at the camera-space depth in point[2] (negative).
void CamScreenToWorld(const i16 screen[2], i32 point[3], i16 view);
// The ground under a pixel within 800 m of depth: 1 and the ground point, else 0.
i16 CamScreenToGround(const i16 screen[2], i32 out[3], i16 view);
i16 CamPointScreenX(i16 view, const i32 world[3]);
i16 CamPinScreenX(i16 view);
i16 CamPinScreenY(i16 view);
// The bearing (radians) from a position toward what the view shows at a screen column on the
// pin's row: the pin itself at its own column.
f64 CamBearingToScreenColumn(const i32 position[3], i16 column, i16 view);

// The raw perspective scale of a depth (0 for a depth of 0), the golfer's scale in percent
// from it, and their ratio for a point projected in view 0.
i32 CamDepthToScale(i32 depth);
u16 CamGolferScale(u16 raw_scale);
f64 CamGolferScaleRatio(const i32 point[3]);
// The golfer's height in pixels in view 2 (the inset): 0, or EC_POSITION_NOT_IN_PHOTO when
// the ground point or the point 1.75 m above it projects outside; screen: the ground point's.
u16 CamGolferHeightPixels(const i32 ground[3], i16 screen[2], i16* height);
// The screen point and clip code of the direction 5 m from the view's eye.
i32 CamProjectDirection(f32 heading, f32 elevation, i32* x, i32* y, i16 view);

// Angles of the ray through a screen offset (dx, dy) from the centre, for a camera: the
// world elevation, the bearing from the camera's heading, the world bearing, the tangent of
// the elevation; and the angles in camera space without the pitch.
void CamRayElevation(f32* elevation, i16 dx, i16 dy, const CAMERA_VIEW* camera);
void CamRayHeadingOffset(f32* bearing, i16 dx, i16 dy, const CAMERA_VIEW* camera);
void CamRayBearingElevation(f32* bearing, f32* elevation, i16 dx, i16 dy,
                            const CAMERA_VIEW* camera);
f32 CamRayBearingAndTan(f32* bearing, i16 dx, i16 dy, const CAMERA_VIEW* camera);
f32 CamRayElevationTan(i16 dx, i16 dy, const CAMERA_VIEW* camera);
void CamRayCameraAngles(f32* across, f32* up, i16 dx, i16 dy, const CAMERA_VIEW* camera);
// The bearing from q to p.
void CamBearingBetween(f32* bearing, const i32 p[3], const i32 q[3]);

// Back to the state at process start (for tests).
void CamResetModule();
