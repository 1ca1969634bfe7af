// The sound library's data files: the table of sample-bank files in "SFX/", the search that
// opens one (relative to the current folder, names matched without regard to case), and the
// cache of loaded data blocks. These files are read through the platform's file system
// directly: the file layer does not count them, retries nothing and polls no sound. Every
// failure is fatal.
#pragma once

#include "core/types.h"
#include "platform/dosfs.h"

enum : u32 {
  SOUND_DATA_FILES = 12,  // PHYSICAL, COMMENTS, AMBIENTS, each at 44100, 22050, 11025, 5512 Hz
  SOUND_BLOCKS = 1024,
  SOUND_BLOCK_IN_USE = 1,
  SOUND_KEY_FILLING = 0xFFFFFFFF,  // the key of a block being filled
};

struct SOUND_BLOCK {
  u8* data;   // heap block
  u32 size;   // bytes
  u32 key;    // the data file it holds
  u32 flags;  // SOUND_BLOCK_IN_USE
};

// The file's path relative to the program folder ("SFX/PHYSICAL.22C"); null for an id outside
// the table.
const char* sound_data_file_path(u32 id);
// Opens the file with a stream mode ("rb"), trying twice; prints
// "Loading file: <path>". A file not found is fatal.
PLT_STREAM* open_data_file(u32 id, const char* mode);
// The block holding the whole file, read once: loading an id again returns the same block.
// A packed file ("CMP1") or a short read is fatal. Null only when a fatal error returned.
SOUND_BLOCK* load_data_file(u32 id);

// Frees every block and empties the cache; the next free slot is the first.
void sound_cache_init();
// A block of size bytes from the heap in the next free slot (key SOUND_KEY_FILLING); a heap
// or the cache that has no room is fatal.
SOUND_BLOCK* sound_alloc_block(u32 size);
void sound_free_block(SOUND_BLOCK* block);
// The lowest slot that may be free (SOUND_BLOCKS when none is); slot n of the cache.
u32 sound_cache_next_free();
SOUND_BLOCK* sound_cache_slot(u32 slot);
