/*
 * Opens the sample-bank files and keeps the loaded ones in a fixed table of heap blocks.
 * load_data_file looks in the table first, then opens the file, checks its tag and length, takes a
 * block from sound_alloc_block and gives it the file's id once it is filled. Allocation and
 * freeing share sound_next_free, and every slot below it is in use. Failures go to ErrFatalF, and
 * the functions still return null in case that call comes back.
 */
#include "audio/datafile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error.h"

namespace {
const char* const sound_data_files[SOUND_DATA_FILES] = {
    "SFX/PHYSICAL.44C", "SFX/PHYSICAL.22C", "SFX/PHYSICAL.11C", "SFX/PHYSICAL.5C",
    "SFX/COMMENTS.44C", "SFX/COMMENTS.22C", "SFX/COMMENTS.11C", "SFX/COMMENTS.5C",
    "SFX/AMBIENTS.44C", "SFX/AMBIENTS.22C", "SFX/AMBIENTS.11C", "SFX/AMBIENTS.5C",
};
// Larger files are refused before any block is taken for them.
const i64 sound_max_file_size = 0x7FFFFFFF;

SOUND_BLOCK sound_blocks[SOUND_BLOCKS];
u32 sound_next_free = 0;
}  // namespace

const char* sound_data_file_path(u32 id) {
  return id < SOUND_DATA_FILES ? sound_data_files[id] : nullptr;
}

PLT_STREAM* open_data_file(u32 id, const char* mode) {
  if (id >= SOUND_DATA_FILES) {
    ErrFatalF("Unknown sound data file %u", static_cast<unsigned>(id));
    return nullptr;
  }
  const char* path = sound_data_files[id];
  PLT_STREAM* stream = nullptr;
  for (int attempt = 0; attempt < 2 && !stream; ++attempt) stream = PltFOpen(path, mode);
  if (!stream) {
    ErrFatalF("Unable to find file %s", path);
    return nullptr;
  }
  std::printf("Loading file: %s\n", path);
  return stream;
}

SOUND_BLOCK* load_data_file(u32 id) {
  // A freed slot keeps its old key, so the in-use flag has to be tested as well.
  for (SOUND_BLOCK& block : sound_blocks)
    if ((block.flags & SOUND_BLOCK_IN_USE) && block.key == id) return &block;
  PLT_STREAM* stream = open_data_file(id, "rb");
  if (!stream) return nullptr;
  const char* path = sound_data_files[id];
  char tag[4] = {};
  // A file shorter than the tag does not count as packed and goes on to be loaded.
  if (PltFRead(tag, sizeof tag, stream) == sizeof tag && std::memcmp(tag, "CMP1", 4) == 0) {
    PltFClose(stream);
    ErrFatalF("Packed sound file not supported: %s", path);
    return nullptr;
  }
  const i64 length = PltFSeek(stream, 0, 2) == 0 ? PltFTell(stream) : -1;
  // The last seek returns to the start, because the tag test has already moved the stream.
  if (length < 0 || length > sound_max_file_size || PltFSeek(stream, 0, 0) != 0) {
    PltFClose(stream);
    ErrFatalF("Unable to read file %s", path);
    return nullptr;
  }
  SOUND_BLOCK* block = sound_alloc_block(static_cast<u32>(length));
  if (!block) {
    PltFClose(stream);
    return nullptr;
  }
  const bool read = PltFRead(block->data, block->size, stream) == block->size;
  PltFClose(stream);
  if (!read) {
    sound_free_block(block);
    ErrFatalF("Unable to read file %s", path);
    return nullptr;
  }
  // Set last: until here the key is SOUND_KEY_FILLING, which matches no id of the file table.
  block->key = id;
  return block;
}

// Pointers into the blocks, those in registered sample records included, are invalid afterwards.
void sound_cache_init() {
  for (SOUND_BLOCK& block : sound_blocks) {
    std::free(block.data);
    block = SOUND_BLOCK{nullptr, 0, 0, 0};
  }
  sound_next_free = 0;
}

SOUND_BLOCK* sound_alloc_block(u32 size) {
  // A zero size still takes a heap block, so that a slot in use always holds one.
  u8* data =
      sound_next_free < SOUND_BLOCKS ? static_cast<u8*>(std::malloc(size ? size : 1)) : nullptr;
  // Covers a full table as well as a failed malloc.
  if (!data) {
    ErrFatalF("Out of memory: unable to allocate %u bytes", static_cast<unsigned>(size));
    return nullptr;
  }
  SOUND_BLOCK* block = &sound_blocks[sound_next_free];
  *block = SOUND_BLOCK{data, size, SOUND_KEY_FILLING, SOUND_BLOCK_IN_USE};
  // With slots 0 to 4 taken and 2 freed, the next block goes into 2 and the mark then moves on to
  // 5.
  while (sound_next_free < SOUND_BLOCKS &&
         (sound_blocks[sound_next_free].flags & SOUND_BLOCK_IN_USE))
    ++sound_next_free;
  return block;
}

void sound_free_block(SOUND_BLOCK* block) {
  // Null and pointers outside the table are ignored.
  if (!block || block < sound_blocks || block >= sound_blocks + SOUND_BLOCKS) return;
  std::free(block->data);
  block->data = nullptr;
  block->flags = 0;
  const u32 slot = static_cast<u32>(block - sound_blocks);
  // Only a lower slot moves the mark, which keeps it at the first free one.
  if (slot < sound_next_free) sound_next_free = slot;
}

u32 sound_cache_next_free() { return sound_next_free; }

SOUND_BLOCK* sound_cache_slot(u32 slot) {
  return slot < SOUND_BLOCKS ? &sound_blocks[slot] : nullptr;
}
