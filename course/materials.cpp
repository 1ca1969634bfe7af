/*
 * Reads the current course's MATTER.TXT into static tables of material responses and bitmap names,
 * which the getters then answer from. The loader decrypts the file, copies it into a string and
 * moves one cursor forward through it, so the Bitmap_names section must come before Materials and
 * the materials must keep their fixed order. A response's index comes from its place in that
 * order, ground materials first and object materials after them. A format error that the scan
 * detects is reported as fatal. The current course must be set before loading, since it decides
 * the folder.
 */
#include "course/materials.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "core/settings.h"
#include "course/course.h"

namespace {
// The position in this list is the material index, and the file must name the materials in the
// same order. Entry 0 has no line in the file and serves only as the "previous" name in the error
// message for GREEN.
const char* const mat_ground_names[MAT_GROUND_LAST + 1] = {
    "null",      "GREEN", "APRON", "TEE",   "FAIRWAY", "LGT_ROUGH", "MED_ROUGH",
    "HVY_ROUGH", "SAND",  "PATH",  "WASTE", "EXTRA1",  "EXTRA2"};
const char* const mat_object_names[] = {"Foliage", "Wood",    "Water", "Metal",
                                        "Stone",   "Plastic", "Glass"};
const u32 MAT_SECTION_WINDOW = 4000, MAT_BRACE_WINDOW = 80, MAT_NAME_WINDOW = 20;

// Sized to hold index 22, which the tenth object material is read into before the check.
MAT_RESPONSE mat_responses[MAT_LIMIT][2];
char mat_bitmap_names[MAT_BITMAP_NAMES][MAT_BITMAP_NAME_BYTES];
u16 mat_count = 0;

bool MatNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A C floating-point number at the cursor, whatever the locale: false when out of range; a
// missing number reads as 0 and leaves the cursor.
bool MatReadNumber(const char** cursor, const char* end, f64* value) {
  const char* p = *cursor;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  const char* start = p;
  if (p < end && (*p == '-' || *p == '+')) ++p;
  while (p < end && ((*p >= '0' && *p <= '9') || *p == '.')) ++p;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '-' || *p == '+')) ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
  }
  std::string text(start, p);
  *value = 0;
  if (text.empty() || text == "-" || text == "+") return true;
  // The classic locale's reading: split the integer and the fraction by hand.
  f64 sign = 1, v = 0, scale = 0;
  size_t i = 0;
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      scale = 1;
      continue;
    }
    v = v * 10 + (text[i] - '0');
    if (scale > 0) scale *= 10;
  }
  if (scale > 0) v /= scale;
  if (i < text.size()) v *= std::pow(10.0, std::atof(text.c_str() + i + 1));
  *value = sign * v;
  *cursor = p;
  return std::isfinite(*value) && std::fabs(*value) < 1e9;
}

// Responses are kept as whole thousandths: 0.25 is stored as 250.
u16 MatThousandths(f64 value) { return static_cast<u16>(MthTruncToI32(value * 1000.0)); }

// "(" three numbers ")" "(" three numbers ")": false when a number is out of range.
bool MatReadLine(const char** cursor, const char* end, u16 index) {
  for (u16 set = 0; set < 2; ++set) {
    MatFindToken(cursor, end, "(", static_cast<u32>(end - *cursor));
    f64 v[3];
    for (f64& x : v)
      if (!MatReadNumber(cursor, end, &x)) return false;
    mat_responses[index][set] = {MatThousandths(v[0]), MatThousandths(v[1]), MatThousandths(v[2])};
    MatFindToken(cursor, end, ")", static_cast<u32>(end - *cursor));
  }
  return true;
}

// A section: its name, "{" and "}" (either missing is fatal); the cursor is left after the
// "{", and the "}" is returned.
const char* MatSection(const char** cursor, const char* end, const char* name) {
  if (!MatFindToken(cursor, end, name, MAT_SECTION_WINDOW) ||
      !MatFindToken(cursor, end, "{", MAT_BRACE_WINDOW))
    ErrFatalF("Can't find start of %s section in MATTER.TXT!", name);
  // The closing brace is searched with a copy, so the caller's cursor stays at the start of the
  // section's contents. A successful search ends one past the brace, hence the - 1 on return.
  const char* close = *cursor;
  if (!MatFindToken(&close, end, "}", MAT_SECTION_WINDOW))
    ErrFatalF("Can't find end of %s section in MATTER.TXT!", name);
  return close - 1;
}
}  // namespace

// The whole token must fit inside the window, not just its first character. A hit leaves the
// cursor just after the token; a miss still moves it on by the token's length, held at the end, so
// callers that need the old position search with a copy.
u16 MatFindToken(const char** cursor, const char* end, const char* token, u32 window) {
  const size_t length = std::strlen(token);
  const char* limit = *cursor + window < end ? *cursor + window : end;
  bool found = false;
  for (const char* p = *cursor; p + length <= limit; ++p)
    if (std::memcmp(p, token, length) == 0) {
      *cursor = p;
      found = true;
      break;
    }
  *cursor += length;
  if (*cursor > end) *cursor = end;
  return found ? 1 : 0;
}

void MatLoadMaterials() {
  char name[CFG_PATH_SIZE + 48];
  // The 12 bytes held back leave room for the ten characters of the file name and the closing
  // zero.
  CrsGeneralFolder(-1, name, sizeof name - 12);
  std::strcat(name, "MATTER.TXT");
  MEMHANDLE block = 0;
  FilLoadWhole(name, &block, FIL_FATAL);
  u32 size = FilLastLoadSize();
  const u16 rc = EncDecryptBlock(&block, &size);
  if (rc != 0) ErrFatal(rc);
  void* data = nullptr;
  MemGetPointerFromID(block, &data);
  std::string text(static_cast<const char*>(data), size);
  MemFreeMemory(&block);
  if (!text.empty()) text.back() = 0;  // the text ends at its last byte
  const char* cursor = text.data();
  // Every search stops before the last byte.
  const char* end = text.data() + (text.empty() ? 0 : text.size() - 1);

  // Clearing first keeps rows and names of an earlier course from showing through when this file
  // defines fewer.
  std::memset(mat_responses, 0, sizeof mat_responses);
  std::memset(mat_bitmap_names, 0, sizeof mat_bitmap_names);
  const char* section = cursor;
  const char* section_end = MatSection(&section, end, "Bitmap_names");
  cursor = section_end + 1;
  u16 names = 0;
  for (const char* p = section; p < section_end; ++p) {
    if (*p != '"') continue;
    const char* close = static_cast<const char*>(std::memchr(p + 1, '"', section_end - p - 1));
    // The distance between the quotes is one more than the name's length, so at most seven
    // characters pass: "TREE" gives 5 and copies 4. No zero is written after the copy; it comes
    // from the clearing above.
    if (!close || close - p > 8 || names >= MAT_BITMAP_NAMES)
      ErrFatalF("Bad bitmap name in MATTER.TXT");
    for (const char* c = p + 1; c < close; ++c)
      if (!MatNameCharacter(*c))
        ErrFatalF("Bad bitmap name \"%.*s\" in MATTER.TXT", static_cast<int>(close - p - 1), p + 1);
    std::memcpy(mat_bitmap_names[names++], p + 1, static_cast<size_t>(close - p - 1));
    // Going on from the closing quote keeps it from being taken as the opening quote of the next
    // name.
    p = close;
  }

  const char* materials_end = MatSection(&cursor, end, "Materials");
  // Only the copy moves here, because the loop below has to find GREEN again from the same place.
  const char* check = cursor;
  if (!MatFindToken(&check, materials_end, "GREEN", MAT_NAME_WINDOW))
    ErrFatalF("Error in MATTER.TXT: First `Materials' line should be \"GREEN\"\n");
  u16 index = 1;
  for (; index <= MAT_GROUND_LAST; ++index) {
    // The short window starts after the previous material's last ")", so a missing or misplaced
    // line is an error instead of being skipped over to a later name.
    if (!MatFindToken(&cursor, materials_end, mat_ground_names[index], MAT_NAME_WINDOW))
      ErrFatalF("Error scanning Materials in MATTER.TXT\nNext Material after %s should be %s!\n",
                mat_ground_names[index - 1], mat_ground_names[index]);
    if (!MatReadLine(&cursor, materials_end, index))
      ErrFatalF("Error scanning Material %s in MATTER.TXT\n", mat_ground_names[index]);
  }
  // Object materials: the seven named ones, then any further "(" before the section's end.
  const char* previous = "blank line";
  // The index runs on from the ground materials: Foliage gets 13 and Glass 19, and unnamed ones
  // follow from 20.
  for (u16 named = 0;; ++named) {
    if (named < sizeof mat_object_names / sizeof mat_object_names[0]) {
      if (!MatFindToken(&cursor, materials_end, mat_object_names[named], MAT_NAME_WINDOW))
        ErrFatalF("Error scanning Materials in MATTER.TXT\nNext Material after %s should be %s!\n",
                  previous, mat_object_names[named]);
      previous = mat_object_names[named];
    } else if (!std::memchr(cursor, '(', static_cast<size_t>(materials_end - cursor))) {
      break;
    }
    if (!MatReadLine(&cursor, materials_end, index))
      ErrFatalF("Error scanning non-ground materials %d in MATTER.TXT\n", index - 12);
    // The test comes after the row has been filled, so a material read into the last row is
    // already one too many and the highest accepted index is MAT_LIMIT - 2.
    if (++index == MAT_LIMIT) ErrFatalF("Too many materials defined in MATTER.TXT");
  }
  // The index stands one past the last material read. Row 0 is not counted, so the count is also
  // the highest index in use.
  mat_count = static_cast<u16>(index - 1);
}

u16 MatMaterialCount() { return mat_count; }

// An index or set out of range gets a shared zero record, so the result is never null. Otherwise
// it points into the live table, whose contents change with the next load or reset.
const MAT_RESPONSE* MatResponse(u16 material, u16 set) {
  static const MAT_RESPONSE none{};
  return material < MAT_LIMIT && set < 2 ? &mat_responses[material][set] : &none;
}

const char* MatBitmapName(u16 index) {
  return index < MAT_BITMAP_NAMES ? mat_bitmap_names[index] : "";
}

void MatResetModule() {
  std::memset(mat_responses, 0, sizeof mat_responses);
  std::memset(mat_bitmap_names, 0, sizeof mat_bitmap_names);
  mat_count = 0;
}
