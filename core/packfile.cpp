/*
 * Finds members inside two kinds of container. For a concatenated file, opening reads and checks
 * the index and hands the caller a header and two table blocks, which the caller passes back for
 * each lookup; a name becomes an index, and the end offsets turn that into a start and a size. For
 * a packed directory, the caller holds the whole file in one block, and a name in 11-character
 * form is searched for in the directory at its head. No state is kept between calls.
 */
#include "core/packfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"

namespace {
const u32 PAK_MAX_OFFSET = 0x7FFFFFFF;  // offsets are handed out as i32 and seeked to
const u32 PAK_PATH_SIZE = 260;
const u32 PAK_SHORT_NAME_LIMIT = 12;  // 8.3 with its dot

char PakUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The number the first `digits` characters spell (digits up to the first other character).
u32 PakNumberValue(const char* text, u32 digits) {
  // Sticks at 0xFFFFFFFF, so a long run of digits cannot wrap round to a small number that would
  // match a member.
  u64 value = 0;
  for (u32 i = 0; i < digits && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<u64>(value * 10 + static_cast<u32>(text[i] - '0'), 0xFFFFFFFFu);
  return static_cast<u32>(value);
}

const u8* PakTypeEntry(const u8* table, u32 i) { return table + i * PAK_TYPE_ENTRY_SIZE; }
const char* PakEntryName(const u8* entry) { return reinterpret_cast<const char*>(entry); }
const char* PakEntryExtension(const u8* entry) {
  return reinterpret_cast<const char*>(entry + PAK_EXTENSION_OFFSET);
}

// Checks what the lookups rely on; false for an index that would lead them astray.
bool PakTablesValid(const CONCAT_HEADER& h, const u8* types, const u8* offsets) {
  // A member's size is its end less the previous end, so a falling offset would give a huge size.
  // Equal ends are allowed and mean an empty member.
  for (u32 i = 0, previous = 0; i < h.count; ++i) {
    u32 end = BytGetU32(offsets + 4 * i);
    if (end > PAK_MAX_OFFSET || end < previous) return false;
    previous = end;
  }
  if (h.layout != PAK_LAYOUT_NUMBERED) return true;
  u32 digits = BytGetU16(types + PAK_DIGITS_OFFSET);
  // The lookup reads this many characters back from the end of the first name, so they must exist.
  if (digits == 0 || digits > std::strlen(PakEntryName(types))) return false;
  // Keeps every computed index inside the offset table: with 3 types and 30 members, a type may
  // count at most 10. The product is taken in 64 bits so that it cannot wrap.
  for (u32 k = 0; k < h.types; ++k)
    if (static_cast<u64>(BytGetU32(PakTypeEntry(types, k) + PAK_COUNT_OFFSET)) * h.types > h.count)
      return false;
  return true;
}

// The member's index in the offset table, or -1.
i32 PakMemberIndex(char* name, const CONCAT_HEADER* h, MEMHANDLE types) {
  void* pointer = nullptr;
  if (MemGetPointerFromID(types, &pointer) != 0) return -1;
  const u8* table = static_cast<const u8*>(pointer);
  if (h->layout == PAK_LAYOUT_PLAIN) {
    // Works on a copy, leaving the caller's name alone. Stored names are compared as they stand,
    // so they must be in upper case to be found.
    std::string wanted = name;
    for (char& c : wanted) c = PakUpper(c);
    for (u32 i = 0; i < h->count; ++i)
      if (wanted == PakEntryName(PakTypeEntry(table, i))) return static_cast<i32>(i);
    return -1;
  }
  if (h->layout != PAK_LAYOUT_NUMBERED) return -1;

  for (char* p = name; *p; ++p) *p = PakUpper(*p);
  const char* first_dot = std::strchr(name, '.');
  if (!first_dot) return -1;
  // The number ends at the first dot while the extension starts at the last, dot included, so
  // stored extensions must carry their dot too.
  const char* extension = std::strrchr(name, '.');
  u32 k = 0;
  for (; k < h->types; ++k) {
    std::string stored = PakEntryExtension(PakTypeEntry(table, k));
    for (char& c : stored) c = PakUpper(c);
    if (stored == extension) break;
  }
  if (k == h->types) return -1;

  // The first type entry supplies the digit count and the starting number for all the types.
  const char* first_name = PakEntryName(table);
  u32 digits = BytGetU16(table + PAK_DIGITS_OFFSET);
  u32 base_length = static_cast<u32>(first_dot - name);
  u32 first_length = static_cast<u32>(std::strlen(first_name));
  if (digits > base_length || digits > first_length) return -1;
  // Only the digits before the dot select the member; the characters ahead of them are not
  // compared. With 3 digits and a first name ending in 001, a name ending in 012 gives n = 11.
  u32 number = PakNumberValue(first_dot - digits, digits);
  u32 first = PakNumberValue(first_name + first_length - digits, digits);
  u32 count = BytGetU32(PakTypeEntry(table, k) + PAK_COUNT_OFFSET);
  // The first test guards the subtraction, which would wrap for a number below the first.
  if (number < first || number - first >= count) return -1;
  u64 n = number - first, index;
  // With 3 types of 10 members, type k = 1 and n = 4 give 1 * 10 + 4 = 14 by type, or 4 * 3 + 1 =
  // 13 by number.
  if (h->order == PAK_ORDER_BY_TYPE)
    index = k * static_cast<u64>(count) + n;
  else if (h->order == PAK_ORDER_BY_NUMBER)
    index = n * h->types + k;
  else
    return -1;
  return index < h->count ? static_cast<i32>(index) : -1;
}

// The member's start and size; false when it is not found.
bool PakLocate(char* name, const CONCAT_HEADER* h, MEMHANDLE types, MEMHANDLE offsets, u32* start,
               u32* size) {
  i32 index = PakMemberIndex(name, h, types);
  void* pointer = nullptr;
  if (index < 0 || MemGetPointerFromID(offsets, &pointer) != 0) return false;
  // The table holds ends, so a member starts where the one before it ends. Ends of 100 and 250 put
  // member 1 at 100 with size 150.
  const u8* table = static_cast<const u8*>(pointer);
  *start = index == 0 ? 0 : BytGetU32(table + 4 * (index - 1));
  *size = BytGetU32(table + 4 * index) - *start;
  return true;
}
}  // namespace

u16 PakOpenConcatFile(char* name, size_t name_size, CONCAT_HEADER* header, MEMHANDLE* types,
                      MEMHANDLE* offsets) {
  *header = CONCAT_HEADER{};
  *types = 0;
  *offsets = 0;
  i16 file = 0;
  u16 status = FilOpen(&file, name, name_size, FIL_READ | FIL_FATAL);
  if (status) return status;

  // Filled locally and copied out at the very end, so after a failure the caller's header is still
  // zero.
  CONCAT_HEADER h{};
  u8 raw[PAK_HEADER_SIZE];
  bool valid = FilRead(file, raw, sizeof raw) == static_cast<i32>(sizeof raw);
  if (valid) {
    // Decoded field by field because the file has the u32 at offset 2, where the compiler's struct
    // layout would put padding.
    h = {BytGetU16(raw), BytGetU32(raw + 2), BytGetU16(raw + 6), BytGetU16(raw + 8),
         BytGetU16(raw + 10)};
    valid = h.magic == PAK_MAGIC &&
            (h.layout == PAK_LAYOUT_PLAIN || h.layout == PAK_LAYOUT_NUMBERED) && h.count > 0 &&
            (h.layout == PAK_LAYOUT_PLAIN || h.types > 0);
  }
  u32 entries = h.layout == PAK_LAYOUT_PLAIN ? h.count : h.types;
  // The sizes are 64-bit so that a huge count fails the length test: 0x40000000 members times 4
  // would be 0 in 32 bits. Past that test both sizes fit the u32 casts below.
  u64 type_bytes = static_cast<u64>(entries) * PAK_TYPE_ENTRY_SIZE;
  u64 offset_bytes = static_cast<u64>(h.count) * 4;
  i32 length = FilLength(file);
  valid = valid && length >= 0 &&
          PAK_HEADER_SIZE + type_bytes + offset_bytes <= static_cast<u64>(length);
  if (!valid) {
    FilClose(file);
    return EC_DECRUSHER;
  }

  void* type_data = nullptr;
  status = MemAllocateMemory(static_cast<u32>(type_bytes), types, &type_data, MID_CRUSHER, 0);
  if (status) {
    FilClose(file);
    ErrFatalF("Unable to allocate concatenated file type table memory\n");
    return status;
  }
  u8* type_table = static_cast<u8*>(type_data);
  if (FilRead(file, type_table, static_cast<u32>(type_bytes)) != static_cast<i32>(type_bytes)) {
    FilClose(file);
    MemFreeMemory(types);
    return EC_DECRUSHER;
  }
  for (u32 i = 0; i < entries; ++i) {
    u8* entry = type_table + i * PAK_TYPE_ENTRY_SIZE;
    // Ends both strings inside their own entry, whatever the file holds, so the string calls in
    // the checks and lookups stop there.
    entry[PAK_NAME_SIZE - 1] = 0;
    entry[PAK_EXTENSION_OFFSET + PAK_EXTENSION_SIZE - 1] = 0;
  }

  void* offset_data = nullptr;
  status = MemAllocateMemory(static_cast<u32>(offset_bytes), offsets, &offset_data, MID_CRUSHER, 0);
  if (status) {
    FilClose(file);
    MemFreeMemory(types);
    ErrFatalF("Unable to allocate concatenated file offset table memory\n");
    return status;
  }
  u8* offset_table = static_cast<u8*>(offset_data);
  valid =
      FilRead(file, offset_table, static_cast<u32>(offset_bytes)) == static_cast<i32>(offset_bytes);
  // Closed before the checks, so success and failure both leave no file open.
  FilClose(file);
  if (!valid || !PakTablesValid(h, type_table, offset_table)) {
    MemFreeMemory(types);
    MemFreeMemory(offsets);
    return EC_DECRUSHER;
  }
  *header = h;
  return 0;
}

// Not found is -1 because 0 is the start of the first member. The cast is exact, as the open
// refuses offsets above 0x7FFFFFFF.
i32 PakFindMember(char* name, const CONCAT_HEADER* header, MEMHANDLE types, MEMHANDLE offsets) {
  u32 start = 0, size = 0;
  return PakLocate(name, header, types, offsets, &start, &size) ? static_cast<i32>(start) : -1;
}

i32 PakGetMemberSize(char* name, const CONCAT_HEADER* header, MEMHANDLE types, MEMHANDLE offsets) {
  u32 start = 0, size = 0;
  return PakLocate(name, header, types, offsets, &start, &size) ? static_cast<i32>(size) : -1;
}

MEMHANDLE PakLoadPathFile(u16 path, const char* name) {
  char full[PAK_PATH_SIZE];
  int length = std::snprintf(full, sizeof full, "%s%s", PthGetPath(path), name);
  // snprintf returns the length it needed, so 260 or more means the path was cut; loading that
  // could open another file.
  if (length < 0 || static_cast<u32>(length) >= sizeof full) return 0;
  MEMHANDLE block = 0;
  return FilLoadWhole(full, &block, 0) ? block : 0;
}

u32 PakFindPackedMember(MEMHANDLE block, const char* name, u32* size) {
  *size = 0;
  char packed[12];
  PakMakePackedName(packed, name);
  void* pointer = nullptr;
  // An empty packed name means the name was refused, so there is nothing to search for.
  if (!packed[0] || MemGetPointerFromID(block, &pointer) != 0) return 0;
  const u8* data = static_cast<const u8*>(pointer);
  u32 block_size = MemGetSizeofMemoryBlock(block);
  if (block_size < PAK_PACKED_DIRECTORY) return 0;
  // Readable because the block has been found to hold at least the 20 bytes before the directory.
  u32 count = BytGetU32(data + PAK_PACKED_COUNT_OFFSET);
  if (PAK_PACKED_DIRECTORY + (static_cast<u64>(count) + 1) * PAK_PACKED_ENTRY_SIZE > block_size)
    return 0;
  // Of records with the same name the last one wins. Testing before the decrement lets the
  // unsigned index handle a count of 0.
  for (u32 i = count; i-- > 0;) {
    const u8* entry = data + PAK_PACKED_DIRECTORY + i * PAK_PACKED_ENTRY_SIZE;
    u32 c = 0;
    while (c < 11 && PakUpper(static_cast<char>(entry[c])) == packed[c]) ++c;
    if (c < 11) continue;
    u32 start = BytGetU32(entry + 12);
    // The end is the next record's offset, which is why the size test above asks for count + 1
    // records: 2 members need 20 + 3 * 16 = 68 bytes.
    u32 end = BytGetU32(entry + PAK_PACKED_ENTRY_SIZE + 12);
    if (start > end || end > block_size) return 0;
    *size = end - start;
    return start;
  }
  return 0;
}

// The result points into the block and is good only as long as the block stays in place. Offset 0
// can stand for absent because the file's own head lies there.
void* PakGetMemberPointer(MEMHANDLE block, const char* name, u32* size) {
  u32 offset = PakFindPackedMember(block, name, size);
  void* pointer = nullptr;
  if (offset == 0 || MemGetPointerFromID(block, &pointer) != 0) return nullptr;
  return static_cast<u8*>(pointer) + offset;
}

const char* PakPackName(char out[12], const char* name) {
  out[0] = 0;
  if (std::strlen(name) > PAK_SHORT_NAME_LIMIT)
    return "Cannot handle filename '%s' - too long, paths not handled";
  if (name[0] == 0 || name[0] == '.') return "Filename '%s' has nothing before . (or is 0 length)";
  // Built apart from `out`, which stays empty if a later test refuses the name.
  char packed[12];
  std::memset(packed, ' ', 11);
  packed[11] = 0;
  const char* p = name;
  for (u32 i = 0; i < 8 && *p && *p != '.'; ++i) packed[i] = *p++;
  if (*p) {
    // After at most eight characters the next must be the dot: "HOLE1.BMP" becomes "HOLE1   BMP",
    // while nine characters before the dot are refused here.
    if (*p++ != '.') return "File '%s' is too long.";
    for (u32 i = 8; i < 11 && *p; ++i) packed[i] = *p++;
    if (*p) return "Filename '%s' has extension of >3 chars";
  }
  for (u32 i = 0; i < 11; ++i) out[i] = PakUpper(packed[i]);
  out[11] = 0;
  return nullptr;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The fault text serves as the format, so each text in PakPackName must take exactly one string.
void PakMakePackedName(char out[12], const char* name) {
  const char* fault = PakPackName(out, name);
  if (fault) ErrFatalF(fault, name);
}
#pragma GCC diagnostic pop
