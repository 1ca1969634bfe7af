// The per-shot decisions made for the current player before and after a swing (the club, the
// stance and aim, the bag queries behind the club box, the gimmie test) and the scoring of a
// hole that is built so far: the played-out flag and the match-play hole-out.
#pragma once

#include "core/types.h"

// The automatic club choice: the putter on the green and the apron, the current club for a
// player who chooses his own, else the club whose distance on the lie comes nearest the pin
// (capped by the ground), with chip mode as the distance asks; made current through PlrSetClub.
u8 PlrAutoSelectClub();

// What the plan view asks of the game flow beyond its state: the stance and aim for a club (the
// swing the lie allows at the aim marker's bearing, and that bearing as the aim).
void PlrUpdateStanceAndAim(u16 club, u16* swing);

// The bag of the current player: the club number of its n-th club (n from 1) in club order, 0
// for an empty bag and CLB_ALL when n is 0 or beyond its clubs; the number of its clubs before
// the current club (0 when that is not in the bag).
u16 PlrNthClubInBag(u16 n);
u16 PlrClubIndexInBag();
// A club's category: 0 the woods, 1 the irons and the pitching wedge, 2 the sand wedge, 3 the
// putter.
u16 PlrClubCategory(u16 club);

// 1 when the ball at rest is not holed and lies nearer to the pin than the current player's
// gimmie distance (centimetres; 0: no gimmies).
u16 PlrIsWithinGimmie();
// The current hole's played-out flag of the current player (1 holed out or picked up).
void PlrSetHoleFinished(u16 flag);
// Match play: which 0 puts the current player's ball in the hole (ground code 13, the
// material and in-play bit kept, played-out flag 0, the ball at the pin, a stroke added);
// which 1 does the same for the opponent unless his ball is holed, then stores his hole
// result. The current player stays current.
void PlrMatchHoleOut(u16 which);
