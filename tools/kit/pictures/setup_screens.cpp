// The pictures of the match options, the play options and the save and load screen
// (front_end.h), drawn with the front end's drawing kit.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kit/formats/demo.h"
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
  DemoPaintPlaque(&p, 70, 124, 323, 77, DEMO_GROUND);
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
  DemoPaintPlaque(&p, 58, 4, 440, 57, DEMO_TITLE);
  DemoPaintPlaque(&p, 65, 62, 526, 321, DEMO_GROUND);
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
// The match types' descriptions, "MCHDSC01" to "MCHDSC03" (stroke play, match play, points)
// in each language, beside the game texts.
const char* const demo_match_descriptions[3][DEMO_LANGUAGES] = {
    {"Every stroke counts. The lowest total over the round wins.",
     "Jeder Schlag zählt. Das niedrigste Gesamtergebnis der Runde gewinnt.",
     "Chaque coup compte. Le plus petit total de la partie gagne.",
     "Cada golpe cuenta. Gana el total más bajo de la ronda.",
     "Ogni colpo conta. Vince il totale più basso del giro."},
    {"Two players, hole by hole: fewer strokes win the hole. It ends when one leads by more "
     "holes than are left.",
     "Zwei Spieler, Loch für Loch: weniger Schläge gewinnen das Loch. Aus, wenn einer mehr "
     "Löcher vorn liegt, als übrig sind.",
     "Deux joueurs, trou par trou : le moins de coups gagne le trou. Fini dès qu'un joueur mène "
     "de plus de trous qu'il n'en reste.",
     "Dos jugadores, hoyo a hoyo: gana el hoyo quien da menos golpes. Acaba cuando uno gana por "
     "más hoyos de los que quedan.",
     "Due giocatori, buca per buca: vince la buca chi fa meno colpi. Finisce quando uno è avanti "
     "di più buche di quante ne restano."},
    {"Points for each hole against its par: two for a par, one more for each stroke under it. The "
     "most points win.",
     "Punkte für jedes Loch gegen sein Par: zwei für ein Par, einer mehr für jeden Schlag darunter. "
     "Die meisten Punkte gewinnen.",
     "Des points à chaque trou selon son par : deux pour le par, un de plus par coup en dessous. "
     "Le plus de points gagne.",
     "Puntos en cada hoyo según su par: dos por el par, uno más por cada golpe por debajo. Ganan "
     "los más puntos.",
     "Punti per ogni buca rispetto al par: due per il par, uno in più per ogni colpo sotto. Vince "
     "chi ha più punti."},
};

// A text broken into lines of at most DEMO_DESCRIPTION_LINE characters at its blanks, each
// line ended by "\r\n" but the last: the description window (212 pixels wide) does not wrap.
const size_t DEMO_DESCRIPTION_LINE = 34;
std::string DemoWrapText(const std::string& text) {
  std::string out, line, word;
  std::istringstream words(text);
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > DEMO_DESCRIPTION_LINE) {
      out += line + "\r\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}
}  // namespace

bool DemoWriteSetupScreenPictures(const DEMO_TARGET& target) {
  const std::string program = target.program + "/";
  for (u16 type = 0; type < 3; ++type)
    for (u16 language = 0; language < DEMO_LANGUAGES; ++language) {
      std::string text, error;
      char name[32];
      std::snprintf(name, sizeof name, "DATA/MCHDSC%02u.%s", type + 1u,
                    demo_language_codes[language]);
      if (!DemoToCodePage850(DemoWrapText(demo_match_descriptions[type][language]).c_str(), &text,
                             &error) ||
          !DemoWriteFile(program + name, text))
        return false;
    }
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  return DemoWriteFile(program + DEMO_MATCH_OPTIONS, DemoEncodeTga(DemoMatchOptions(), plain)) &&
         DemoWriteFile(program + DEMO_PLAY_OPTIONS, DemoEncodeTga(DemoPlayOptions(), plain)) &&
         DemoWriteFile(program + DEMO_SAVE_SCREEN, DemoEncodeTga(DemoSaveScreen(), plain)) &&
         DemoWriteFile(program + DEMO_HOLE_COUNT, DemoEncodeTga(DemoHoleCount(), plain));
}

void DemoAddSetupScreenKeyedPictures(std::vector<std::string>* pictures) {
  pictures->push_back(DEMO_HOLE_COUNT);
}
