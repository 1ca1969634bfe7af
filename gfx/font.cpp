/*
 * Loads bitmap fonts into memory blocks, measures texts and draws them. FntLoadFont checks a file
 * once and builds a map from character to glyph, so measuring and drawing can index without
 * further tests. Drawing measures a line first, then composes it one pixel row at a time: glyph
 * intensities are gathered, turned into pixels through the shade ramp of a colour slot, and sent
 * to the keyed picture slot. Current font, colour slots, ramps and capitals flag are shared by all
 * calls. After a colour change FntBuildShadeRamp must run before FntDrawLine is called directly;
 * FntDrawText does this itself.
 */
#include "gfx/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "gfx/draw.h"

const char* const FntFileNames[FNT_FONTS] = {
    "SMALLFNT.ADF", "ARIAL14.ADF",  "ARIAL16.ADF",  "ARIALITA.ADF", "LUCIDA14.ADF", "FUT_BCN.ADF",
    "FUTBCN10.ADF", "FUTBCN11.ADF", "FUTBCN12.ADF", "FUTBCN14.ADF", "FUTXB14.ADF",  "FUTXB14I.ADF",
    "FUTL10.ADF",   "FUTBC10A.ADF", "FUTBC10.ADF",  "FUT05.ADF",
};

namespace {
const u32 FNT_CHARS = 256 - FNT_FIRST_CHAR;
// Free to mean "none" because a font has at most 255 glyphs, so real indices end at 254.
const u8 FNT_NO_GLYPH = 255;
const u8 FNT_NEW_LINE = 10, FNT_COLOUR_CODE = 2, FNT_PEN_CODE = 3;
const u32 FNT_BLANK = 8;  // width and least height of a space without a glyph
const u32 FNT_LINE_GAP = 2;
const u32 FNT_MAX_WIDTH = 640;
const u32 FNT_TEXT_MAX = 1023;
const u8 FNT_LEVEL_MASK = 15;
const u8 FNT_JUST_USED = 255;
const u8 FNT_DEFAULT_BACKGROUND[3] = {158, 213, 255};  // blue, green, red
const u8 FNT_BACKGROUND_FOR_ZERO = 9;
const size_t FNT_NAME_SIZE = 160;

// Held in a memory block, whose data are only 2-byte aligned.
struct FONT_RECORD {
  MEMHANDLE intensity;
  MEMHANDLE glyphs;
  u16 count;
  u8 map[FNT_CHARS];  // glyph index of each character from 32, FNT_NO_GLYPH for none
};
static_assert(alignof(FONT_RECORD) <= 2, "font records live in memory blocks");

// Slot i owns the 16 ramp entries from i * 16 on. The slots act as a small cache of text colours,
// looked up by palette_index alone.
struct FNT_COLOUR_SLOT {
  u8 palette_index;
  u8 text[3];  // blue, green, red
  u8 background[3];
  u8 age;  // 255 just used
};

// A handle of 0 means that no font is loaded at that index.
MEMHANDLE fnt_fonts[FNT_FONTS];
u16 fnt_current = 0;
FNT_COLOUR_SLOT fnt_slots[FNT_COLOUR_SLOTS];
u16 fnt_slot = 0;
u16 fnt_ramp[FNT_COLOUR_SLOTS * FNT_RAMP_LEVELS];
u16 fnt_capitals = 0;

// The current font's record and its data; empty when no font is loaded there.
struct FNT_VIEW {
  const FONT_RECORD* record = nullptr;
  const u8* glyphs = nullptr;
  const u8* intensity = nullptr;

  // False for control codes, characters without a glyph and an empty view; *glyph is then not
  // written. Codes 32 to 255 map to 0 to 223, just the size of the map.
  bool Glyph(u8 c, FNT_GLYPH* glyph) const {
    if (!record || c < FNT_FIRST_CHAR) return false;
    u8 index = record->map[c - FNT_FIRST_CHAR];
    if (index == FNT_NO_GLYPH) return false;
    FntParseGlyph(glyphs + static_cast<size_t>(index) * FNT_GLYPH_SIZE, glyph);
    return true;
  }
};

FNT_VIEW FntCurrentView() {
  FNT_VIEW view;
  if (!fnt_fonts[fnt_current]) return view;
  void* record;
  void* glyphs;
  void* intensity;
  if (MemGetPointerFromID(fnt_fonts[fnt_current], &record)) return view;
  const FONT_RECORD* r = static_cast<const FONT_RECORD*>(record);
  if (MemGetPointerFromID(r->glyphs, &glyphs) || MemGetPointerFromID(r->intensity, &intensity))
    return view;
  // Filled in only after all three handles have resolved, so a view is either complete or empty
  // and testing record is enough.
  view.record = r;
  view.glyphs = static_cast<const u8*>(glyphs);
  view.intensity = static_cast<const u8*>(intensity);
  return view;
}

bool FntIsDigit(u8 c) { return c >= '0' && c <= '9'; }

// The number after a code 3, consumed; it stops growing once past any line's width.
u32 FntReadColumn(const u8** p) {
  u32 column = 0;
  // Looks one byte ahead, so the pointer ends on the last digit and the caller's own ++p steps
  // past it. For a code 3 followed by "120A" the column is 120 and the A is the next character.
  while (FntIsDigit((*p)[1])) {
    // Further digits are consumed but no longer added once the value passes 640. It can thus reach
    // 6,409 at most, never overflow, and still fails the width test.
    if (column <= FNT_MAX_WIDTH) column = column * 10 + ((*p)[1] - '0');
    ++*p;
  }
  return column;
}

// Steps over the two bytes after a code 2, stopping at the end of the text.
void FntSkipColourBytes(const u8** p) {
  // Stopping on the last byte before the terminator keeps the caller's ++p from running past the
  // end of the text.
  for (int i = 0; i < 2 && (*p)[1]; ++i) ++*p;
}

struct FNT_SIZE {
  u32 width, height;
  u32 extent;  // the furthest the pen reaches on any line (a code 3 may move it back)
};

// Walks the text with the same pen moves as FntDrawLine; the two must stay in step or the row
// buffers there would be sized wrongly. *size is written only on success.
i16 FntMeasure(const u8* text, FNT_SIZE* size) {
  const FNT_VIEW font = FntCurrentView();
  u32 x = 0, widest = 0, line = 0, total = 0, furthest = 0;
  for (const u8* p = text; *p; ++p) {
    const u8 c = *p;
    if (c == FNT_NEW_LINE) {
      // The gap is added only when a line ends, so lines of 12 and 14 pixels give 12 + 2 + 14 =
      // 28.
      total += line + FNT_LINE_GAP;
      widest = std::max(widest, x);
      x = line = 0;
      continue;
    }
    if (c == FNT_COLOUR_CODE) {
      FntSkipColourBytes(&p);
      continue;
    }
    if (c == FNT_PEN_CODE) {
      x = FntReadColumn(&p);
    } else if (c < FNT_FIRST_CHAR) {
      continue;
    } else {
      FNT_GLYPH g;
      if (font.Glyph(fnt_capitals ? FntUpperCase(c) : c, &g)) {
        // A line is as high as its lowest-reaching glyph: top 3 and height 10 need 13 rows.
        line = std::max<u32>(line, g.top + g.height);
        x += g.lead + g.width;
      } else if (c == ' ') {
        line = std::max(line, FNT_BLANK);
        x += FNT_BLANK;
      }
    }
    // Tested before furthest is updated, so the extent never exceeds 640, the size of the row
    // buffers in FntDrawLine.
    if (x > FNT_MAX_WIDTH) return EC_TEXT_TOO_WIDE;
    furthest = std::max(furthest, x);
  }
  *size = FNT_SIZE{std::max(widest, x), total + line, furthest};
  return 0;
}

// Takes red first, although colours are stored blue first. A depth of 15 selects 5-5-5 and any
// other value 5-6-5.
u16 FntPack(u32 red, u32 green, u32 blue) {
  if (DspColourDepth == 15)
    return static_cast<u16>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
  return static_cast<u16>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

// Reads count bytes of the open file into a new block; EC_FONT_LOAD when the file holds fewer.
u16 FntReadBlock(i16 file, u32 count, MEMHANDLE* block) {
  void* data;
  // A block of at least one byte, so that a font without intensity data still has one.
  if (u16 status = MemAllocateMemory(std::max<u32>(count, 1), block, &data, MID_SCREEN, 0))
    return status;
  if (count && FilRead(file, data, count) != static_cast<i32>(count)) {
    MemFreeMemory(block);
    return EC_FONT_LOAD;
  }
  return 0;
}

// Checks every glyph against the intensity data and masks the intensities to their 16 levels.
bool FntCheckGlyphs(const u8* glyphs, u16 count, u8* intensity, u32 intensity_size) {
  for (u16 i = 0; i < count; ++i) {
    FNT_GLYPH g;
    FntParseGlyph(glyphs + static_cast<size_t>(i) * FNT_GLYPH_SIZE, &g);
    // The sum is taken in 64 bits so that a huge offset cannot wrap round and pass. Drawing copies
    // intensity rows without a bounds test and relies on this one.
    if (g.code < FNT_FIRST_CHAR || u64{g.offset} + u64{g.width} * g.height > u64{intensity_size})
      return false;
  }
  // Keeps each level within 0 to 15, so that a slot's base plus a level stays inside that slot's
  // ramp.
  for (u32 i = 0; i < intensity_size; ++i) intensity[i] &= FNT_LEVEL_MASK;
  return true;
}
}  // namespace

void FntParseGlyph(const u8* b, FNT_GLYPH* g) {
  g->offset = BytGetU32(b);
  g->lead = b[4];
  g->top = b[5];
  g->width = b[6];
  g->height = b[7];
  g->code = b[8];
}

// The offset is written low byte first whatever the machine's byte order: 0x1234 becomes 0x34,
// 0x12, 0, 0.
void FntStoreGlyph(const FNT_GLYPH& g, u8* b) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<u8>(g.offset >> (8 * i));
  b[4] = g.lead;
  b[5] = g.top;
  b[6] = g.width;
  b[7] = g.height;
  b[8] = g.code;
}

i16 FntLoadFonts() {
  for (u16 i = 0; i < FNT_FONTS; ++i) FntFreeFont(i);
  for (u16 i = 0; i < FNT_FONTS; ++i)
    if (i16 status = FntLoadFont(i, FntFileNames[i])) return status;
  FntSelectFont(0);
  return 0;
}

i16 FntLoadFont(u16 index, const char* file) {
  if (index >= FNT_FONTS) return EC_FONT_LOAD;
  char name[FNT_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s%s", PthGetPath(PTH_DEFAULT), file);
  i16 handle;
  if (u16 status = FilOpen(&handle, name, FIL_READ | FIL_FATAL)) return static_cast<i16>(status);
  const i32 length = FilLength(handle);
  u8 header[FNT_HEADER_SIZE];
  u16 status = 0;
  MEMHANDLE intensity = 0, glyphs = 0;
  u16 count = 0;
  if (FilRead(handle, header, FNT_HEADER_SIZE) != static_cast<i32>(FNT_HEADER_SIZE)) {
    status = EC_FONT_LOAD;
  } else {
    count = BytGetU16(header + 6);
    const u32 table = BytGetU32(header + 8);
    // The file is a header, the intensity data and then the glyph table, so the intensity size is
    // the table offset less the 14 header bytes: 1,014 gives 1,000. The two reads follow file
    // order and need no seek.
    if (length < 0 || count > FNT_MAX_GLYPHS || table < FNT_HEADER_SIZE ||
        u64{table} + u64{count} * FNT_GLYPH_SIZE > static_cast<u64>(length))
      status = EC_FONT_LOAD;
    else if ((status = FntReadBlock(handle, table - FNT_HEADER_SIZE, &intensity)) == 0)
      status = FntReadBlock(handle, count * FNT_GLYPH_SIZE, &glyphs);
  }
  FilClose(handle);

  void* g = nullptr;
  void* data = nullptr;
  if (status == 0 && (status = MemGetPointerFromID(glyphs, &g)) == 0 &&
      (status = MemGetPointerFromID(intensity, &data)) == 0 &&
      !FntCheckGlyphs(static_cast<const u8*>(g), count, static_cast<u8*>(data),
                      MemGetSizeofMemoryBlock(intensity)))
    status = EC_FONT_LOAD;

  // The font held here before goes once the new file has been read, whether or not that file
  // proved good. Only a bad index or a failed open leaves it in place.
  FntFreeFont(index);
  void* record = nullptr;
  if (status == 0)
    status = MemAllocateMemory(sizeof(FONT_RECORD), &fnt_fonts[index], &record, MID_SCREEN, 0);
  if (status) {
    MemFreeMemory(&intensity);
    MemFreeMemory(&glyphs);
    return static_cast<i16>(status);
  }
  FONT_RECORD* r = static_cast<FONT_RECORD*>(record);
  r->intensity = intensity;
  r->glyphs = glyphs;
  r->count = count;
  std::memset(r->map, FNT_NO_GLYPH, sizeof r->map);
  // Byte 8 of an entry is its character code. FntCheckGlyphs has refused codes below 32, so the
  // subtraction cannot go negative.
  for (u16 i = 0; i < count; ++i)
    r->map[static_cast<const u8*>(g)[i * FNT_GLYPH_SIZE + 8] - FNT_FIRST_CHAR] = static_cast<u8>(i);
  return 0;
}

i16 FntFreeFont(u16 index) {
  if (index >= FNT_FONTS || !fnt_fonts[index]) return 0;
  void* p;
  // The data blocks go first, since their handles are stored in the record that is freed last.
  if (MemGetPointerFromID(fnt_fonts[index], &p) == 0) {
    FONT_RECORD* r = static_cast<FONT_RECORD*>(p);
    MemFreeMemory(&r->intensity);
    MemFreeMemory(&r->glyphs);
  }
  MemFreeMemory(&fnt_fonts[index]);
  return 0;
}

void FntSelectFont(u16 index) {
  if (index < FNT_FONTS && fnt_fonts[index]) fnt_current = index;
}

u16 FntGetCurrentFont() { return fnt_current; }

i16 FntMeasureText(const char* text, u16* width, u16* height) {
  const u8* t = reinterpret_cast<const u8*>(text);
  // An empty text returns before measuring and so leaves the capitals flag set.
  if (!*t) {
    *width = 0;
    *height = FNT_BLANK;
    return 0;
  }
  FNT_SIZE size;
  if (i16 status = FntMeasure(t, &size)) return status;
  *width = static_cast<u16>(size.width);
  *height = static_cast<u16>(size.height);
  fnt_capitals = 0;
  return 0;
}

i16 FntDrawText(const char* text, i16 x, i16 y) {
  char work[FNT_TEXT_MAX + 1];
  // Works on a copy because each line end is overwritten with a terminator; the copy also cuts the
  // text to 1,023 characters.
  std::snprintf(work, sizeof work, "%s", text);
  // Brings the current slot's ramp up to date with colours set since it was last built.
  FntBuildShadeRamp();
  i32 offset = 0;
  for (char* line = work; line;) {
    char* end = std::strchr(line, FNT_NEW_LINE);
    if (end) *end = 0;
    SndPoll();
    if (*line) {
      u16 height = 0;
      if (i16 status = FntDrawLine(line, x, static_cast<i16>(y + offset), &height)) return status;
      offset += height + FNT_LINE_GAP;
    }
    line = end ? end + 1 : nullptr;
  }
  return 0;
}

i16 FntDrawLine(const char* text, i16 x, i16 y, u16* height) {
  const u8* t = reinterpret_cast<const u8*>(text);
  *height = 0;
  if (!*t) return 0;
  FNT_SIZE size;
  if (i16 status = FntMeasure(t, &size)) return status;
  fnt_capitals = 0;
  const u32 h = size.height;
  *height = static_cast<u16>(h);
  // A code 3 that moves the pen back leaves glyphs beyond the line's width: the row reaches
  // as far as the pen went.
  const u32 row_width = size.extent;
  u8 levels[FNT_MAX_WIDTH];
  // A base is the slot number times 16, 48 at most, so a byte holds it.
  u8 bases[FNT_MAX_WIDTH];
  u16 pixels[FNT_MAX_WIDTH];
  const u16 starting_slot = fnt_slot;
  const FNT_VIEW font = FntCurrentView();
  for (u32 r = 0; r < h; ++r) {
    std::memset(levels, 0, row_width);
    std::memset(bases, 0, row_width);
    // The whole text is walked again for every pixel row, and its colour codes change the slot.
    // Each row must start from the same slot to get the same colours; after the last row the slot
    // of the last colour code stays current.
    fnt_slot = starting_slot;
    u32 pen = 0;
    for (const u8* p = t; *p; ++p) {
      const u8 c = *p;
      if (c == FNT_COLOUR_CODE) {
        // Only a code with both its bytes changes the colour.
        const bool whole = p[1] && p[2];
        const u8 colour = p[1], background = whole ? p[2] : 0;
        FntSkipColourBytes(&p);
        if (whole && !FntSetColourSlot(colour)) {
          // The order matters: setting the text colour resets the background, so the background
          // comes second, and the ramp is built from both. When the slot already held the colour,
          // its ramp is used as it stands.
          FntSetTextColour(colour);
          FntSetTextBackground(background);
          FntBuildShadeRamp();
        }
        continue;
      }
      if (c == FNT_PEN_CODE) {
        pen = FntReadColumn(&p);
        continue;
      }
      if (c < FNT_FIRST_CHAR) continue;
      FNT_GLYPH g;
      if (font.Glyph(c, &g)) {
        pen += g.lead;
        // Only the rows the glyph covers are copied. A space never draws, though its glyph still
        // moves the pen.
        if (r >= g.top && r < u32{g.top} + g.height && c != ' ' && pen < row_width) {
          const u32 n = std::min<u32>(g.width, row_width - pen);
          // Intensities are stored row after row: a glyph 8 wide with top 3 is read 16 bytes past
          // its offset on row 5.
          std::memcpy(levels + pen, font.intensity + g.offset + (r - g.top) * g.width, n);
          // Remembering the slot per column lets one row hold several colours: slot 2 at level 15
          // picks ramp entry 47.
          std::memset(bases + pen, static_cast<int>(fnt_slot * FNT_RAMP_LEVELS), n);
        }
        pen += g.width;
      } else if (c == ' ') {
        pen += FNT_BLANK;
      }
    }
    // Level 0 is the key whatever the ramp, even one never built.
    for (u32 i = 0; i < row_width; ++i)
      pixels[i] = levels[i] ? fnt_ramp[bases[i] + levels[i]] : DspColourKey;
    ScrDrawImageKeyed(pixels, x, static_cast<i16>(y + static_cast<i32>(r)),
                      static_cast<i16>(row_width), 1);
  }
  return 0;
}

void FntSetTextColour(u8 colour) {
  FNT_COLOUR_SLOT& s = fnt_slots[fnt_slot];
  s.palette_index = colour;
  ScrPaletteToRgb(colour, s.text);
  std::memcpy(s.background, FNT_DEFAULT_BACKGROUND, 3);
  // The line's colour until a code 2 in it: never the slot a code 2 takes over.
  s.age = FNT_JUST_USED;
}

void FntSetTextBackground(u8 colour) {
  ScrPaletteToRgb(colour ? colour : FNT_BACKGROUND_FOR_ZERO, fnt_slots[fnt_slot].background);
}

u16 FntSetColourSlot(u8 colour) {
  for (FNT_COLOUR_SLOT& s : fnt_slots)
    if (s.age > 0) --s.age;
  for (u16 i = 0; i < FNT_COLOUR_SLOTS; ++i) {
    if (fnt_slots[i].palette_index == colour) {
      fnt_slot = i;
      fnt_slots[i].age = FNT_JUST_USED;
      return 1;
    }
  }
  // Slots of equal age go to the lowest index. Ages of 253, 255, 254 and 252 pick slot 3.
  u16 oldest = 0;
  for (u16 i = 1; i < FNT_COLOUR_SLOTS; ++i)
    if (fnt_slots[i].age < fnt_slots[oldest].age) oldest = i;
  fnt_slot = oldest;
  fnt_slots[oldest].age = FNT_JUST_USED;
  return 0;
}

void FntBuildShadeRamp() {
  const FNT_COLOUR_SLOT& s = fnt_slots[fnt_slot];
  u16* ramp = fnt_ramp + fnt_slot * FNT_RAMP_LEVELS;
  ramp[0] = DspColourKey;
  for (u32 i = 1; i < FNT_RAMP_LEVELS; ++i) {
    u32 bgr[3];
    // Each part of the blend is rounded down by itself: text 200 over background 100 at level 6
    // gives 80 + 60 = 140. The top level is the text colour unmixed.
    for (int c = 0; c < 3; ++c)
      bgr[c] = i == FNT_RAMP_LEVELS - 1 ? s.text[c]
                                        : s.text[c] * i / 15 + s.background[c] * (15 - i) / 15;
    ramp[i] = FntPack(bgr[2], bgr[1], bgr[0]);
  }
}

u16 FntGetColourSlot() { return fnt_slot; }
u16 FntGetRampEntry(u16 entry) {
  return entry < FNT_COLOUR_SLOTS * FNT_RAMP_LEVELS ? fnt_ramp[entry] : 0;
}

u16 FntGetCapitals() { return fnt_capitals; }
void FntSetCapitals(u16 on) { fnt_capitals = on; }

u8 FntUpperCase(u8 c) {
  if (c >= 'a' && c <= 'z') return static_cast<u8>(c - 'a' + 'A');
  // Small letters of code page 850 and their capitals.
  static const u8 pairs[][2] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
      {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
      {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
      {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
  };
  for (const auto& pair : pairs)
    if (pair[0] == c) return pair[1];
  return c;
}

void FntResetModule() {
  // The handles are dropped, not freed. Fonts still loaded must go through FntFreeFont first if
  // their blocks are to be given back.
  for (MEMHANDLE& f : fnt_fonts) f = 0;
  fnt_current = 0;
  for (FNT_COLOUR_SLOT& s : fnt_slots) s = FNT_COLOUR_SLOT{};
  fnt_slot = 0;
  std::memset(fnt_ramp, 0, sizeof fnt_ramp);
  fnt_capitals = 0;
}
