/*
 * Keeps a camera and a viewport per view and converts between world positions, camera space,
 * screen pixels and bearings. A point is taken relative to the eye, turned by heading and then by
 * pitch, and divided by its depth to give a pixel and a clip code; the way back undoes these steps
 * in reverse. Ahead of the camera is negative z. The viewport has to be set before a camera is
 * aimed at a target, since the scale comes from its height. Each transform to camera space
 * overwrites one shared last point, so its depth must be read before the next one.
 */
#include "course/views.h"

#include <cstdint>

#include "core/bytes.h"
#include "core/error.h"
#include "core/maths.h"
#include "course/course.h"
#include "course/ground.h"

namespace {
const f64 CAM_PI = 3.1415927;
// 32768 / CAM_PI, so angles become binary units with 65536 to the full turn.
const f64 CAM_BINARY_PER_RADIAN = 10430.378196384274;
const i32 CAM_NEAREST_DEPTH = -65536;           // points nearer than 1 m count as behind
const i32 CAM_GROUND_RAY_DEPTH = -800 * 65536;  // how deep a pixel's ground is looked for
const i32 CAM_BEARING_DEPTH = -200 * 65536;     // the aim's depth when the pin is not in view
const i32 CAM_GOLFER_HEIGHT = 0x1C000;          // 1.75 m
const f64 CAM_DIRECTION_LENGTH = 327680.0;      // 5 m
const i32 CAM_SCALE = 33100;
const i32 CAM_SCALE_NUMERATOR = -75000000;
const f64 CAM_ONE = 16384.0;  // 1.0 in 2.14
const i16 CAM_INSET_VIEW = 2;

CAMERA_VIEW cam_views[CAM_VIEWS];
VIEWPORT cam_viewports[CAM_VIEWS];
// The camera-space result of the latest CamWorldToCamera, whichever view it was for.
// CamProjectPoint replaces the depth when the point is behind.
i32 cam_last[3];

bool CamValid(i16 view) { return view >= 0 && view < CAM_VIEWS; }

// The slot of a view; a view that does not exist is a fatal error (a blank slot while the
// shutdown runs).
i16 CamCheck(i16 view) {
  // After the error call returns, CAM_VIEWS is handed back. It is one past the last slot, so
  // callers must compare against it before indexing.
  if (CamValid(view)) return view;
  ErrFatalF("View %d does not exist\n", view);
  return CAM_VIEWS;
}
CAMERA_VIEW& CamSlot(i16 view) {
  // Cleared again on every bad request, so whatever a caller wrote into it does not last.
  static CAMERA_VIEW blank;
  i16 slot = CamCheck(view);
  if (slot == CAM_VIEWS) return blank = CAMERA_VIEW{};
  return cam_views[slot];
}
const VIEWPORT& CamPort(i16 view) {
  static VIEWPORT blank;
  i16 slot = CamCheck(view);
  if (slot == CAM_VIEWS) return blank = VIEWPORT{};
  return cam_viewports[slot];
}

// Adds as unsigned so that far-apart coordinates wrap round; signed overflow would be undefined.
// CamSub does the same.
i32 CamAdd(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
i32 CamSub(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b)); }
// Pins an off-screen coordinate to the 16-bit limits, so 40000 becomes 32767 and stays on its own
// side of the screen.
i16 CamSaturate16(i64 value) {
  return static_cast<i16>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}
// sin or cos x 16384 + 0.5, truncated.
i16 CamToSine(f64 value) { return static_cast<i16>(MthTruncToI32(value * CAM_ONE + 0.5)); }

// The ray through a screen offset with the camera's pitch undone: x across, y up, z ahead
// (negative).
void CamRay(f64 ray[3], i16 dx, i16 dy, const CAMERA_VIEW* camera) {
  const f64 scale = camera->scale_x;
  ray[0] = dx / scale;
  ray[1] = -dy / scale;
  ray[2] = -1.0;
  MthRotateDouble(-(camera->sin_pitch / CAM_ONE), camera->cos_pitch / CAM_ONE, &ray[2], &ray[1]);
}
// Length of the ray's horizontal part. Set against ray[1] it gives the elevation, or its tangent.
f64 CamRayLevel(const f64 ray[3]) { return MthSqrt(ray[0] * ray[0] + ray[2] * ray[2]); }
// Adds the camera's heading to the ray's own. The sum is in radians and is not brought back into a
// single turn.
f64 CamRayBearing(const f64 ray[3], const CAMERA_VIEW* camera) {
  return MthAtan2(ray[0], -ray[2]) + CamBlockHeading(camera) * CAM_PI / 32768;
}

// Bearing from a point toward another: atan2(to x - from x, from z - to z).
f64 CamBearing(const i32 from[3], const i32 to[3]) {
  return MthAtan2(CamSub(to[0], from[0]), CamSub(from[2], to[2]));
}
}  // namespace

// The record takes 28 bytes: three 32-bit eye coordinates, four 16-bit sines and cosines in 2.14,
// two 32-bit scales. CamWriteRecord must keep the same offsets.
void CamReadRecord(const u8* bytes, CAMERA_VIEW* camera) {
  camera->eye_x = BytGetI32(bytes);
  camera->eye_y = BytGetI32(bytes + 4);
  camera->eye_z = BytGetI32(bytes + 8);
  camera->sin_heading = BytGetI16(bytes + 12);
  camera->cos_heading = BytGetI16(bytes + 14);
  camera->sin_pitch = BytGetI16(bytes + 16);
  camera->cos_pitch = BytGetI16(bytes + 18);
  camera->scale_x = BytGetI32(bytes + 20);
  camera->scale_y = BytGetI32(bytes + 24);
}

void CamWriteRecord(u8* bytes, const CAMERA_VIEW* camera) {
  BytPutU32(bytes, static_cast<u32>(camera->eye_x));
  BytPutU32(bytes + 4, static_cast<u32>(camera->eye_y));
  BytPutU32(bytes + 8, static_cast<u32>(camera->eye_z));
  BytPutU16(bytes + 12, static_cast<u16>(camera->sin_heading));
  BytPutU16(bytes + 14, static_cast<u16>(camera->cos_heading));
  BytPutU16(bytes + 16, static_cast<u16>(camera->sin_pitch));
  BytPutU16(bytes + 18, static_cast<u16>(camera->cos_pitch));
  BytPutU32(bytes + 20, static_cast<u32>(camera->scale_x));
  BytPutU32(bytes + 24, static_cast<u32>(camera->scale_y));
}

// Right and bottom are inclusive: width 640 at x 0 gives 0 to 639 with the centre at 320. A view
// out of range is ignored here, not fatal as in CamSlot.
void CamSetViewport(i16 width, i16 height, i16 x, i16 y, i16 view) {
  if (!CamValid(view)) return;
  VIEWPORT& v = cam_viewports[view];
  v.left = x;
  v.right = static_cast<i16>(x + width - 1);
  v.top = y;
  v.bottom = static_cast<i16>(y + height - 1);
  v.centre_x = static_cast<i16>(x + width / 2);
  v.centre_y = static_cast<i16>(y + height / 2);
}

const VIEWPORT* CamGetViewport(i16 view) { return CamValid(view) ? &cam_viewports[view] : nullptr; }

void CamSetView(const CAMERA_VIEW* camera, i16 view) {
  CAMERA_VIEW& slot = CamSlot(view);
  slot = *camera;
  // View 1 holds twice the given scale on both axes, taken from scale_x alone: 442 is stored as
  // 884. Passing back the camera read from view 1 would double it again.
  if (view == 1) slot.scale_x = slot.scale_y = CamAdd(camera->scale_x, camera->scale_x);
}

const CAMERA_VIEW* CamGetView(i16 view) { return CamValid(view) ? &cam_views[view] : nullptr; }

// Heading and pitch come from the eye-to-target vector. The z difference is taken as eye minus
// target because ahead is negative z.
void CamLookAt(const i32 eye[3], const i32 target[3], f32 field_of_view, i16 view) {
  CAMERA_VIEW& c = CamSlot(view);
  const f32 dx = static_cast<f32>(CamSub(target[0], eye[0]));
  const f32 dy = static_cast<f32>(CamSub(target[1], eye[1]));
  const f32 dz = static_cast<f32>(CamSub(eye[2], target[2]));
  const f64 horizontal = MthSqrt(dx * dx + dz * dz);
  const f64 heading = MthAtan2(dx, dz);
  const f64 pitch = MthAtan2(dy, horizontal);
  c.eye_x = eye[0];
  c.eye_y = eye[1];
  c.eye_z = eye[2];
  c.sin_heading = CamToSine(MthSin(heading));
  c.cos_heading = CamToSine(MthCos(heading));
  c.sin_pitch = CamToSine(MthSin(pitch));
  c.cos_pitch = CamToSine(MthCos(pitch));
  const VIEWPORT& v = CamPort(view);
  // Bottom less top is one below the height. For 480 rows it is 479, and with a half angle whose
  // tangent is 1 the scale is 479 * 33100 / 65536, cut to 241. A viewport still at zero would give
  // scale 0.
  const i32 rows = static_cast<i32>(static_cast<u32>(v.bottom - v.top) * CAM_SCALE);
  const f32 half = field_of_view / 2;
  c.scale_x = c.scale_y = MthTruncToI32(rows / MthTan(half) / 65536);
}

void CamGetEye(i32 out[3], i16 view) {
  const CAMERA_VIEW& c = CamSlot(view);
  out[0] = c.eye_x;
  out[1] = c.eye_y;
  out[2] = c.eye_z;
}

i32 CamViewHeading(i16 view) {
  const CAMERA_VIEW& c = CamSlot(view);
  return MthTruncToI32(MthAtan2(c.sin_heading, c.cos_heading) * 32768 / CAM_PI);
}

i32 CamBlockHeading(const CAMERA_VIEW* camera) {
  return MthTruncToI32(MthAtan2(camera->sin_heading, camera->cos_heading) * CAM_BINARY_PER_RADIAN);
}

void CamWorldToCamera(i32 out[3], const i32 world[3], i16 view) {
  const CAMERA_VIEW& c = CamSlot(view);
  i32 x = CamSub(world[0], c.eye_x), y = CamSub(world[1], c.eye_y), z = CamSub(world[2], c.eye_z);
  // Heading must go first, as the pitch is measured about the axis already turned by it.
  // CamCameraToWorld relies on this order.
  MthRotatePoint14(c.sin_heading, c.cos_heading, &z, &x);
  MthRotatePoint14(c.sin_pitch, c.cos_pitch, &z, &y);
  // The inputs are already in locals, so out may be the same array as world.
  cam_last[0] = out[0] = x;
  cam_last[1] = out[1] = y;
  cam_last[2] = out[2] = z;
}

i32 CamProjectPoint(const i32 world[3], i16 screen[2], i16 view) {
  i32 p[3];
  CamWorldToCamera(p, world, view);
  const CAMERA_VIEW& c = CamSlot(view);
  const VIEWPORT& v = CamPort(view);
  // Also keeps the divisions below away from zero. The pixel given is the bottom centre of the
  // viewport, so callers that ignore the code still get a defined position.
  if (p[2] >= CAM_NEAREST_DEPTH) {
    cam_last[2] = CAM_BEHIND_DEPTH;
    screen[0] = v.centre_x;
    screen[1] = v.bottom;
    return CAM_BEHIND;
  }
  // The clip code comes from the whole quotient: cut to 16 bits, a point far to the side
  // would wrap onto the screen.
  const i64 x = v.centre_x - static_cast<i64>(p[0]) * c.scale_x / p[2];
  const i64 y = v.centre_y + static_cast<i64>(p[1]) * c.scale_y / p[2];
  screen[0] = CamSaturate16(x);
  screen[1] = CamSaturate16(y);
  // A point beyond a corner gets one horizontal and one vertical code together; 0 means inside,
  // edges included.
  i32 code = x < v.left ? CAM_LEFT : x > v.right ? CAM_RIGHT : 0;
  code |= y < v.top ? CAM_ABOVE : y > v.bottom ? CAM_BELOW : 0;
  return code;
}

u16 CamPointOnScreen(const i32 world[3], i16 view) {
  i16 screen[2];
  return CamProjectPoint(world, screen, view) == 0 ? 1 : 0;
}

// Tests with the scale altered in the shared slot, then puts it back. A percent of 200 halves the
// scale and so takes in a wider field; 0 leaves it as it is.
u16 CamPointOnScreenZoomed(const i32 world[3], i16 view, u16 percent) {
  CAMERA_VIEW& c = CamSlot(view);
  const i32 scale_x = c.scale_x, scale_y = c.scale_y;
  if (percent) c.scale_x = c.scale_y = static_cast<i32>(static_cast<i64>(scale_x) * 100 / percent);
  u16 on = CamPointOnScreen(world, view);
  c.scale_x = scale_x;
  c.scale_y = scale_y;
  return on;
}

i32 CamLastDepth() { return cam_last[2]; }
i32 CamLastX() { return cam_last[0]; }

// Opposite of CamWorldToCamera: pitch is undone before heading, and the eye is added last. Copying
// the input first lets out and camera be one array, as CamScreenToWorld needs. The returned
// pointer is the live slot, not a copy.
const CAMERA_VIEW* CamCameraToWorld(i32 out[3], const i32 camera[3], i16 view) {
  const CAMERA_VIEW& c = CamSlot(view);
  i32 x = camera[0], y = camera[1], z = camera[2];
  MthRotatePoint14(static_cast<i16>(-c.sin_pitch), c.cos_pitch, &z, &y);
  MthRotatePoint14(static_cast<i16>(-c.sin_heading), c.cos_heading, &z, &x);
  out[0] = CamAdd(x, c.eye_x);
  out[1] = CamAdd(y, c.eye_y);
  out[2] = CamAdd(z, c.eye_z);
  return &c;
}

// On entry point[2] must hold the camera depth, negative for ahead; on return the whole array is a
// world position.
void CamScreenToWorld(const i16 screen[2], i32 point[3], i16 view) {
  const VIEWPORT& v = CamPort(view);
  const i16 centre[2] = {v.centre_x, v.centre_y};
  MthUnprojectPoint(screen, point, &CamSlot(view), centre);
  CamCameraToWorld(point, point, view);
}

i16 CamScreenToGround(const i16 screen[2], i32 out[3], i16 view) {
  // Sets a far point on the pixel's ray, which the terrain search then works with in place.
  out[2] = CAM_GROUND_RAY_DEPTH;
  CamScreenToWorld(screen, out, view);
  return TerRayHitsGround(view, out);
}

i16 CamPointScreenX(i16 view, const i32 world[3]) {
  i16 screen[2];
  CamProjectPoint(world, screen, view);
  return screen[0];
}

i16 CamPinScreenX(i16 view) {
  i32 pin[3];
  CrsGetPinPosition(pin);
  return CamPointScreenX(view, pin);
}

i16 CamPinScreenY(i16 view) {
  i32 pin[3];
  i16 screen[2];
  CrsGetPinPosition(pin);
  CamProjectPoint(pin, screen, view);
  return screen[1];
}

f64 CamBearingToScreenColumn(const i32 position[3], i16 column, i16 view) {
  i32 pin[3];
  i16 pin_screen[2];
  CrsGetPinPosition(pin);
  const i32 code = CamProjectPoint(pin, pin_screen, view);
  // On the pin's own column the exact pin position is used, avoiding the rounding of a trip
  // through pixels.
  if (column == pin_screen[0]) return CamBearing(position, pin);
  const i16 pixel[2] = {column, pin_screen[1]};
  // The depth matters because position need not be the eye: the same pixel gives different
  // bearings at different depths. It must be read before another projection replaces it.
  i32 seen[3] = {0, 0, code == 0 ? CamLastDepth() : CAM_BEARING_DEPTH};
  CamScreenToWorld(pixel, seen, view);
  return CamBearing(position, seen);
}

// Inverse to distance: 10 m ahead, depth -655360, gives 114.
i32 CamDepthToScale(i32 depth) { return depth ? CAM_SCALE_NUMERATOR / depth : 0; }

// A straight line through 70 at t = 50 and 150 at t = 150, also followed outside that range. A raw
// scale of 114 gives t = 79 and a result of 93, so near golfers shrink and far ones grow against
// true perspective.
u16 CamGolferScale(u16 raw_scale) {
  const i32 t = static_cast<i16>(MthTruncToI32(raw_scale * 0.7));
  return static_cast<u16>((140 * (150 - t) + 300 * (t - 50)) / 200);
}

f64 CamGolferScaleRatio(const i32 point[3]) {
  i16 screen[2];
  CamProjectPoint(point, screen, 0);
  u16 scale = static_cast<u16>(CamDepthToScale(CamLastDepth()));
  // Keeps the division below from being by zero.
  if (scale == 0) scale = 1;  // beyond about 1,144 m
  return static_cast<f64>(CamGolferScale(scale)) / scale;
}

// The height is the foot's row less the head's, positive since rows grow downward. It is written
// even when either end is out of the photo and the error is returned.
u16 CamGolferHeightPixels(const i32 ground[3], i16 screen[2], i16* height) {
  const i32 top[3] = {ground[0], CamAdd(ground[1], CAM_GOLFER_HEIGHT), ground[2]};
  i16 top_screen[2];
  const i32 top_code = CamProjectPoint(top, top_screen, CAM_INSET_VIEW);
  const i32 ground_code = CamProjectPoint(ground, screen, CAM_INSET_VIEW);
  *height = static_cast<i16>(screen[1] - top_screen[1]);
  return top_code || ground_code ? EC_POSITION_NOT_IN_PHOTO : 0;
}

i32 CamProjectDirection(f32 heading, f32 elevation, i32* x, i32* y, i16 view) {
  i32 point[3];
  CamGetEye(point, view);
  const f64 level = MthCos(elevation);
  // The point starts from the eye, so its distance does not affect the pixel, only the near limit:
  // at 5 m, directions more than about 78 degrees off the camera's axis count as behind.
  point[0] = CamAdd(point[0], MthTruncToI32(CAM_DIRECTION_LENGTH * MthSin(heading) * level));
  point[1] = CamAdd(point[1], MthTruncToI32(CAM_DIRECTION_LENGTH * MthSin(elevation)));
  point[2] = CamAdd(point[2], MthTruncToI32(-CAM_DIRECTION_LENGTH * MthCos(heading) * level));
  i16 screen[2];
  const i32 code = CamProjectPoint(point, screen, view);
  *x = screen[0];
  *y = screen[1];
  return code;
}

void CamRayElevation(f32* elevation, i16 dx, i16 dy, const CAMERA_VIEW* camera) {
  f64 ray[3];
  CamRay(ray, dx, dy, camera);
  *elevation = static_cast<f32>(MthAtan2(ray[1], CamRayLevel(ray)));
}

void CamRayHeadingOffset(f32* bearing, i16 dx, i16 dy, const CAMERA_VIEW* camera) {
  f64 ray[3];
  CamRay(ray, dx, dy, camera);
  *bearing = static_cast<f32>(MthAtan2(ray[0], -ray[2]));
}

void CamRayBearingElevation(f32* bearing, f32* elevation, i16 dx, i16 dy,
                            const CAMERA_VIEW* camera) {
  f64 ray[3];
  CamRay(ray, dx, dy, camera);
  *bearing = static_cast<f32>(CamRayBearing(ray, camera));
  *elevation = static_cast<f32>(MthAtan2(ray[1], CamRayLevel(ray)));
}

f32 CamRayBearingAndTan(f32* bearing, i16 dx, i16 dy, const CAMERA_VIEW* camera) {
  f64 ray[3];
  CamRay(ray, dx, dy, camera);
  *bearing = static_cast<f32>(CamRayBearing(ray, camera));
  return static_cast<f32>(ray[1] / CamRayLevel(ray));
}

f32 CamRayElevationTan(i16 dx, i16 dy, const CAMERA_VIEW* camera) {
  f64 ray[3];
  CamRay(ray, dx, dy, camera);
  return static_cast<f32>(ray[1] / CamRayLevel(ray));
}

// Angles from the camera's own axis, with pitch left in. The upward angle is measured from the
// slanted ray: with x and y both 1, across is 45 degrees but up is about 35.
void CamRayCameraAngles(f32* across, f32* up, i16 dx, i16 dy, const CAMERA_VIEW* camera) {
  const f64 x = dx / static_cast<f64>(camera->scale_x);
  const f64 y = -dy / static_cast<f64>(camera->scale_x);
  *across = static_cast<f32>(MthAtan(x));
  *up = static_cast<f32>(MthAtan2(y, MthSqrt(x * x + 1)));
}

// The arguments are swapped: the bearing runs from q toward p.
void CamBearingBetween(f32* bearing, const i32 p[3], const i32 q[3]) {
  *bearing = static_cast<f32>(CamBearing(q, p));
}

// Viewports are cleared too, so they must be set again before CamLookAt can give a usable scale.
void CamResetModule() {
  for (CAMERA_VIEW& c : cam_views) c = CAMERA_VIEW{};
  for (VIEWPORT& v : cam_viewports) v = VIEWPORT{};
  cam_last[0] = cam_last[1] = cam_last[2] = 0;
}
