// The register's entries of the set-up screens (front_end.h): the course selection, the player
// menu with its saved-round panel, the player creation screen, the match options, the play
// options and the save screen, each text at its window's place and size, or in the room its
// picture gives a text sized to itself.
#include <string>
#include <vector>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/front_end.h"

namespace {
const char DEMO_COURSE_SELECT[] = "DATA/CRSSEL.TGA", DEMO_PLAYER_MENU[] = "DATA/PLRMENU.TGA",
           DEMO_PLAYER_CREATION[] = "DATA/PLRCRT.TGA", DEMO_MATCH_OPTIONS[] = "DATA/MATCHOPT.TGA",
           DEMO_PLAY_OPTIONS[] = "DATA/PLAYOPT.TGA", DEMO_SAVE_SCREEN[] = "DATA/SAVESCRN.TGA";
// The longest values the screens show: a player's name, a golfer's, a course's second title
// and name.
const char DEMO_LONG_NAME[] = "Philippa Waverley-Hunt", DEMO_LONG_GOLFER[] = "Alastair Reid",
           DEMO_LONG_TITLE[] = "Brackwater Lakeside", DEMO_COURSE_NAME[] = "Harrowmere Downs";
// Written exceptions. The hole count in 32 on its chip of the selected rows' gold 35 (as the
// scorecard's names on their band): 35 stays light, a text on the dark rows and panels. The save
// slots' names in the skins' face 31 on the panels' near-black 52: 31 stays dark under the light
// texts of the main menu and the skins.
const f64 DEMO_COUNT_CHIP_RATIO = 1.3, DEMO_SLOT_NAMES_RATIO = 2.35;
// The list rows' colours: plain, under the pointer and selected.
const u8 demo_row_colours[] = {32, 20, 35};

using DEMO_REGISTER = std::vector<DEMO_REGISTERED_TEXT>;

// A text window that fills itself (no picture under it).
void DemoFilled(DEMO_REGISTER* r, const char* name, u16 text, const char* literal, u16 font,
                u16 flags, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background) {
  r->push_back(DemoWindowText(name, text, literal, font, flags, x, y, w, h, colour, background,
                              nullptr, 0, 0));
}
// A text standing on a screen's picture in the room (w x h) the picture gives it.
void DemoOnPicture(DEMO_REGISTER* r, const char* name, u16 text, const char* literal, u16 font,
                   u16 flags, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background,
                   const char* picture, i16 px = 0, i16 py = 0) {
  r->push_back(DemoWindowText(name, text, literal, font, flags, x, y, w, h, colour, background,
                              picture, px, py));
}
// A list row in each of its three colours.
void DemoRow(DEMO_REGISTER* r, const char* name, u16 text, const char* literal, u16 font, u16 flags,
             i16 x, i16 y, u16 w, u16 h, u8 background) {
  for (u8 colour : demo_row_colours)
    DemoFilled(r, name, text, literal, font, flags, x, y, w, h, colour, background);
}
// A navigation button's caption: its skin's type by the flags' button type.
void DemoNav(DEMO_REGISTER* r, const char* name, u16 text, u16 flags, i16 x, i16 y) {
  r->push_back(DemoCaption(name, text, 6, flags, x, y, DEMO_NAV_SKIN,
                           static_cast<u16>((flags & 0xFF) / 8 - 1), 32, 47));
}

void DemoAddCourseSelect(DEMO_REGISTER* r) {
  DemoAddMenuBarTexts(r, "course selection: the heading", 190, 434);
  DemoOnPicture(r, "course selection: the list's heading", 194, nullptr, 8, 0x1800, 73, 100, 150,
                20, 32, 31, DEMO_COURSE_SELECT);
  for (const char* title : {DEMO_LONG_TITLE, "Harrowmere"})
    for (u8 colour : {48, 20, 35})
      DemoFilled(r, "course selection: a course's row", DEMO_LITERAL, title, 8, 0x801, 73, 126, 150,
                 18, colour, 6);
  const u16 labels[] = {168, 192, 384, 193};
  const char* const values[] = {"07", "71.05", "135", "7123"};
  for (u16 n = 0; n < 4; ++n) {
    const i16 y = static_cast<i16>(182 + 18 * n);
    DemoFilled(r, "course selection: a fact's label", labels[n], nullptr, 6, 0x1801, 467, y, 73, 17,
               32, 52);
    DemoFilled(r, "course selection: a fact", DEMO_LITERAL, values[n], 6, 0x801, 540, y, 39, 17, 32,
               53);
  }
  DemoOnPicture(r, "course selection: the course's description", DEMO_LITERAL, nullptr, 12, 0x800,
                270, 264, 288, 90, 20, 6, DEMO_COURSE_SELECT);
  r->back().file = "COURSES/CRSDSC01";
  DemoNav(r, "course selection: the back button", 187, 0x1208, 382, 389);
  DemoNav(r, "course selection: the next button", 186, 0x1210, 492, 389);
}

void DemoAddPlayerMenu(DEMO_REGISTER* r) {
  DemoAddMenuBarTexts(r, "player menu: the heading", 436, 435);
  for (u16 heading : {25, 294})
    DemoOnPicture(r, "player menu: the list's heading", heading, nullptr, 8, 0x1800, 80, 99, 180,
                  20, 32, 47, DEMO_PLAYER_MENU);
  DemoOnPicture(r, "player menu: the match's heading", 26, nullptr, 8, 0x1800, 314, 99, 172, 20, 32,
                31, DEMO_PLAYER_MENU);
  // The saved players' and rounds' rows, and the match rows of both kinds.
  for (u16 n = 0; n <= DEMO_PLAYER_COUNT; ++n) {
    const char* player = n < DEMO_PLAYER_COUNT ? DemoPlayerName(n) : DEMO_LONG_NAME;
    for (u8 colour : {46, 14, 20})
      for (i16 x : {73, 306})
        DemoFilled(r, "player menu: a player's row", DEMO_LITERAL, player, 6, 0x801, x, 126, 180,
                   17, colour, 6);
    r->push_back(DemoWindowText("player menu: a player's row in the match", DEMO_LITERAL, player, 6,
                                0x801, 73, 126, 180, 17, 52, 54, nullptr, 0, 0));
    r->back().floor = DEMO_DISABLED_FLOOR;
  }
  r->push_back(DemoCaption("player menu: the new player's button", 27, 8, 0x1218, 73, 320,
                           DEMO_PLAIN_SKIN, 2, 32, 33));
  DemoNav(r, "player menu: the next button", 186, 0x1210, 433, 386);
  DemoNav(r, "player menu: the back button", 187, 0x1208, 332, 386);
  for (i16 x : {73, 155})
    for (u16 text : {159, 160})
      DemoFilled(r, "player menu: a list mode's button", text, nullptr, 6, 0x1A00, x, 345, 72, 21,
                 58, 52);
  DemoFilled(r, "player menu: the list-mode switch's label", 196, nullptr, 6, 0x1801, 73, 300, 116,
             16, 28, 34);
  // The saved round's panel, in font 12: the labels before x 366, the values after them.
  const u16 labels[] = {387, 388, 51};
  for (u16 n = 0; n < 3; ++n)
    DemoOnPicture(r, "saved round: a label", labels[n], nullptr, 12, 0x1800, 310,
                  static_cast<i16>(289 + 13 * n), 56, 13, 28, 54, DEMO_PLAYER_MENU);
  // Its values, 116 x 13: the demo's players with a handicap, the courses' titles, the tee sets
  // and the date. The result line and the counts under it run under the date and the reloads
  // beside them, as the panel places them.
  for (u16 n = 0; n < DEMO_PLAYER_COUNT; ++n) {
    DemoOnPicture(r, "saved round: the player", DEMO_LITERAL, DemoPlayerName(n), 12, 0x800, 366,
                  289, 116, 13, 18, 54, DEMO_PLAYER_MENU);
    r->back().format = "%s  (28.0)";
  }
  for (const char* title : {DEMO_COURSE_NAME, DEMO_LONG_TITLE})
    DemoOnPicture(r, "saved round: the course", DEMO_LITERAL, title, 12, 0x800, 366, 302, 116, 13,
                  18, 54, DEMO_PLAYER_MENU);
  for (u16 tees = 104; tees <= 107; ++tees)
    DemoOnPicture(r, "saved round: the tee set", tees, nullptr, 12, 0x1C00, 366, 315, 116, 13, 18,
                  54, DEMO_PLAYER_MENU);
  for (const char* date : {"Mar 05, 27", "Sep 30, 99"})
    DemoOnPicture(r, "saved round: the date", DEMO_LITERAL, date, 12, 0x800, 366, 332, 116, 13, 18,
                  54, DEMO_PLAYER_MENU);
}

void DemoAddPlayerCreation(DEMO_REGISTER* r) {
  DemoAddMenuBarTexts(r, "player creation: the heading for a new player", 437, 447);
  DemoAddMenuBarTexts(r, "player creation: the heading for a saved player", 438, 433);
  // The labels filled by their own windows: text, place, size and ground.
  const struct {
    u16 text, font;
    i16 x, y;
    u16 w, h;
    u8 background;
  } labels[] = {{210, 8, 75, 109, 115, 18, 31}, {211, 8, 75, 136, 76, 19, 47},
                {212, 8, 75, 159, 76, 19, 47},  {213, 8, 75, 182, 125, 19, 61},
                {215, 8, 75, 228, 125, 19, 61}, {216, 8, 75, 284, 125, 19, 31},
                {217, 8, 75, 350, 125, 18, 31}, {38, 6, 151, 136, 70, 19, 52},
                {37, 6, 243, 136, 70, 19, 52},  {28, 6, 151, 159, 70, 19, 52},
                {29, 6, 243, 159, 70, 19, 52},  {166, 6, 75, 205, 125, 18, 61},
                {32, 6, 367, 182, 140, 18, 61}, {218, 6, 367, 373, 96, 18, 61}};
  for (const auto& l : labels)
    DemoFilled(r, "player creation: a label", l.text, nullptr, l.font, 0x1801, l.x, l.y, l.w, l.h,
               32, l.background);
  for (const char* name : {DEMO_LONG_NAME, "Player 1 "})
    DemoFilled(r, "player creation: the name entry", DEMO_LITERAL, name, 6, 0x801, 194, 110, 138,
               16, 6, 44);
  DemoFilled(r, "player creation: the golfer's name", DEMO_LITERAL, DEMO_LONG_GOLFER, 6, 0x801, 200,
             182, 113, 19, 35, 62);
  for (u16 heading : {30, 134})
    DemoOnPicture(r, "player creation: a heading on the right", heading, nullptr, 8, 0x1800, 367,
                  heading == 30 ? 123 : 236, 162, 18, 32, 31, DEMO_PLAYER_CREATION);
  for (const char* handicap : {"36.4", "+ 9.9"})
    DemoFilled(r, "player creation: the handicap", DEMO_LITERAL, handicap, 6, 0x801, 204, 230, 42,
               18, 6, 18);
  for (u16 level = 0; level < 3; ++level)
    DemoRow(r, "player creation: a skill level", static_cast<u16>(34 + level), nullptr, 8, 0x1A01,
            200, static_cast<i16>(284 + 20 * level), 106, 19, 62);
  for (u16 text : {135, 156})
    DemoOnPicture(r, "player creation: the bag's count", text, nullptr, 6, 0x1900,
                  text == 135 ? 372 : 380, 344, 150, 18, 18, 54, DEMO_PLAYER_CREATION);
  for (u16 club = 136; club <= 154; ++club)
    DemoFilled(r, "player creation: a club's name", club, nullptr, 6, 0x1A01, 383, 256, 23, 16, 32,
               52);
  for (const char* yards : {"60", " 0"})
    DemoFilled(r, "player creation: the chip distance", DEMO_LITERAL, yards, 6, 0xA01, 463, 373, 50,
               18, 35, 62);
  DemoFilled(r, "player creation: the swing test's caption", 292, nullptr, 6, 0x1A00, 367, 206, 140,
             20, 58, 52);
  DemoNav(r, "player creation: the done button", 39, 0x1A10, 450, 415);
  DemoNav(r, "player creation: the cancel button", 7, 0x1208, 352, 415);
}

void DemoAddMatchOptions(DEMO_REGISTER* r) {
  DemoAddMenuBarTexts(r, "match options: the heading", 199, 439);
  for (const char* course : {DEMO_COURSE_NAME, "Course Name "})
    DemoFilled(r, "match options: the course's name", DEMO_LITERAL, course, 8, 0xA01, 74, 98, 240,
               22, 32, 31);
  for (u16 label : {157, 158})
    DemoFilled(r, "match options: a group's label", label, nullptr, 8, 0x1801, 77, 126, 115, 18, 32,
               47);
  for (u16 text = 96; text <= 102; ++text)
    DemoRow(r, "match options: a hole-selection or match-type row", text, nullptr, 8, 0x1801, 192,
            126, 107, 18, 62);
  for (u16 type = 0; type < 3; ++type) {
    static const char* const files[] = {"DATA/MCHDSC01", "DATA/MCHDSC02", "DATA/MCHDSC03"};
    DemoFilled(r, "match options: a match type's description", DEMO_LITERAL, nullptr, 12, 0x800,
               324, 265, 212, 72, 20, 52);
    r->back().file = files[type];
  }
  for (u8 colour : {85, 86, 87, 35})
    DemoFilled(r, "match options: a hole's button", DEMO_LITERAL, "18", 6, 0xA01, 324, 126, 22, 16,
               colour, 52);
  // The hole count's label is not registered: font 6's line (16) is taller than its strip (15).
  DemoFilled(r, "match options: the hole count", DEMO_LITERAL, "18", 6, 0xA01, 410, 170, 22, 14, 32,
             35);
  r->back().exception = DEMO_COUNT_CHIP_RATIO;
  DemoFilled(r, "match options: the random start's label", 202, nullptr, 6, 0x1801, 324, 218, 96,
             17, 32, 61);
  DemoFilled(r, "match options: the random-holes button", 203, nullptr, 6, 0x1A00, 456, 219, 70, 20,
             58, 52);
  DemoNav(r, "match options: the next button", 186, 0x1210, 454, 363);
  DemoNav(r, "match options: the back button", 187, 0x1208, 355, 363);
}

void DemoAddPlayOptions(DEMO_REGISTER* r) {
  DemoAddMenuBarTexts(r, "play options: the heading", 432, 441);
  DemoOnPicture(r, "play options: the weather's heading", 125, nullptr, 8, 0x1800, 80, 110, 167, 20,
                32, 31, DEMO_PLAY_OPTIONS);
  for (u16 end = 128; end <= 133; ++end)
    DemoFilled(r, "play options: a weather slider's end", end, nullptr, 8,
               end % 2 == 0 ? 0x1C01 : 0x1801, end % 2 == 0 ? 78 : 302, 132, 83, 19, 32, 47);
  DemoFilled(r, "play options: the tees' label", 208, nullptr, 8, 0x1801, 78, 204, 124, 19, 32, 47);
  for (u16 tee = 104; tee <= 107; ++tee)
    DemoRow(r, "play options: a tee set's row", tee, nullptr, 8, 0x1801, 202, 204, 99, 19, 62);
  for (u16 label : {110, 112, 207})
    DemoFilled(r, "play options: an option's label", label, nullptr, 8, 0x1801, 320, 230, 145, 19,
               32, 61);
  DemoFilled(r, "play options: the play-for-handicaps row", 385, nullptr, 8, 0x1801, 320, 204, 145,
             19, 32, 61);
  for (const char* value : {"18", "\xEC", " 2'", "0.61"})
    DemoFilled(r, "play options: a spinner's value", DEMO_LITERAL, value, 8, 0xA01, 465, 230, 45,
               19, 35, 62);
  DemoFilled(r, "play options: the quick start's label", 113, nullptr, 8, 0x1801, 61, 327, 184, 19,
             32, 50);
  r->push_back(DemoCaption("play options: the quick start's button", 206, 8, 0x1210, 245, 327,
                           DEMO_PLAIN_SKIN, 1, 32, 33));
  DemoNav(r, "play options: the start button", 205, 0x1210, 456, 329);
  DemoNav(r, "play options: the back button", 187, 0x1208, 357, 329);
  const u16 labels[] = {168, 192, 384};
  const char* const values[] = {"07", "71.05", "135"};
  for (u16 n = 0; n < 3; ++n) {
    const i16 y = static_cast<i16>(132 + 18 * n);
    DemoFilled(r, "play options: a fact's label", labels[n], nullptr, 6, 0x1801, 401, y, 86, 17, 32,
               52);
    DemoFilled(r, "play options: a fact", DEMO_LITERAL, values[n], 6, 0x801, 487, y, 44, 17, 32,
               53);
  }
}

void DemoAddSaveScreen(DEMO_REGISTER* r) {
  DemoOnPicture(r, "save screen: the title", 319, nullptr, 11, 0x1800, 64, 12, 431, 22, 32, 28,
                DEMO_SAVE_SCREEN);
  DemoOnPicture(r, "save screen: the subtitle", 320, nullptr, 9, 0x1800, 64, 39, 431, 22, 32, 28,
                DEMO_SAVE_SCREEN);
  // A slot's fields: the label with its longest value, in the room up to the next field on its
  // row (the slot from x 71, 514 wide); then the values alone in their colours.
  const struct {
    const char* field;
    i16 dx;
    u16 room;
  } fields[] = {{"{297} : Philippa Waverley, Alastair Reid", 12, 490},
                {"{388} : "
                 "Brackwater Lakeside",
                 12, 250},
                {"{396} : 18", 262, 118},
                {"{397} : 18", 380, 122},
                {"{398} : {100}", 12, 250},
                {"{398} : {101}", 12, 250},
                {"{398} : {102}", 12, 250},
                {"{51} : {104}", 262, 118},
                {"{51} : {105}", 262, 118},
                {"{51} : {106}", 262, 118},
                {"{51} : {107}", 262, 118},
                {"{340} : Dec 23, 96", 380, 122}};
  for (const auto& f : fields)
    DemoFilled(r, "save screen: a slot's field", DEMO_LITERAL, f.field, 6, 0xA00,
               static_cast<i16>(71 + f.dx), 66, f.room, 20, 45, 52);
  DemoFilled(r, "save screen: a slot's value", DEMO_LITERAL, "18", 6, 0xA00, 71, 66, 20, 20, 27,
             52);
  DemoFilled(r, "save screen: a slot's names", DEMO_LITERAL, DEMO_LONG_NAME, 6, 0xA00, 71, 66, 490,
             20, 31, 52);
  r->back().exception = DEMO_SLOT_NAMES_RATIO;
  DemoFilled(r, "save screen: an empty slot", 399, nullptr, 6, 0x2A00, 71, 61, 514, 75, 32, 52);
  DemoNav(r, "save screen: the load button", 205, 0x1210, 490, 378);
  r->push_back(DemoCaption("save screen: the save button", 206, 6, 0x1210, 499, 378,
                           DEMO_PLAIN_SKIN, 1, 32, 33));
  DemoNav(r, "save screen: the back button", 187, 0x1208, 510, 421);
}
}  // namespace

void DemoAddSetupScreenTexts(std::vector<DEMO_REGISTERED_TEXT>* r) {
  DemoAddCourseSelect(r);
  DemoAddPlayerMenu(r);
  DemoAddPlayerCreation(r);
  DemoAddMatchOptions(r);
  DemoAddPlayOptions(r);
  DemoAddSaveScreen(r);
}
