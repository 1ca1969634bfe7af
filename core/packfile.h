// Containers of many small files: concatenated files (an index ".IND" naming the members of a
// data file ".CMP" laid end to end) and packed directories (one file loaded whole, with a
// directory of 8.3 names at its head).
#pragma once

#include <cstddef>

#include "core/types.h"

// The index file: a 12-byte header, a table of 266-byte type entries, then N u32 end offsets.
enum : u16 {
  PAK_MAGIC = 256,
  PAK_LAYOUT_PLAIN = 0xFF00,     // one type entry per member, by name
  PAK_LAYOUT_NUMBERED = 0x00FF,  // T series of the same numbers, one per extension
  PAK_ORDER_BY_TYPE = 0x00FF,    // numbered: every member of the first type, then the next
  PAK_ORDER_BY_NUMBER = 0x0FF0,  // numbered: each number's members of every type in turn
};
enum : u32 {
  PAK_HEADER_SIZE = 12,
  PAK_TYPE_ENTRY_SIZE = 266,
  PAK_NAME_SIZE = 255,  // at offset 0 of a type entry
  PAK_EXTENSION_OFFSET = 255,
  PAK_EXTENSION_SIZE = 5,
  PAK_DIGITS_OFFSET = 260,  // u16
  PAK_COUNT_OFFSET = 262,   // u32
};

struct CONCAT_HEADER {
  u16 magic;
  u32 count;   // N, the members in the offset table
  u16 layout;  // PAK_LAYOUT_*
  u16 types;   // numbered: T
  u16 order;   // numbered: PAK_ORDER_*
};

// Reads the index (a missing file is fatal): 0, or EC_DECRUSHER when it is not a valid index.
// The two tables stay as stored (little-endian; the names and extensions of the type entries
// forced NUL-terminated), in MID_CRUSHER blocks the caller frees. Valid means: tables that fit
// the file, at least one member (numbered: at least one type, a digit count from 1 to the
// length of the first name, and every type's count times T within N) and end offsets that
// never decrease and stay below 2^31.
u16 PakOpenConcatFile(char* name, size_t name_size, CONCAT_HEADER* header, MEMHANDLE* types,
                      MEMHANDLE* offsets);
// A member's start offset in the data file, or -1. In the numbered layout the name is
// upper-cased in place.
i32 PakFindMember(char* name, const CONCAT_HEADER* header, MEMHANDLE types, MEMHANDLE offsets);
// A member's size in bytes, or -1 (the name is treated as by PakFindMember).
i32 PakGetMemberSize(char* name, const CONCAT_HEADER* header, MEMHANDLE types, MEMHANDLE offsets);

template <size_t N>
u16 PakOpenConcatFile(char (&name)[N], CONCAT_HEADER* header, MEMHANDLE* types,
                      MEMHANDLE* offsets) {
  return PakOpenConcatFile(name, N, header, types, offsets);
}

// A file of a data folder (PTH_*) loaded whole; 0 when it cannot be loaded.
MEMHANDLE PakLoadPathFile(u16 path, const char* name);

// Packed directory: u32 member count N at offset 8, then from offset 20 N + 1 records of an
// 11-character name, a byte not read and the u32 offset of the member in the file; the last
// record holds only the end of the last member.
enum : u32 { PAK_PACKED_COUNT_OFFSET = 8, PAK_PACKED_DIRECTORY = 20, PAK_PACKED_ENTRY_SIZE = 16 };

// The member's offset in the block and its size, searching from the last record down; 0 when
// it is absent, or when the directory or the member's offsets do not fit the block.
u32 PakFindPackedMember(MEMHANDLE block, const char* name, u32* size);
void* PakGetMemberPointer(MEMHANDLE block, const char* name, u32* size);

// The 11-character form of an 8.3 name: eight characters of name and three of extension, each
// padded with blanks, upper case. A name that breaks the form is a fatal error (out is then
// empty).
void PakMakePackedName(char out[12], const char* name);
// The same without the fatal error: null on success, else the text of the fault, a format
// taking the name.
const char* PakPackName(char out[12], const char* name);
