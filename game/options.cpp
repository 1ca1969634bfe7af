// The current match set-up (see options.h).
#include "game/options.h"

#include <cassert>
#include <cstring>

#include "core/bytes.h"
#include "core/files.h"

namespace {
// The version becomes 0.1 and all 18 holes are in play and playable; the reserved words stay zero.
MATCH_SETUP GopPlainSetup(const u16 (&options)[GOP_OPTION_COUNT]) {
  MATCH_SETUP setup{};
  setup.version_minor = 1;
  std::memcpy(setup.options, options, sizeof options);
  for (u16 i = 0; i < GOP_HOLES; ++i) setup.holes_in_play[i] = setup.playable_holes[i] = 1;
  return setup;
}

// The numbers stand in the order of the GOP_ option values: here tee set 3, 18 mulligans, gimmies
// 46, wind 8 and 8, dryness 66. The presets below must satisfy GopPasses, since GopApplyPreset
// sends them through it and ignores a refusal.
const MATCH_SETUP gop_defaults = GopPlainSetup({0, 3, 18, 46, 3, 0, 18, 18, 8, 8, 66, 0, 0});
// Preset 2's 12 for playing for handicaps counts as off: the readers test for 1.
const MATCH_SETUP gop_presets[3] = {
    GopPlainSetup({0, 1, 18, 61, 3, 0, 18, 18, 8, 8, 66, 0, 0}),
    GopPlainSetup({0, 2, 9, 46, 3, 0, 18, 18, 16, 16, 66, 0, 0}),
    GopPlainSetup({0, 3, 0, 0, 3, 0, 18, 18, 24, 24, 66, 1, 12}),
};

const u16 gop_mulligans[] = {0, 1, 3, 5, 9, 18, 127};
const u16 gop_gimmies[] = {0, 16, 31, 46, 61};
const u16 gop_dryness[] = {0, 33, 66, 100};
struct GOP_VALUE_LIST {
  u16 option;
  const u16* values;
  u16 count;
};
// Each count must match the length of its array, as the readers have nothing else to stop at.
const GOP_VALUE_LIST gop_lists[] = {
    {GOP_MULLIGANS, gop_mulligans, 7},
    {GOP_GIMMIES, gop_gimmies, 5},
    {GOP_WEATHER_DRYNESS, gop_dryness, 4},
};

// A course fills tee sets 0 to 3 only; tee 4 is a stand position, never a match's tee set.
const u16 GOP_HIGHEST_TEE_SET = 3;
const u16 GOP_HIGHEST_MATCH_TYPE = 4, GOP_HIGHEST_SELECTION = 4, GOP_HIGHEST_WIND = 100;

// Has to stand below gop_defaults, because objects in one file are initialised from top to bottom.
MATCH_SETUP gop_current = gop_defaults;
// The round's hole choice, kept apart from playable_holes so that GopRestorePlayableHoles can
// bring it back after those flags have changed.
u16 gop_chosen_holes[GOP_HOLES] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
u16 gop_preset_pending = 1;

const GOP_VALUE_LIST* GopFindList(u16 option) {
  for (const GOP_VALUE_LIST& list : gop_lists)
    if (list.option == option) return &list;
  return nullptr;
}

u16 GopCountHoles(const u16 (&flags)[GOP_HOLES]) {
  u16 count = 0;
  for (u16 flag : flags) count += flag != 0;
  return count;
}

// The replay's match type 830 is above 4 and fails here, which is why a set-up holding it can only
// be put back with GopRestoreSetup.
bool GopPasses(const MATCH_SETUP& s) {
  const u16* o = s.options;
  return o[GOP_MATCH_TYPE] <= GOP_HIGHEST_MATCH_TYPE && o[GOP_TEES] <= GOP_HIGHEST_TEE_SET &&
         GopIsAllowedValue(o[GOP_MULLIGANS], GOP_MULLIGANS) &&
         GopIsAllowedValue(o[GOP_GIMMIES], GOP_GIMMIES) &&
         o[GOP_HOLE_SELECTION] <= GOP_HIGHEST_SELECTION && o[GOP_WIND_SPEED] <= GOP_HIGHEST_WIND &&
         o[GOP_WIND_VARIABILITY] <= GOP_HIGHEST_WIND &&
         GopIsAllowedValue(o[GOP_WEATHER_DRYNESS], GOP_WEATHER_DRYNESS);
}

// The words of the record in file order.
template <typename SETUP, typename VISIT>
void GopEachWord(SETUP& s, VISIT visit) {
  // This order is the file format, shared by encoding and decoding: 2 + 13 + 18 + 18 + 13 = 64
  // words, or 128 bytes. A field added or moved here makes existing records unreadable.
  visit(s.version_major);
  visit(s.version_minor);
  for (auto& w : s.options) visit(w);
  for (auto& w : s.holes_in_play) visit(w);
  for (auto& w : s.playable_holes) visit(w);
  for (auto& w : s.reserved) visit(w);
}
}  // namespace

u16 GopGetOption(u16 option) { return option < GOP_OPTION_COUNT ? gop_current.options[option] : 0; }
void GopSetOption(u16 option, u16 value) {
  if (option >= GOP_OPTION_COUNT) return;
  gop_current.options[option] = value;
  // A new number of holes starts the countdown afresh: setting 9 makes the holes left 9 too.
  if (option == GOP_NUMBER_OF_HOLES) gop_current.options[GOP_HOLES_LEFT] = value;
}

u16 GopCountDownHolesLeft() {
  u16& left = gop_current.options[GOP_HOLES_LEFT];
  // The test keeps the unsigned count from wrapping from 0 to 65535.
  if (left) --left;
  return left;
}

u16 GopGetPlayableHole(u16 hole) { return hole < GOP_HOLES ? gop_current.playable_holes[hole] : 0; }
void GopSetPlayableHole(u16 hole, u16 flag) {
  if (hole < GOP_HOLES) gop_current.playable_holes[hole] = flag;
}

// With nine playable flags set, the three hole sets become equal and both hole counts become 9.
void GopApplyPlayableHoles() {
  for (u16 i = 0; i < GOP_HOLES; ++i)
    gop_chosen_holes[i] = gop_current.holes_in_play[i] = gop_current.playable_holes[i];
  GopSetOption(GOP_NUMBER_OF_HOLES, GopCountHoles(gop_current.holes_in_play));
}
void GopRestorePlayableHoles() {
  std::memcpy(gop_current.playable_holes, gop_chosen_holes, sizeof gop_chosen_holes);
  GopSetOption(GOP_NUMBER_OF_HOLES, GopCountHoles(gop_current.playable_holes));
}
void GopCopySavedHoleFlags(u16 out[GOP_HOLES]) {
  std::memcpy(out, gop_chosen_holes, sizeof gop_chosen_holes);
}

void GopCopySetup(MATCH_SETUP* out) { *out = gop_current; }
u16 GopCheckSetup(const MATCH_SETUP* setup) { return GopPasses(*setup) ? 1 : 0; }
u16 GopValidateAndApply(const MATCH_SETUP* setup) {
  if (!GopCheckSetup(setup)) return 0;
  gop_current = *setup;
  return 1;
}
u16 GopLoadSetup(const MATCH_SETUP* setup) {
  if (!GopValidateAndApply(setup)) return 0;
  // Taken from the holes in play, not the playable ones, because a set-up saved in mid-round may
  // have some of its playable flags cleared already.
  std::memcpy(gop_chosen_holes, gop_current.holes_in_play, sizeof gop_chosen_holes);
  return 1;
}
void GopRestoreSetup(const MATCH_SETUP* setup) { gop_current = *setup; }

void GopEncodeSetup(const MATCH_SETUP* setup, u8 out[GOP_SETUP_BYTES]) {
  u8* p = out;
  GopEachWord(*setup, [&p](u16 word) {
    BytPutU16(p, word);
    p += 2;
  });
}
void GopDecodeSetup(const u8 in[GOP_SETUP_BYTES], MATCH_SETUP* out) {
  const u8* p = in;
  GopEachWord(*out, [&p](u16& word) {
    word = BytGetU16(p);
    p += 2;
  });
}

void GopEncodeCurrentSetup(u16 mode, u8 out[GOP_SETUP_BYTES]) {
  // The replay's match type lives in memory only: its owner puts the set-up back first.
  assert(gop_current.options[GOP_MATCH_TYPE] != GOP_MATCH_TYPE_REPLAY);
  MATCH_SETUP copy = gop_current;
  // Only the copy is changed, so the running round keeps its own flags: a hole already played is
  // stored as playable if it was chosen.
  if (mode == 1) std::memcpy(copy.playable_holes, gop_chosen_holes, sizeof gop_chosen_holes);
  GopEncodeSetup(&copy, out);
}
u16 GopWriteSetup(i16 file, u16 mode) {
  u8 bytes[GOP_SETUP_BYTES];
  GopEncodeCurrentSetup(mode, bytes);
  return FilWrite(file, bytes, GOP_SETUP_BYTES) == GOP_SETUP_BYTES ? u16{ERR_OK} : u16{ERR_FWRITE};
}
u16 GopReadSetup(i16 file, MATCH_SETUP* out) {
  u8 bytes[GOP_SETUP_BYTES];
  // Decoding waits until the whole record has been read, so a short read leaves the caller's
  // record alone.
  if (FilRead(file, bytes, GOP_SETUP_BYTES) != GOP_SETUP_BYTES) return ERR_FREAD;
  GopDecodeSetup(bytes, out);
  return ERR_OK;
}

void GopApplyPreset(u16 skill_level) {
  // Levels 1 and 2 pick the second and third preset; 0 or 7 picks the first. The whole set-up is
  // replaced, hole flags included, but the chosen-hole copy is not.
  GopValidateAndApply(&gop_presets[skill_level == 1 || skill_level == 2 ? skill_level : 0]);
  gop_preset_pending = 0;
}
u16 GopIsPresetPending() { return gop_preset_pending; }
u16 GopSetPresetPending(u16 flag) { return gop_preset_pending = flag; }

// A value keeps its list position in the output: for the gimmies with start 1, out[1] to out[4]
// become 16, 31, 46 and 61 and out[0] is untouched. The caller needs room for the full list.
void GopFillValueList(i32* out, u16 start, u16 option) {
  const GOP_VALUE_LIST* list = GopFindList(option);
  if (!list) return;
  for (u16 i = start; i < list->count; ++i) out[i] = list->values[i];
}
// An option without a list allows no value at all, so this suits only options 2, 3 and 10.
u16 GopIsAllowedValue(u16 value, u16 option) {
  const GOP_VALUE_LIST* list = GopFindList(option);
  if (!list) return 0;
  for (u16 i = 0; i < list->count; ++i)
    if (list->values[i] == value) return 1;
  return 0;
}

void GopResetModule() {
  gop_current = gop_defaults;
  for (u16& flag : gop_chosen_holes) flag = 1;
  gop_preset_pending = 1;
}
