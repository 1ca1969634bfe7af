// The mouse calibration (see calibration.h). The screen keeps the background picture for the
// restores: whatever it draws over the page (the box, the mouse trail, the instructions) is
// taken away by copying the same rectangle of the background back.
#include "swing/calibration.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/error.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"

namespace {
const char MOU_BACKGROUND_FILE[] = "CALIB_BD.P24";
const char MOU_MOUSE_FILE[] = "CAL_MSE%d.P24";
enum : u16 {
  MOU_MICE = 4,
  MOU_MOUSE_W = 15,
  MOU_MOUSE_H = 20,
  MOU_SCREEN_W = 640,
  MOU_SCREEN_H = 480,
  MOU_RING = 3,
};
const u8 MOU_KEY_ESCAPE = 27;
// A stored extreme counts when it reaches this far each way; a measurement starts from the
// other.
const i16 MOU_CALIBRATION_LEAST = 20, MOU_CALIBRATION_START = 25;

// Game texts.
enum : u16 {
  MOU_TEXT_TITLE = 277,
  MOU_TEXT_INTRO_HEADING = 278,
  MOU_TEXT_INTRO_LINE1 = 279,
  MOU_TEXT_INTRO_LINE2 = 280,
  MOU_TEXT_INSTRUCTIONS = 281,  // four lines, 281 to 284
  MOU_TEXT_COMPLETE = 285,
  MOU_TEXT_QUESTION1 = 286,
  MOU_TEXT_QUESTION2 = 287,
  MOU_TEXT_DONE = 288,
};
enum : u16 { MOU_FONT_TITLE = 10, MOU_FONT_TEXT = 6 };
enum : u8 {
  MOU_COLOUR_MEASURING = 12,
  MOU_COLOUR_TEXT = 20,
  MOU_COLOUR_TITLE = 32,
  MOU_COLOUR_TITLE_BACK = 35,
  MOU_COLOUR_BACK = 45,
};
// The box is the extremes / 5 around this point, where the mouse picture at rest is centred.
const i16 MOU_BOX_X = 157, MOU_BOX_Y = 198, MOU_MOUSE_X = 150, MOU_MOUSE_Y = 188;
const i16 MOU_BOX_WIDEN_X = 7, MOU_BOX_WIDEN_Y = 10, MOU_SCALE = 5;
// The instruction panel restored at the confirmation.
const i16 MOU_PANEL[4] = {302, 69, 338, 120};
const i16 MOU_TEXT_X = 302, MOU_NOTE_Y = 164, MOU_QUESTION1_Y = 188, MOU_QUESTION2_Y = 200;
const i16 MOU_INSTRUCTIONS_Y = 94, MOU_TEXT_PITCH = 12;

// Extremes in the settings' order: min x, max x, min y, max y.
struct MOU_EXTREMES {
  i16 v[4];
};
enum : u16 { MOU_MIN_X = 0, MOU_MAX_X, MOU_MIN_Y, MOU_MAX_Y };

// Rectangles as left, top, right, bottom.
struct MOU_RECT {
  i16 x0, y0, x1, y1;
};

struct MOU_SCREEN {
  IMAGE_DESC background;
  IMAGE_DESC mice[MOU_MICE];
  const u16* backdrop;
  MOU_EXTREMES committed, pending;
  i16 ring_x[MOU_RING], ring_y[MOU_RING];
  u16 ring;
  i16 last_x, last_y;
  u16 presses, complete;
  MOU_RECT box, last_box, picture, last_picture;
};

MOU_EXTREMES MouStoredExtremes(const MOUSE_SETTINGS* block) {
  return {{block->min_x, block->max_x, block->min_y, block->max_y}};
}

// A picture of the data folder: 0, or the fatal error's status (the drawing reads the pictures
// at their fixed sizes, so another size is a damaged file).
u16 MouLoadPicture(const char* file, u16 width, u16 height, IMAGE_DESC* desc) {
  *desc = IMAGE_DESC{};
  desc->directory = PTH_DEFAULT;
  std::snprintf(desc->name, sizeof desc->name, "%s", file);
  u16 status = static_cast<u16>(ImgLoadImage(nullptr, desc));
  if (status == 0 && (desc->width != width || desc->height != height)) status = EC_READ_FILE_NAMED;
  if (status != 0) {
    ScrFreeImage(desc);
    ErrFatal(status, (std::string(PthGetPath(PTH_DEFAULT)) + file).c_str());
  }
  return status;
}

void MouFreePictures(MOU_SCREEN* s) {
  for (IMAGE_DESC& m : s->mice) ScrFreeImage(&m);
  ScrFreeImage(&s->background);
  s->backdrop = nullptr;
}

bool MouEscapePressed() { return InpKeyPressed() && InpGetKey() == MOU_KEY_ESCAPE; }

// Waits until the buttons are down (any) or up (all): 0 with the buttons in *buttons, or
// EC_MOUSE_ABORT on Escape.
u16 MouWaitButtons(bool down, u16* buttons = nullptr) {
  for (;;) {
    SndPoll();
    SndServiceStreams();
    u16 now = 0;
    InpGetMouseButtons(&now);
    if (down ? now != 0 : now == 0) {
      if (buttons) *buttons = now;
      return 0;
    }
    if (MouEscapePressed()) return EC_MOUSE_ABORT;
  }
}

u16 MouWaitMotion() {
  for (;;) {
    SndPoll();
    MOUSE_SAMPLE sample;
    if (InpReadMouseBuffered(&sample) > 0 && (sample.x != 0 || sample.y != 0)) return 0;
    if (MouEscapePressed()) {
      ScrPrintStartupLine("ESCAPE KEY PRESSED !!", 0, 63);
      return EC_MOUSE_ABORT;
    }
  }
}

void MouDrawText(u16 id, i16 x, i16 y) { FntDrawText(WinGetTextByID(id), x, y); }

void MouSetText(u16 font, u8 colour, u8 background) {
  FntSelectFont(font);
  FntSetTextColour(colour);
  FntSetTextBackground(background);
}

void MouDrawBackground(const MOU_SCREEN& s) {
  ScrDrawImageHandle(s.background.pixels, 0, 0, MOU_SCREEN_W, MOU_SCREEN_H);
}

// The background's rectangle (x, y, w, h) copied to the same place on the screen.
void MouRestore(const MOU_SCREEN& s, i32 x, i32 y, i32 w, i32 h) {
  const i16 source[3] = {static_cast<i16>(x), static_cast<i16>(y), MOU_SCREEN_W};
  const i16 target[4] = {static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(w),
                         static_cast<i16>(h)};
  ScrDrawImageRect(s.backdrop, source, target);
}

void MouDrawPage(const MOU_SCREEN& s) {
  MouDrawBackground(s);
  MouSetText(MOU_FONT_TITLE, MOU_COLOUR_TITLE, MOU_COLOUR_TITLE_BACK);
  MouDrawText(MOU_TEXT_TITLE, 39, 23);
  MouSetText(MOU_FONT_TEXT, MOU_COLOUR_TEXT, MOU_COLOUR_BACK);
  for (u16 line = 0; line < 4; ++line)
    MouDrawText(static_cast<u16>(MOU_TEXT_INSTRUCTIONS + line), MOU_TEXT_X,
                static_cast<i16>(MOU_INSTRUCTIONS_Y + line * MOU_TEXT_PITCH));
}

void MouLine(u8 colour, i32 x, i32 y, i32 w, i32 h) {
  ScrFillRect(0, colour, static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(w),
              static_cast<i16>(h));
}

// The box's outline in the colour, each side between two lines of the panel's colour, then
// the trail of mouse pictures toward the motion, the brightest on top.
void MouDrawMouse(MOU_SCREEN* s, u8 colour, i16 x, i16 y) {
  const MOU_RECT& b = s->box;
  const i32 w = b.x1 - b.x0, h = b.y1 - b.y0;
  MouLine(MOU_COLOUR_BACK, b.x0 - 1, b.y0 - 1, w + 3, 1);
  MouLine(MOU_COLOUR_BACK, b.x0 + 1, b.y0 + 1, w - 1, 1);
  MouLine(MOU_COLOUR_BACK, b.x0 - 1, b.y1 + 1, w + 3, 1);
  MouLine(MOU_COLOUR_BACK, b.x0 + 1, b.y1 - 1, w - 1, 1);
  MouLine(MOU_COLOUR_BACK, b.x0 - 1, b.y0 - 1, 1, h + 3);
  MouLine(MOU_COLOUR_BACK, b.x0 + 1, b.y0 + 1, 1, h - 1);
  MouLine(MOU_COLOUR_BACK, b.x1 + 1, b.y0 - 1, 1, h + 3);
  MouLine(MOU_COLOUR_BACK, b.x1 - 1, b.y0 + 1, 1, h - 1);
  MouLine(colour, b.x0, b.y0, w + 1, 1);
  MouLine(colour, b.x0, b.y1, w + 1, 1);
  MouLine(colour, b.x0, b.y0, 1, h + 1);
  MouLine(colour, b.x1, b.y0, 1, h + 1);

  const i32 dx = x / MOU_SCALE, dy = y / MOU_SCALE;
  MOU_RECT p{32767, 32767, -32768, -32768};
  for (i32 k = MOU_MICE; k >= 1; --k) {
    const i32 px = MOU_MOUSE_X + dx * (10 - k) / 9, py = MOU_MOUSE_Y + dy * (10 - k) / 9;
    ScrDrawImageHandleKeyed(s->mice[k - 1].pixels, static_cast<i16>(px), static_cast<i16>(py),
                            MOU_MOUSE_W, MOU_MOUSE_H);
    p.x0 = static_cast<i16>(std::min<i32>(p.x0, px));
    p.y0 = static_cast<i16>(std::min<i32>(p.y0, py));
    p.x1 = static_cast<i16>(std::max<i32>(p.x1, px));
    p.y1 = static_cast<i16>(std::max<i32>(p.y1, py));
  }
  ScrUpdate();
  ScrSetWriteToDisplay(0);
  s->picture = p;
}

// The box of the extremes, and the same widened by half a mouse picture.
MOU_RECT MouBoxOf(const MOU_EXTREMES& e) {
  auto side = [](i16 extreme, i16 centre) {
    return static_cast<i16>(extreme / MOU_SCALE + centre);
  };
  return {side(e.v[MOU_MIN_X], MOU_BOX_X), side(e.v[MOU_MIN_Y], MOU_BOX_Y),
          side(e.v[MOU_MAX_X], MOU_BOX_X), side(e.v[MOU_MAX_Y], MOU_BOX_Y)};
}
MOU_RECT MouWidened(const MOU_RECT& b) {
  return {static_cast<i16>(b.x0 - MOU_BOX_WIDEN_X), static_cast<i16>(b.y0 - MOU_BOX_WIDEN_Y),
          static_cast<i16>(b.x1 + MOU_BOX_WIDEN_X), static_cast<i16>(b.y1 + MOU_BOX_WIDEN_Y)};
}

// Takes away what an earlier call drew, then draws the box (widened by half a mouse picture)
// and the mouse. With one page that is the last call's drawing; with two pages, the drawing
// of the call before it, which is on the page now drawn.
void MouDrawBoxAndMouse(MOU_SCREEN* s, const MOU_RECT& box, u8 colour, i16 x, i16 y) {
  const bool flipping = ScrIsPageFlipping() != 0;
  if (!flipping) {
    s->last_box = s->box;
    s->last_picture = s->picture;
  }
  const MOU_RECT& l = s->last_box;
  MouRestore(*s, l.x0 - 1, l.y0 - 1, l.x1 - l.x0 + 3, 3);
  MouRestore(*s, l.x0 - 1, l.y1 - 1, l.x1 - l.x0 + 3, 3);
  MouRestore(*s, l.x0 - 1, l.y0 + 2, 3, l.y1 - l.y0 - 3);
  MouRestore(*s, l.x1 - 1, l.y0 + 2, 3, l.y1 - l.y0 - 3);
  const MOU_RECT& p = s->last_picture;
  MouRestore(*s, p.x0, p.y0, p.x1 - p.x0 + MOU_MOUSE_W + 1, p.y1 - p.y0 + MOU_MOUSE_H + 1);
  if (flipping) {
    s->last_box = s->box;
    s->last_picture = s->picture;
  }
  s->box = MouWidened(box);
  MouDrawMouse(s, colour, x, y);
}

// One sample into the rings. An extreme moves only when the last three samples all go beyond
// it, and then to the least of them.
void MouTakeSample(MOU_SCREEN* s, const MOUSE_SAMPLE& sample) {
  s->ring = static_cast<u16>((s->ring + 1) % MOU_RING);
  s->ring_x[s->ring] = sample.x;
  s->ring_y[s->ring] = sample.y;
  s->last_x = sample.x;
  s->last_y = sample.y;
  s->presses = static_cast<u16>(s->presses | sample.buttons);
  auto axis = [s](i16 value, const i16* ring, u16 min_index) {
    if (value < 0) {
      const i16 candidate = *std::max_element(ring, ring + MOU_RING);
      if (s->committed.v[min_index] > candidate) s->pending.v[min_index] = candidate;
    } else {
      const i16 candidate = *std::min_element(ring, ring + MOU_RING);
      if (s->committed.v[min_index + 1] < candidate) s->pending.v[min_index + 1] = candidate;
    }
  };
  axis(sample.x, s->ring_x, MOU_MIN_X);
  axis(sample.y, s->ring_y, MOU_MIN_Y);
}

// One measurement, until the player presses a button once it is complete: 0, or
// EC_MOUSE_ABORT.
u16 MouMeasure(MOU_SCREEN* s) {
  const bool flipping = ScrIsPageFlipping() != 0;
  s->complete = 0;
  s->ring = 0;
  s->presses = 0;
  s->last_x = s->last_y = 0;
  InpResetMouseBuffer();
  MouDrawPage(*s);
  if (flipping) {
    ScrUpdate();
    ScrSetWriteToDisplay(0);
    MouDrawPage(*s);
  }
  std::fill_n(s->ring_x, MOU_RING, 0);
  std::fill_n(s->ring_y, MOU_RING, 0);
  s->committed = {{-MOU_CALIBRATION_START, MOU_CALIBRATION_START, -MOU_CALIBRATION_START,
                   MOU_CALIBRATION_START}};
  s->pending = s->committed;
  s->picture = {0, 0, 0, 0};
  s->box = MouWidened(MouBoxOf(s->committed));
  s->last_picture = s->picture;
  s->last_box = s->box;
  MouDrawMouse(s, MOU_COLOUR_MEASURING, 0, 0);
  InpDrainMouseBuffer();
  if (u16 status = MouWaitMotion()) return status;

  for (;;) {
    PrtPumpMessages();
    SndPoll();
    InpResetMouseBuffer();
    MOUSE_SAMPLE sample;
    for (i16 result = InpReadMouseBuffered(&sample); result > 0;
         result = result > 1 ? InpReadMouseBuffered(&sample) : 0)
      MouTakeSample(s, sample);
    const u8 colour = s->complete ? MOU_COLOUR_TEXT : MOU_COLOUR_MEASURING;
    const MOU_RECT box = MouBoxOf(s->pending);
    s->committed = s->pending;
    const MOU_EXTREMES& c = s->committed;
    if (!s->complete && c.v[MOU_MIN_X] < -MOU_CALIBRATION_LEAST &&
        c.v[MOU_MAX_X] > MOU_CALIBRATION_LEAST && c.v[MOU_MIN_Y] < -MOU_CALIBRATION_LEAST &&
        c.v[MOU_MAX_Y] > MOU_CALIBRATION_LEAST) {
      s->complete = 1;
      MouDrawText(MOU_TEXT_COMPLETE, MOU_TEXT_X, MOU_NOTE_Y);
      if (flipping) {
        MouDrawBoxAndMouse(s, box, colour, s->last_x, s->last_y);
        MouDrawText(MOU_TEXT_COMPLETE, MOU_TEXT_X, MOU_NOTE_Y);
      }
      s->presses = 0;
    }
    MouDrawBoxAndMouse(s, box, colour, s->last_x, s->last_y);
    SndServiceStreams();
    if (MouEscapePressed()) return EC_MOUSE_ABORT;
    if (s->presses != 0 && s->complete) return 0;
  }
}

// The question under the instructions: 0 with *accepted set when the first button answers,
// clear when another does; or EC_MOUSE_ABORT.
u16 MouConfirm(MOU_SCREEN* s, bool* accepted) {
  if (u16 status = MouWaitButtons(false)) return status;
  const MOU_RECT box = MouBoxOf(s->committed);
  for (int page = 0; page < (ScrIsPageFlipping() ? 2 : 1); ++page) {
    MouRestore(*s, MOU_PANEL[0], MOU_PANEL[1], MOU_PANEL[2], MOU_PANEL[3]);
    MouDrawText(MOU_TEXT_QUESTION1, MOU_TEXT_X, MOU_QUESTION1_Y);
    MouDrawText(MOU_TEXT_QUESTION2, MOU_TEXT_X, MOU_QUESTION2_Y);
    MouDrawBoxAndMouse(s, box, MOU_COLOUR_TEXT, 0, 0);
  }
  u16 buttons = 0;
  if (u16 status = MouWaitButtons(true, &buttons)) return status;
  *accepted = (buttons & 1) != 0;
  return 0;
}

u16 MouRunScreen(MOU_SCREEN* s, MOUSE_SETTINGS* block, u16 intro) {
  if (intro == 1) {
    ScrSetWriteToDisplay(0);
    MouDrawBackground(*s);
    MouSetText(MOU_FONT_TITLE, MOU_COLOUR_TEXT, MOU_COLOUR_BACK);
    MouDrawText(MOU_TEXT_INTRO_HEADING, 39, 91);
    FntSelectFont(MOU_FONT_TEXT);
    MouDrawText(MOU_TEXT_INTRO_LINE1, 98, 131);
    MouDrawText(MOU_TEXT_INTRO_LINE2, 98, 143);
    ScrUpdate();
    InpResetMouseBuffer();
    if (u16 status = MouWaitButtons(true)) return status;
    if (u16 status = MouWaitButtons(false)) return status;
  }
  for (bool accepted = false; !accepted;) {
    if (u16 status = MouMeasure(s)) return status;
    if (u16 status = MouConfirm(s, &accepted)) return status;
  }
  block->min_x = s->committed.v[MOU_MIN_X];
  block->max_x = s->committed.v[MOU_MAX_X];
  block->min_y = s->committed.v[MOU_MIN_Y];
  block->max_y = s->committed.v[MOU_MAX_Y];
  MouDrawBackground(*s);
  MouDrawText(MOU_TEXT_DONE, MOU_TEXT_X, MOU_NOTE_Y);
  ScrUpdate();
  ScrSetWriteToDisplay(0);
  MouFreePictures(s);
  u32 status = 0;
  InpGetMouseStatus(&status);
  block->mouse_type = static_cast<i32>(status);
  const MOU_EXTREMES stored = MouStoredExtremes(block);
  InpSetMouseCalibration(stored.v);
  CfgSetMouseSettings(block);
  CfgSaveSettings();
  if (u16 escaped = MouWaitButtons(false)) return escaped;
  u16 buttons;
  i16 x, y;
  InpReadMouse(&buttons, &x, &y);  // takes up the motion left in the buffer
  return 0;
}
}  // namespace

u16 MouLoadCalibration() {
  const MOUSE_SETTINGS* block = CfgGetMouseSettings();
  u32 status = 0;
  InpGetMouseStatus(&status);
  const MOU_EXTREMES stored = MouStoredExtremes(block);
  InpSetMouseCalibration(stored.v);
  const bool valid =
      block->min_x <= -MOU_CALIBRATION_LEAST && block->max_x >= MOU_CALIBRATION_LEAST &&
      block->min_y <= -MOU_CALIBRATION_LEAST && block->max_y >= MOU_CALIBRATION_LEAST &&
      static_cast<u32>(block->mouse_type) == status;
  return valid ? 0 : 1;
}

u16 MouCalibrationScreen(u16 intro) {
  MOUSE_SETTINGS* block = CfgGetMouseSettings();
  SndPoll();
  MOU_SCREEN s{};
  u16 status = MouLoadPicture(MOU_BACKGROUND_FILE, MOU_SCREEN_W, MOU_SCREEN_H, &s.background);
  for (u16 k = 0; k < MOU_MICE && status == 0; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, MOU_MOUSE_FILE, k + 1);
    status = MouLoadPicture(name, MOU_MOUSE_W, MOU_MOUSE_H, &s.mice[k]);
  }
  void* pixels = nullptr;
  if (status == 0 && (status = MemGetPointerFromID(s.background.pixels, &pixels)) != 0)
    ErrFatal(status);
  s.backdrop = static_cast<const u16*>(pixels);
  if (status == 0) status = MouRunScreen(&s, block, intro);
  MouFreePictures(&s);
  return status;
}
