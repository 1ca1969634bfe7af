// The per-hole presentation: a picture-in-picture window on the game screen showing the hole's
// photos reduced to 256 x 192, one after another brought in by one of seven wipes, with chalk
// strokes drawn over them and a caption typed into the panel below in step with its speech.
//
// The hole's script "HOLEnn.<language code>" and its caption file "QCBTXT.<language code>"
// lie in the course language's folder inside the hole's general folder, with the speech
// samples the caption file names; the chalk files lie in the general folder itself.
//
// Script: lines of at most 120 characters, "key=value", the key compared without regard to
// case by its start and shorter than 40 characters; numbers from the first digit or minus
// sign after the "=", saturated at the range of their field. Keys: Frame (0-49, makes that
// frame current; the highest met is the last), PhotoNo (65535: none), Time (ms from the start
// at which the frame gives way), Wipe (0-6; -1 or above 6 draws one from the shared generator
// as the script is read), ChalkFile, SoundFile (the frame's caption section), Commentary (a
// caption section spoken from the start).
//
// Chalk file: 8-byte entries (i16 x, i16 y in the picture, u32 word: bit 0 draws a line from
// the previous point, the rest shifted right by one the pause in ms before the next entry);
// x = -1 ends the strokes.
#pragma once

#include "core/types.h"

enum : u16 {
  CLS_QCB = 29,
  CLS_QCBREPLAYBUTTON = 200,
  WID_QCBREPLAY = 219,             // the options box's replay button
  QCB_SCENE_REDRAW_MESSAGE = 520,  // the game screen's scene-redraw timers
};
// Commands of window 290 (MSG_COMMAND wParam).
enum : u16 {
  QCB_CMD_STOP = 3,
  QCB_CMD_RESTART = 38,
  QCB_CMD_START = 1000,
  QCB_CMD_NEXT_FRAME = 1002,
  QCB_CMD_CHALK_STEP = 1004,
  QCB_CMD_TYPING = 1006,
};
enum : u16 {
  QCB_FRAMES = 50,
  QCB_NO_PHOTO = 65535,
  QCB_WIPES = 7,
  QCB_PICTURE_WIDTH = 256,
  QCB_PICTURE_HEIGHT = 192,
  QCB_WINDOW_WIDTH = 264,
  QCB_WINDOW_HEIGHT = 200,
  QCB_BORDER = 4,  // the picture lies at (4, 4) in the window
  QCB_CHALK_ENTRIES = 1000,
  QCB_CHALK_ENTRY_SIZE = 8,
  QCB_CHALK_COLOUR = 20,
  QCB_LINE_SIZE = 120,
  QCB_KEY_SIZE = 40,  // a key must be shorter
  QCB_SECTION_SIZE = 20,
  QCB_CHALK_NAME_SIZE = 13,
  QCB_COMMENTARY_SIZE = 24,
  QCB_PRESS_COLOUR = 44,
  QCB_NORMAL_COLOUR = 32,
};
enum : u32 { QCB_DEFAULT_TIME = 1000, QCB_DISSOLVE_TAPS = 0x20400 };

struct QCB_FRAME {
  u16 photo;  // QCB_NO_PHOTO: the frame is passed over
  u32 time;   // ms from the start
  i8 wipe;    // outside 0..6: wipe 0
  char section[QCB_SECTION_SIZE];
  char chalk[QCB_CHALK_NAME_SIZE];
};
struct QCB_SCRIPT {
  QCB_FRAME frames[QCB_FRAMES];
  u16 last;  // the highest frame number met
  char commentary[QCB_COMMENTARY_SIZE];
};
struct QCB_CHALK_ENTRY {
  i16 x, y;
  u32 word;
};

// What the presentation asks of round play, the commentary and the front end above it (whether
// a saved shot is replayed is the play mode's). Unset: the commentary does not run and speaks, no
// options box is open, and the rest does nothing.
struct QCB_HOOKS {
  u16 (*commentary_running)();
  u16 (*speaking)();  // the commentary's speaking switch
  void (*set_speaking)(u16 on);
  void (*end_aim_drag)();
  void (*pre_shot_comment)();
  u16 (*options_box_open)();
  void (*close_options_box)();
  void (*stop_ambient)();
};
void QcbSetHooks(const QCB_HOOKS* hooks);  // null: none

// Starts (or restarts) the presentation of the current hole; nothing while a saved shot is
// replayed, and nothing but the cleared caption when the script cannot be read.
void QcbStart();
// Ends a running presentation at once and gives the play screen back.
void QcbStop();
u16 QcbIsRunning();

i16 QcbWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 QcbReplayButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Registers classes 29 (4 bytes, as a bitmap window) and 200 (as a button).
void QcbRegisterClasses();

// Reads a script into the frame records: 1, or 0 when the presentation may not start (no
// file, a frame number outside 0..49, a key of 40 characters or more, a line over 120, a value
// longer than its field, a chalk file name that would leave its folder).
u16 QcbReadScript(const char* path, QCB_SCRIPT* out);
// Reads a chalk file into a buffer of QCB_CHALK_BUFFER_SIZE bytes as stored (at most
// QCB_CHALK_ENTRIES entries, then an end entry): the number read. A missing file reads none.
enum : u32 { QCB_CHALK_BUFFER_SIZE = (QCB_CHALK_ENTRIES + 1) * QCB_CHALK_ENTRY_SIZE };
u16 QcbReadChalk(const char* path, u8* buffer);
QCB_CHALK_ENTRY QcbChalkEntry(const u8* buffer, u16 index);
// The 640 x 480 photo reduced to 256 x 192: row r, column c take (r x 480 / 192, c x 640 / 256).
void QcbReducePhoto(const u16* photo, u16* picture);
// Brings a picture into the window's pixels (264 wide, the picture at (4, 4)) by wipe n,
// polling the sound and stepping the caption as it goes, repainting the window when it has one.
void QcbWipe(u16 wipe, const u16* picture, u16* pixels, u16 window);
// The dissolve's 18-bit register: the next value, and the picture pixel of a value.
u32 QcbDissolveNext(u32 s);
void QcbDissolvePixel(u32 s, u16* x, u16* y);
// The chalk line in colour 20 of the screen's layout, clipped to the picture.
void QcbDrawChalkLine(u16* pixels, i16 x0, i16 y0, i16 x1, i16 y1);

// Tests: the script read by the last start and the state at process start.
const QCB_SCRIPT* QcbGetScript();
void QcbResetModule();
