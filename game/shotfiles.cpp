// Temporary shot files and round files (see shotfiles.h).
//
// A temporary file is trusted only when: it holds at least the header, of version 256; a hole
// without entries has offset and bytes 0; a hole with entries starts at or after the header,
// ends inside the file, holds its entry table (12 per entry) and every record inside its
// records (one of size 0 may stand exactly at their end: the mark after a penalty that ends
// the hole); kinds are 0-6 and 10, with records of size 0 for 3, 6 and 10, 2 for 5 and above
// a shot record's header for 0, 1, 2 and 4; no two holes overlap.
#include "game/shotfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "course/course.h"
#include "game/aftershot.h"
#include "game/profile.h"
#include "game/savedrounds.h"
#include "game/shotrecords.h"
#include "platform/clock.h"

namespace {
// The parent "SAVED" has to stay first: SvrCreateSaveFolders makes them in this order, and a
// folder cannot be made before the one that holds it.
const char* const svr_save_folders[] = {"SAVED",         "SAVED\\SHOTS", "SAVED\\GAMES",
                                        "SAVED\\ROUNDS", "SAVED\\TEMP",  "SAVED\\PLAYERS"};
// Bytes and offset alternate with a stride of 8, so the second hole has its bytes at 10 and its
// offset at 14. The 18 pairs end at 2 + 8 * 18 = 146, where the counts start; those end at 182 and
// the rest of the 224 bytes stays zero.
enum : u32 { SVR_AT_BYTES = 2, SVR_AT_OFFSET = 6, SVR_AT_COUNT = 146, SVR_DROPBACK_SIZE = 2 };
// Offsets of the round header's fields.
enum : u32 {
  SVR_RH_NAME = 2,
  SVR_RH_COURSE = 34,
  SVR_RH_TITLE = 38,
  SVR_RH_HOLES = 58,
  SVR_RH_TEES = 60,
  SVR_RH_SCORE = 62,
  SVR_RH_HANDICAP = 64,
  SVR_RH_MULLIGANS = 66,
  SVR_RH_RELOADS = 68,
  SVR_RH_MATCH_TYPE = 70,
  SVR_RH_USE_HANDICAPS = 72,
  // Bytes 74 to 87 belong to no field: the encoder writes zeros there and the decoder skips them.
  SVR_RH_TIME = 88,
};
// The offset within a slot of the four bytes only the older 448-byte slot holds.
enum : u32 { SVR_OLD_SLOT_EXTRA_AT = 304, SVR_OLD_SLOT_EXTRA = 4 };

// Set by SvrReadShotEntry when it reads a drop-back entry and left alone by the other kinds, so it
// can be older than the last entry read.
u16 svr_drop_back_steps = 0;

u16 SvrExists(const char* path) { return FilAccess(path, 4) == 0; }
u16 SvrHasTerminator(const char* text, u32 size) { return std::memchr(text, 0, size) != nullptr; }

// Kinds for which SvrAppendShotEntry must not gather a record and the readers must not look for
// one. SvrEntrySizeFits demands size 0 for the same three, so the two lists have to change
// together.
u16 SvrKindStoresNothing(u32 kind) {
  return kind == SHT_PREVIOUS || kind == SHT_NO_RECORD || kind == SHT_PENALTY_MARK;
}
// Whether an entry's record size suits its kind.
u16 SvrEntrySizeFits(const SHOT_ENTRY& e) {
  switch (e.kind) {
    case SHT_NORMAL:
    case SHT_PICKUP:
    case SHT_PENALTY:
    // Strictly above the header's size, so at least one byte of swing data follows;
    // ShrReadShotRecord refuses a bare header as well.
    case SHT_DROP: return e.size > SHR_HEADER_BYTES;
    case SHT_DROPBACK: return e.size == SVR_DROPBACK_SIZE;
    case SHT_PREVIOUS:
    case SHT_NO_RECORD:
    case SHT_PENALTY_MARK: return e.size == 0;
    // An unknown kind fails the whole file, so a new kind needs its case here before it is
    // written.
    default: return 0;
  }
}

// The hole's data: where its table starts and its entry n (from 0); for checked files only.
u32 SvrTableAt(const SVR_TEMP_HEADER& h, u16 hole) {
  // With offset 224, 324 bytes and 2 entries the table starts at 224 + 324 - 24 = 524. The
  // subtraction is unsigned and would wrap if the bytes were fewer than the table needs, which
  // SvrCheckTempFile rules out.
  return h.offset[hole] + h.bytes[hole] - SVR_ENTRY_BYTES * h.count[hole];
}
// The offset in the returned entry counts from the start of the hole's data, so callers add
// h.offset[hole] to reach the record. Here hole counts from 0, unlike in the public functions.
SHOT_ENTRY SvrEntryAt(const std::vector<u8>& file, const SVR_TEMP_HEADER& h, u16 hole, u32 n) {
  SHOT_ENTRY e;
  SvrDecodeShotEntry(file.data() + SvrTableAt(h, hole) + SVR_ENTRY_BYTES * n, &e);
  return e;
}

void SvrEmptyFile(std::vector<u8>* file, SVR_TEMP_HEADER* h) {
  *h = SVR_TEMP_HEADER{};
  h->version = SVR_TEMP_VERSION;
  // The smallest file that passes the check: a header of 224 bytes whose holes all have count,
  // bytes and offset 0.
  file->assign(SVR_TEMP_HEADER_BYTES, 0);
  SvrEncodeTempHeader(h, file->data());
}

// The slot's file read and checked (a damaged one is fatal): 1, or 0 when there is none.
u16 SvrLoadTempFile(u16 slot, std::vector<u8>* file, SVR_TEMP_HEADER* h, char* path, u32 size) {
  // The path is built before the file is looked for, because callers need it after a 0 too:
  // SvrAppend saves to it and SvrReadShotEntry names it in its error.
  SvrTempPath(slot, path, size);
  if (!SvrExists(path)) return 0;
  u32 checked = 0;
  // SvrCheckTempFile tolerates bytes after the data, as it also checks bytes inside larger
  // buffers. A slot's own file has to end exactly where its data does, hence the comparison of
  // sizes below.
  if (!ShrLoadFileBytes(path, file) ||
      !SvrCheckTempFile(file->data(), static_cast<u32>(file->size()), &checked) ||
      checked != file->size())
    ErrFatal(EC_READ_FILE_NAMED, path);
  SvrDecodeTempHeader(file->data(), h);
  return 1;
}

void SvrSaveTempFile(std::vector<u8>* file, const SVR_TEMP_HEADER& h, const char* path) {
  // The edits made by SvrAddEntry, SvrHoleToEnd and SvrRemoveLastShotEntry change h and the data
  // but not the header bytes in the buffer; this brings them into line before the write.
  SvrEncodeTempHeader(&h, file->data());
  FilReplaceWhole(file->data(), static_cast<u32>(file->size()), path, FIL_BINARY | FIL_FATAL);
}

// Moves a hole's data to the end of the file (where it always is while the hole is played),
// the holes after it closing up.
void SvrHoleToEnd(std::vector<u8>* file, SVR_TEMP_HEADER* h, u16 hole) {
  const u32 at = h->offset[hole], size = h->bytes[hole];
  // An empty hole has nothing to move, and a hole that already ends the file stays where it is.
  if (h->count[hole] == 0 || at + size == file->size()) return;
  // Copied out first, since the erase below destroys these bytes.
  std::vector<u8> data(file->begin() + at, file->begin() + at + size);
  file->erase(file->begin() + at, file->begin() + at + size);
  // With hole A at 224 (312 bytes) and hole B at 536 (150 bytes), moving A lowers B to 224 and
  // puts A at 374. A's own offset equals at, so this loop leaves it alone until it is set below.
  for (u16 i = 0; i < SVR_HOLES; ++i)
    if (h->count[i] && h->offset[i] > at) h->offset[i] -= size;
  h->offset[hole] = static_cast<u32>(file->size());
  file->insert(file->end(), data.begin(), data.end());
}

// The entry with its record appended to the hole in memory (the hole's data last).
void SvrAddEntry(std::vector<u8>* file, SVR_TEMP_HEADER* h, u16 hole, u32 kind,
                 const std::vector<u8>& record) {
  // The steps below add and cut at the end of the buffer, which is right only when this hole's
  // data is last.
  SvrHoleToEnd(file, h, hole);
  const u32 n = h->count[hole];
  std::vector<u8> table;
  if (n == 0) {
    // The hole's first entry: its data begins at the present end, which is 224 in an empty file.
    h->offset[hole] = static_cast<u32>(file->size());
  } else {
    // The table must stay behind the records, so it is lifted off, the new record goes in its
    // place, and the table returns one entry longer.
    table.assign(file->end() - SVR_ENTRY_BYTES * n, file->end());
    file->resize(file->size() - SVR_ENTRY_BYTES * n);
  }
  // With the table gone the buffer ends at the last record, so the difference is the total of the
  // hole's earlier records: after one record of 300 bytes the next has offset 300.
  SHOT_ENTRY e{static_cast<u32>(record.size()), static_cast<u32>(file->size() - h->offset[hole]),
               kind};
  file->insert(file->end(), record.begin(), record.end());
  table.resize(table.size() + SVR_ENTRY_BYTES);
  SvrEncodeShotEntry(&e, table.data() + SVR_ENTRY_BYTES * n);
  file->insert(file->end(), table.begin(), table.end());
  // A penalty with a record of 300 bytes brings a new hole to 312 bytes and its mark to 324; the
  // mark has size 0 and offset 300, exactly the end of the records.
  h->bytes[hole] += e.size + SVR_ENTRY_BYTES;
  h->count[hole] = static_cast<u16>(n + 1);
}

// Appends entries of one stroke (a penalty's with its mark) and saves the file once.
u16 SvrAppend(u16 slot, u16 hole, u32 kind, const std::vector<u8>& record) {
  // Checked before anything is loaded; a hole outside 1 to 18 is ignored and still gives 0.
  if (hole < 1 || hole > SVR_HOLES) return 0;
  std::vector<u8> file;
  SVR_TEMP_HEADER h;
  char path[32];
  // The first stroke in a slot finds no file and starts from the empty one, which reaches the disk
  // with the save below.
  if (!SvrLoadTempFile(slot, &file, &h, path, sizeof path)) SvrEmptyFile(&file, &h);
  SvrAddEntry(&file, &h, static_cast<u16>(hole - 1), kind, record);
  // Both entries are added in memory before the one save, so the file is not written with a
  // penalty that lacks its mark.
  if (kind == SHT_PENALTY) SvrAddEntry(&file, &h, static_cast<u16>(hole - 1), SHT_PENALTY_MARK, {});
  SvrSaveTempFile(&file, h, path);
  return 0;
}
}  // namespace

// A folder that cannot be made does not stop the loop: the others are still tried, and the failure
// shows in the status at the end.
u16 SvrCreateSaveFolders() {
  u16 status = 0;
  for (const char* folder : svr_save_folders)
    if (FilAccess(folder, 4) != 0 && FilMakeDirectory(folder) != 0) status = EC_SAVE_DIRS;
  return status;
}

void SvrEncodeTempHeader(const SVR_TEMP_HEADER* h, u8 out[SVR_TEMP_HEADER_BYTES]) {
  // Clears the unused tail too, so equal headers give equal bytes.
  std::memset(out, 0, SVR_TEMP_HEADER_BYTES);
  BytPutU16(out, h->version);
  for (u32 i = 0; i < SVR_HOLES; ++i) {
    BytPutU32(out + SVR_AT_BYTES + 8 * i, h->bytes[i]);
    BytPutU32(out + SVR_AT_OFFSET + 8 * i, h->offset[i]);
    BytPutU16(out + SVR_AT_COUNT + 2 * i, h->count[i]);
  }
}

// Decoding checks nothing; the values may be used as positions once SvrCheckTempFile has accepted
// the same bytes.
void SvrDecodeTempHeader(const u8 in[SVR_TEMP_HEADER_BYTES], SVR_TEMP_HEADER* h) {
  h->version = BytGetU16(in);
  for (u32 i = 0; i < SVR_HOLES; ++i) {
    h->bytes[i] = BytGetU32(in + SVR_AT_BYTES + 8 * i);
    h->offset[i] = BytGetU32(in + SVR_AT_OFFSET + 8 * i);
    h->count[i] = BytGetU16(in + SVR_AT_COUNT + 2 * i);
  }
}

void SvrEncodeShotEntry(const SHOT_ENTRY* e, u8 out[SVR_ENTRY_BYTES]) {
  BytPutU32(out, e->size);
  BytPutU32(out + 4, e->offset);
  BytPutU32(out + 8, e->kind);
}

void SvrDecodeShotEntry(const u8 in[SVR_ENTRY_BYTES], SHOT_ENTRY* e) {
  e->size = BytGetU32(in);
  e->offset = BytGetU32(in + 4);
  e->kind = BytGetU32(in + 8);
}

void SvrEncodeRoundHeader(const ROUND_FILE_HEADER* h, u8 out[SVR_ROUND_HEADER_BYTES]) {
  std::memset(out, 0, SVR_ROUND_HEADER_BYTES);
  BytPutU16(out, h->version);
  std::memcpy(out + SVR_RH_NAME, h->player_name, sizeof h->player_name);
  BytPutU32(out + SVR_RH_COURSE, h->course);
  std::memcpy(out + SVR_RH_TITLE, h->course_title, sizeof h->course_title);
  BytPutU16(out + SVR_RH_HOLES, h->holes);
  BytPutU16(out + SVR_RH_TEES, h->tees);
  // Negative scores survive the cast: -3 is stored as 65533, and BytGetI16 in the decoder turns it
  // back into -3.
  BytPutU16(out + SVR_RH_SCORE, static_cast<u16>(h->running_score));
  BytPutU16(out + SVR_RH_HANDICAP, static_cast<u16>(h->handicap));
  BytPutU16(out + SVR_RH_MULLIGANS, h->mulligans_used);
  BytPutU16(out + SVR_RH_RELOADS, h->reload_count);
  BytPutU16(out + SVR_RH_MATCH_TYPE, h->match_type);
  BytPutU16(out + SVR_RH_USE_HANDICAPS, h->use_handicaps);
  BytPutU32(out + SVR_RH_TIME, h->time);
}

void SvrDecodeRoundHeader(const u8 in[SVR_ROUND_HEADER_BYTES], ROUND_FILE_HEADER* h) {
  h->version = BytGetU16(in);
  // Copied at full width with no search for a terminator; SvrCheckRoundHeader makes that test
  // before the text is handed on.
  std::memcpy(h->player_name, in + SVR_RH_NAME, sizeof h->player_name);
  h->course = BytGetU32(in + SVR_RH_COURSE);
  std::memcpy(h->course_title, in + SVR_RH_TITLE, sizeof h->course_title);
  h->holes = BytGetU16(in + SVR_RH_HOLES);
  h->tees = BytGetU16(in + SVR_RH_TEES);
  h->running_score = BytGetI16(in + SVR_RH_SCORE);
  h->handicap = BytGetI16(in + SVR_RH_HANDICAP);
  h->mulligans_used = BytGetU16(in + SVR_RH_MULLIGANS);
  h->reload_count = BytGetU16(in + SVR_RH_RELOADS);
  h->match_type = BytGetU16(in + SVR_RH_MATCH_TYPE);
  h->use_handicaps = BytGetU16(in + SVR_RH_USE_HANDICAPS);
  h->time = BytGetU32(in + SVR_RH_TIME);
}

// Offsets 224 (312 bytes) and 536 (150 bytes) give 536 + 150 - 224 = 462. The hole with the
// largest offset is also the one that ends last only when no holes overlap, so the header must
// have passed that test first.
u32 SvrTempDataSize(const SVR_TEMP_HEADER* h) {
  u16 last = 0;
  for (u16 i = 1; i < SVR_HOLES; ++i)
    if (h->offset[i] > h->offset[last]) last = i;
  // Empty holes have offset 0, so a largest offset below the header means that no hole has data.
  if (h->offset[last] < SVR_TEMP_HEADER_BYTES) return 0;
  return h->offset[last] + h->bytes[last] - SVR_TEMP_HEADER_BYTES;
}

u16 SvrCheckTempFile(const u8* bytes, u32 length, u32* size) {
  if (length < SVR_TEMP_HEADER_BYTES) return 0;
  SVR_TEMP_HEADER h;
  SvrDecodeTempHeader(bytes, &h);
  if (h.version != SVR_TEMP_VERSION) return 0;
  u16 order[SVR_HOLES], used = 0;
  for (u16 i = 0; i < SVR_HOLES; ++i) {
    // Widened to 64 bits so that the sums below cannot wrap: an offset near the top of 32 bits
    // plus a small size would otherwise come out small and pass.
    const u64 at = h.offset[i], hole_bytes = h.bytes[i], n = h.count[i];
    if (n == 0) {
      if (at != 0 || hole_bytes != 0) return 0;
      continue;
    }
    // The last test must come before the subtraction below, which would wrap to a huge record area
    // if the table were larger than the hole.
    if (at < SVR_TEMP_HEADER_BYTES || at + hole_bytes > length || hole_bytes < SVR_ENTRY_BYTES * n)
      return 0;
    const u64 records = hole_bytes - SVR_ENTRY_BYTES * n;
    for (u32 k = 0; k < n; ++k) {
      SHOT_ENTRY e;
      SvrDecodeShotEntry(bytes + at + records + SVR_ENTRY_BYTES * k, &e);
      // Using > rather than >= lets an entry of size 0 stand exactly at the end of the records,
      // where a closing penalty mark has its offset.
      if (!SvrEntrySizeFits(e) || u64{e.offset} + e.size > records) return 0;
    }
    order[used++] = i;
  }
  // In order of offset each hole need only be compared with its neighbour. Holes may lie in any
  // order, since SvrHoleToEnd puts the one last changed at the end.
  std::sort(order, order + used, [&h](u16 a, u16 b) { return h.offset[a] < h.offset[b]; });
  // Only overlap is refused; a gap between two holes passes and counts towards the size.
  for (u16 k = 1; k < used; ++k)
    if (u64{h.offset[order[k - 1]]} + h.bytes[order[k - 1]] > h.offset[order[k]]) return 0;
  *size = SVR_TEMP_HEADER_BYTES + SvrTempDataSize(&h);
  return 1;
}

void SvrTempPath(u16 slot, char* out, u32 out_size) {
  std::snprintf(out, out_size, "SAVED\\TEMP\\PLR%05u.TMP", slot);
}

u16 SvrAppendShotEntry(u16 slot, u16 hole, u16 kind) {
  std::vector<u8> record;
  // The record is built from the game's present state, so the call has to come while that state
  // still describes the stroke being logged.
  if (!SvrKindStoresNothing(kind)) ShrWriteShotRecord(&record);
  return SvrAppend(slot, hole, kind, record);
}

u16 SvrAppendDropBackEntry(u16 slot, u16 hole, u16 steps) {
  std::vector<u8> record(SVR_DROPBACK_SIZE);
  BytPutU16(record.data(), steps);
  return SvrAppend(slot, hole, SHT_DROPBACK, record);
}

u16 SvrRemoveLastShotEntry(u16 slot, u16 hole) {
  std::vector<u8> file;
  SVR_TEMP_HEADER h;
  char path[32];
  if (hole < 1 || hole > SVR_HOLES || !SvrLoadTempFile(slot, &file, &h, path, sizeof path))
    return 0;
  const u16 i = static_cast<u16>(hole - 1);
  // Counted over all holes, because the file is deleted only when the entry to be taken back is
  // the last one in it.
  u32 entries = 0;
  for (u16 count : h.count) entries += count;
  // Must come before the test for a single entry: that entry may belong to another hole, and the
  // file would then be deleted with it.
  if (h.count[i] == 0) return 0;
  if (entries == 1) {
    FilDelete(path);
    return 0;
  }
  // As in SvrAddEntry, the cuts below work at the end of the buffer. A penalty's mark is an entry
  // of its own, so one call takes back the mark and a second the penalty.
  SvrHoleToEnd(&file, &h, i);
  if (h.count[i] == 1) {
    file.resize(file.size() - h.bytes[i]);
    // The check demands offset and bytes 0 for a hole without entries; leaving either set would
    // make the next load fail.
    h.bytes[i] = h.offset[i] = h.count[i] = 0;
  } else {
    const u32 n = h.count[i];
    // Read before the table is cut off, since its size says how much of the records must go.
    const SHOT_ENTRY last = SvrEntryAt(file, h, i, n - 1);
    std::vector<u8> table(file.end() - SVR_ENTRY_BYTES * n, file.end() - SVR_ENTRY_BYTES);
    // SvrAddEntry stores records in entry order, so the last one lies just before the table. With
    // records of 300 and 2 bytes the hole has 326 bytes: 24 + 2 are cut and 12 of table put back,
    // leaving 312.
    file.resize(file.size() - SVR_ENTRY_BYTES * n - last.size);
    file.insert(file.end(), table.begin(), table.end());
    h.bytes[i] -= last.size + SVR_ENTRY_BYTES;
    h.count[i] = static_cast<u16>(n - 1);
  }
  SvrSaveTempFile(&file, h, path);
  return 0;
}

u16 SvrReadShotEntry(u16 slot, u16 hole, u16 entry, u16* kind) {
  std::vector<u8> file;
  SVR_TEMP_HEADER h;
  char path[32];
  // A missing file is fatal here, while SvrReadSwingStart simply answers 0 for it.
  if (!SvrLoadTempFile(slot, &file, &h, path, sizeof path)) ErrFatalF("Failed to open %s\n", path);
  // The hole is tested first so that count is not indexed outside its 18 places.
  if (hole < 1 || hole > SVR_HOLES || entry < 1 || entry > h.count[hole - 1])
    ErrFatal(EC_READ_FILE_NAMED, path);
  const u16 i = static_cast<u16>(hole - 1);
  const SHOT_ENTRY e = SvrEntryAt(file, h, i, entry - 1u);
  const u8* record = file.data() + h.offset[i] + e.offset;
  *kind = static_cast<u16>(e.kind);
  if (e.kind == SHT_DROPBACK) {
    svr_drop_back_steps = BytGetU16(record);
    return 0;
  }
  // The caller learns the kind and nothing else changes, the kept drop-back steps included.
  if (SvrKindStoresNothing(e.kind)) return 0;
  // This changes the game itself: ball, club, weather, aim and swing are set from the record.
  return ShrReadShotRecord(record, e.size);
}

u16 SvrReadSwingStart(u16 slot, u16 hole, u16 entry, i32 out[3]) {
  std::vector<u8> file;
  SVR_TEMP_HEADER h;
  char path[32];
  if (!SvrLoadTempFile(slot, &file, &h, path, sizeof path)) return 0;
  if (hole < 1 || hole > SVR_HOLES || entry < 1 || entry > h.count[hole - 1]) return 0;
  const u16 i = static_cast<u16>(hole - 1);
  const SHOT_ENTRY e = SvrEntryAt(file, h, i, entry - 1u);
  // A drop back's record is two bytes of steps and the empty kinds have none, so neither holds a
  // header to decode.
  if (e.kind == SHT_DROPBACK || SvrKindStoresNothing(e.kind) || e.size < SHR_HEADER_BYTES)
    return 0;
  SHOT_RECORD_HEADER record;
  // Decoded into a local, so the game's state stays as it was, unlike with SvrReadShotEntry.
  ShrDecodeHeader(file.data() + h.offset[i] + e.offset, &record);
  std::memcpy(out, record.start, sizeof record.start);
  return 1;
}

u16 SvrGetDropBackSteps() { return svr_drop_back_steps; }

void SvrDeleteTempFiles() {
  for (u16 slot = 0; slot < PLR_SLOTS; ++slot) {
    char path[32];
    SvrTempPath(slot, path, sizeof path);
    if (SvrExists(path)) FilDelete(path);
  }
}

void SvrCopyTempData(std::vector<u8>* out, u16 slot) {
  std::vector<u8> file;
  SVR_TEMP_HEADER h;
  char path[32];
  // A slot without a file still contributes 224 bytes, because SvrCheckRoundFile expects a
  // temporary file at the end of each round file.
  if (!SvrLoadTempFile(slot, &file, &h, path, sizeof path)) SvrEmptyFile(&file, &h);
  out->insert(out->end(), file.begin(), file.end());
}

u16 SvrRestoreTempData(const u8* bytes, u32 length, u16 slot, u32* used) {
  u32 size = 0;
  if (!SvrCheckTempFile(bytes, length, &size)) return EC_READ_FILE_NAMED;
  char path[32];
  SvrTempPath(slot, path, sizeof path);
  // Writes size bytes, not length: the input may run on past the temporary file, and
  // SvrLoadTempFile refuses a file with anything after its data.
  FilReplaceWhole(bytes, size, path, FIL_BINARY | FIL_FATAL);
  *used = size;
  return 0;
}

void SvrRoundPath(u16 number, char* out, u32 out_size) {
  std::snprintf(out, out_size, "SAVED\\ROUNDS\\RND%05u.RND", number);
}

void PlrWriteRoundSlot(std::vector<u8>* out, const PLAYER_SLOT* slot, u16 flag) {
  // The strokes are cleared in a copy so that the player's live slot keeps them.
  PLAYER_SLOT copy = *slot;
  if (flag == 1) std::memset(copy.strokes, 0, sizeof copy.strokes);
  // Kept as an index because the resize may move the vector's storage.
  const size_t at = out->size();
  out->resize(at + PLR_SLOT_BYTES);
  PlrEncodeSlot(&copy, out->data() + at);
}

u16 PlrReadRoundSlot(const u8 bytes[PLR_SLOT_BYTES], PLAYER_SLOT* out) {
  return PlrDecodeSlot(bytes, out);
}

u16 PlrReadOldRoundSlot(const u8 bytes[SVR_OLD_SLOT_READ], PLAYER_SLOT* out, u32* used) {
  // After a slot of 444 bytes the temporary file starts here, and its version word, 256, is not
  // zero. Two zero words therefore mean the last four bytes of a 448-byte slot.
  if (BytGetU16(bytes + PLR_SLOT_BYTES) != 0 || BytGetU16(bytes + PLR_SLOT_BYTES + 2) != 0) {
    *used = PLR_SLOT_BYTES;
    return PlrDecodeSlot(bytes, out);
  }
  u8 slot[PLR_SLOT_BYTES];
  std::memcpy(slot, bytes, SVR_OLD_SLOT_EXTRA_AT);
  // Bytes 308 to 447 move down to 304 to 443, which drops the extra four and gives the layout
  // PlrDecodeSlot takes.
  std::memcpy(slot + SVR_OLD_SLOT_EXTRA_AT, bytes + SVR_OLD_SLOT_EXTRA_AT + SVR_OLD_SLOT_EXTRA,
              PLR_SLOT_BYTES - SVR_OLD_SLOT_EXTRA_AT);
  *used = SVR_OLD_SLOT_BYTES;
  return PlrDecodeSlot(slot, out);
}

u16 SvrWriteRound() {
  char path[32];
  // Wider than the u16 file number on purpose: a u16 could not pass 65535, so with every number
  // taken the loop would not end.
  u32 number = 1;
  for (; number <= SVR_MAX_ROUNDS; ++number) {
    SvrRoundPath(static_cast<u16>(number), path, sizeof path);
    if (!SvrExists(path)) break;
  }
  // With every number taken the status is 0 as after a save; the message is the only sign.
  if (number > SVR_MAX_ROUNDS) {
    std::fprintf(stderr, "Every round file number is taken: the round was not saved\n");
    return 0;
  }
  const PLAYER_SLOT* slot = PlrCurrentSlot();
  ROUND_FILE_HEADER h{};
  h.version = SVR_ROUND_VERSION;
  std::memcpy(h.player_name, slot->profile.name, sizeof h.player_name);
  h.course = CrsGetCurrentCourse();
  // At most 19 characters are copied into the zeroed header, so the terminator that
  // SvrCheckRoundHeader asks for is there. Without a title the field stays empty.
  if (const char* title = CrsGetCourseTitle(0))
    std::memcpy(h.course_title, title, strnlen(title, SVR_ROUND_TITLE_BYTES - 1));
  h.holes = GopGetOption(GOP_NUMBER_OF_HOLES);
  h.tees = GopGetOption(GOP_TEES);
  h.running_score = slot->running_score;
  h.handicap = static_cast<i16>(PlrGetAttribute(8, 0));
  h.mulligans_used = slot->mulligans_used;
  h.reload_count = slot->reload_count;
  h.match_type = GopGetOption(GOP_MATCH_TYPE);
  h.use_handicaps = GopGetOption(GOP_USE_HANDICAPS);
  h.time = PltWallClock();

  // The set-up goes in at 92 and the slot is appended behind it. Readers look for the slot at 220,
  // so the set-up has to fill 128 bytes.
  std::vector<u8> bytes(SVR_ROUND_HEADER_BYTES + GOP_SETUP_BYTES);
  SvrEncodeRoundHeader(&h, bytes.data());
  GopEncodeCurrentSetup(1, bytes.data() + SVR_ROUND_SETUP_AT);
  // The two appends must keep this order: 444 bytes of slot from 220 put the temporary file at
  // 664.
  PlrWriteRoundSlot(&bytes, slot, 1);
  SvrCopyTempData(&bytes, PlrGetCurrentIndex());
  FilReplaceWhole(bytes.data(), static_cast<u32>(bytes.size()), path, FIL_BINARY | FIL_FATAL);
  SvrSetRescanNeeded();
  return 0;
}

u16 SvrCheckRoundHeader(const u8* bytes, u32 length, ROUND_FILE_HEADER* out) {
  if (length < SVR_ROUND_HEADER_BYTES) return EC_READ_FILE_NAMED;
  // Decoded into a local, so out is untouched when the header is refused.
  ROUND_FILE_HEADER h;
  SvrDecodeRoundHeader(bytes, &h);
  if (h.version > SVR_ROUND_VERSION || !SvrHasTerminator(h.player_name, sizeof h.player_name) ||
      !SvrHasTerminator(h.course_title, sizeof h.course_title))
    return EC_READ_FILE_NAMED;
  *out = h;
  return 0;
}

u16 SvrReadRoundHeader(const char* path, ROUND_FILE_HEADER* out) {
  char name[64];
  std::snprintf(name, sizeof name, "%s", path);
  i16 file = 0;
  FilOpen(&file, name, FIL_READ | FIL_BINARY | FIL_FATAL);
  u8 bytes[SVR_ROUND_HEADER_BYTES];
  const i32 got = FilRead(file, bytes, sizeof bytes);
  FilClose(file);
  // A short read reaches the check as a short length and is refused there; a negative result
  // counts as 0 bytes.
  return SvrCheckRoundHeader(bytes, got < 0 ? 0 : static_cast<u32>(got), out);
}

u16 SvrCheckRoundFile(const u8* bytes, u32 length, SVR_ROUND_FILE* out) {
  // The parts are gathered in a local and copied out at the end, so a refused file leaves out as
  // it was.
  SVR_ROUND_FILE r{};
  if (SvrCheckRoundHeader(bytes, length, &r.header) ||
      length < SVR_ROUND_SETUP_AT + GOP_SETUP_BYTES)
    return EC_READ_FILE_NAMED;
  GopDecodeSetup(bytes + SVR_ROUND_SETUP_AT, &r.setup);
  if (!GopCheckSetup(&r.setup)) return EC_READ_FILE_NAMED;
  u32 slot_bytes = PLR_SLOT_BYTES;
  if (r.header.version <= SVR_OLD_ROUND_VERSION) {
    // The 668 bytes are a 444-byte slot and the 224-byte header of a temporary file. A file with
    // the longer slot is longer still, so no valid file fails this test.
    if (length < SVR_ROUND_SLOT_AT + SVR_OLD_SLOT_READ ||
        PlrReadOldRoundSlot(bytes + SVR_ROUND_SLOT_AT, &r.slot, &slot_bytes))
      return EC_READ_FILE_NAMED;
  } else if (length < SVR_ROUND_SLOT_AT + PLR_SLOT_BYTES ||
             PlrReadRoundSlot(bytes + SVR_ROUND_SLOT_AT, &r.slot)) {
    return EC_READ_FILE_NAMED;
  }
  // Gives 664, or 668 after a 448-byte slot, so callers must use this value instead of the
  // constant.
  r.temp_at = SVR_ROUND_SLOT_AT + slot_bytes;
  // The temporary file has to fill the rest of the round file exactly; bytes left over refuse the
  // whole.
  if (!SvrCheckTempFile(bytes + r.temp_at, length - r.temp_at, &r.temp_size) ||
      r.temp_at + r.temp_size != length)
    return EC_READ_FILE_NAMED;
  *out = r;
  return 0;
}

void SvrReadRoundFile(u16 number, SVR_ROUND_FILE* out, std::vector<u8>* bytes) {
  char path[32];
  SvrRoundPath(number, path, sizeof path);
  // The bytes stay with the caller, who needs them to reach the temporary file at temp_at.
  if (!ShrLoadFileBytes(path, bytes)) ErrFatalF("Failed to open %s\n", path);
  if (SvrCheckRoundFile(bytes->data(), static_cast<u32>(bytes->size()), out))
    ErrFatal(EC_READ_FILE_NAMED, path);
}

void SvrResetModule() { svr_drop_back_steps = 0; }
