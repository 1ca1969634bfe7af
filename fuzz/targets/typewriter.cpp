// Typewriter sections: two sections of the file typed into their panels to the end (with the
// speech sample each header names), the panels painted as they go.
#include "gfx/toolkit/typewriter.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "fuzz/harness.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"

namespace {
void Type(u8 channel, const char* section) {
  TypLoadText(channel, FuzzDataPath("FUZZ.TXT"), section);
  MEMHANDLE speech = 0;
  if (const char* sound = TypGetSectionSound(); *sound)
    TypPlaySpeech(TypLoadSpeech(FuzzDataPath(sound), &speech), &speech);
  // "#n#" may put the next word far ahead: the typing is followed for a while only.
  for (u32 step = 0; step < 2000 && TypStepChannel(channel, &speech) != TYP_ALL_DONE; ++step) {
    PltClockAdvance(40);
    if (step % 16 == 0) FuzzPaint();
  }
  if (speech) MemFreeMemory(&speech);
}

void Body(const u8*, size_t) {
  TypRegisterPanelClass();
  // The panels of channels 0 and 3, over the pictures they restore their background from.
  for (u16 wid : {WID_LESSONSMALLPANEL, WID_QCB}) {
    u16 window = 0;
    if (WinCreateWindow(&window, wid, CLS_BITMAP, WSTYLE_ENABLED, 0, 0, 0, 0, WIN_ROOT, 2) != 0)
      FuzzFault("cannot make a picture window");
    WinSetBitmapFromFile(window, PTH_DEFAULT, "BUTTUPL.TGA", 0);
  }
  for (u16 wid : {WID_LESSONSMALLTEXT, WID_QCBTEXT}) {
    u16 window = 0;
    if (WinCreateWindow(&window, wid, CLS_TYPEPANEL, WSTYLE_ENABLED, 10, 10, 200, 52, WIN_ROOT,
                        0) != 0)
      FuzzFault("cannot make a panel");
  }
  TimStartClock();
  TypInitLessonChannels();
  TypInitQcbChannel();
  Type(0, "WELCOME");
  Type(3, "PUTTING");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FUZZ.TXT", data, size, Body);
}
