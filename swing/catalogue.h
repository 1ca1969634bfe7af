// The swing catalogue of the current player's golfer ("SWING.BIN" in the golfer's swing
// folder: the swings, the clubs each suits, the stance each was filmed in and the linkage of
// the power meter to the film), the names and folders of the swing files, and the golfers'
// names in "golfers.ini".
#pragma once

#include <cstddef>

#include "core/types.h"

// Golfer numbers: the number within the sex, plus SWG_FEMALE for a female golfer.
enum : u8 { SWG_FEMALE = 0x80, SWG_NO_GOLFER = 0xFF };
enum : u16 { SWG_VERSION = 0x0202, SWG_OLD_VERSION = 0x0201 };
enum : u32 {
  SWG_HEADER_SIZE = 6,
  SWG_RECORD_SIZE = 86,
  SWG_OLD_RECORD_SIZE = 84,  // no tempo bytes
  SWG_LINKAGE_ROWS = 8,
  SWG_NAME_MAX = 23,  // characters of a golfer's name
};
// The tempo that records of the old version take, percent.
enum : i8 { SWG_OLD_TEMPO = 0x32 };

// The identity of a swing, as the lie matching reads it (the first 10 bytes of its record).
struct SWING_IDENTITY {
  char code[2];      // first part of the file name
  i16 stance_angle;  // degrees
  i8 slope_across;   // first slope of the stance, degrees
  i8 slope_along;    // second slope
  u8 foot_across;    // foot distance across, golfer units
  i8 foot_offset;    // foot offset along
  u8 foot_spacing;   // foot spacing along
  u8 swing_id;       // what the swing choice hands back
};
static_assert(sizeof(SWING_IDENTITY) == 10, "identity records are handed out in blocks");

// The linkage of the power meter to the film: frame positions are frame x 32.
struct SWING_LINKAGE_ROW {
  i16 meter;  // power-meter percent x 32
  i16 backswing, downswing, finish;
};
struct SWING_LINKAGE {
  i8 animation_tempo, backswing_tempo;  // percent
  i16 top_frame, impact_frame, last_frame;
  SWING_LINKAGE_ROW rows[SWG_LINKAGE_ROWS];
};

struct SWING_INFO {
  SWING_IDENTITY identity;
  SWING_LINKAGE linkage;
  u32 club_mask;  // bit c: the swing suits club c
};

// A record of the file in either version: SWG_RECORD_SIZE bytes, or SWG_OLD_RECORD_SIZE
// without the tempo bytes (which read as SWG_OLD_TEMPO).
void SwgParseSwingInfo(const u8* bytes, u16 version, SWING_INFO* out);
void SwgStoreSwingInfo(const SWING_INFO* info, u16 version, u8* out);
// True when the linkage can drive the film: row 0 at meter 0; rows strictly rising in the
// meter and backswing columns; the downswing column falling toward the impact frame and the
// finish column rising toward the last frame, both within the top and last frames; every frame
// within 0..last frame; top < impact < last.
bool SwgIsLinkageSound(const SWING_LINKAGE* linkage);
// The file name of a swing without its extension: the code, then "P", "N" or "0" for the sign
// of the stance angle and each slope. size >= 6.
void SwgSwingFileName(const SWING_IDENTITY* identity, char* out, size_t size);

// Makes the golfer's catalogue current and the tint table that of the current player's shirt
// colour (see SwgSetAttributeHook); 0. A changed golfer or colour requires the animation to be
// built again. Every fault of the file is fatal.
u16 SwgLoadSwingInfo(u8 golfer);
// Frees the catalogue; the next load reads it again.
void SwgFreeSwingInfo();
u16 SwgGetSwingCount();
// Frees *list and makes it a block (MID_SWING) of the SWING_IDENTITY of every swing for the
// club, in catalogue order (1 byte when there is none); their number.
u16 SwgListValidSwings(MEMHANDLE* list, u16 club);
// Swings below the count only (fatal otherwise).
u16 SwgGetSwingInfo(SWING_IDENTITY* out, u8 swing);
u16 SwgGetSwingLinkage(SWING_LINKAGE* out, u8 swing);
// Append to the NUL-ended text in path (size bytes in all), cutting what does not fit.
u16 SwgAppendSwingFileName(char* path, size_t size, u8 swing);
// Swing numbers from the count on are the extra clips of the loaded swing: "B1", then "G1",
// "G2", ...
void SwgAppendExtraClipName(char* path, size_t size, u8 swing);
// The golfer's swing folder: under the swing data path when the set is installed (1), else
// under the CD path's "SWINGS\" (0); then "MPLRnnnn\" or "FPLRnnnn\".
u16 SwgGetSwingFolderPath(char* path, size_t size, u8 golfer);
void SwgGetGolferFolder(char* path, size_t size);  // of the loaded golfer
u8 SwgGetLoadedGolfer();                           // SWG_NO_GOLFER when none

// "golfers.ini" in the current folder: "[Male]", a line "name, number, n" per male golfer,
// "[Female]", the female golfers. A golfer's name (sex 1 male, 0 female; at most SWG_NAME_MAX
// characters and size - 1), empty when no golfer of the sex has the number; 0.
u16 SwgGetGolferName(char* name, size_t size, u16 sex, u16 number);
// Golfers of the sex (1 male, any other female), read once.
u16 SwgGetGolferCount(u16 sex);

// Where the shirt colour comes from: a player attribute (attribute 10 of the current player),
// installed by the players. Unset: colour 0.
void SwgSetAttributeHook(u16 (*attribute)(u16 attribute, u16 edit_buffer));

void SwgResetModule();  // tests: nothing loaded, the counts unknown
