// The lesson media (see media.h).
#include "screens/lessons/media.h"

#include <cstdio>

#include "audio/sound.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "game/game.h"
#include "game/player.h"
#include "game/roundflow.h"
#include "game/shotrecords.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/scripts.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/record.h"
#include "video/clip.h"
#include "video/named.h"

namespace {
// The first three are typewriter channels with a fixed use here. LES_CHANNELS is the count that
// LesClearChannels runs through, so channels 3 and 4 are cleared as well although they have no
// name here.
enum : u8 {
  LES_CHANNEL_VIDEO = 0,
  LES_CHANNEL_LINES = 1,
  LES_CHANNEL_FEEDBACK = 2,
  LES_CHANNELS = 5,
};
const f32 LES_VIDEO_FPS = 12.5f;
const size_t LES_PATH_BYTES = 320;

// Handle of the speech block shared by the video's narration and the lesson lines; 0 means none is
// held. LesFreeLessonSpeech releases it.
MEMHANDLE les_line_speech = 0;
u32 les_line_length = 0;

void LesClearChannels() {
  for (u8 channel = 0; channel < LES_CHANNELS; ++channel) TypClearChannel(channel);
}
}  // namespace

// The result has to end in a backslash, since callers append a file or language folder straight
// after it.
void LesLessonsFolder(char* out, size_t size) {
  if (CfgIsLessonsInstalled())
    std::snprintf(out, size, "%s", PthGetPath(PTH_LESSONS));
  else
    std::snprintf(out, size, "%sLESSONS\\", PthGetPath(PTH_CD));
}

void LesLessonsFile(const char* name, char* out, size_t size) {
  char folder[LES_PATH_BYTES];
  LesLessonsFolder(folder, sizeof folder);
  std::snprintf(out, size, "%s%s", folder, name);
}

// The channel picks the file and the section picks the part of it: channel 2 reads "feedback."
// plus the language code, any other channel "Ardley." plus the same code, both from the lesson
// language's folder.
void LesLoadLessonText(u8 channel, const char* section) {
  char folder[LES_PATH_BYTES], path[LES_PATH_BYTES + 64];
  LesLessonsFolder(folder, sizeof folder);
  std::snprintf(path, sizeof path, "%s%s\\%s%s", folder, CfgGetLessonLanguage(),
                channel == LES_CHANNEL_FEEDBACK ? "feedback." : "Ardley.", CfgGetLanguageCode());
  TypLoadText(channel, path, section);
}

// Returns 0 without touching the block when speech is off or no sample is named, so a length of 0
// stands for no speech.
u32 LesLoadLessonSpeech(const char* sample, MEMHANDLE* block) {
  // A section whose header names no sample has no speech.
  if (!LesIsSpeechEnabled() || !sample || !*sample) return 0;
  char folder[LES_PATH_BYTES], path[LES_PATH_BYTES + 64];
  LesLessonsFolder(folder, sizeof folder);
  std::snprintf(path, sizeof path, "%s%s\\%s", folder, CfgGetLessonLanguage(), sample);
  return TypLoadSpeech(path, block);
}

u32 LesPlayLessonSpeech(u32 length, MEMHANDLE* block) {
  return LesIsSpeechEnabled() ? TypPlaySpeech(length, block) : 0;
}

MEMHANDLE* LesLineSpeechBlock() { return &les_line_speech; }
u32 LesGetLineSpeechLength() { return les_line_length; }
void LesSetLineSpeechLength(u32 length) { les_line_length = length; }

// Plays a clip with its text and speech, and returns only when both have ended or Escape is
// pressed: 0 or LES_ESCAPE. It pumps messages itself meanwhile.
u16 LesPlayLessonVideo(const char* clip, u16 reload) {
  AnmFreeSwing();
  LesClearChannels();
  VidSetFrameRate(LES_VIDEO_FPS);
  VidSetFinished(0);
  char path[LES_PATH_BYTES + 32];
  LesLessonsFile(clip, path, sizeof path);
  VidLoadClip(path);
  const u16 frames = VidGetFrameCount();
  const bool panel = WinIsWindowIDInUse(LES_WID_PANEL) != 0;
  if (panel) LesRefreshLessonPanel();
  LesLoadLessonText(LES_CHANNEL_VIDEO, LesGetCurrentRow()->name);
  // The text goes first because the sample's name comes from the section just loaded.
  les_line_length = LesLoadLessonSpeech(TypGetSectionSound(), &les_line_speech);
  VidLockBuffer();
  VidTouchData();
  // Frame count in the high word, 0 in the low word: 100 frames give 0x00640000.
  const u32 span = static_cast<u32>(frames) << 16;
  LesSendByID(LES_WID_VIDEO, MSG_COMMAND, LES_CMD_INTRO_START, span);
  LesSendByID(WID_GOLFERSPRITE, MSG_HIDE, 0, 0);
  LesSendByID(LES_WID_VIDEO, MSG_SHOW, 0, 0);
  WinRedrawAll();
  LesPlayLessonSpeech(les_line_length, &les_line_speech);
  LesSendByID(LES_WID_VIDEO, MSG_COMMAND, LES_CMD_VIDEO_PLAY, 0);
  u16 result = 0;
  for (;;) {
    const i16 state = TypStepChannel(LES_CHANNEL_VIDEO, &les_line_speech);
    // Text and clip may end in either order, so the loop waits for both.
    if (state == TYP_ALL_DONE && !VidIsPlaying()) break;
    PrtPumpMessages();
    LesSendByID(LES_WID_VIDEO, MSG_COMMAND, LES_CMD_INTRO_FRAME, span);
    // The check has already stopped the speech and cleared the channels; the clip is closed below
    // for both ways out.
    if (LesCheckEscapeKey() == LES_ESCAPE) {
      ScrShowCursor();
      result = LES_ESCAPE;
      break;
    }
    SndPoll();
  }
  VidCloseClip();
  if (panel) {
    LesSendByID(LES_WID_SMALL_PANEL, MSG_HIDE, 1, 0);
    LesSendByID(LES_WID_VIDEO_TEXT, MSG_HIDE, 0, 0);
  }
  // The swing was freed at the start, so a caller that needs the golfer's swing data afterwards
  // passes a nonzero reload.
  if (reload)
    if (u16 status = SwgLoadSwingInfo(LesGetLessonPlayer()->profile.golfer))
      ErrFatal(status);
  if (LesIsLessonActive()) GamStartLessonHole();
  return result;
}

// Any other waiting key is read and dropped, so it does not reach later code.
u16 LesCheckEscapeKey() {
  if (!InpKeyPressed()) return 0;
  if (InpReadKey() != LES_KEY_ESCAPE) return 0;
  SndStopSpeech();
  LesClearChannels();
  return LES_ESCAPE;
}

// The video channel is stepped only once the lines are done, so TYP_ALL_DONE means that both have
// finished.
i16 LesStepTextChannels() {
  i16 state = TypStepChannel(LES_CHANNEL_LINES, &les_line_speech);
  if (state == TYP_ALL_DONE) state = TypStepChannel(LES_CHANNEL_VIDEO, &les_line_speech);
  return state;
}

void LesFreeLessonSpeech() {
  SndStopSpeech();
  if (les_line_speech) {
    // Unlocked before it is freed; the length is zeroed below so that it never outlives the block.
    MemUnLockMemoryBlock(les_line_speech);
    MemFreeMemory(&les_line_speech);
  }
  les_line_length = 0;
  LesFreeFeedbackSpeech();
}

// Loads "name.rec" and sets up ball, lie, club, stance and aim for it. Returns 0 or an error
// status; a file that fails the checks leaves the game state as it was.
u16 LesLoadDemoSwing(const char* name) {
  char folder[LES_PATH_BYTES], path[LES_PATH_BYTES + 32];
  LesLessonsFolder(folder, sizeof folder);
  std::snprintf(path, sizeof path, "%s%s.rec", folder, name);
  i16 file = -1;
  if (FilStatAnyDrive(path) != 0 || FilOpen(&file, path, FIL_READ | FIL_BINARY) != 0)
    return EC_OPEN_FILE_NAMED;
  // Both headers must be there before either is read.
  const i32 length = FilLength(file);
  u8 bytes[SHR_HEADER_BYTES];
  // The length is tested first, so a short file is never read; the signed comparison also catches
  // a negative length.
  if (length < static_cast<i32>(SHR_HEADER_BYTES + MOU_HEADER_SIZE) ||
      FilRead(file, bytes, sizeof bytes) != static_cast<i32>(sizeof bytes)) {
    FilClose(file);
    return EC_SHOT_RELOAD;
  }
  SHOT_RECORD_HEADER header;
  ShrDecodeHeader(bytes, &header);
  // A recording made on another hole or course would not fit the lesson's ground, so it is refused
  // like a damaged one.
  if (header.version != SHR_VERSION || header.hole != LES_LESSON_HOLE ||
      header.course != LES_LESSON_COURSE) {
    FilClose(file);
    return EC_SHOT_RELOAD;
  }
  // Cannot wrap: the check above guarantees at least MOU_HEADER_SIZE bytes after the shot header.
  const u32 size = static_cast<u32>(length) - SHR_HEADER_BYTES;
  MEMHANDLE block = 0;
  void* data = nullptr;
  if (MemAllocateMemory(size, &block, &data, MID_GAME, 0) != 0) {
    FilClose(file);
    return EC_HEAP_EXHAUSTED;
  }
  const i32 read = FilRead(file, data, size);
  FilClose(file);
  // The swing is checked before anything changes.
  if (read != static_cast<i32>(size) || MouCheckSwingRecord(block, size) != 0) {
    MemFreeMemory(&block);
    return EC_SHOT_RELOAD;
  }
  // Replayed from the lesson's ball rather than from where it was recorded.
  LesPlaceBallForLesson(header.start);
  PlrSetBallPosition(header.start);
  PlrSetBallLie(header.lie);
  PlrSetClub(header.club);
  PlrSetStanceWord(header.stance);
  GamSetAimMarkerX(header.aim_x);
  // Gets the same start as the ball, so swing and ball agree. The block is freed whether or not
  // the load succeeds.
  const u16 status = MouLoadSwingRecord(block, header.start);
  MemFreeMemory(&block);
  return status;
}

// Only zeroes the handle and frees nothing, so a block still held must go through
// LesFreeLessonSpeech first.
void LesMediaResetModule() {
  les_line_speech = 0;
  les_line_length = 0;
}
