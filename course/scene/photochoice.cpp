/*
 * Picks a photo for a world position by putting candidate cameras into view 0, projecting the
 * point and scoring what results, lower being better. PhoChoosePhoto saves the ball and view 0,
 * and PhoScoreCandidates filters the records, passes the rest to one of three scorers by mode and
 * ranks the kept ones in pho_best. Modes 8 and 16 then pick an entry by the player's present
 * photo; the others take the first. The scorers read view 0, so its camera must be set before they
 * run. The ranking, view number, threshold and tried count stay in module state for the accessors.
 */
#include "course/scene/photochoice.h"

#include <cstdlib>

#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/scene/photochoice_seam.h"
#include "course/views.h"
#include "swing/shot.h"

namespace {
const i32 PHO_METRE = 65536;
const i64 PHO_BAND = 32 * PHO_METRE;         // half-width of the eye band in x and z
const i32 PHO_MIN_DEPTH = -4 * PHO_METRE;    // the point must lie deeper than this
const i32 PHO_MARGIN = 10;                   // pixels kept clear at every viewport edge
const i32 PHO_HEAD_HEIGHT = 110592;          // 1.6875 m above the ball
const i32 PHO_FLIGHT_NEAR = 60 * PHO_METRE;  // ordinary photos of a flight within this
const i32 PHO_MAX_AIM = 50;                  // degrees
const u16 PHO_MIN_GOLFER = 30, PHO_MAX_GOLFER = 150;
const u8 PHO_GREEN = 1, PHO_APRON = 2, PHO_FAIRWAY = 4;
const u32 PHO_FACT_SHOT = 0, PHO_FACT_LEFT = 1, PHO_FACT_DIRECTION = 2;
const f64 PHO_DEGREES_PER_RADIAN = 57.29577951308232;

// An entry of the best three that holds no photo.
const PHO_BEST pho_no_best = {0, PHO_EMPTY_SCORE};
static_assert(PHO_BEST_COUNT == 3, "the start of pho_best lists every entry");
// Kept in ascending score order, with empty entries at the end. An empty entry carries record 0,
// which is also a real index, so the score must be tested before the record is used.
PHO_BEST pho_best[PHO_BEST_COUNT] = {pho_no_best, pho_no_best, pho_no_best};
u8 pho_view_number = 0;
// Set by PhoChoosePhoto before it scores; a direct call of PhoScoreCandidates works with whatever
// value was left here.
i32 pho_threshold = PHO_FLIGHT_THRESHOLD;
u16 pho_tried = 0;
PHO_CHOOSE_FAKE pho_override = nullptr;

void PhoSetBall(const i32 position[3]) {
  if (PrvPlayer()->set_ball_position) PrvPlayer()->set_ball_position(position);
}
u16 PhoCurrentPhoto() { return PrvPlayer()->photo_number ? PrvPlayer()->photo_number() : 0; }
i32 PhoAim(const i32 point[3], u16 column) {
  const PRV_PLAYER_PROVIDER* p = PrvPlayer();
  return p->aim_angle ? p->aim_angle(point, column) : PhoViewAimAngle(point, column);
}

i64 PhoAbs(i64 v) { return v < 0 ? -v : v; }

// The point's screen position in view 0 from the whole quotient, so that a point far to the
// side cannot wrap onto the screen.
void PhoProject(const i32 camera[3], i64 screen[2]) {
  const CAMERA_VIEW* c = CamGetView(0);
  const VIEWPORT* v = CamGetViewport(0);
  screen[0] = v->centre_x - static_cast<i64>(camera[0]) * c->scale_x / camera[2];
  screen[1] = v->centre_y + static_cast<i64>(camera[1]) * c->scale_y / camera[2];
}

bool PhoInsideMargin(const i64 screen[2]) {
  const VIEWPORT* v = CamGetViewport(0);
  return screen[0] > v->left + PHO_MARGIN && screen[0] < v->right - PHO_MARGIN &&
         screen[1] > v->top + PHO_MARGIN && screen[1] < v->bottom - PHO_MARGIN;
}

// The aim terms of modes 1, 2, 8 and 16: false when the aim is too wide.
bool PhoAddAimTerms(const i32 point[3], f64 pin_distance, i32* score) {
  const i32 a = PhoAim(point, static_cast<u16>(CamPinScreenX(0)));
  const i32 m = a < 0 ? -a : a;
  if (m > PHO_MAX_AIM) return false;
  *score += MthTruncToI32(a * a * 0.01);
  if (pin_distance < 20.0 * PHO_METRE) *score += MthTruncToI32(m * m * m * 0.001);
  return true;
}

// The camera and screen members are rewritten for each candidate and hold only for the camera now
// in view 0; the other members are fixed for the whole choice.
struct PHO_POINT {
  const i32* world;
  i32 camera[3];
  i64 screen[2];
  f64 pin_distance;
  i32 pin_band;
};

// Half the scale at the point's depth is compared with the target: a scale of 220 gives h = 110
// and score 0, while 180 gives h = 90 and score 40, before the aim terms.
bool PhoScoreAim(const PHO_POINT& p, i32* score) {
  const i32 h = static_cast<i16>(CamDepthToScale(p.camera[2])) / 2;
  *score = std::abs(2 * (PHO_TARGET_SCALE - h));
  return PhoAddAimTerms(p.world, p.pin_distance, score);
}

// Relies on the ball already standing at the point, which PhoChoosePhoto arranges. Without a
// golfer span from the provider no photo is kept, so modes 2, 8 and 16 find nothing.
bool PhoScoreGolfer(const PHO_POINT& p, u8 material, i32* score) {
  if (!PrvPlayer()->golfer_span_at_ball) return false;
  const i16 screen[2] = {static_cast<i16>(p.screen[0]), static_cast<i16>(p.screen[1])};
  i16 body[3], feet[3];
  if (PrvPlayer()->golfer_span_at_ball(body, feet, screen, p.camera[2]) != 0) return false;
  const VIEWPORT* v = CamGetViewport(0);
  // As an unsigned value a negative scale becomes large and fails the upper limit below.
  const u16 g = static_cast<u16>(body[2]);
  if (body[0] <= v->left || body[1] >= v->right) return false;
  if (g < PHO_MIN_GOLFER || g > PHO_MAX_GOLFER) return false;
  *score = std::abs(2 * (PHO_TARGET_SCALE - g));
  // The pin hidden by the golfer: a window over the feet, measured from their end away from
  // the ball (a right-handed golfer stands left of it on the screen).
  const i32 w = feet[1] - feet[0];
  // With feet from column 100 to 140, w is 40: a right-handed golfer's window is 70 to 130 on
  // green or apron and 90 to 130 elsewhere. A left-handed one mirrors it from 140, giving 110 to
  // 170 or 110 to 150.
  const i32 e = material == PHO_GREEN || material == PHO_APRON ? -3 * w / 4 : -w / 4;
  const i32 f = 3 * w / 4;
  const i32 from = PrvIsLeftHanded() ? feet[1] - f : feet[0] + e;
  const i32 to = PrvIsLeftHanded() ? feet[1] - e : feet[0] + f;
  const i32 head_camera[3] = {p.camera[0], p.camera[1] + PHO_HEAD_HEIGHT, p.camera[2]};
  i64 head[2];
  PhoProject(head_camera, head);
  i32 pin[3];
  i16 pin_screen[2];
  CrsGetPinPosition(pin);
  CamProjectPoint(pin, pin_screen, 0);
  // The penalty applies only when the pin's projected point lies below the head's row; a point
  // higher on the screen clears the golfer.
  if (pin_screen[0] > from && pin_screen[0] < to && pin_screen[1] > head[1]) *score += p.pin_band;
  return PhoAddAimTerms(p.world, p.pin_distance, score);
}

// Scores mainly by distance, at four points per metre before the doublings, and rejects photos
// whose heading does not suit the shot's direction at the point's place on the screen.
bool PhoScoreFlight(const PHO_POINT& p, bool flight_view, i32* score) {
  i64 depth = p.camera[2];
  const i32 left = PhyGetShotFact(PHO_FACT_LEFT);
  if (left < 20) {
    // Depth is negative, so adding 20 m moves the best distance to 10 m: -10 m becomes 0, while
    // -30 m becomes -40 m, or -80 m when the fact is below 10.
    depth = 2 * depth + 20 * PHO_METRE;
    if (left < 10) depth *= 2;
  }
  // This factor makes up for the coarser shift used for flight views below: 30 m scores 120 either
  // way, apart from the small shot term.
  if (flight_view) depth *= 4;
  if (p.pin_distance > 50.0 * PHO_METRE) depth *= 2;
  if (p.pin_distance > 100.0 * PHO_METRE) depth *= 2;
  const i32 shot = PhyGetShotFact(PHO_FACT_SHOT);
  *score =
      static_cast<i32>(flight_view ? PhoAbs(depth >> 16) + (12 - shot) / 10 : PhoAbs(depth >> 14));
  const i32 direction = PhyGetShotFact(PHO_FACT_DIRECTION);
  // The cast wraps the angle to 16 bits, so the difference comes out as a signed turn of at most
  // half a circle even when the two values lie on either side of the wrap.
  const i16 diff = static_cast<i16>(direction + 32768 - CamViewHeading(0));
  const VIEWPORT* v = CamGetViewport(0);
  const i64 x = p.screen[0], y = p.screen[1];
  const i32 spread = y > (v->centre_y + v->bottom) / 2 ? 12288 : 14336;
  if (diff <= -spread || diff >= spread) return false;
  // The allowed turn slides with the column. With centre_x 320, q is 38: at the left edge diff
  // must exceed 4096, and at the right edge it must be below -4096, with the limits easing toward
  // the centre.
  const i64 q = 12288 / v->centre_x;
  if (x < v->centre_x) {
    if (diff <= (v->left - x) * q + 4096) return false;
  } else {
    if (diff <= -10240 || diff >= (v->right - x) * q - 4096) return false;
  }
  if (diff >= 10240) return false;
  if (x < v->left + 30 || x > v->right - 30 || y > v->bottom - 30) *score += 30;
  return true;
}

// Equal scores keep the earlier record first, and a score that ties with the third entry is
// dropped. Into 10, 20, 30 a new 20 gives 10, 20, 20. Scores of 30000 or more are never stored, so
// that value can mark an empty entry.
void PhoInsertBest(u16 record, i32 score) {
  u16 at = 0;
  while (at < PHO_BEST_COUNT && pho_best[at].score <= score) ++at;
  if (at == PHO_BEST_COUNT) return;
  for (u16 i = PHO_BEST_COUNT - 1; i > at; --i) pho_best[i] = pho_best[i - 1];
  pho_best[at] = {record, score};
}

bool PhoEntryEmpty(u16 k) { return pho_best[k].score == PHO_EMPTY_SCORE; }
bool PhoEntryHolds(u16 k, u16 photo) {
  PHO_CANDIDATE c;
  return !PhoEntryEmpty(k) && PhoCandidateAt(pho_best[k].record, &c) && c.photo == photo;
}

// Entry 1, 2 or 3 for modes 8 and 16, setting the view number.
u16 PhoChooseView(u32 mode) {
  const u16 current = PhoCurrentPhoto();
  // A photo found in neither of the first two entries counts as 3, whether or not the third entry
  // holds it.
  u16 k = PhoEntryHolds(0, current) ? 1 : PhoEntryHolds(1, current) ? 2 : 3;
  if (mode == PHO_MODE_NEXT_VIEW) {
    ++k;
    // Wraps to the best photo when the next entry is missing or poor: with scores 40, 90, 130 and
    // the second photo current, entry 3 exceeds 120 and k returns to 1.
    if (k > 3 || PhoEntryEmpty(k - 1) || pho_best[k - 1].score > PHO_VIEW_SCORE_LIMIT) k = 1;
  }
  const bool alone = pho_best[0].score > PHO_VIEW_SCORE_LIMIT || PhoEntryEmpty(1);
  pho_view_number = static_cast<u8>(k == 1 && alone ? 0 : k);
  return k;
}

// The first and last records of the eye-z band around z; false when the band misses them all.
bool PhoFindBand(i32 z, u16 count, u16* first, u16* last) {
  PHO_CANDIDATE c;
  const i64 low = static_cast<i64>(z) - PHO_BAND, high = static_cast<i64>(z) + PHO_BAND;
  if (count == 0) return false;
  PhoCandidateAt(0, &c);
  if (c.camera.eye_z > high) return false;
  PhoCandidateAt(static_cast<u16>(count - 1), &c);
  if (c.camera.eye_z < low) return false;
  u16 lo = 0, hi = count;  // the first record at or above low
  while (lo < hi) {
    const u16 mid = static_cast<u16>(lo + (hi - lo) / 2);
    PhoCandidateAt(mid, &c);
    if (c.camera.eye_z < low)
      lo = static_cast<u16>(mid + 1);
    else
      hi = mid;
  }
  *first = lo;
  hi = count;  // the first record above high
  while (lo < hi) {
    const u16 mid = static_cast<u16>(lo + (hi - lo) / 2);
    PhoCandidateAt(mid, &c);
    if (c.camera.eye_z <= high)
      lo = static_cast<u16>(mid + 1);
    else
      hi = mid;
  }
  *last = static_cast<u16>(lo - 1);
  return true;
}
}  // namespace

i32 PhoViewAimAngle(const i32 point[3], u16 column) {
  i32 eye[3];
  CamGetEye(eye, 0);
  f32 from_eye;
  CamBearingBetween(&from_eye, point, eye);
  const f64 toward = CamBearingToScreenColumn(point, static_cast<i16>(column), 0);
  // The difference of two bearings can exceed half a turn, so the loops fold it: 350 degrees
  // becomes -10. Unfolded, a small aim would fail the 50 degree limit.
  f64 degrees = (toward - from_eye) * PHO_DEGREES_PER_RADIAN;
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return MthTruncToI32(degrees);
}

u16 PhoCandidateCount() {
  const HOLE_INFO* hole = CrsHoleInfo();
  if (!hole->photo_database) return 0;
  // Whole records only, so a stored count larger than the block cannot lead to reads past its end:
  // 100 bytes hold two records of 34.
  const u32 fits = MemGetSizeofMemoryBlock(hole->photo_database) / PHO_RECORD_SIZE;
  return static_cast<u16>(hole->photo_count < fits ? hole->photo_count : fits);
}

bool PhoCandidateAt(u16 index, PHO_CANDIDATE* out) {
  if (index >= PhoCandidateCount()) return false;
  void* block = nullptr;
  if (MemGetPointerFromID(CrsHoleInfo()->photo_database, &block) != 0 || !block) return false;
  PhoDecodeRecord(static_cast<const u8*>(block) + u32{index} * PHO_RECORD_SIZE, out);
  return true;
}

u16 PhoScoreCandidates(i32 point[3], u16* photo, u32 mode, u8 material) {
  i32 pin[3];
  CrsGetPinPosition(pin);
  const f64 dx = static_cast<f64>(point[0]) - pin[0], dz = static_cast<f64>(point[2]) - pin[2];
  PHO_POINT p{point, {0, 0, 0}, {0, 0}, MthSqrt(dx * dx + dz * dz), 10};
  if (p.pin_distance < 10.0 * PHO_METRE)
    p.pin_band = 100;
  else if (p.pin_distance < 20.0 * PHO_METRE)
    p.pin_band = 70;
  else if (p.pin_distance < 30.0 * PHO_METRE)
    p.pin_band = 40;
  point[1] = TerGroundHeight(point);

  pho_tried = 0;
  const u16 count = PhoCandidateCount();
  u16 first = 0, last = 0;
  // This return comes before the ranking is cleared, so pho_best and the view number still
  // describe the previous choice while the tried count is already 0.
  if (!PhoFindBand(point[2], count, &first, &last)) return EC_NO_PHOTO_FOR_POSITION;
  u16 last_ordinary, second;
  CrsGetHoleNumbers(&last_ordinary, &second);

  for (PHO_BEST& b : pho_best) b = pho_no_best;
  const bool flight_mode = mode == PHO_MODE_FLIGHT;
  for (u16 i = 0; i < count; ++i) {
    PHO_CANDIDATE c;
    PhoCandidateAt(i, &c);
    const bool flight_view = c.photo > last_ordinary;
    if (flight_view) {
      if (!flight_mode) continue;
    } else {
      // Skips instead of ending the loop, because flight views are exempt from the band and may
      // stand at any index.
      if (i < first || i > last) continue;
      if (flight_mode && p.pin_distance > PHO_FLIGHT_NEAR) continue;
      if (!flight_mode && PhoAbs(static_cast<i64>(c.camera.eye_x) - point[0]) > PHO_BAND) continue;
    }
    CamSetView(&c.camera, 0);
    ++pho_tried;
    CamWorldToCamera(p.camera, point, 0);
    // Must precede PhoProject, which divides by this depth.
    if (p.camera[2] >= PHO_MIN_DEPTH) continue;
    PhoProject(p.camera, p.screen);
    if (!PhoInsideMargin(p.screen)) continue;
    i32 score = 0;
    const bool kept = mode == PHO_MODE_AIM ? PhoScoreAim(p, &score)
                      : flight_mode        ? PhoScoreFlight(p, flight_view, &score)
                                           : PhoScoreGolfer(p, material, &score);
    if (kept) PhoInsertBest(i, score);
  }

  const bool views = mode == PHO_MODE_NEXT_VIEW || mode == PHO_MODE_CURRENT_VIEW;
  const u16 k = views ? PhoChooseView(mode) : 1;
  const PHO_BEST& chosen = pho_best[k - 1];
  if (chosen.score == PHO_EMPTY_SCORE) return EC_NO_PHOTO_FOR_POSITION;
  if (flight_mode && chosen.score > pho_threshold) return EC_NO_PHOTO_FOR_POSITION;
  PHO_CANDIDATE c;
  PhoCandidateAt(chosen.record, &c);
  *photo = c.photo;
  return 0;
}

u16 PhoChoosePhoto(i32 point[3], u16* photo, u32 mode, u8 material) {
  if (pho_override) return pho_override(point, photo, mode, material);
  i32 kept[3];
  PrvBallPosition(kept);
  PhoSetBall(point);
  pho_threshold = PHO_FLIGHT_THRESHOLD;
  const bool open = material == PHO_GREEN || material == PHO_APRON || material == PHO_FAIRWAY;
  // Done before the scope below for two reasons: the test allocates a byte, which is not allowed
  // during scoring, and view 0 still holds the present camera.
  if (open && !PhoPointVisible(point, 0)) pho_threshold = PHO_HIDDEN_THRESHOLD;
  u16 status;
  {
    MEM_ALLOCATION_OFF no_allocation;
    // A copy, not the pointer, since scoring replaces the contents of view 0.
    const CAMERA_VIEW view = *CamGetView(0);
    status = PhoScoreCandidates(point, photo, mode, material);
    CamSetView(&view, 0);
  }
  PhoSetBall(kept);
  return status;
}

void PhoSetChooserOverride(PHO_CHOOSE_FAKE fake) { pho_override = fake; }

// The key holds the photo in bits 0 to 15, the hole in 16 to 20 and the course in 21 to 28: photo
// 12, hole 3, course 2 gives 12 + 196608 + 4194304 = 4390924. On failure the key is left as it
// was.
u16 PhoSelectForPosition(i32 point[3], PHOTO_KEY* key, u32 mode, u8 material) {
  u16 photo = 0;
  if (PhoChoosePhoto(point, &photo, mode, material) != 0) return EC_NO_PHOTO_FOR_POSITION;
  *key = photo | static_cast<u32>(CrsGetCurrentHole() & 31) << 16 |
         (CrsGetCurrentCourse() & 0xFF) << 21;
  return 0;
}

u8 PhoReselectForCurrentPlayer() {
  i32 ball[3];
  PrvBallPosition(ball);
  const u16 lie = PrvPlayer()->ball_lie ? PrvPlayer()->ball_lie() : 0;
  u16 photo;
  // Run for its effect on pho_view_number; the photo and the status are not used.
  PhoChoosePhoto(ball, &photo, PHO_MODE_CURRENT_VIEW, static_cast<u8>(lie & 0xFF));
  return pho_view_number;
}

u16 PhoPointVisible(const i32 point[3], i16 view) {
  i16 screen[2];
  if (CamProjectPoint(point, screen, view) != 0) return 0;
  // Read straight after the projection, as it belongs to the last point projected.
  const i32 depth = CamLastDepth();
  MEMHANDLE mask = 0;
  void* byte = nullptr;
  // A failed allocation counts as not visible, which makes PhoChoosePhoto use the stricter
  // threshold on open ground.
  if (MemAllocateMemory(1, &mask, &byte, MID_PHOTO, 0) != 0) return 0;
  *static_cast<u8*>(byte) = 255;
  const i16 pixel[4] = {screen[0], screen[1], screen[0], screen[1]};
  // The mask is a single opaque pixel at the point; any change to its 255 means an object covers
  // it at this depth.
  OccMaskSprite(mask, pixel, depth, view, 2);
  MemGetPointerFromID(mask, &byte);
  const u16 visible = *static_cast<u8*>(byte) == 255 ? 1 : 0;
  MemFreeMemory(&mask);
  return visible;
}

u8 PhoCurrentViewNumber() { return pho_view_number; }
i32 PhoFlightThreshold() { return pho_threshold; }
u16 PhoCandidatesTried() { return pho_tried; }
const PHO_BEST* PhoBestThree() { return pho_best; }

void PhoChoiceResetModule() {
  for (PHO_BEST& b : pho_best) b = pho_no_best;
  pho_view_number = 0;
  pho_threshold = PHO_FLIGHT_THRESHOLD;
  pho_tried = 0;
  pho_override = nullptr;
}
