// Player profiles: the record of one golfer kept from run to run (a player file holds one,
// byte for byte, and every player slot holds a copy), the numbered attributes that screens,
// swing code and commentary read, the handicap history and the player edit buffer.
#pragma once

#include "core/types.h"

enum : u32 { PLR_PROFILE_BYTES = 286, PLR_NAME_BYTES = 32, PLR_HISTORY_ENTRIES = 20 };

// Option bits (profile byte 40).
enum : u8 {
  PLR_OPT_MALE = 1,
  PLR_OPT_LEFT_HANDED = 2,   // the golfer stands to the right of the ball; films unmirrored
  PLR_OPT_SWING_BUTTON = 4,  // the mouse swing follows the primary button
  PLR_OPT_NO_AUTO_CLUB = 8,
  PLR_OPT_SKILL = 0x30,      // skill level 0..2, 2 the strongest
  PLR_OPT_HUMAN = 64,        // clear: a recorded opponent
  PLR_OPT_SWING_HAND = 128,  // the mouse swing negates the horizontal motion
  PLR_OPT_HANDS = PLR_OPT_LEFT_HANDED | PLR_OPT_SWING_HAND,  // always both or neither
};
enum : u8 { PLR_GOLFER_FEMALE = 128 };  // golfer byte bit 7 inside a used slot

enum : u16 {
  PLR_PROFILE_VERSION = 513,
  PLR_NEW_SWING_SPEED = 793,
  PLR_NO_SCORE = 30583,  // best rounds and best hole scores not yet set
  PLR_NAME_TEXT = 450,   // game text: the word in front of a new player's number
};
enum : u32 { PLR_NEW_BAG = 524053 };  // 1, 3 and 5 woods, 2 to 9 irons, both wedges, putter
enum : i16 { PLR_NEW_HANDICAP = 280 };
enum : u16 { PLR_NEW_CHIP_DISTANCE = 4580 };

struct PLAYER_PROFILE {
  u16 version, file_number;
  u32 unique_id;
  char name[PLR_NAME_BYTES];
  u8 options;
  u8 byte_41;  // 1 in new profiles
  u16 swing_speed;
  u8 golfer, shirt;
  u32 bag;                           // bit n: club n
  i16 handicap;                      // tenths; negative = plus handicap
  u16 chip_distance;                 // centimetres
  i16 history[PLR_HISTORY_ENTRIES];  // handicaps, most recent first
  u16 handicap_rounds;
  u32 rounds_played, holes_played, strokes;
  i16 best_round[2];                                             // courses 1 and 2
  i16 best_hole[2][18];                                          // courses 1 and 2, holes 1..18
  i32 longest_tee_shot, longest_holed_putt, longest_holed_shot;  // 16.16 metres
  u32 holes_in_one, birdies, eagles;
  u32 strokes_by_par[3], holes_by_par[3];  // par 3, 4, 5
  u32 putts, resumed_handicap_rounds;
};

// The 286 stored bytes, little-endian, reserved bytes zero.
void PlrEncodeProfile(const PLAYER_PROFILE* profile, u8* out);
// EC_BAD_PLAYER_FILE, and out untouched, when the name has no zero byte.
u16 PlrDecodeProfile(const u8* bytes, PLAYER_PROFILE* out);

// What every new player starts with: male, swing button, human, right- or left-handed (both
// hand bits) as the settings' default says; byte 41 = 1, the swing speed, bag, handicap and
// chip distance of a new player; the golfer model and shirt given.
void PlrFillNewProfile(PLAYER_PROFILE* profile, u8 golfer, u8 shirt);

// The edit buffer: a new player (file number PlrNextFreeFileNumber, named by game text 450 and
// that number, right- or left-handed as the settings' default says).
void PlrResetEditBuffer();
void PlrStartNewPlayer();
// Fatal "Setting a player name too long" for 32 characters or more; the rest zero-filled.
void PlrSetEditName(const char* text);
void PlrGetEditName(char out[PLR_NAME_BYTES]);
void PlrCopyEditBuffer(PLAYER_PROFILE* out);
const PLAYER_PROFILE* PlrEditBuffer();
u16 PlrEditHasClub(u16 club);
void PlrEditSetClubInBag(u16 club, u16 flag);  // 1 puts it in, any other value takes it out
// Clubs 0..18 in the bag of the current player (0) or of the edit buffer (non-zero).
u16 PlrCountClubsInBag(u16 edit_buffer);

// Attributes 1..13 and 30 of the current player (0) or of the edit buffer (non-zero); 13 (chip
// mode) and 30 (aim bearing) always of the current player. Any other number reads 0.
u16 PlrGetAttribute(u16 attribute, u16 edit_buffer);
// Attributes 1..11 of the current slot; 9 keeps the female bit from the slot's male bit; 2 and
// 6 (the hand and the swing hand) each write both.
void PlrSetAttribute(u16 attribute, u16 value);
// Attributes 1..11 of a slot's profile, or of the edit buffer when null; 9 takes the female
// bit from the edit buffer's golfer byte; 2 and 6 each write both.
void PlrSetProfileAttribute(PLAYER_PROFILE* profile, u16 attribute, u16 value);
u16 PlrIsScratchOrBetter();  // handicap below 0.1

// The current player's handicap history (entries 0..19) and handicap update count.
i16 PlrGetHandicapHistory(u16 entry);
void PlrSetHandicapHistory(u16 entry, i16 value);
void PlrShiftHandicapHistory();  // entry i takes entry i - 1, the newest stays
u16 PlrGetHandicapRounds();
void PlrSetHandicapRounds(u16 rounds);

// Player files "SAVED\PLAYERS\%08u.PLR".
void PlrPlayerFilePath(u16 number, char* out, size_t size);
u16 PlrFileExists(u16 number);
u16 PlrNextFreeFileNumber();  // the first number from 1 whose file does not exist

void PlrResetProfileModule();  // tests: the edit buffer zero
