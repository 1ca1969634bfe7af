// The player code of the hall of fame's statistics panel: ten characters that pack a player's
// handicap and round counts with a check value, scrambled and written in 34 symbols. Nothing in
// the program reads a code back; the layout below is what a reader would undo.
//
// The code's constants, fixed for every code:
//  - fields: rounds played (limited to 4095) in bits 0-11 and resumed handicap rounds (limited
//    to 4095) in bits 12-23 of the first word; handicap + 384 as a 10-bit field, its low 8 bits
//    in bits 24-31 and its top 2 bits in the second word;
//  - check value: x = second word x 1103515245 + 12345 (mod 2^32), x = (x ^ tick byte) x
//    1103515245 + 12345 (mod 2^32); the 9 bits 16-24 of x, of which the low 6 bits are kept;
//  - the 48-bit value: the first word in bits 0-31, the second word in bits 32-33, the check
//    value in bits 34-39 and the tick count's low byte in bits 40-47;
//  - permutation: the value's six bytes are read in the order 5, 2, 0, 4, 1, 3, two bits at a
//    time: bits 0-1 of each in that order fill bits 0-11 of the result, bits 2-3 fill bits
//    12-23, bits 4-5 bits 24-35 and bits 6-7 bits 36-47;
//  - text: the result divided by 34^5 gives a high part (below 6.2 million) and a low part, each
//    written as five base-34 digits, least significant first, the high part's five characters
//    before the low part's; the digits are "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ" (no I, no O).
#pragma once

#include "core/types.h"

enum : u16 { PLR_CODE_LENGTH = 10 };

// The generator, the permutation and the symbols of the code, as listed above.
extern const u32 PLR_CODE_MULTIPLIER, PLR_CODE_ADDEND;
extern const u8 PLR_CODE_BYTE_ORDER[6];
extern const char PLR_CODE_SYMBOLS[35];

// The code of a handicap (tenths), rounds played, resumed handicap rounds and a tick count:
// always 10 characters and a zero byte.
void PlrMakePlayerCode(i16 handicap, u16 rounds_played, u16 resumed_rounds, u32 ticks,
                       char out[PLR_CODE_LENGTH + 1]);
