// Saved games (see savedgames.h).
//
// A saved game is trusted only when: it holds at least the block, the set-up, the head and the
// 32 slots; the block's player count is 1 to 32 and the head's, each name and the title hold
// a zero byte and the hole is 1 to 18; the set-up passes the set-up's checks and leaves a hole
// to play; every slot passes the slot decoder, the used slots are as many as the count and the
// head's current index is one of them; the commentary block has its tag, the count and its
// whole length; then exactly one whole temporary file follows for each used slot, the last
// ending at the end of the file. The version word is not tested.
#include "game/savedgames.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/bytes.h"
#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/commentary/state.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "screens/gamescreen.h"
#include "screens/savescreen.h"

namespace {
// Offsets of the block's fields.
enum : u32 {
  // Each offset follows from the field before it: the 32 names of 32 bytes take 1024 bytes from 4,
  // so the course starts at 1028, the title at 1032 and, 20 bytes later, the hole at 1052.
  SVG_AT_PLAYERS = 2,
  SVG_AT_NAMES = 4,
  SVG_AT_COURSE = 1028,
  SVG_AT_TITLE = 1032,
  SVG_AT_HOLE = 1052,
  SVG_AT_HOLES_LEFT = 1054,
  SVG_AT_TEES = 1056,
  SVG_AT_MATCH_TYPE = 1058,
  SVG_AT_RELOADS = 1060,
  // Bytes 1062 to 1077 belong to no field. The time's four bytes end the block at 1082, where the
  // set-up starts.
  SVG_AT_TIME = 1078,
};
// The first button of the disc request: the game text of the other disc requests.
const u16 SVG_DISC_BUTTON_TEXT = 4;

u16 SvgHasTerminator(const char* text, u32 size) { return std::memchr(text, 0, size) != nullptr; }

// The selected entry of the save screen's slot group: its slot, or SVG_SCREEN_SLOTS.
u16 SvgChosenSlot() {
  if (!WinIsWindowIDInUse(SVG_WID_GROUP)) return SVG_SCREEN_SLOTS;
  const u16 entry = WinGetGroupSelection(WinGetWinHandleFromWindowID(SVG_WID_GROUP));
  const u16 wid = entry ? WinGetWindowID(entry) : 0;
  // The entries' ids run in slot order, so id 2013 is slot 2. A selection outside the four ids
  // counts as none, and callers test for that with slot >= SVG_SCREEN_SLOTS.
  if (wid < SVG_WID_FIRST_ENTRY || wid >= SVG_WID_FIRST_ENTRY + SVG_SCREEN_SLOTS)
    return SVG_SCREEN_SLOTS;
  return static_cast<u16>(wid - SVG_WID_FIRST_ENTRY);
}

// Everything the checked file holds, put in place of the round in play.
void SvgRestore(const SVG_GAME& game, u16 reload_count, const std::vector<u8>& bytes) {
  GopLoadSetup(&game.setup);
  PlrLoadSlots(&game);
  PlrResumeSavedPlayers(reload_count);
  // No length is passed, so this relies on CmtCheckState having accepted the block within the
  // file's bounds.
  CmtDecodeState(bytes.data() + SVG_STATE_AT);
  // The temporary files of the round in play go before the saved ones are written, so none of them
  // stays behind in a slot the loaded game leaves unused.
  SvrDeleteTempFiles();
  for (u16 slot = 0; slot < PLR_SLOTS; ++slot) {
    if (!game.slots[slot].in_use) continue;
    u32 used = 0;  // the file passed its check with the rest
    SvrRestoreTempData(bytes.data() + game.temp_at[slot], game.temp_size[slot], slot, &used);
  }
}
}  // namespace

void SvgEncodeBlock(const SAVED_GAME_BLOCK* b, u8 out[SVG_BLOCK_BYTES]) {
  // Clearing the whole block first gives the bytes between the reload count and the time a fixed
  // value of zero.
  std::memset(out, 0, SVG_BLOCK_BYTES);
  BytPutU16(out, b->version);
  BytPutU16(out + SVG_AT_PLAYERS, b->players);
  std::memcpy(out + SVG_AT_NAMES, b->names, sizeof b->names);
  BytPutU32(out + SVG_AT_COURSE, b->course);
  std::memcpy(out + SVG_AT_TITLE, b->title, sizeof b->title);
  BytPutU16(out + SVG_AT_HOLE, b->hole);
  BytPutU16(out + SVG_AT_HOLES_LEFT, b->holes_left);
  BytPutU16(out + SVG_AT_TEES, b->tees);
  BytPutU16(out + SVG_AT_MATCH_TYPE, b->match_type);
  BytPutU16(out + SVG_AT_RELOADS, b->reload_count);
  BytPutU32(out + SVG_AT_TIME, b->time);
}

// Nothing is checked here: names and title may lack their zero byte, and counts may be out of
// range, until SvgCheckGame has looked at them.
void SvgDecodeBlock(const u8 in[SVG_BLOCK_BYTES], SAVED_GAME_BLOCK* b) {
  b->version = BytGetU16(in);
  b->players = BytGetU16(in + SVG_AT_PLAYERS);
  std::memcpy(b->names, in + SVG_AT_NAMES, sizeof b->names);
  b->course = BytGetU32(in + SVG_AT_COURSE);
  std::memcpy(b->title, in + SVG_AT_TITLE, sizeof b->title);
  b->hole = BytGetU16(in + SVG_AT_HOLE);
  b->holes_left = BytGetU16(in + SVG_AT_HOLES_LEFT);
  b->tees = BytGetU16(in + SVG_AT_TEES);
  b->match_type = BytGetU16(in + SVG_AT_MATCH_TYPE);
  b->reload_count = BytGetU16(in + SVG_AT_RELOADS);
  b->time = BytGetU32(in + SVG_AT_TIME);
}

void SvgPath(u16 slot, char* out, u32 out_size) {
  std::snprintf(out, out_size, "SAVED\\GAMES\\GAME%02u.SAV", slot + 1u);
}

// Parts are decoded into the output as the checks proceed, so after a failure it is half filled
// and must not be used; SvgLoadGame keeps it to itself until the result is null.
const char* SvgCheckGame(const u8* bytes, u32 length, SVG_GAME* out) {
  // This one test covers all reads at fixed offsets below, since the block, set-up, head and slots
  // all end by SVG_STATE_AT.
  if (length < SVG_STATE_AT) return "it is shorter than its set-up and player table";
  SvgDecodeBlock(bytes, &out->block);
  const SAVED_GAME_BLOCK& b = out->block;
  if (b.players == 0 || b.players > PLR_SLOTS) return "its player count is not 1 to 32";
  for (const char* name : b.names)
    if (!SvgHasTerminator(name, SVG_NAME_BYTES)) return "a name has no end";
  if (!SvgHasTerminator(b.title, SVG_TITLE_BYTES)) return "its course title has no end";
  if (b.hole < 1 || b.hole > GOP_HOLES) return "its hole is not 1 to 18";
  GopDecodeSetup(bytes + SVG_SETUP_AT, &out->setup);
  if (!GopCheckSetup(&out->setup)) return "its match set-up is refused";
  u16 playable = 0;
  for (u16 flag : out->setup.playable_holes) playable += flag != 0;
  if (playable == 0) return "its match set-up leaves no hole to play";
  out->current = BytGetU16(bytes + SVG_HEAD_AT);
  if (BytGetU16(bytes + SVG_HEAD_AT + 2) != b.players)
    return "the player counts of its block and its player table differ";
  u16 used = 0;
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    // The slots stand 444 bytes apart, so slot 2 is read from 1226 + 888 = 2114.
    if (PlrDecodeSlot(bytes + SVG_SLOTS_AT + PLR_SLOT_BYTES * i, &out->slots[i]) != 0)
      return "a player slot is refused";
    used += out->slots[i].in_use != 0;
  }
  if (used != b.players) return "its player count is not the number of players in its slots";
  // The range is tested first, because the index is then used to look into the slots.
  if (out->current >= PLR_SLOTS || !out->slots[out->current].in_use)
    return "its current player is not in a slot";
  // From here the parts vary in length. The position advances by the size each check reports, and
  // each check is given only the bytes that remain.
  u32 at = SVG_STATE_AT;
  const u32 state = CmtCheckState(bytes + at, length - at, b.players);
  if (state == 0) return "its commentary block is damaged";
  at += state;
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    // An unused slot gets offset and size 0 and takes no bytes of the file.
    out->temp_at[i] = out->temp_size[i] = 0;
    if (!out->slots[i].in_use) continue;
    if (!SvrCheckTempFile(bytes + at, length - at, &out->temp_size[i]))
      return "a temporary shot file is damaged";
    out->temp_at[i] = at;
    at += out->temp_size[i];
  }
  // A file that merely contains a good game is refused too: the last part must end exactly at the
  // file's end.
  if (at != length) return "bytes follow its last temporary shot file";
  return nullptr;
}

void SvgGatherGame(SAVED_GAME_BLOCK* block) {
  *block = SAVED_GAME_BLOCK{};
  block->players = PlrGetPlayerCount();
  const u16 current = PlrGetCurrentIndex();
  // The names are packed, not placed by slot: with slots 0 and 5 in use, they go to names[0] and
  // names[1]. Each player has to be selected for the name call, which is why the current index is
  // kept and selected again after the loop.
  for (u16 n = 1, slot; n <= PLR_SLOTS && (slot = PlrFindNthUsedSlot(n)) < PLR_SLOTS; ++n) {
    PlrSelect(slot, 0);
    PlrGetNameText(block->names[n - 1], 2);
  }
  PlrSelect(current, 0);
  block->course = CrsGetCurrentCourse();
  // At most 19 characters are copied into the zeroed block, so the title keeps its zero byte;
  // without a course title it stays empty.
  if (const char* title = CrsGetCourseTitle(0))
    std::memcpy(block->title, title, strnlen(title, SVG_TITLE_BYTES - 1));
  block->hole = CrsGetCurrentHole();
  block->holes_left = GopGetOption(GOP_HOLES_LEFT);
  block->tees = GopGetOption(GOP_TEES);
  block->match_type = GopGetOption(GOP_MATCH_TYPE);
  // The count is the current player's, so it is read only after the selection has been put back.
  block->reload_count = PlrGetReloadCount();
}

u16 SvgSaveGame(u16 slot, SAVED_GAME_BLOCK* block) {
  block->version = SVG_VERSION;
  block->time = PltWallClock();
  // This first piece must end exactly at SVG_HEAD_AT, because the later parts are appended behind
  // it. Their order, player table, commentary, then temporary files by rising slot, is the order
  // SvgCheckGame walks through.
  std::vector<u8> bytes(SVG_BLOCK_BYTES + GOP_SETUP_BYTES);
  SvgEncodeBlock(block, bytes.data());
  GopEncodeCurrentSetup(0, bytes.data() + SVG_SETUP_AT);
  PlrSaveSlots(&bytes);
  CmtEncodeState(&bytes);
  for (u16 n = 1, used; (used = PlrFindNthUsedSlot(n)) < PLR_SLOTS; ++n)
    SvrCopyTempData(&bytes, used);
  char path[32];
  SvgPath(slot, path, sizeof path);
  return FilReplaceWhole(bytes.data(), static_cast<u32>(bytes.size()), path, FIL_BINARY);
}

u16 SvgSaveChosenSlot() {
  const u16 slot = SvgChosenSlot();
  if (slot >= SVG_SCREEN_SLOTS) return 0;
  SAVED_GAME_BLOCK block;
  SvgGatherGame(&block);
  if (SvgSaveGame(slot, &block) != 0) ErrFatalF("Unable to save partially completed round!");
  const u16 wid = SVG_WID_FIRST_ENTRY + slot;
  // The entry still shows the slot's old contents, so it is destroyed and built again under the
  // same id.
  u16 entry = WinGetWinHandleFromWindowID(wid);
  WinDestroyWindow(&entry);
  const u16 status = MnuShowSavedGameDetails(WinGetWinHandleFromWindowID(SVG_WID_GROUP), slot);
  // The rebuild may have left no such entry, so its id is tested before the select message is
  // sent.
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, MSG_SELECT, 0, 0);
  return status;
}

u16 SvgLoadGame(u16 slot, SAVED_GAME_BLOCK* block, u16 full) {
  // Set first, so that each early return below reads as an empty slot. The return value is 0 in
  // those cases as well; callers tell a failure by this count.
  block->players = 0;
  char path[32];
  SvgPath(slot, path, sizeof path);
  // A slot without a readable file is ordinary and gives no message, unlike a file that fails its
  // check.
  if (FilAccess(path, 4) != 0) return 0;
  std::vector<u8> bytes;
  auto game = std::make_unique<SVG_GAME>();
  const char* fault = ShrLoadFileBytes(path, &bytes)
                          ? SvgCheckGame(bytes.data(), static_cast<u32>(bytes.size()), game.get())
                          : "it cannot be read";
  if (fault) {
    std::fprintf(stderr, "The saved game %s is left out: %s\n", path, fault);
    return 0;
  }
  *block = game->block;
  // The raised count is saved before anything is restored. If the file cannot be rewritten, the
  // round in play stays untouched and the game is not resumed uncounted. Without the full flag
  // only the block is filled in.
  if (!full || SvgMarkLoaded(slot, block, &bytes) != 0) return 0;
  SvgRestore(*game, block->reload_count, bytes);
  return 0;
}

u16 SvgMarkLoaded(u16 slot, SAVED_GAME_BLOCK* block, std::vector<u8>* file) {
  char path[32];
  SvgPath(slot, path, sizeof path);
  const u16 raised = static_cast<u16>(block->reload_count + 1);
  // Only these two bytes change in the buffer, so the rest of the file is saved back just as it
  // was read.
  BytPutU16(file->data() + SVG_AT_RELOADS, raised);
  if (u16 status =
          FilReplaceWhole(file->data(), static_cast<u32>(file->size()), path, FIL_BINARY)) {
    std::fprintf(stderr, "The saved game %s is not loaded: it could not be marked as loaded\n",
                 path);
    block->players = 0;
    return status;
  }
  // The caller's block takes the new count only once the file holds it; SvgLoadGame then passes it
  // on to the players.
  block->reload_count = raised;
  return 0;
}

u16 SvgLoadChosenSlot() {
  const u16 slot = SvgChosenSlot();
  if (slot >= SVG_SCREEN_SLOTS) return 0;
  SAVED_GAME_BLOCK block;
  if (SvgLoadGame(slot, &block, 1) != 0) ErrFatalF("Unable to load partially completed round!");
  if (block.players == 0) return 0;
  // The save screen stays up on this return, because the disc request is opened over it.
  if (!SvgResumeRound(&block)) return EC_NO_VALID_CD;
  u16 screen = WinGetWinHandleFromWindowID(SVG_WID_SCREEN);
  if (screen) WinDestroyWindow(&screen);
  return 0;
}

u16 SvgResumeRound(const SAVED_GAME_BLOCK* block) {
  if (CrsLoadCourseFile(block->course) != 0) return 0;
  CrsSetCourseNumber(block->course);
  // The search starts after the hole it is given, so the saved hole less 1 lets that hole itself
  // come first. Saved at hole 5, it gets 4 and tries index (3 + 1 + 18) % 18 = 4, hole 5, then
  // hole 6 if that one is finished.
  const u16 hole = GamFirstHoleInPlay(static_cast<u16>(block->hole - 1));
  CrsSetCurrentHole(static_cast<u8>(hole));
  if (!CdrSelectCourse(block->course, hole)) {
    CdrPromptForDisc(CrsGetInfo(CRSINFO_DISC, hole, TEE_WOM),
                     WinGetWinHandleFromWindowID(SVG_WID_SCREEN), SVG_DISC_BUTTON_TEXT);
    ScrSetCursor(CUR_ARROW);
    return 0;
  }
  CrsSetCourseNumber(0);
  CrsSetCurrentCourse(block->course);
  // The game screen has to exist before the round is prepared, since that step writes the hole
  // number on it.
  if (u16 status = static_cast<u16>(PnlBuildGameScreen())) ErrFatal(status);
  if (u16 status = PlrSelect(PlrFindNthUsedSlot(1), 1)) ErrFatal(status);
  // The round start numbers the players afresh; the saved order comes back and is renewed by
  // the hole the game was saved after, as going on to the next hole would have.
  u16 orders[PLR_SLOTS];
  for (u16 i = 0; i < PLR_SLOTS; ++i) orders[i] = PlrGetSlot(i)->play_order;
  if (u16 status = GamPrepareLoadedRound()) ErrFatal(status);
  for (u16 i = 0; i < PLR_SLOTS; ++i) PlrSlotAt(i)->play_order = orders[i];
  // The course's own setter is used here, so the saved hole is current for the ordering without
  // its number appearing on the play screen.
  CrsSetCurrentHole(static_cast<u8>(block->hole));
  PlrOrderByLastHole();
  GamSetCurrentHole(hole);
  if (u16 status = GamStartHole()) ErrFatal(status);
  return 1;
}

void PlrSaveSlots(std::vector<u8>* out) {
  const size_t at = out->size();
  out->resize(at + SVG_HEAD_BYTES + PLR_SLOTS * PLR_SLOT_BYTES, 0);
  // The pointer is taken after the resize, which may move the buffer. The resize also supplies the
  // zero bytes that fill the head behind its two counts.
  u8* p = out->data() + at;
  BytPutU16(p, PlrGetCurrentIndex());
  BytPutU16(p + 2, PlrGetPlayerCount());
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    PlrEncodeSlot(PlrGetSlot(i), p + SVG_HEAD_BYTES + PLR_SLOT_BYTES * i);
}

void PlrLoadSlots(const SVG_GAME* game) {
  PlrReplaceAllSlots(game->slots, game->current);
  for (u16 slot = 0; slot < PLR_SLOTS; ++slot) {
    // Selecting an unused slot fails, which skips it; for a used one the selection is needed, as
    // the refresh works on the selected player.
    if (PlrSelect(slot, 0) != 0) continue;
    PLAYER_PROFILE file;
    PlrRefreshStatsFromFile(PlrReadFileForSlot(&file) ? &file : nullptr);
  }
  // The loop leaves the last used slot selected, so the saved current player is selected again.
  PlrSelect(game->current, 0);
}
