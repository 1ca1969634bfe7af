// Saved games: a partly played round kept in one of the save screen's four slots,
// "SAVED\GAMES\GAME%02u.SAV" (slot 0 is GAME01.SAV), and resumed later at the next hole in
// play. The file holds a descriptive block (players, course, hole, holes left, tees, match
// type, reload count, time), the match set-up with the holes still to play, the player table
// (a 16-byte head and the 32 slots), the commentary's state block and the temporary shot file
// of every used slot in slot order. A game is built whole in memory and saved with one call;
// a file is read whole and checked whole before any part of it is used: one that fails reads
// as an empty slot, named on standard error with the reason.
#pragma once

#include <vector>

#include "core/types.h"
#include "game/options.h"
#include "game/player.h"

enum : u32 {
  SVG_BLOCK_BYTES = 1082,
  SVG_SETUP_AT = 1082,
  SVG_HEAD_AT = 1210,
  SVG_HEAD_BYTES = 16,
  SVG_SLOTS_AT = 1226,
  SVG_STATE_AT = SVG_SLOTS_AT + PLR_SLOTS * PLR_SLOT_BYTES,  // 15434
  SVG_NAME_BYTES = 32,
  SVG_TITLE_BYTES = 20,
};
enum : u16 {
  SVG_VERSION = 256,
  SVG_SCREEN_SLOTS = 4,
  SVG_WID_SCREEN = 2000,
  SVG_WID_GROUP = 2010,  // the selection group of the slot entries
  SVG_WID_FIRST_ENTRY = 2011,
};

struct SAVED_GAME_BLOCK {
  u16 version;
  u16 players;                            // 0: an empty slot
  char names[PLR_SLOTS][SVG_NAME_BYTES];  // of the used slots in order, the text of name mode 2
  u32 course;
  char title[SVG_TITLE_BYTES];  // the course's second title, at most 19 characters
  u16 hole, holes_left, tees, match_type;
  u16 reload_count;  // how many times the round was resumed
  u32 time;          // seconds since 1970 UTC
};

void SvgEncodeBlock(const SAVED_GAME_BLOCK* block, u8 out[SVG_BLOCK_BYTES]);
void SvgDecodeBlock(const u8 in[SVG_BLOCK_BYTES], SAVED_GAME_BLOCK* out);
void SvgPath(u16 slot, char* out, u32 out_size);

// The parts of a saved game that passed the check.
struct SVG_GAME {
  SAVED_GAME_BLOCK block;
  MATCH_SETUP setup;
  u16 current;                   // the head's current index
  PLAYER_SLOT slots[PLR_SLOTS];  // commentary handles 0
  u32 temp_at[PLR_SLOTS];        // where the temporary file of each used slot starts
  u32 temp_size[PLR_SLOTS];
};
// The whole file checked: null when every part holds, else the reason it fails. See
// savedgames.cpp for the rules.
const char* SvgCheckGame(const u8* bytes, u32 length, SVG_GAME* out);

// The block of the round in play: the used slots' names (each selected without swings, the
// current player again at the end), course, title, current hole, holes left, tees, match type
// and the current player's reload count; version and time stay 0.
void SvgGatherGame(SAVED_GAME_BLOCK* block);
// Saves the round into the slot (0-3), the block's version and time set: 0, or the file
// layer's status when it could not be saved (the old file then stands as it was).
u16 SvgSaveGame(u16 slot, SAVED_GAME_BLOCK* block);
// The save screen's save button: the selected entry of the slot group saved (a failure is
// fatal), its entry built again with the same id and selected: the status of the rebuild.
// Nothing without a selected entry.
u16 SvgSaveChosenSlot();
// The slot's block: a missing or damaged file gives player count 0, nothing else. With the
// full flag the game is then taken up: the reload count raised in the file (SvgMarkLoaded),
// the set-up, the slots, the players' reload count and resumed handicap rounds, the
// commentary state and the temporary files restored, in that order. 0.
u16 SvgLoadGame(u16 slot, SAVED_GAME_BLOCK* block, u16 full);
// The checked file's bytes saved again with the block's reload count raised by one: 0, or the
// file layer's status with the block's player count 0 (nothing else changes).
u16 SvgMarkLoaded(u16 slot, SAVED_GAME_BLOCK* block, std::vector<u8>* file);
// The save screen's load button: the selected entry's game loaded (fatal when that fails) and,
// when it holds players, resumed; 85 (EC_NO_VALID_CD) when the course disc is missing, else 0.
// The save screen goes when the round goes on.
u16 SvgLoadChosenSlot();
// Re-enters the loaded round at the first hole in play at or after the block's hole: 1, or 0
// when the course disc is missing (it is asked for over the save screen).
u16 SvgResumeRound(const SAVED_GAME_BLOCK* block);

// The player table inside a saved game: the head (current index, player count, 12 zero bytes)
// and the 32 slots appended; a checked table put in place of this one, each used slot taking
// its file's statistics when the file is the same player's (by unique id) or else detached.
void PlrSaveSlots(std::vector<u8>* out);
void PlrLoadSlots(const SVG_GAME* game);
