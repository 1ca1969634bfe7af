// The pictures of the match options, the play options and the save and load screen
// (front_end.h), drawn with the front end's drawing kit.
#include <string>
#include <vector>

#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const u16 DEMO_SCREEN_W = 640, DEMO_SCREEN_H = 480;
// Palette entries the pictures stand the texts and controls on.
enum : u8 {
  DEMO_GROUND = 45,    // the quiet plaques under the lists and panels
  DEMO_HEADING = 31,   // the play options' weather heading and the hole count's label
  DEMO_PANEL = 52,     // the panels' fill
  DEMO_FACT = 53,      // the course facts' values
  DEMO_TITLE = 28,     // the save screen's title and subtitle
};
const char DEMO_MATCH_OPTIONS[] = "DATA/MATCHOPT.TGA", DEMO_PLAY_OPTIONS[] = "DATA/PLAYOPT.TGA",
           DEMO_SAVE_SCREEN[] = "DATA/SAVESCRN.TGA", DEMO_HOLE_COUNT[] = "DATA/HOLECNT.TGA";

// The set-up screens' ground: the evening green of the menus with a gold rule at the foot.
DEMO_PICTURE DemoSetupBackdrop() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {50, 98, 62}, {20, 50, 32}, 40);
  DemoPaintRule(&p, 40, 600, 452);
  return p;
}

// The match options: the course's name, the hole list and the match types on the left, the
// custom-holes panel and the description on the right.
DEMO_PICTURE DemoMatchOptions() {
  DEMO_PICTURE p = DemoSetupBackdrop();
  DemoPaintPlaque(&p, 68, 93, 250, 25, DEMO_HEADING);
  DemoPaintPlaque(&p, 70, 120, 243, 88, DEMO_GROUND);
  DemoPaintPlaque(&p, 70, 254, 243, 88, DEMO_GROUND);
  DemoPaintPlaque(&p, 311, 111, 238, 145, DEMO_GROUND);
  DemoPaintPlaque(&p, 315, 257, 230, 93, DEMO_GROUND);
  return p;
}

// The play options: the weather heading's band over the weather panel, the tees, the
// spinners and switches, the course facts and the quick-start row.
DEMO_PICTURE DemoPlayOptions() {
  DEMO_PICTURE p = DemoSetupBackdrop();
  DemoPaintPlaque(&p, 70, 103, 180, 30, DEMO_HEADING);
  DemoPaintPlaque(&p, 70, 130, 323, 71, DEMO_GROUND);
  DemoPaintPlaque(&p, 72, 198, 236, 110, DEMO_GROUND);
  DemoPaintPlaque(&p, 314, 198, 226, 112, DEMO_GROUND);
  DemoPaintPlaque(&p, 395, 126, 142, 66, DEMO_PANEL);
  DemoFillRect(&p, 487, 132, 44, 53, DEMO_FACT);
  DemoPaintPlaque(&p, 55, 321, 292, 32, DEMO_GROUND);
  return p;
}

// The save screen: the title band and the plaque under the four slots.
DEMO_PICTURE DemoSaveScreen() {
  DEMO_PICTURE p = DemoSetupBackdrop();
  DemoPaintPlaque(&p, 58, 4, 440, 60, DEMO_TITLE);
  DemoPaintPlaque(&p, 65, 64, 526, 319, DEMO_GROUND);
  return p;
}

// The hole count's strip on the custom panel: flat in the label's colour, its corners cut to
// the key.
DEMO_PICTURE DemoHoleCount() {
  const u16 w = 191, h = 15;
  DEMO_PICTURE p = DemoBlankPicture(w, h);
  DemoFillRect(&p, 0, 0, w, h, DEMO_HEADING);
  for (i32 x : {0, w - 1})
    for (i32 y : {0, h - 1}) DemoSetPixel(&p, x, y, 0, 0, 0, 0);
  return p;
}
}  // namespace

bool DemoWriteOptionScreenPictures(const DEMO_TARGET& target) {
  const std::string program = target.program + "/";
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  return DemoWriteFile(program + DEMO_MATCH_OPTIONS, DemoEncodeTga(DemoMatchOptions(), plain)) &&
         DemoWriteFile(program + DEMO_PLAY_OPTIONS, DemoEncodeTga(DemoPlayOptions(), plain)) &&
         DemoWriteFile(program + DEMO_SAVE_SCREEN, DemoEncodeTga(DemoSaveScreen(), plain)) &&
         DemoWriteFile(program + DEMO_HOLE_COUNT, DemoEncodeTga(DemoHoleCount(), plain));
}

void DemoAddOptionScreenKeyedPictures(std::vector<std::string>* pictures) {
  pictures->push_back(DEMO_HOLE_COUNT);
}
