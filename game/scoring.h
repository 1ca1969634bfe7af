// The per-shot decisions made for the current player before and after a swing (the stance and
// aim, the club, the bag queries behind the club box, the gimmie test) and the scoring of a
// hole: strokes, played-out flags, net strokes and points by match type, the running score,
// the standings, and match play between the current player and his opponent. "The current
// hole" is the slot's hole number.
#pragma once

#include "core/types.h"

// PlrMatchHoleResult's answers.
enum : u16 { PLR_HOLE_OPEN = 0, PLR_HOLE_WON = 1, PLR_HOLE_HALVED = 2, PLR_HOLE_LOST = 3 };

// Degrees in -180..180, truncated toward zero: the bearing from the point toward what view 0
// shows at the screen column, less the bearing from view 0's eye to the point.
i32 PlrGetAimAngle(const i32 point[3], u16 column);
// The stance and aim for a club: the swing the lie allows at the aim marker's angle (stored and
// given in *swing) and the aim line's bearing in whole degrees as the aim.
void PlrUpdateStanceAndAim(u16 club, u16* swing);

// The automatic club choice: the putter on the green and the apron, the current club for a
// player who chooses his own, else the club whose distance on the lie comes nearest the pin
// (capped by the ground), with chip mode as the distance asks; made current through PlrSetClub.
u8 PlrAutoSelectClub();

// The bag of the current player: 1 when the club is in it; the club number of its n-th club
// (n from 1) in club order, 0 for an empty bag and CLB_ALL when n is 0 or beyond its clubs;
// the number of its clubs before the current club (0 when that is not in the bag).
u16 PlrHasClub(u16 club);
u16 PlrNthClubInBag(u16 n);
u16 PlrClubIndexInBag();
// A club's category: 0 the woods, 1 the irons and the pitching wedge, 2 the sand wedge, 3 the
// putter.
u16 PlrClubCategory(u16 club);

// 1 when the ball at rest is not holed and lies nearer to the pin than the current player's
// gimmie distance (centimetres; 0: no gimmies).
u16 PlrIsWithinGimmie();

// The current player's strokes and played-out flag of a hole 1..18 (0 outside). Setting them
// works on the current hole; the strokes without a current player are fatal.
i8 PlrGetHoleScore(u16 hole);
void PlrSetHoleScore(i8 strokes);
u8 PlrGetHolePlayedOut(u16 hole);
void PlrSetHoleFinished(u16 flag);  // 1 holed out or picked up, 0 a match-play close
// The strokes less the handicap strokes received (with handicaps in use; in match play only
// those received on a played-out hole).
i16 PlrGetNetHoleScore(u16 hole);
// By match type: the net strokes, +1 won / -1 lost in match play, the Stableford points
// (par - net + 2 within 0..10), else 0.
i16 PlrGetHolePoints(u16 hole);
// The shot number becomes the strokes of the current hole; the hole's points (less its par in
// stroke play) go onto the running score.
void PlrRecordHoleResult();
// 1 when the slot has strokes on every hole 1..18: a whole round.
u16 PlrPlayedEveryHole(u16 slot);
i16 PlrGetScoreTotal();
void PlrAddToScoreTotal(i16 points);
// 1 when no hole is left or fewer are left than the current player's running score's size.
u16 PlrMatchIsDecided();
// The slot in place n (from 1) of the used slots by running score (the lowest first in stroke
// play, the highest in every other type), ties by play order; PLR_NO_SLOT outside the places.
u16 PlrGetByStanding(u16 place);

// Match play, between the current player and the first other used slot.
u16 PlrGetMatchOpponent();  // fatal when the current player is alone
// The hole's outcome for the current player (PLR_HOLE_*; 0 outside match play). On the current
// hole with the final flag clear: whether he can still win or halve it (PLR_HOLE_LOST: no).
u16 PlrMatchHoleResult(u16 hole, u16 final_flag);
// which 0 puts the current player's ball in the hole (ground code 13, the material and in-play
// bit kept, played-out flag 0, the ball at the pin, a stroke added); which 1 does the same for
// the opponent unless his ball is holed, then records his hole result. The current player
// stays current.
void PlrMatchHoleOut(u16 which);
// The current player gives the hole up: both balls in, the opponent's strokes at least the
// par, his own beyond the opponent's and the strokes he receives; the opponent wins the hole.
void PlrMatchCloseHole();
