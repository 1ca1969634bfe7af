/*
 * Holds the options as the raw bytes of the file's record, so loading and saving are plain copies,
 * and reaches an option through a table giving its kind, offset and bit. A load either copies and
 * limits the file's record or adjusts the defaults and copies those; both ways end by telling the
 * input layer the button order. Setting an option changes the record in memory and informs the
 * sound or input layer where needed, but writing the file takes a separate save. Until a load the
 * record is all zeros, not the defaults.
 */
#include "core/options.h"

#include <cstring>

#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/settings.h"
#include "core/soundhook.h"

namespace {
const char OPT_FILE_NAME[] = "SYSOPTS.CFG";
const u16 OPT_FULL_MEMORY_CLASS = 4;
// Load-time limits.
const u16 OPT_LEVEL_MAX = 127;
const u16 OPT_FREQUENCY_FALLBACK = 100;  // for a stored frequency above OPT_LEVEL_MAX
const u16 OPT_RATE_MAX = 100;
const u32 OPT_ID_COUNTER = 15;  // offset of the u32 counter

// Where each option lives in the record, and its built-in default.
enum OPT_KIND : u8 {
  OPT_KIND_WORD,   // u16, little-endian
  OPT_KIND_FLAG,   // one bit
  OPT_KIND_LEVEL,  // one byte
};
// `bit` matters for flags alone; a word also takes the byte after `offset`.
struct OPT_FIELD {
  OPT_KIND kind;
  u8 offset;
  u8 bit;
  u16 value;
};
// Indexed by option number, so the rows must keep the order of the option enumerators. The offsets
// are the file format: flags share bytes 4 to 6, and bytes 0, 1 and 15 to 18 have no row because
// the save and the counter write them directly.
const OPT_FIELD opt_fields[OPT_COUNT] = {
    {OPT_KIND_WORD, 2, 0, 0},      // photo gamma
    {OPT_KIND_FLAG, 4, 0, 1},      // slope tilt
    {OPT_KIND_FLAG, 4, 1, 0},      // green grid
    {OPT_KIND_FLAG, 4, 2, 1},      // plan view
    {OPT_KIND_FLAG, 4, 3, 1},      // swing feedback
    {OPT_KIND_FLAG, 4, 4, 1},      // reverse view
    {OPT_KIND_FLAG, 4, 5, 1},      // video
    {OPT_KIND_FLAG, 4, 6, 1},      // shot analysis
    {OPT_KIND_FLAG, 4, 7, 1},      // shadows
    {OPT_KIND_FLAG, 5, 0, 1},      // clouds
    {OPT_KIND_FLAG, 5, 1, 1},      // hole intro
    {OPT_KIND_FLAG, 5, 2, 1},      // imperial units
    {OPT_KIND_FLAG, 5, 3, 0},      // swapped mouse buttons
    {OPT_KIND_LEVEL, 7, 0, 100},   // master volume
    {OPT_KIND_LEVEL, 8, 0, 100},   // effects volume
    {OPT_KIND_LEVEL, 9, 0, 35},    // ambient volume
    {OPT_KIND_LEVEL, 10, 0, 100},  // music volume
    {OPT_KIND_LEVEL, 11, 0, 100},  // speech volume
    {OPT_KIND_FLAG, 5, 4, 1},      // sound
    {OPT_KIND_FLAG, 5, 5, 1},      // sound effects
    {OPT_KIND_FLAG, 5, 6, 1},      // ambient
    {OPT_KIND_FLAG, 5, 7, 1},      // music
    {OPT_KIND_FLAG, 6, 0, 1},      // commentary
    {OPT_KIND_FLAG, 6, 1, 1},      // divots
    {OPT_KIND_FLAG, 6, 2, 1},      // splashes
    {OPT_KIND_LEVEL, 12, 0, 100},  // commentary frequency
    {OPT_KIND_WORD, 13, 0, 33},    // output-rate slider
};

// The record exactly as the file holds it.
struct OPT_RECORD {
  u8 bytes[OPT_RECORD_SIZE];
};

// Takes `number` unchecked, so callers keep it below OPT_COUNT. Imperial units, for example, are
// bit 2 of byte 5: a byte of 0x04 gives 1.
u16 OptGet(const OPT_RECORD& r, u16 number) {
  const OPT_FIELD& f = opt_fields[number];
  switch (f.kind) {
    case OPT_KIND_WORD: return static_cast<u16>(r.bytes[f.offset] | r.bytes[f.offset + 1] << 8);
    case OPT_KIND_FLAG: return (r.bytes[f.offset] >> f.bit) & 1;
    case OPT_KIND_LEVEL: break;
  }
  return r.bytes[f.offset];
}

void OptPut(OPT_RECORD* r, u16 number, u16 value) {
  const OPT_FIELD& f = opt_fields[number];
  switch (f.kind) {
    case OPT_KIND_WORD:
      r->bytes[f.offset] = static_cast<u8>(value);
      r->bytes[f.offset + 1] = static_cast<u8>(value >> 8);
      return;
    case OPT_KIND_FLAG:
      // Clears the bit before setting it, so the other flags in the byte keep their values.
      r->bytes[f.offset] =
          static_cast<u8>((r->bytes[f.offset] & ~(1u << f.bit)) | ((value & 1u) << f.bit));
      return;
    case OPT_KIND_LEVEL: break;
  }
  r->bytes[f.offset] = static_cast<u8>(value);
}

// Starts from a zero record, which leaves the counter at 0. The flag bytes 4, 5 and 6 come out as
// 0xFD, 0xF7 and 0x07.
OPT_RECORD OptBuiltInDefaults() {
  OPT_RECORD r{};
  for (u16 number = 0; number < OPT_COUNT; ++number) OptPut(&r, number, opt_fields[number].value);
  return r;
}

OPT_RECORD opt_record{};  // zero until loaded
// Not constant: OptAdjustDefaults clears options in it, and OptResetModule brings them back.
OPT_RECORD opt_defaults = OptBuiltInDefaults();

void OptClampLoaded() {
  // Relies on the volume options having consecutive numbers.
  for (u16 number = OPT_MASTER_VOLUME; number <= OPT_SPEECH_VOLUME; ++number)
    if (OptGet(opt_record, number) > OPT_LEVEL_MAX) OptPut(&opt_record, number, OPT_LEVEL_MAX);
  if (OptGet(opt_record, OPT_COMMENT_FREQUENCY) > OPT_LEVEL_MAX)
    OptPut(&opt_record, OPT_COMMENT_FREQUENCY, OPT_FREQUENCY_FALLBACK);
  if (OptGet(opt_record, OPT_RATE_LEVEL) > OPT_RATE_MAX)
    OptPut(&opt_record, OPT_RATE_LEVEL, OPT_RATE_MAX);
}

// The input layer takes 1 for the buttons as they are, 0 for the two exchanged.
void OptApplyButtonOrder() {
  InpSetMouseButtonSwap(OptGet(opt_record, OPT_SWAP_MOUSE_BUTTONS) ? 0 : 1);
}

u32 OptReadCounter() {
  const u8* p = opt_record.bytes + OPT_ID_COUNTER;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24;
}
}  // namespace

u16 OptLoadOptions() {
  char name[sizeof OPT_FILE_NAME];
  std::memcpy(name, OPT_FILE_NAME, sizeof name);
  MEMHANDLE block = 0;
  void* data = nullptr;
  // A file of any other size is not a record of these options.
  if (FilLoadWhole(name, &block, 0) && FilLastLoadSize() == OPT_RECORD_SIZE &&
      MemGetPointerFromID(block, &data) == 0) {
    // The size test has passed by now, so the copy stays within the loaded data.
    std::memcpy(opt_record.bytes, data, OPT_RECORD_SIZE);
    OptClampLoaded();
  } else {
    // Must come before the copy, since it changes the defaults and not the record.
    OptAdjustDefaults();
    opt_record = opt_defaults;
  }
  // A file of the wrong size also leaves a block to free.
  if (block) MemFreeMemory(&block);
  OptApplyButtonOrder();
  return 0;
}

u16 OptSaveOptions() {
  // These two bytes are set at each save, whatever was loaded; the load does not test them.
  opt_record.bytes[0] = 0;
  opt_record.bytes[1] = 1;
  FilSaveWhole(opt_record.bytes, OPT_RECORD_SIZE, OPT_FILE_NAME);
  return 0;
}

u16 OptGetOption(u16 number) { return number < OPT_COUNT ? OptGet(opt_record, number) : 0; }

void OptSetOption(u16 number, u16 value) {
  if (number >= OPT_COUNT) return;
  switch (opt_fields[number].kind) {
    case OPT_KIND_WORD:
      // The rate level keeps its low byte, so 300 is stored as 44.
      OptPut(&opt_record, number,
             number == OPT_RATE_LEVEL ? static_cast<u16>(value & 0xFF) : value);
      break;
    case OPT_KIND_FLAG:
      value &= 1;
      if (number == OPT_SOUND && !SndIsAvailable()) value = 0;
      OptPut(&opt_record, number, value);
      if (number == OPT_SWAP_MOUSE_BUTTONS) OptApplyButtonOrder();
      break;
    case OPT_KIND_LEVEL:
      OptPut(&opt_record, number, static_cast<u16>(value & 0xFF));
      // Runs for the commentary frequency too, as that is also of the level kind.
      SndRefreshStreamVolumes();
      break;
  }
}

void OptToggleOption(u16 number) {
  if (number >= OPT_COUNT || opt_fields[number].kind != OPT_KIND_FLAG) return;
  OptPut(&opt_record, number, static_cast<u16>(OptGet(opt_record, number) ^ 1));
  if (number == OPT_SWAP_MOUSE_BUTTONS) OptApplyButtonOrder();
}

u16 OptAnyPostShotOption() {
  return OptGetOption(OPT_REVERSE_VIEW) || OptGetOption(OPT_VIDEO) ||
                 OptGetOption(OPT_SHOT_ANALYSIS)
             ? 1
             : 0;
}

u32 OptGetIdCounter() { return OptReadCounter(); }

// Wraps from 0xFFFFFFFF to 0. The save writes the whole record, so option changes not yet saved
// reach the file as well.
void OptAdvanceIdCounter() {
  u32 counter = OptReadCounter() + 1;
  for (u32 i = 0; i < 4; ++i)
    opt_record.bytes[OPT_ID_COUNTER + i] = static_cast<u8>(counter >> (8 * i));
  OptSaveOptions();
}

void OptAdjustDefaults() {
  if (CfgGetLanguage() != CFG_ENGLISH) OptPut(&opt_defaults, OPT_IMPERIAL_UNITS, 0);
  // The memory class is asked for only once memory is initialised; before that these effects keep
  // their defaults.
  if (MemIsInitialised() && MemGetMemoryClass() < OPT_FULL_MEMORY_CLASS) {
    for (u16 number : {OPT_VIDEO, OPT_SHOT_ANALYSIS, OPT_SHADOWS, OPT_DIVOTS, OPT_SPLASHES})
      OptPut(&opt_defaults, number, 0);
  }
}

// Touches memory alone: the file and the input layer keep what they had.
void OptResetModule() {
  opt_record = OPT_RECORD{};
  opt_defaults = OptBuiltInDefaults();
}
