// Typewriter text panels: five channels, each showing one section of a text file in a small
// window of four lines, placed word by word at a set pace in step with a spoken sample, and
// the window class whose painting restores the panel's background and draws the lines.
//
// A typewriter text file is read line by line. A line holding "[" is a header: "[NAME] SAMPLE",
// the speech sample's file name ending at a space or the line end. The lines after a header
// whose name matches (without regard to case), up to the next line holding "[", are the
// section's text. In the text a line end is a space, "~" a pause, "#n#" makes the next item
// due n x 1193 ticks after the text started, "\" ends the line; spaces and hyphens are items
// of their own, and a word runs up to the next of these and is placed whole (only a word that
// does not fit an empty line is broken).
#pragma once

#include "core/types.h"

enum : u16 { CLS_TYPEPANEL = 134 };

// The windows the channels show in, and the pictures their panels restore from.
enum : u16 {
  WID_QCB = 290,
  WID_QCBTEXT = 297,
  WID_LESSONINTRO = 1221,
  WID_LESSONPANEL = 1224,
  WID_LESSONUPPERTEXT = 1225,
  WID_LESSONLOWERTEXT = 1226,
  WID_LESSONSMALLTEXT = 1227,
  WID_LESSONSMALLPANEL = 1237,
  WID_LESSONINTROTEXT = 1279,
  WID_LESSONTEXTDONE = 1280,  // gets MSG_CLICK when the lesson text and its speech are over
};

enum : u8 { TYP_CHANNELS = 5, TYP_LINES = 4 };
enum : u32 {
  TYP_TEXT_SIZE = 2048,  // a section: at most 2,047 characters
  TYP_LINE_SIZE = 100,   // a line on display: at most 99 characters
  TYP_FILE_LINE_SIZE = 256,
  TYP_TICKS_PER_NUMBER = 1193,  // "#n#" counts about a millisecond for each unit of n
};
enum : u16 { TYP_FONT = 12, TYP_LINE_PITCH = 13, TYP_LINE_FULL = 32767 };

struct TYPE_CHANNEL {
  char text[TYP_TEXT_SIZE];
  char line[TYP_LINES][TYP_LINE_SIZE];  // top first
  char* cursor;                         // the next character of text to place
  char* current_line;                   // the line being typed: always the last one
  u8 line_count;
  u32 start;       // tick count when the section was loaded
  u32 due;         // ticks after start when the next item is placed
  u16 line_start;  // 1 while the current line holds no word yet (a space there is dropped)
  u16 waiting;     // 1 after a step placed its items, until the due time passes
  u16 finished;    // 1 when there is nothing more to type and the speech is over; idle
  u16 column;      // characters placed in the current line
  u16 line_width;  // pixels of the current line so far; TYP_LINE_FULL once it must scroll
  u16 wrap_width;  // a line is full at this width
  u16 window_id;
  u32 ticks_per_step;  // added for each word, space or hyphen
  u32 pause_ticks;     // of "~"
};

// Results of TypStepChannel.
enum : i16 {
  TYP_TYPING = 0,       // still typing, speech still playing
  TYP_TEXT_DONE = 1,    // text finished, speech still playing
  TYP_SPEECH_DONE = 2,  // still typing, speech over (or none)
  TYP_ALL_DONE = 3,     // both over; the channel is finished, the speech block freed
};

// Registers class 134 with TypPanelWinProc (4 bytes of class data: the first word holds the
// window's picture record, as for a bitmap window).
void TypRegisterPanelClass();
// The fixed settings of channels 0, 1, 2 and 4 (the lessons), and of channel 3 (the per-hole
// presentation's caption; also clears its waiting). Each is left finished.
void TypInitLessonChannels();
void TypInitQcbChannel();

// Clears the channel's lines and finishes it; no speech is left playing.
void TypClearChannel(u8 channel);
// Loads a section into the channel and starts typing it; the lines on display stay. A file
// that cannot be opened leaves the channel finished; a section that is not found starts an
// empty text. A channel of 5 or more is fatal.
void TypLoadText(u8 channel, const char* file, const char* section);
// The speech sample name of the last section found; empty when its header named none or
// named one outside its folder (with "\", "/" or "..").
const char* TypGetSectionSound();
// Places what is due; one of the TYP_* results.
i16 TypStepChannel(u8 channel, MEMHANDLE* speech);

// Waits for the speech playing to end, frees the caller's block (clearing the handle), then
// reads the whole sample into a new locked block: its size in bytes, or 0 (nothing loaded).
u32 TypLoadSpeech(const char* file, MEMHANDLE* block);
// Starts the sample as speech (at most the block's size); its duration in ticks: two 4-bit
// samples a byte at 22,050 samples a second. Length 0 (or no block) plays nothing: 0.
u32 TypPlaySpeech(u32 length, MEMHANDLE* block);
// 1 when the last speech started has ended, or there is none (the end time is then cleared).
u16 TypIsSpeechDone();

i16 TypPanelWinProc(u16 window, u16 message, u16 wparam, u32 lparam);

// What the panels ask of the lessons and of the per-hole presentation above them (whether a
// lesson runs is the play mode's): the step of the lesson's text channels (a TYP_* result), and
// whether the presentation runs. Installed by those when they exist; unset, neither ever runs.
struct TYP_PROVIDER {
  i16 (*step_lesson_channels)();
  u16 (*presentation_running)();
};
void TypSetProvider(const TYP_PROVIDER* provider);  // null: none

// Tests: a channel's state, the speech end time (0 = none), and the state at process start.
const TYPE_CHANNEL* TypGetChannel(u8 channel);
u32 TypGetSpeechEnd();
void TypResetModule();
