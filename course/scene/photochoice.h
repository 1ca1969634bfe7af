// Choosing the photo of the hole's database that shows a world position best: the photos are
// scored for the request (the mode), the best three kept, and one chosen by the mode. Also
// which of the best three the current player's photo is, and whether a point is hidden by a
// collision object in a view.
#pragma once

#include "core/camera.h"
#include "core/types.h"
#include "course/photodb.h"

// Requests: an aim point (the plan view), the golfer's position, the ball in flight, the next
// of the best three after the current photo, which of the best three the current photo is.
enum : u32 {
  PHO_MODE_AIM = 1,
  PHO_MODE_GOLFER = 2,
  PHO_MODE_FLIGHT = 4,
  PHO_MODE_NEXT_VIEW = 8,
  PHO_MODE_CURRENT_VIEW = 16
};
// Best-three scores above this (modes 8 and 16) are no alternative view; the flight threshold
// while the point is visible in the current photo, and while it is not (green, apron, fairway).
enum : i32 { PHO_VIEW_SCORE_LIMIT = 120, PHO_FLIGHT_THRESHOLD = 150, PHO_HIDDEN_THRESHOLD = 75 };
enum : u16 { PHO_BEST_COUNT = 3 };
// The golfer scale (percent) the golfer mode scores best: its score grows with the distance
// from it.
enum : u16 { PHO_TARGET_SCALE = 110 };
enum : i32 { PHO_EMPTY_SCORE = 30000 };

// The player comes from the world's player provider. Unset: the ball at the origin and setting
// it does nothing, lie 0, photo 0, right-handed, no golfer (EC_POSITION_NOT_IN_PHOTO), and the
// aim angle measured in view 0 (PhoViewAimAngle).

// The angle in degrees, in -180..180 truncated, between the line from view 0's eye to the point
// and the direction from the point toward what view 0 shows at the screen column.
i32 PhoViewAimAngle(const i32 point[3], u16 column);

// One photo of the database as the choice reads it.
typedef PHOTO_RECORD PHO_CANDIDATE;
// The hole's database records (34 bytes each: photo, a word not read, the aim column, the
// camera) in the hole's photo database block; false outside the count.
u16 PhoCandidateCount();
bool PhoCandidateAt(u16 index, PHO_CANDIDATE* out);

// 0 and the photo, or EC_NO_PHOTO_FOR_POSITION. Borrows the current player's ball and view 0
// and gives them back; no memory may be allocated while the photos are scored. The point's y
// becomes the ground height under it.
u16 PhoChoosePhoto(i32 point[3], u16* photo, u32 mode, u8 material);
// The scoring itself, with view 0 left on the last photo tried.
u16 PhoScoreCandidates(i32 point[3], u16* photo, u32 mode, u8 material);
// PhoChoosePhoto into a key of the current hole and course without the grid flag; any failure
// EC_NO_PHOTO_FOR_POSITION.
typedef u32 PHOTO_KEY;
u16 PhoSelectForPosition(i32 point[3], PHOTO_KEY* key, u32 mode, u8 material);
// Which of the best three the current player's photo is for its ball and lie: 0 (no other
// view), 1, 2 or 3.
u8 PhoReselectForCurrentPlayer();
// 1 when the point projects inside the view and no collision object hides its pixel.
u16 PhoPointVisible(const i32 point[3], i16 view);

u8 PhoCurrentViewNumber();
i32 PhoFlightThreshold();
// The photos of the last choice whose camera was put into view 0, and its best three (record
// index and score, ascending; empty entries score PHO_EMPTY_SCORE).
u16 PhoCandidatesTried();
struct PHO_BEST {
  u16 record;
  i32 score;
};
const PHO_BEST* PhoBestThree();

void PhoChoiceResetModule();  // keeps the hooks, drops the override
