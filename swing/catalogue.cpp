/*
 * Keeps one golfer's swing records in a single memory block and answers lookups by record number.
 * SwgLoadSwingInfo is the way in: it reads and checks the file when the golfer changes, and
 * rebuilds the tint table when the golfer or the shirt colour does. The record count and golfer
 * number are set last, after all the records have passed their checks, so lookups made before a
 * load see no swings. Paths are built in the caller's buffer by appending a file name to a folder.
 * The golfers' names come from a separate text file, walked line by line with a callback.
 */
#include "swing/catalogue.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "swing/animation.h"
#include "swing/rle.h"

namespace {
const char SWG_CATALOGUE_FILE[] = "SWING.BIN";
const char SWG_GOLFERS_FILE[] = "golfers.ini";
const char SWG_MISMATCH[] = "Mismatch of swing info size and number of swings\n";
const char SWG_NO_MEMORY[] = "Unable to allocate Swing info memory\n";
const char SWG_BAD_GOLFERS[] = "Unable to read GOLFERS.INI correctly.\n";
const u16 SWG_SHIRT_ATTRIBUTE = 10;
const u16 SWG_UNKNOWN = 0xFFFF;
// Lines of "golfers.ini" longer than this are not golfer lines.
const size_t SWG_LINE_LIMIT = 4096;
// A swing folder and a file name in it.
const size_t SWG_PATH_SIZE = 2 * CFG_PATH_SIZE + 32;

MEMHANDLE swg_block = 0;  // the records as version SWG_VERSION lays them out
u16 swg_count = 0;
u8 swg_golfer = SWG_NO_GOLFER;
// The colour the tint table was last built for; SWG_UNKNOWN until the first load.
u16 swg_colour = SWG_UNKNOWN;
u16 swg_male_count = SWG_UNKNOWN, swg_female_count = SWG_UNKNOWN;
u16 (*swg_attribute)(u16 attribute, u16 edit_buffer) = nullptr;

// Parses the record afresh on each call and returns a copy, so callers hold no pointer into the
// block. A number at or past the count gives an all-zero record, whose empty club mask matches no
// club.
SWING_INFO SwgRecord(u16 swing) {
  SWING_INFO info{};
  void* p = nullptr;
  if (swing < swg_count && MemGetPointerFromID(swg_block, &p) == 0)
    SwgParseSwingInfo(static_cast<const u8*>(p) + static_cast<size_t>(swing) * SWG_RECORD_SIZE,
                      SWG_VERSION, &info);
  return info;
}

// Appends what fits and keeps the NUL: with size 8 and five characters in path, two more go in. A
// full buffer, or one without a NUL inside size, is left as it is.
void SwgAppend(char* path, size_t size, const char* text) {
  size_t at = strnlen(path, size);
  if (at + 1 >= size) return;
  std::snprintf(path + at, size - at, "%s", text);
}

// The casts matter: isalnum is undefined for a negative char, which a byte of 0x80 or more may
// become.
bool SwgIsNameCode(const char code[2]) {
  return std::isalnum(static_cast<unsigned char>(code[0])) &&
         std::isalnum(static_cast<unsigned char>(code[1]));
}

// Reads "SWING.BIN" of the golfer into the catalogue block. Every fault is fatal before a
// record is used.
void SwgReadCatalogue(u8 golfer) {
  // The old catalogue goes first, so each early return below leaves SWG_NO_GOLFER behind, which is
  // how SwgLoadSwingInfo notices that the read failed.
  SwgFreeSwingInfo();
  char name[SWG_PATH_SIZE] = {};
  SwgGetSwingFolderPath(name, sizeof name, golfer);
  SwgAppend(name, sizeof name, SWG_CATALOGUE_FILE);
  i16 file = -1;
  if (FilOpen(&file, name, FIL_READ | FIL_FATAL) != 0) return;
  const i32 length = FilLength(file);
  u8 header[SWG_HEADER_SIZE] = {};
  if (length < static_cast<i32>(SWG_HEADER_SIZE) ||
      FilRead(file, header, SWG_HEADER_SIZE) != static_cast<i32>(SWG_HEADER_SIZE)) {
    FilClose(file);
    ErrFatalF("%s", SWG_MISMATCH);
    return;
  }
  const u16 version = BytGetU16(header), count = BytGetU16(header + 2);
  if (version != SWG_VERSION && version != SWG_OLD_VERSION) {
    FilClose(file);
    ErrFatalF("Old SWING.BIN file. Cannot continue!");
    return;
  }
  const u32 record = version == SWG_VERSION ? SWG_RECORD_SIZE : SWG_OLD_RECORD_SIZE;
  std::vector<u8> bytes(static_cast<size_t>(record) * count);
  // The length must match exactly, with no bytes left over: 60 swings need 6 + 60 x 86 = 5166
  // bytes in the current version and 6 + 60 x 84 = 5046 in the old one.
  if (static_cast<u32>(length) != SWG_HEADER_SIZE + bytes.size() ||
      FilRead(file, bytes.data(), static_cast<u32>(bytes.size())) !=
          static_cast<i32>(bytes.size())) {
    FilClose(file);
    ErrFatalF("%s", SWG_MISMATCH);
    return;
  }
  FilClose(file);

  void* block = nullptr;
  // An empty catalogue still asks for one byte, so that it has a block and counts as loaded.
  const u32 size = count ? count * SWG_RECORD_SIZE : 1;
  if (MemAllocateMemory(size, &swg_block, &block, MID_SWING, 0) != 0) {
    swg_block = 0;
    ErrFatalF("%s", SWG_NO_MEMORY);
    return;
  }
  for (u16 i = 0; i < count; ++i) {
    SWING_INFO info;
    SwgParseSwingInfo(bytes.data() + static_cast<size_t>(i) * record, version, &info);
    // Its code becomes part of a file name; its linkage divides by the steps of its rows.
    const char* fault = !SwgIsNameCode(info.identity.code)  ? "name"
                        : !SwgIsLinkageSound(&info.linkage) ? "linkage"
                                                            : nullptr;
    if (fault) {
      SwgFreeSwingInfo();
      ErrFatalF("Swing #%-2d has a bad %s.", i, fault);
      return;
    }
    // Records are kept in the current layout whichever version was read, so SwgRecord needs only
    // one record size and one parser path.
    SwgStoreSwingInfo(&info, SWG_VERSION,
                      static_cast<u8*>(block) + static_cast<size_t>(i) * SWG_RECORD_SIZE);
  }
  // The last header word is used from the current version only; an old file leaves the divisor as
  // it was.
  if (version == SWG_VERSION) RleSetTintDivisor(BytGetU16(header + 4));
  // Until here the count is 0, so a half-filled block can't be read through SwgRecord.
  swg_count = count;
  swg_golfer = golfer;
}

// Reads the next line of the stream whole, without its line end; false at the end of the
// file. A line beyond SWG_LINE_LIMIT keeps only its start.
bool SwgReadLine(FIL_STREAM* stream, std::string* line) {
  line->clear();
  char piece[256];
  bool any = false;
  // A line longer than the buffer arrives in several pieces; only a piece ending in a newline ends
  // it. A last line without a newline still counts as a line.
  for (i32 n; (n = FilFGetLine(piece, sizeof piece, stream)) >= 0;) {
    any = true;
    const bool end = n > 0 && piece[n - 1] == '\n';
    // The limit is tested before the append, so a kept line may pass it by up to one piece.
    // Further pieces are read and dropped, which puts the next call at the start of a line.
    if (line->size() < SWG_LINE_LIMIT) line->append(piece, static_cast<size_t>(end ? n - 1 : n));
    if (end) break;
  }
  while (!line->empty() && (line->back() == '\r' || line->back() == '\n')) line->pop_back();
  return any;
}

bool SwgIsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Skips blanks, then reads decimal digits. On success *at moves past the number; on failure
// neither *at nor *value changes. Digits that could overflow are dropped: "12345678901" gives
// 123456789, since from 100000000 on the value stays as it is.
bool SwgParseNumber(const char** at, u32* value) {
  const char* p = *at;
  while (SwgIsBlank(*p)) ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  u32 v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    v = v < 100000000 ? v * 10 + (*p - '0') : v;
  *value = v;
  *at = p;
  return true;
}

// A golfer line: a name of any characters but a comma, tab, vertical tab, form feed and the
// line ends, a comma, its number, a comma and one more number (not used); blanks may stand
// before the name and the numbers and after the last. The name is cut to SWG_NAME_MAX.
bool SwgParseGolferLine(const std::string& line, std::string* name, u32* number) {
  const char* p = line.c_str();
  while (SwgIsBlank(*p)) ++p;
  const char* first = p;
  while (*p && *p != ',' && *p != '\t' && *p != '\v' && *p != '\f' && *p != '\r') ++p;
  if (p == first || *p != ',') return false;
  const char* last = p++;
  u32 unused = 0;
  // The order of the tests carries the parse: each one moves p on for the next, and the first
  // failure stops it. For "Name, 3, 1" number becomes 3 and the 1 is only checked to be there.
  if (!SwgParseNumber(&p, number) || *p++ != ',' || !SwgParseNumber(&p, &unused)) return false;
  while (SwgIsBlank(*p)) ++p;
  if (*p) return false;
  name->assign(first, std::min<size_t>(static_cast<size_t>(last - first), SWG_NAME_MAX));
  return true;
}

bool SwgIsBlankLine(const std::string& line) {
  for (char c : line)
    if (!SwgIsBlank(c)) return false;
  return true;
}

// Reads "golfers.ini" whole, calling visit (sex 1 male, 0 female) for each golfer line in
// order. A file that is not laid out as the lists are is fatal.
template <class F>
void SwgReadGolfers(F visit) {
  char name[sizeof SWG_GOLFERS_FILE];
  std::memcpy(name, SWG_GOLFERS_FILE, sizeof name);
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, name, FIL_READ | FIL_FATAL) != 0) return;
  std::string line, golfer;
  // The heading must be the very first line and match exactly, without blanks around it.
  bool ok = SwgReadLine(stream, &line) && line == "[Male]";
  for (u16 sex = 1; ok;) {
    bool more = SwgReadLine(stream, &line);
    if (more && SwgIsBlankLine(line)) continue;
    u32 number = 0;
    if (more && SwgParseGolferLine(line, &golfer, &number)) {
      visit(sex, golfer, number);
      continue;
    }
    // The male list ends at "[Female]"; the female list at the end of the file.
    if (sex == 0) break;
    // A male list that ends with the file, or at some other line, makes ok false, which ends the
    // loop and is reported after the stream is closed.
    ok = more && line == "[Female]";
    sex = 0;
  }
  FilFClose(stream);
  if (!ok) ErrFatalF("%s", SWG_BAD_GOLFERS);
}
}  // namespace

void SwgParseSwingInfo(const u8* bytes, u16 version, SWING_INFO* out) {
  *out = SWING_INFO{};
  SWING_IDENTITY& id = out->identity;
  id.code[0] = static_cast<char>(bytes[0]);
  id.code[1] = static_cast<char>(bytes[1]);
  id.stance_angle = static_cast<i16>(BytGetU16(bytes + 2));
  id.slope_across = static_cast<i8>(bytes[4]);
  id.slope_along = static_cast<i8>(bytes[5]);
  id.foot_across = bytes[6];
  id.foot_offset = static_cast<i8>(bytes[7]);
  id.foot_spacing = bytes[8];
  id.swing_id = bytes[9];
  SWING_LINKAGE& link = out->linkage;
  // From here on the offsets depend on the version, so p walks instead: the frames start at byte
  // 12 with the tempo bytes and at byte 10 without them.
  const u8* p = bytes + 10;
  if (version == SWG_VERSION) {
    link.animation_tempo = static_cast<i8>(p[0]);
    link.backswing_tempo = static_cast<i8>(p[1]);
    p += 2;
  } else {
    link.animation_tempo = link.backswing_tempo = SWG_OLD_TEMPO;
  }
  link.top_frame = static_cast<i16>(BytGetU16(p));
  link.impact_frame = static_cast<i16>(BytGetU16(p + 2));
  link.last_frame = static_cast<i16>(BytGetU16(p + 4));
  p += 6;
  for (SWING_LINKAGE_ROW& row : link.rows) {
    row.meter = static_cast<i16>(BytGetU16(p));
    row.backswing = static_cast<i16>(BytGetU16(p + 2));
    row.downswing = static_cast<i16>(BytGetU16(p + 4));
    row.finish = static_cast<i16>(BytGetU16(p + 6));
    p += 8;
  }
  // The low half comes first: halves 0x0001 and 0x0002 give 0x00020001, the mask of clubs 0 and
  // 17.
  out->club_mask = BytGetU16(p) | static_cast<u32>(BytGetU16(p + 2)) << 16;
}

// The mirror of SwgParseSwingInfo: a field added, moved or resized in one must change in the other
// and in the record sizes. put16 writes the low byte first and moves out on, so a stance angle of
// -3 becomes FD FF.
void SwgStoreSwingInfo(const SWING_INFO* info, u16 version, u8* out) {
  auto put16 = [&out](i32 v) {
    *out++ = static_cast<u8>(v);
    *out++ = static_cast<u8>(v >> 8);
  };
  const SWING_IDENTITY& id = info->identity;
  *out++ = static_cast<u8>(id.code[0]);
  *out++ = static_cast<u8>(id.code[1]);
  put16(id.stance_angle);
  *out++ = static_cast<u8>(id.slope_across);
  *out++ = static_cast<u8>(id.slope_along);
  *out++ = id.foot_across;
  *out++ = static_cast<u8>(id.foot_offset);
  *out++ = id.foot_spacing;
  *out++ = id.swing_id;
  const SWING_LINKAGE& link = info->linkage;
  if (version == SWG_VERSION) {
    *out++ = static_cast<u8>(link.animation_tempo);
    *out++ = static_cast<u8>(link.backswing_tempo);
  }
  for (i16 frame : {link.top_frame, link.impact_frame, link.last_frame}) put16(frame);
  for (const SWING_LINKAGE_ROW& row : link.rows)
    for (i16 v : {row.meter, row.backswing, row.downswing, row.finish}) put16(v);
  put16(static_cast<i32>(info->club_mask & 0xFFFF));
  put16(static_cast<i32>(info->club_mask >> 16));
}

bool SwgIsLinkageSound(const SWING_LINKAGE* l) {
  // With these strict steps the spans from top to impact and from impact to the last frame are
  // never empty.
  if (!(0 <= l->top_frame && l->top_frame < l->impact_frame && l->impact_frame < l->last_frame))
    return false;
  if (l->rows[0].meter != 0) return false;
  for (u32 i = 0; i < SWG_LINKAGE_ROWS; ++i) {
    const SWING_LINKAGE_ROW& r = l->rows[i];
    if (r.backswing < 0 || r.backswing > l->last_frame) return false;
    // The downswing starts between the top and the ball, the follow-through ends between the
    // ball and the last frame.
    if (r.downswing < l->top_frame || r.downswing > l->impact_frame) return false;
    if (r.finish < l->impact_frame || r.finish > l->last_frame) return false;
    if (i == 0) continue;
    const SWING_LINKAGE_ROW& before = l->rows[i - 1];
    // Equal neighbours fail here, because a step of zero would later be a divisor: meters 0, 800,
    // 800 are refused at the third row. The downswing and finish columns below may repeat a value.
    if (r.meter <= before.meter || r.backswing <= before.backswing) return false;
    if (r.downswing > before.downswing || r.finish < before.finish) return false;
  }
  return true;
}

// Code "A1" with a stance angle of -12, a slope across of 0 and a slope along of 3 gives "A1N0P":
// five characters and the NUL.
void SwgSwingFileName(const SWING_IDENTITY* identity, char* out, size_t size) {
  auto sign = [](i32 v) { return v > 0 ? 'P' : v < 0 ? 'N' : '0'; };
  std::snprintf(out, size, "%c%c%c%c%c", identity->code[0], identity->code[1],
                sign(identity->stance_angle), sign(identity->slope_across),
                sign(identity->slope_along));
}

u16 SwgLoadSwingInfo(u8 golfer) {
  const u16 colour = swg_attribute ? swg_attribute(SWG_SHIRT_ATTRIBUTE, 0) : 0;
  // The block is tested too, because with nothing loaded swg_golfer is SWG_NO_GOLFER and a request
  // for that number would otherwise match.
  const bool loaded = golfer == swg_golfer && swg_block;
  if (loaded && colour == swg_colour) return 0;
  if (!loaded) {
    SwgReadCatalogue(golfer);
    if (swg_golfer != golfer) return 0;  // only after a fatal error during the shutdown
  }
  u8 tint[3];
  // The shirt colour is looked up in palette 1; palette 0 is selected again straight after,
  // whichever was selected before the call.
  ScrSelectPalette(1);
  ScrPaletteToRgb(static_cast<u8>(colour), tint);
  ScrSelectPalette(0);
  RleBuildTintTable(tint);
  swg_colour = colour;
  AnmSetRebuildFlag(1);
  return 0;
}

// swg_colour can stay: with no golfer loaded, the next load rebuilds the tint table even if the
// colour is the same.
void SwgFreeSwingInfo() {
  MemFreeMemory(&swg_block);
  swg_count = 0;
  swg_golfer = SWG_NO_GOLFER;
}

u16 SwgGetSwingCount() { return swg_count; }

u16 SwgListValidSwings(MEMHANDLE* list, u16 club) {
  MemFreeMemory(list);
  // Shifting a 32-bit value by 32 or more is undefined, so such a club gets an empty mask and
  // matches no swing.
  const u32 bit = club < 32 ? 1u << club : 0;
  u16 found = 0;
  // The first pass counts to size the block and the second fills it; both must use the same test,
  // or the copies would overrun the block.
  for (u16 i = 0; i < swg_count; ++i)
    if (SwgRecord(i).club_mask & bit) ++found;
  void* block = nullptr;
  const u32 size = found ? found * static_cast<u32>(sizeof(SWING_IDENTITY)) : 1;
  if (MemAllocateMemory(size, list, &block, MID_SWING, 0) != 0) {
    *list = 0;
    ErrFatalF("%s", SWG_NO_MEMORY);
    return 0;
  }
  SWING_IDENTITY* out = static_cast<SWING_IDENTITY*>(block);
  for (u16 i = 0; i < swg_count; ++i) {
    const SWING_INFO info = SwgRecord(i);
    if (info.club_mask & bit) *out++ = info.identity;
  }
  return found;
}

u16 SwgGetSwingInfo(SWING_IDENTITY* out, u8 swing) {
  *out = SWING_IDENTITY{};
  if (swing >= swg_count) {
    ErrFatalF("Invalid Swing ID for Info request %u from %u\n", swing, swg_count);
    return 0;
  }
  *out = SwgRecord(swing).identity;
  return 0;
}

u16 SwgGetSwingLinkage(SWING_LINKAGE* out, u8 swing) {
  *out = SWING_LINKAGE{};
  if (swing >= swg_count) {
    ErrFatalF("Invalid Swing ID for linkage request\n");
    return 0;
  }
  *out = SwgRecord(swing).linkage;
  return 0;
}

u16 SwgAppendSwingFileName(char* path, size_t size, u8 swing) {
  SWING_IDENTITY identity;
  SwgGetSwingInfo(&identity, swing);
  // SwgGetSwingInfo has already reported a bad number; should that report return, nothing is
  // appended to path.
  if (swing >= swg_count) return 0;
  char name[8];
  SwgSwingFileName(&identity, name, sizeof name);
  SwgAppend(path, size, name);
  return 0;
}

void SwgAppendExtraClipName(char* path, size_t size, u8 swing) {
  // With 40 swings loaded, 40 gives "B1", 41 gives "G1" and 42 gives "G2". The number must not be
  // below the count, or k wraps round.
  const u16 k = static_cast<u16>(swing - swg_count);
  char part[8];
  if (k == 0)
    std::snprintf(part, sizeof part, "B1");
  else
    std::snprintf(part, sizeof part, "G%1u", unsigned{k});
  SwgAppend(path, size, part);
}

u16 SwgGetSwingFolderPath(char* path, size_t size, u8 golfer) {
  const u16 installed = CfgIsSwingSetInstalled(golfer);
  std::string folder =
      installed ? PthGetPath(PTH_SWING_DATA) : std::string(PthGetPath(PTH_CD)) + "SWINGS\\";
  char part[16];
  // Golfer 0x83 gives "FPLR0003\": the top bit picks the letter and the low seven bits the number.
  // The closing backslash lets callers append a file name directly.
  std::snprintf(part, sizeof part, "%cPLR%04u\\", golfer & SWG_FEMALE ? 'F' : 'M',
                unsigned{golfer & 0x7Fu});
  std::snprintf(path, size, "%s%s", folder.c_str(), part);
  return installed;
}

void SwgGetGolferFolder(char* path, size_t size) { SwgGetSwingFolderPath(path, size, swg_golfer); }
u8 SwgGetLoadedGolfer() { return swg_golfer; }

u16 SwgGetGolferName(char* name, size_t size, u16 sex, u16 number) {
  if (size) name[0] = 0;
  bool found = false;
  SwgReadGolfers([&](u16 line_sex, const std::string& golfer, u32 line_number) {
    // The file is read to its end even after a match, so found keeps the first of several lines
    // with the same number.
    if (found || (line_sex == 1) != (sex == 1) || line_number != number || !size) return;
    found = true;
    std::snprintf(name, size, "%s", golfer.c_str());
  });
  return 0;
}

u16 SwgGetGolferCount(u16 sex) {
  // One pass sets both counts, so testing the male one is enough. Later changes to the file go
  // unseen until SwgResetModule.
  if (swg_male_count == SWG_UNKNOWN) {
    u16 male = 0, female = 0;
    SwgReadGolfers([&](u16 line_sex, const std::string&, u32) { ++(line_sex ? male : female); });
    swg_male_count = male;
    swg_female_count = female;
  }
  return sex == 1 ? swg_male_count : swg_female_count;
}

// Takes effect at the next SwgLoadSwingInfo, which asks the hook for the colour each time.
void SwgSetAttributeHook(u16 (*attribute)(u16 attribute, u16 edit_buffer)) {
  swg_attribute = attribute;
}

// The attribute hook is not cleared and stays installed across a reset.
void SwgResetModule() {
  swg_block = 0;  // the memory manager's reset releases the block
  swg_count = 0;
  swg_golfer = SWG_NO_GOLFER;
  swg_colour = SWG_UNKNOWN;
  swg_male_count = swg_female_count = SWG_UNKNOWN;
}
