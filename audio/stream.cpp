/*
 * Plays one ADPCM file at a time through a looping ring buffer, with its state held in `stream`.
 * SndPlayStream opens and checks the file, decodes the first block and starts the buffer;
 * SndStreamService must then be called regularly, and adds at most one block per call.
 * StreamAdvance follows each decoded block, steps through the file's two parts and sets the stop
 * position once the last pass is read. SndQueueStream swaps the file between passes while the ring
 * plays on.
 */
#include "audio/stream.h"

#include <cstring>
#include <vector>

#include "audio/adpcm.h"
#include "audio/dsound.h"
#include "audio/effects.h"
#include "audio/voices.h"
#include "core/error.h"
#include "core/files.h"
#include "core/options.h"
#include "core/soundhook.h"
#include "platform/audio.h"

namespace {
const f32 stream_target_normal = 4.0f, stream_target_low_latency = 1.5f;
const u32 stream_name_size = 128;

struct SOUND_STREAM {
  std::vector<u32> read_buffer;  // one block as read, in whole words
  u32 section, counter;
  u32 count[2], size[2];
  i32 write_position;
  u32 end_pending;
  i32 end_position, stop_position;
  i32 loop_count;  // -1 forever, 1 once more, 0 the last pass has been read
  i16 file;        // -1 none
  u16 kind, limit_ahead;
  u32 buffer;
};

// Handle 0 counts as open and 0 is a real ring position, so file and end_position use -1 for none.
const SOUND_STREAM stream_closed = {{}, 0, 0, {0, 0}, {0, 0}, 0, 0, -1, 0, 0, -1, 0, 0, 0};
SOUND_STREAM stream = stream_closed;
char stream_name[stream_name_size];
bool stream_busy = false;
u32 stream_carry = 0;  // the decoder state from the first piece of a split block
f32 stream_target = stream_target_normal;
u32 stream_refills = 0;

u32 Get32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

bool StreamReady() { return sound_is_started() && SndIsAvailable(); }

// Opens the named file and reads its header (fatal when missing or short): false, with the
// file closed, for a header the player refuses.
bool StreamOpenFile(const char* name, AM4_HEADER* header) {
  std::strncpy(stream_name, name, stream_name_size - 1);
  stream_name[stream_name_size - 1] = 0;
  FilOpen(&stream.file, stream_name, FIL_READ | FIL_BINARY | FIL_FATAL);
  if (stream.file < 0) return false;
  u8 head[STREAM_HEADER_BYTES];
  if (FilRead(stream.file, head, sizeof head) < static_cast<i32>(sizeof head)) {
    ErrFatal(EC_AMBIENT_READ);
    FilClose(stream.file);
    stream.file = -1;
    return false;
  }
  *header = SndReadStreamHeader(head);
  const i32 length = FilLength(stream.file);
  if (length < 0 || !SndStreamHeaderValid(*header, static_cast<u64>(length))) {
    FilClose(stream.file);
    stream.file = -1;
    return false;
  }
  // One block of either part, whichever is larger, and 16 bytes to spare.
  stream.read_buffer.assign((std::max(header->size0, header->size1) + 16) / 4, 0);
  stream.count[0] = header->count0;
  stream.count[1] = header->count1;
  stream.size[0] = header->size0;
  stream.size[1] = header->size1;
  return true;
}

u32 Distance(i32 from, i32 to) {
  const i32 d = to - from;
  return static_cast<u32>(d < 0 ? d + static_cast<i32>(STREAM_RING_BYTES) : d);
}

u32 PlayCursor() {
  u32 play = 0, write = 0;
  PltAudioGetCursors(stream.buffer, &play, &write);
  return play;
}

// After each decoded block. The stop position is pending when the unplayed span up to it
// crosses the end of the ring, so the stop waits for the cursor to wrap.
void StreamAdvance(u32 play) {
  // Callers have already moved write_position past the block. With counts 3 and 2, the third block
  // leads to part 1 and the fifth ends the pass, which rewinds the file to its first block.
  if (++stream.counter != stream.count[stream.section]) return;
  stream.section ^= 1;
  stream.counter = 0;
  if (stream.count[stream.section] == 0) stream.section ^= 1;
  if (stream.section != 0) return;
  stream.end_position = stream.write_position;
  FilSeek(stream.file, STREAM_HEADER_BYTES, 0);
  // At 0 the stop position is already set and must not move while refills continue past it.
  if (stream.loop_count == -1 || stream.loop_count == 0) return;
  if (--stream.loop_count != 0) return;
  stream.stop_position = stream.write_position;
  stream.end_pending = static_cast<u32>(stream.stop_position) <= play ? 1 : 0;
}

// Decodes the words of a block (after its lead word) into the ring.
u32 StreamDecode(const u32** source, u8* ring, i32 at, u32 state, u32 words) {
  if (words == 0) return state;
  return adpcm_decode(source, reinterpret_cast<i16*>(ring + at), state, words);
}

u16 StreamSwitchOn(u16 kind) {
  return OptGetOption(OPT_SOUND) && OptGetOption(kind == STREAM_MUSIC ? OPT_MUSIC : OPT_AMBIENT);
}
u16 StreamOption(u16 kind) { return kind == STREAM_MUSIC ? OPT_MUSIC_VOLUME : OPT_AMBIENT_VOLUME; }
}  // namespace

AM4_HEADER SndReadStreamHeader(const u8* bytes) {
  AM4_HEADER h;
  h.magic = Get32(bytes);
  h.count0 = static_cast<u16>(bytes[4] | bytes[5] << 8);
  h.count1 = static_cast<u16>(bytes[6] | bytes[7] << 8);
  h.size0 = Get32(bytes + 8);
  h.size1 = Get32(bytes + 12);
  return h;
}

u16 SndStreamHeaderValid(const AM4_HEADER& h, u64 file_bytes) {
  auto size_ok = [](u32 size) {
    // Each word after the lead word decodes to 16 bytes: a block of 1024 gives 255 * 16 = 4080,
    // which is 4 * 1024 - 16. The u64 keeps the product from wrapping.
    return size % 4 == 0 && size >= STREAM_MIN_BLOCK_BYTES &&
           u64{size} * 4 - 16 <= STREAM_MAX_BLOCK_DECODED;
  };
  if (h.magic != STREAM_MAGIC || h.count0 == 0 || !size_ok(h.size0)) return 0;
  // The read buffer holds a block of either part: a second part without blocks states 0.
  if (!size_ok(h.size1) && !(h.count1 == 0 && h.size1 == 0)) return 0;
  const u64 needed = STREAM_HEADER_BYTES + u64{h.count0} * h.size0 + u64{h.count1} * h.size1;
  return file_bytes >= needed ? 1 : 0;
}

// Reads the rate from the last four characters, in either case: .am2 gives 22050, .am4 44100. For
// other names 0 makes dsound_create_buffer_at use the output rate.
u32 SndStreamRateOfName(const char* name) {
  const size_t n = std::strlen(name);
  if (n < 4) return 0;
  const char* end = name + n - 4;
  const bool am = end[0] == '.' && (end[1] | 0x20) == 'a' && (end[2] | 0x20) == 'm';
  return am && end[3] >= '1' && end[3] <= '9' ? static_cast<u32>(end[3] - '0') * 11025 : 0;
}

void SndPlayStream(const char* name, u16 kind, u16 loop, u16 limit_ahead) {
  if (!StreamReady()) return;
  if (stream.file >= 0) SndStopStream();
  AM4_HEADER header;
  if (!StreamOpenFile(name, &header)) {
    SndStopStream();
    return;
  }
  stream.kind = kind;
  stream.limit_ahead = limit_ahead;
  stream.buffer = dsound_create_buffer_at(STREAM_RING_BYTES, SndStreamRateOfName(name));
  PLT_AUDIO_LOCK lock{};
  if (!stream.buffer || PltAudioLock(stream.buffer, 0, STREAM_RING_BYTES, &lock) != PLT_AUDIO_OK)
    return;
  std::fill(stream.read_buffer.begin(), stream.read_buffer.end(), 0);
  FilRead(stream.file, stream.read_buffer.data(), stream.size[0]);
  const u32* source = stream.read_buffer.data() + 1;
  StreamDecode(&source, lock.first, 0, 0, stream.size[0] / 4 - 1);
  stream.write_position = static_cast<i32>(4 * stream.size[0] - 16);
  stream.section = stream.counter = 0;  // the advance rule counts this first block
  stream.end_position = -1;
  PltAudioUnlock(stream.buffer, &lock);
  stream.loop_count = loop ? -1 : 1;
  StreamAdvance(0);
  group_set_volume(GROUP_AMBIENT, SndStreamLevel(StreamOption(kind), 127));
  // With the switch off the stream stays loaded but its buffer does not play, so the service
  // leaves it alone.
  if (!StreamSwitchOn(kind)) return;
  SndApplyStreamVolume(StreamOption(kind));
  PltAudioPlay(stream.buffer, true);
}

void SndStopStream() {
  if (stream.buffer) {
    PltAudioStop(stream.buffer);
    PltAudioRelease(stream.buffer);
  }
  if (stream.file >= 0) FilClose(stream.file);
  stream = stream_closed;
}

void SndStreamService() {
  if (stream_busy) return;
  stream_busy = true;
  // Clears the flag on every return below; the flag lies outside `stream`, so SndStopStream does
  // not clear it early.
  struct CLEAR {
    ~CLEAR() { stream_busy = false; }
  } clear;
  if (!stream.buffer || !sound_is_started()) return;
  u32 status = 0;
  if (PltAudioGetStatus(stream.buffer, &status) != PLT_AUDIO_OK ||
      !(status & PLT_AUDIO_STATUS_PLAYING))
    return;
  const u32 play = PlayCursor();
  const i32 cursor = static_cast<i32>(play);
  // With the stop at 3200 and the cursor at 9600, end_pending is set: the cursor must first wrap
  // to below 3200, and only passing 3200 after that stops the stream.
  if (stream.loop_count == 0) {
    if (cursor > stream.stop_position && !stream.end_pending) {
      SndStopStream();
      return;
    }
    if (cursor < stream.stop_position) stream.end_pending = 0;
  }
  // Only a stream with limit_ahead is held to stream_target seconds of unplayed sound; others fill
  // as far as the ring allows.
  if (stream.limit_ahead &&
      static_cast<f32>(Distance(cursor, stream.write_position)) / STREAM_BYTES_PER_SECOND >
          stream_target)
    return;
  const u32 block = stream.size[stream.section], decoded = 4 * block - 16;
  const u32 wp = static_cast<u32>(stream.write_position);
  u32 first_bytes = block, second_bytes = 0;
  if (play < wp) {
    if (STREAM_RING_BYTES - wp < decoded) {
      // The bytes whose words fill the rest of the ring, plus 4 for the lead word. With 160 bytes
      // left and a block of 1024, 44 bytes hold 10 words for those 160; the other 980 hold 245
      // words, 3920 bytes at the ring's start.
      first_bytes = (STREAM_RING_BYTES - wp) / 4 + 4;
      second_bytes = block - first_bytes;
      // The wrapped piece must end below the play cursor, or it would overwrite unplayed sound.
      if (4 * second_bytes >= play) return;
    }
  } else if (play - wp < 4 * block) {
    // Asks for 16 bytes more than the block decodes to, so the write position stays below the
    // cursor; if they met, Distance would report 0 for a full ring.
    return;
  }
  PLT_AUDIO_LOCK lock{};
  if (PltAudioLock(stream.buffer, 0, STREAM_RING_BYTES, &lock) != PLT_AUDIO_OK) return;
  std::fill(stream.read_buffer.begin(), stream.read_buffer.begin() + block / 4, 0);
  // After the last pass nothing is read: the zeroed words are decoded past the stop position
  // instead of more file data.
  if (stream.loop_count != 0) FilRead(stream.file, stream.read_buffer.data(), block);
  ++stream_refills;
  const u32* source = stream.read_buffer.data() + 1;
  // Each block starts from state 0 with its lead word skipped; the second piece of a split block
  // must go on from the first one's state and source position.
  stream_carry = StreamDecode(&source, lock.first, stream.write_position, 0, first_bytes / 4 - 1);
  StreamDecode(&source, lock.first, 0, stream_carry, second_bytes / 4);
  stream.write_position += static_cast<i32>(decoded);
  if (stream.write_position >= static_cast<i32>(STREAM_RING_BYTES))
    stream.write_position -= STREAM_RING_BYTES;
  StreamAdvance(play);
  PltAudioUnlock(stream.buffer, &lock);
}

// The result is truncated. With master and fade at 127, an option of 100 gives 100, or 50 for
// music, which is halved.
i32 SndStreamLevel(u16 option, i32 fade) {
  f32 factor = static_cast<f32>(OptGetOption(OPT_MASTER_VOLUME)) / 127.0f;
  if (option == OPT_MUSIC_VOLUME) factor *= 0.5f;
  const f32 product = static_cast<f32>(OptGetOption(option)) * factor;
  return static_cast<i32>(product * static_cast<f32>(fade) / 127.0f);
}

void SndApplyStreamVolume(u16 option) { SndSetStreamVolume(option, 127); }

void SndSetStreamVolume(u16 option, i32 fade) {
  if (!stream.buffer) return;
  const i32 level = SndStreamLevel(option, fade);
  PltAudioSetVolume(stream.buffer, dsound_attenuation(static_cast<u32>(level < 0 ? 0 : level)));
}

void SndStreamRefreshVolumes() {
  if (stream.buffer) SndApplyStreamVolume(StreamOption(stream.kind));
}

// Returns 0, to be asked again, until a pass has just ended; 1 means swapped, failed or nothing to
// swap. The ring and write_position stay, so new blocks follow the old sound directly, at the
// buffer's existing rate.
u16 SndQueueStream(const char* name, u16 loop, u32* out) {
  if (!StreamReady() || stream.file < 0 || !OptGetOption(OPT_SOUND) || !OptGetOption(OPT_MUSIC))
    return 1;
  if (stream.section != 0 || stream.counter != 0) return 0;
  FilClose(stream.file);
  stream.file = -1;
  AM4_HEADER header;
  if (!StreamOpenFile(name, &header)) {
    SndStopStream();
    return 1;
  }
  stream.limit_ahead = 0;
  // Without this, a count of 0 left by the old file's last pass would stop the stream at the old
  // end.
  stream.loop_count = loop ? -1 : 1;
  stream.end_pending = 0;
  if (stream.buffer) *out = Distance(static_cast<i32>(PlayCursor()), stream.write_position) / 4;
  return 1;
}

// Returns 0 while more than `seconds` remain up to the recorded end of a pass. Before a pass has
// been fully read, or without a stream, it returns 1 and leaves out untouched.
u16 SndStreamNearEnd(f32 seconds, u32* out) {
  if (!StreamReady() || stream.file < 0 || !OptGetOption(OPT_SOUND) || !OptGetOption(OPT_MUSIC) ||
      stream.end_position == -1 || !stream.buffer)
    return 1;
  const f32 remaining =
      static_cast<f32>(Distance(static_cast<i32>(PlayCursor()), stream.end_position)) /
      STREAM_BYTES_PER_SECOND;
  if (remaining > seconds) return 0;
  *out = 44100;
  return 1;
}

void SndSetStreamLowLatency(u16 on) {
  stream_target = on ? stream_target_low_latency : stream_target_normal;
  sound_set_low_latency(on ? 1 : 0);
}

SND_STREAM_STATE SndStreamState() {
  return {stream.file >= 0 ? 1u : 0u, stream.buffer,       stream.section,       stream.counter,
          stream.write_position,      stream.end_position, stream.stop_position, stream.loop_count,
          stream.end_pending,         stream.file};
}
f32 SndStreamTarget() { return stream_target; }
u32 SndStreamRefillCount() { return stream_refills; }

// Only forgets the state: stopping the buffer and closing the file is SndStopStream's work.
void SndStreamResetModule() {
  stream = stream_closed;
  stream_busy = false;
  stream_carry = 0;
  stream_target = stream_target_normal;
  stream_refills = 0;
  stream_name[0] = 0;
}
