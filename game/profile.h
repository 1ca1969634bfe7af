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

// Player files "SAVED\PLAYERS\%08u.PLR", one profile each. A file is always written whole:
// the 286 bytes go into a temporary beside it ("~" added to its name), which then replaces it;
// a write that fails ends the program naming the file, the old file kept as it was.
enum : u32 { PLR_PATH_BYTES = 32 };
void PlrPlayerFilePath(u16 number, char* out, size_t size);
u16 PlrFileExists(u16 number);
u16 PlrNextFreeFileNumber();  // the first number from 1 whose file does not exist
// Writes the edit buffer as file n: its file number becomes n, and a profile without an id
// takes the id counter's value, which then advances (an id is never 0). Sets the
// files-changed flag; 0.
u16 PlrWriteFile(u16 number);
// The reads by number. A missing file ends the program with "Failed to open <path>", a damaged
// one (not 286 bytes, or a name without its zero byte) with error 59 naming it, before the edit
// buffer or the record changes.
u16 PlrReadFile(u16 number);  // into the edit buffer; 0
struct PLAYER_SLOT;
// A zeroed slot record holding the file's profile; 0.
u16 PlrLoadFileIntoSlot(PLAYER_SLOT* slot, u16 number);
void PlrReadNameFromFile(u16 number, char out[PLR_NAME_BYTES]);
i16 PlrReadHandicapFromFile(u16 number);
// Deletes file n (nothing for 0), tells the lessons and sets the files-changed flag.
void PlrDeleteFile(u16 number);
// The list screens' deletion: the number waits for the question's answer; yes deletes the
// file and lists the folder again; either answer forgets the number.
void PlrSetDeletePending(u16 number);
void PlrConfirmDelete(u16 yes);

// The player-file list: the files of the player folder, in the folder search's order (by
// name), whose names are "%08u.PLR" of a number 1..65535 in any case and which hold a profile;
// each file left out is named on standard error by the count.
u16 PlrCountFiles();
// Lists the folder again into the list block (MID_PLYR; a failed allocation is fatal), at
// most as many numbers as the count found, and clears the files-changed flag: the count.
u16 PlrEnumerateFiles();
// The count, listing again first when the files-changed flag is set (at start, and after a
// write or a delete).
u16 PlrGetFileCount();
u16 PlrGetListedFileNumber(u16 i);        // 0-based; 0 past the count
void PlrSetListWalkHook(void (*hook)());  // tests: called between the count and the walk
// At game shutdown: every slot emptied with freeing, the list block freed, the flag set.
void PlrShutdown();

// Playing statistics, kept only for a human player whose slot is not detached from its file;
// a profile without a file (number 0) keeps them in its slot.
// After a shot of the current player, from the ball before it (the slot) to its rest; the
// hole's statistics when it holed out and the hole is marked finished, then the profile saved.
void PlrRecordShotStats(const i32 rest[3], u16 rest_lie);
// At the end of a round: rounds played; for an 18-hole stroke round the best round of the
// course and the resumed handicap rounds, then the profile saved.
void PlrRecordRoundStats(u16 slot);
void PlrRecordAllRoundStats();  // every used slot in index order
// The current slot's own profile written to its file through the edit buffer, its file number
// and id taken back (nothing without statistics or a file).
void PlrSaveCurrentProfile();

// A loaded saved game. After its players were read: with play for handicaps, every used slot's
// resumed handicap rounds raised and its profile saved; the reload count stored in every used
// slot; the current player kept.
void PlrResumeSavedPlayers(u16 reload_count);
// The current slot's player file, when it exists and holds a profile: 1 and the profile.
u16 PlrReadFileForSlot(PLAYER_PROFILE* out);
// A human slot takes from its file (null: none or unreadable) the handicap data (bytes 50-101)
// and the statistics (bytes 126-285) when the unique ids agree (0 never does); otherwise it is
// detached and nothing of it is written afterwards.
void PlrRefreshStatsFromFile(const PLAYER_PROFILE* file);

// Tests: the edit buffer zero, no list (the flag set), no deletion pending, no hook.
void PlrResetProfileModule();
