/*
 * Types texts into panels a word, space or hyphen at a time, paced by the tick clock, and times
 * the speech that goes with them. A channel is set up, then loaded with a section of a text file;
 * each step places the items now due on the bottom line, scrolls when it is full and sends a paint
 * message to the channel's window. The panel procedure answers by restoring the background and
 * drawing the lines. During a lesson a self-renewing timer message drives the steps through the
 * provider's callback. The channels share one speech end time, and a text finishes only after it.
 */
#include "gfx/toolkit/typewriter.h"

#include <algorithm>
#include <cstring>

#include "audio/sound.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/playmode.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"

namespace {
struct TYP_SETTINGS {
  u16 window_id, wrap_width;
  u32 ticks_per_step, pause_ticks;
};
// Indexed by channel number, times in ticks. At 10 ticks a step nearly every item is due at once,
// so channels 2, 3 and 4 can fill a line in one call, while 59652 paces the others item by item.
const TYP_SETTINGS typ_settings[TYP_CHANNELS] = {
    {WID_LESSONSMALLTEXT, 196, 59652, 596523}, {WID_LESSONUPPERTEXT, 143, 59652, 596523},
    {WID_LESSONLOWERTEXT, 143, 10, 10},        {WID_QCBTEXT, 236, 10, 894784},
    {WID_LESSONINTROTEXT, 196, 10, 10},
};

TYPE_CHANNEL typ_channels[TYP_CHANNELS];
TYP_PROVIDER typ_provider = {};

u16 TypLessonActive() { return PmdGet()->lesson; }
u32 typ_speech_end = 0;  // 0: no speech
char typ_section_sound[TYP_FILE_LINE_SIZE];

// The channel, or null (after the fatal error) for a bad number.
TYPE_CHANNEL* TypChannel(u8 channel) {
  if (channel < TYP_CHANNELS) return &typ_channels[channel];
  ErrFatalF("Bad typewriter channel %u\n", static_cast<unsigned>(channel));
  return nullptr;
}

void TypSetUp(u8 channel) {
  TYPE_CHANNEL& c = typ_channels[channel];
  const TYP_SETTINGS& s = typ_settings[channel];
  c.line_count = TYP_LINES;
  c.current_line = c.line[TYP_LINES - 1];
  // Only a channel without a cursor gets one, so setting up again does not rewind its text.
  if (!c.cursor) c.cursor = c.text;
  c.window_id = s.window_id;
  c.wrap_width = s.wrap_width;
  c.ticks_per_step = s.ticks_per_step;
  c.pause_ticks = s.pause_ticks;
  c.finished = 1;
}

bool TypIsLineEnd(char c) { return c == '\n' || c == '\r' || c == 0; }
char TypFold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The section name of a header (from its "[" to the next "]") equals `section`, ignoring case.
bool TypNameMatches(const char* open, const char* section) {
  const char* close = std::strchr(open + 1, ']');
  if (!close) return false;
  size_t length = static_cast<size_t>(close - open - 1);
  if (std::strlen(section) != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (TypFold(open[1 + i]) != TypFold(section[i])) return false;
  return true;
}

// The sample name of a matching header: from the second character after "]" to a space or the
// line end. A name that could leave its folder is refused (empty).
void TypTakeSampleName(const char* open) {
  const char* name = std::strchr(open + 1, ']') + 1;
  typ_section_sound[0] = 0;
  if (TypIsLineEnd(*name)) return;  // no separator, no name
  ++name;
  size_t length = 0;
  while (!TypIsLineEnd(name[length]) && name[length] != ' ') ++length;
  if (length >= sizeof typ_section_sound) return;
  std::memcpy(typ_section_sound, name, length);
  typ_section_sound[length] = 0;
  if (std::strpbrk(typ_section_sound, "\\/") || std::strstr(typ_section_sound, ".."))
    typ_section_sound[0] = 0;
}

bool TypEndsLine(const char* piece, i32 length) { return length > 0 && piece[length - 1] == '\n'; }

// One line of the file, with its line end and without the NUL bytes it may hold; the rest of
// a line too long for the buffer is skipped to the real line end. Null at the end of the file.
char* TypReadLine(char* buffer, FIL_STREAM* stream) {
  const i32 length = FilFGetLine(buffer, TYP_FILE_LINE_SIZE, stream);
  if (length < 0) return nullptr;
  // A full buffer without a line feed means the line was cut. The reader's length is used because
  // strlen would stop at an embedded NUL.
  if (length == TYP_FILE_LINE_SIZE - 1 && !TypEndsLine(buffer, length)) {
    char rest[TYP_FILE_LINE_SIZE];
    for (i32 got; (got = FilFGetLine(rest, sizeof rest, stream)) >= 0 && !TypEndsLine(rest, got);) {
    }
  }
  *std::remove(buffer, buffer + length, '\0') = 0;
  return buffer;
}

u16 TypCharWidth(char c) {
  const char text[2] = {c, 0};
  u16 width = 0, height = 0;
  FntMeasureText(text, &width, &height);
  return width;
}

// The zero stops the word scan at the end of the text. A hyphen is an item of its own, so
// "well-known" is placed as three and may break on either side of the hyphen.
bool TypEndsWord(char c) {
  return c == 0 || c == ' ' || c == '\n' || c == '-' || c == '\\' || c == '#' || c == '~';
}

void TypAddWidth(TYPE_CHANNEL& c, u32 width) {
  // Summed in 32 bits and capped before narrowing, so a huge width cannot wrap round to a small
  // one that seems to fit.
  u32 total = c.line_width + width;
  c.line_width = static_cast<u16>(total < TYP_LINE_FULL ? total : u32{TYP_LINE_FULL});
}

// Writes n characters at the current column and moves the cursor and column on.
void TypWrite(TYPE_CHANNEL& c, char* current_line, const char* from, u16 n) {
  std::memcpy(current_line + c.column, from, n);
  c.column = static_cast<u16>(c.column + n);
  current_line[c.column] = 0;
  c.cursor += n;
}

// Places one item; 1 at the end of the text. An item that does not fit stays at the cursor
// with the line counted as full, to be placed on the next line; on an empty line it is placed
// (as much of a word as fits, at least one character), so that every step moves on.
u16 TypEmitStep(char* current_line, u8 channel) {
  TYPE_CHANNEL& c = typ_channels[channel];
  FntSelectFont(TYP_FONT);
  // A line break from the file is typed as a space; a backslash in the text is what forces a new
  // line.
  char ch = *c.cursor == '\n' ? ' ' : *c.cursor;
  if (ch == 0) return 1;
  if (ch == '~') {
    c.waiting = 1;
    ++c.cursor;
    c.due += c.pause_ticks;
    return 0;
  }
  if (ch == '#') {
    u64 number = 0;
    char* p = c.cursor + 1;
    // The number is a time since loading: it replaces due instead of adding to it, so a mark
    // already passed lets the next items catch up. Digits stop counting above 32 bits, and without
    // a closing # the rest of the text is skipped.
    for (; *p >= '0' && *p <= '9'; ++p)
      if (number <= 0xFFFFFFFFu) number = number * 10 + static_cast<u64>(*p - '0');
    while (*p && *p != '#') ++p;
    c.cursor = *p ? p + 1 : p;
    number *= TYP_TICKS_PER_NUMBER;
    c.due = number < 0xFFFFFFFFu ? static_cast<u32>(number) : 0xFFFFFFFFu;
    c.waiting = 1;
    return 0;
  }
  c.due += c.ticks_per_step;
  const u16 room = static_cast<u16>(TYP_LINE_SIZE - 1 - c.column);
  if (ch == '\\') {
    ++c.cursor;
    c.line_width = TYP_LINE_FULL;
  } else if (ch == ' ' || ch == '-') {
    // Also drops a space that did not fit on the line before and stayed at the cursor.
    if (c.line_start && ch == ' ') {
      ++c.cursor;
      return 0;
    }
    c.line_start = 0;
    const bool empty = c.column == 0;
    TypAddWidth(c, TypCharWidth(ch));
    if ((c.line_width < c.wrap_width && room >= 1) || empty)
      TypWrite(c, current_line, &ch, 1);
    else
      c.line_width = TYP_LINE_FULL;
  } else {
    c.line_start = 0;
    const bool empty = c.column == 0;
    // With wrap width 196 and buffer room to spare, a word of 30 characters 8 wide needs 240. On
    // an empty line the first 24 are placed (192 is below 196, 200 is not) and the rest follows on
    // the next line; on a started line the whole word waits.
    u32 width = 0, fitting = 0;  // fitting: the characters that fit this line
    u16 length = 0;
    for (; !TypEndsWord(c.cursor[length]); ++length) {
      width += TypCharWidth(c.cursor[length]);
      if (c.line_width + width < c.wrap_width && length < room) fitting = length + 1u;
    }
    if (c.line_width + width < c.wrap_width && length <= room) {
      TypAddWidth(c, width);
      TypWrite(c, current_line, c.cursor, length);
    } else if (empty) {
      TypWrite(c, current_line, c.cursor, static_cast<u16>(fitting ? fitting : 1));
      c.line_width = TYP_LINE_FULL;
    } else {
      c.line_width = TYP_LINE_FULL;
    }
  }
  return 0;
}

void TypScrollLines(u8 channel) {
  TYPE_CHANNEL& c = typ_channels[channel];
  // current_line keeps pointing at the bottom line, so the rows move instead: the top one is lost
  // and typing goes on in the emptied last.
  for (u8 i = 0; i + 1 < TYP_LINES; ++i) std::memcpy(c.line[i], c.line[i + 1], TYP_LINE_SIZE);
  c.line[TYP_LINES - 1][0] = 0;
  c.column = 0;
  c.line_start = 1;
  c.line_width = 0;
}

void TypFreeSpeech(MEMHANDLE* block) {
  if (!block || !*block) return;
  // Pairs the lock taken in TypLoadSpeech; the cleared handle makes a second call do nothing.
  MemUnLockMemoryBlock(*block);
  MemFreeMemory(block);
  *block = 0;
}
}  // namespace

void TypInitLessonChannels() {
  for (u8 channel : {0, 1, 2, 4}) TypSetUp(channel);
}

void TypInitQcbChannel() {
  TypSetUp(3);
  typ_channels[3].waiting = 0;
}

void TypClearChannel(u8 channel) {
  TYPE_CHANNEL* c = TypChannel(channel);
  if (!c) return;
  for (char* line : c->line) line[0] = 0;
  c->finished = 1;
  // The end time is shared, so clearing one channel ends the speech whichever channel it
  // accompanies.
  typ_speech_end = 0;
  SndStopSpeech();
}

void TypLoadText(u8 channel, const char* file, const char* section) {
  TYPE_CHANNEL* c = TypChannel(channel);
  if (!c) return;
  c->cursor = c->text;
  char name[TYP_FILE_LINE_SIZE];
  FIL_STREAM* stream = nullptr;
  if (std::strlen(file) >= sizeof name ||
      (std::strcpy(name, file), FilFOpen(&stream, name, FIL_READ) != 0)) {
    c->finished = 1;
    return;
  }
  char* end = c->text;  // the text appended so far, bounded by its buffer
  char* const last = c->text + TYP_TEXT_SIZE - 1;
  bool inside = false;
  char line[TYP_FILE_LINE_SIZE];
  while (TypReadLine(line, stream)) {
    // Any line holding a [ is taken as a header, so body text cannot contain one. If the section
    // name occurs again its lines are appended, and the later header sets the sample name.
    if (const char* open = std::strchr(line, '[')) {
      inside = TypNameMatches(open, section);
      if (inside) TypTakeSampleName(open);
      continue;
    }
    if (!inside) continue;
    for (const char* p = line; *p && end < last; ++p)
      if (*p != '\r') *end++ = *p;
  }
  FilFClose(stream);
  if (end > c->text && end[-1] == '\n') --end;
  *end = 0;
  // The rows on show are not cleared: typing starts at column 0 of the bottom row, over what it
  // held, and the older rows scroll away.
  c->line_width = 0;
  c->column = 0;
  c->line_start = 1;
  c->line_count = TYP_LINES;
  c->current_line = c->line[TYP_LINES - 1];
  c->waiting = 0;
  c->finished = 0;
  c->start = TimGetTicks();
  c->due = 0;
}

const char* TypGetSectionSound() { return typ_section_sound; }

i16 TypStepChannel(u8 channel, MEMHANDLE* speech) {
  SndPoll();
  TYPE_CHANNEL* c = TypChannel(channel);
  if (!c) return TYP_ALL_DONE;
  // A channel never loaded has nothing to type either.
  if (c->finished || !c->cursor) return TypIsSpeechDone() ? TYP_ALL_DONE : TYP_TEXT_DONE;
  const u32 elapsed = TimGetTicks() - c->start;
  if (c->waiting) {
    if (elapsed <= c->due) return TYP_TYPING;
    c->waiting = 0;
  }
  const char* const before = c->cursor;
  bool end = false;
  // Catches up with the clock, by one line a call at most. Due starts at 0: with 59652 ticks a
  // step and 100000 elapsed, two plain items are placed, due becomes 119304 and the loop ends.
  while (elapsed > c->due) {
    if (TypEmitStep(c->current_line, channel)) {
      end = true;
      break;
    }
    if (c->line_width > c->wrap_width) break;
  }
  // Makes the next calls return early, without a repaint, until the due time has passed.
  c->waiting = 1;
  if (end) {
    // The last words may have come in this very step.
    if (c->cursor != before) WinSendMessageByID(c->window_id, MSG_PAINT, 0, 0);
    // The channel stays unfinished while speech runs, so later steps come back here and free the
    // block only after the end time.
    if (!TypIsSpeechDone()) return TYP_TEXT_DONE;
    c->finished = 1;
    TypFreeSpeech(speech);
    return TYP_ALL_DONE;
  }
  if (c->line_width > c->wrap_width) TypScrollLines(channel);
  WinSendMessageByID(c->window_id, MSG_PAINT, 0, 0);
  return TypIsSpeechDone() ? TYP_SPEECH_DONE : TYP_TYPING;
}

// Blocks until the current speech is over, then frees the old block before loading. A short read
// frees the new block too and returns 0. A loaded block stays locked until TypFreeSpeech.
u32 TypLoadSpeech(const char* file, MEMHANDLE* block) {
  while (!TypIsSpeechDone()) SndPoll();
  TypFreeSpeech(block);
  char name[TYP_FILE_LINE_SIZE];
  if (std::strlen(file) >= sizeof name) return 0;
  std::strcpy(name, file);
  u32 size = 0;
  FIL_STREAM* stream = nullptr;
  if (FilSizeByName(name, &size) != 0 || size == 0) return 0;
  if (FilFOpen(&stream, name, FIL_READ | FIL_BINARY) != 0) return 0;
  void* data = nullptr;
  u32 got = 0;
  if (MemAllocateMemory(size, block, &data, MID_GAME, 0) == 0) {
    MemLockMemoryBlock(*block);
    got = FilFRead(data, 1, size, stream);
    if (got != size) TypFreeSpeech(block);
  } else {
    *block = 0;
  }
  FilFClose(stream);
  return got == size ? size : 0;
}

u32 TypPlaySpeech(u32 length, MEMHANDLE* block) {
  // Set even when nothing can be played, so after a failed call the speech counts as done from the
  // next tick.
  typ_speech_end = TimGetTicks();
  void* data = nullptr;
  if (length == 0 || !block || MemGetPointerFromID(*block, &data) != 0) return 0;
  const u32 size = MemGetSizeofMemoryBlock(*block);
  if (length > size) length = size;
  const SPEECH_SEGMENT list[2] = {{-static_cast<i32>(length), static_cast<const u8*>(data)},
                                  {0, nullptr}};
  SndPlaySpeech(list, 0);
  // For example, 22050 bytes give 2000 times 1193.0465, about 2.39 million ticks.
  const f64 ticks = length * 2.0 / 22.05 * 1193.0465;
  const u32 duration = ticks < 4294967295.0 ? static_cast<u32>(ticks) : 0xFFFFFFFFu;
  typ_speech_end += duration;
  if (typ_speech_end == 0) typ_speech_end = 1;  // 0 means none
  return duration;
}

u16 TypIsSpeechDone() {
  if (typ_speech_end == 0) return 1;
  // The signed difference survives a wrap of the counter: now 0x10 and end 0xFFFFFFF0 differ by
  // 32, so the speech is over. This holds while the two are less than 2^31 ticks apart.
  if (static_cast<i32>(TimGetTicks() - typ_speech_end) <= 0) return 0;
  typ_speech_end = 0;
  return 1;
}

const TYPE_CHANNEL* TypGetChannel(u8 channel) {
  return channel < TYP_CHANNELS ? &typ_channels[channel] : nullptr;
}
u32 TypGetSpeechEnd() { return typ_speech_end; }

void TypSetProvider(const TYP_PROVIDER* provider) {
  // Copied, so the caller's record need not last. Null clears the callbacks, which are tested
  // before each call.
  typ_provider = provider ? *provider : TYP_PROVIDER{};
}

void TypResetModule() {
  // Wipes the set-up values as well, so channels need their init call again before use; the
  // provider is kept.
  std::memset(typ_channels, 0, sizeof typ_channels);
  typ_speech_end = 0;
  typ_section_sound[0] = 0;
}

// The panels.
namespace {
struct TYP_BACKGROUND {
  u16 wid;
  i16 x, y;  // the source corner in its picture
};
const TYP_BACKGROUND typ_lesson_upper = {WID_LESSONPANEL, 14, 6};
const TYP_BACKGROUND typ_lesson_lower = {WID_LESSONPANEL, 14, 50};
const TYP_BACKGROUND typ_small_panel = {WID_LESSONSMALLPANEL, 9, 16};
const TYP_BACKGROUND typ_qcb = {WID_QCB, 12, 214};
const TYP_BACKGROUND typ_lesson_intro = {WID_LESSONINTRO, 221, 414};

// Where a channel's panel takes its background. Channels 3 and 4 belong to no lesson panel:
// while a lesson runs they restore what they restore outside one.
const TYP_BACKGROUND& TypBackground(u8 channel) {
  if (TypLessonActive() && channel <= 2)
    return channel == 1 ? typ_lesson_upper : channel == 2 ? typ_lesson_lower : typ_small_panel;
  // Tested after the lesson channels, so a running presentation decides for any channel they leave
  // over, 4 included.
  if (typ_provider.presentation_running && typ_provider.presentation_running()) return typ_qcb;
  return channel == 4 ? typ_lesson_intro : typ_small_panel;
}

// Refills the window's rectangle from the background picture, as far as the picture reaches.
void TypRestorePanelBackground(u8 channel, u16 wid) {
  const u16 window = WinGetWinHandleFromWindowID(wid);
  if (window == WIN_NO_INDEX || WinTestStyle(window, WSTYLE_HIDDEN)) return;
  const TYP_BACKGROUND& b = TypBackground(channel);
  const u16 source = WinGetWinHandleFromWindowID(b.wid);
  BITMAP_INFO* picture = nullptr;
  void* pixels = nullptr;
  if (source == WIN_NO_INDEX || WinGetBitmapInfo(source, &picture) != 0 ||
      MemGetPointerFromID(picture->pixels, &pixels) != 0)
    return;
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  // Limits the copy to the picture: with a picture 150 wide and a corner at 14, a window 143 wide
  // gets 136 columns. Room of 0 or less draws nothing.
  const i32 room_x = i32{picture->width} - b.x, room_y = i32{picture->height} - b.y;
  const i16 src[3] = {b.x, b.y, static_cast<i16>(picture->width)};
  const i16 dst[4] = {x, y, static_cast<i16>(w < room_x ? w : room_x),
                      static_cast<i16>(h < room_y ? h : room_y)};
  if (dst[2] > 0 && dst[3] > 0) ScrDrawImageRect(static_cast<const u16*>(pixels), src, dst);
}

void TypDrawChannelLines(u8 channel, u16 wid, u8 colour) {
  const u16 window = WinGetWinHandleFromWindowID(wid);
  if (window == WIN_NO_INDEX || WinTestStyle(window, WSTYLE_HIDDEN)) return;
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  FntSelectFont(TYP_FONT);
  FntSetTextColour(colour);
  FntSetTextBackground(12);
  const TYPE_CHANNEL& c = typ_channels[channel];
  for (u8 i = 0; i < TYP_LINES; ++i)
    FntDrawText(c.line[i], x, static_cast<i16>(y + i * TYP_LINE_PITCH));
}

void TypPaintPanel(u8 channel, u16 wid, u8 colour) {
  TypRestorePanelBackground(channel, wid);
  TypDrawChannelLines(channel, wid, colour);
}
}  // namespace

void TypRegisterPanelClass() { WinRegisterClass(CLS_TYPEPANEL, 4, TypPanelWinProc); }

i16 TypPanelWinProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT:
      switch (WinGetWindowID(window)) {
        case WID_LESSONSMALLTEXT: TypPaintPanel(0, WID_LESSONSMALLTEXT, 20); break;
        case WID_LESSONUPPERTEXT:
        case WID_LESSONLOWERTEXT:
          // Either window repaints both panels. The two backgrounds go first so that neither can
          // cover text just drawn for the other.
          TypRestorePanelBackground(1, WID_LESSONUPPERTEXT);
          TypRestorePanelBackground(2, WID_LESSONLOWERTEXT);
          TypDrawChannelLines(1, WID_LESSONUPPERTEXT, 20);
          TypDrawChannelLines(2, WID_LESSONLOWERTEXT, 33);
          break;
        case WID_QCBTEXT: TypPaintPanel(3, WID_QCBTEXT, 20); break;
        case WID_LESSONINTROTEXT: TypPaintPanel(4, WID_LESSONINTROTEXT, 70); break;
        default: WinBitmapProc(window, message, wparam, lparam);
      }
      return 1;
    case MSG_DESTROY:
    case MSG_DISABLE:
    case MSG_HIDE:
      WinKillTimers(window, MSG_COMMAND);
      return WinBitmapProc(window, message, wparam, lparam);
    case MSG_COMMAND:
      if (wparam != CMD_SETSTATE) {
        WinBitmapProc(window, message, wparam, lparam);
        return 0;
      }
      // A hidden window or an ended lesson does not renew the timer, so stepping stops until
      // another CMD_SETSTATE comes.
      if (!WinTestStyle(window, WSTYLE_HIDDEN) && TypLessonActive() &&
          typ_provider.step_lesson_channels) {
        const i16 state = typ_provider.step_lesson_channels();
        // Killing first leaves one step message pending, however this one arrived; other
        // MSG_COMMAND timers of the window go too. The new one is set before the click below, so
        // if that click hides or destroys the window, the case above removes it.
        WinKillTimers(window, MSG_COMMAND);
        WinSetTimer(0, window, MSG_COMMAND, CMD_SETSTATE, 0);
        if (state == TYP_ALL_DONE) WinSendMessageByID(WID_LESSONTEXTDONE, MSG_CLICK, 0, 0);
      }
      return 0;
    default: WinBitmapProc(window, message, wparam, lparam); return 1;
  }
}
