// Pending scoring services, until the scoring of a hole and match play exist.
#pragma once

#include "core/types.h"

// The hole's match-play result (0 open, 1 won, 2 halved, 3 lost): never decided yet.
u16 PlrMatchHoleResult(u16 hole, u16 final_flag);
// The current player's hole result: his shot number becomes the strokes of the current hole.
void PlrRecordHoleResult();
// Match play: 1 when the match is decided (never, unless tests say so).
u16 PlrMatchIsDecided();
void PlrPendingSetMatchDecided(u16 decided);
