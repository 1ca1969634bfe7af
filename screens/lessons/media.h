// The lesson media: the lessons folder (the installed lessons path, else "LESSONS\" on the
// disc), the professional's texts and their speech, and the lesson videos played with their
// speech and typed text.
#pragma once

#include <cstddef>

#include "core/types.h"

enum : u16 { LES_ESCAPE = 86, LES_KEY_ESCAPE = 27 };

// The lessons folder, with its closing backslash.
void LesLessonsFolder(char* out, size_t size);
// A file of the lessons folder ("VIDBACK.P24", a clip) by its name.
void LesLessonsFile(const char* name, char* out, size_t size);
// A section into a typewriter channel: from the feedback file for channel 2, else from the
// professional's; both in the lesson-language folder with the game text's language code.
void LesLoadLessonText(u8 channel, const char* section);
// With lesson speech enabled, the sample of the lesson-language folder loaded into the block:
// its length; else 0.
u32 LesLoadLessonSpeech(const char* sample, MEMHANDLE* block);
// With lesson speech enabled, the block played: its duration in ticks; else 0.
u32 LesPlayLessonSpeech(u32 length, MEMHANDLE* block);
// The spoken line's block, and its length.
MEMHANDLE* LesLineSpeechBlock();
u32 LesGetLineSpeechLength();
void LesSetLineSpeechLength(u32 length);
// The clip of the lessons folder played in the lesson video window with the current row's
// text and speech: 0 when it ended, 86 when Escape stopped it. With reload, the lesson
// golfer's swing catalogue is read again; in a lesson the lesson hole starts again.
u16 LesPlayLessonVideo(const char* clip, u16 reload);
// 86 when the waiting key is Escape (the speech and every typed text stopped), else 0 (the
// key, if any, dropped).
u16 LesCheckEscapeKey();
// Channel 1 stepped, and channel 0 when 1 is done; the state.
i16 LesStepTextChannels();
// The speech stopped, the line's block and every feedback block freed.
void LesFreeLessonSpeech();

// The demonstration swing "name.rec" of the lessons folder, a shot record of the lesson hole,
// replayed from the lesson's ball: the ball placed for the lesson, the record's lie, club,
// stance and aim, its swing loaded. 0; 57 when the file is missing or cannot be opened; 83
// when it is shorter than the two headers, of another version, hole or course, or its swing
// is refused; 6 when its block cannot be had. A refused file changes nothing.
u16 LesLoadDemoSwing(const char* name);

void LesMediaResetModule();
