// The register of the front end's texts and its four checks (front_end.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "core/bytes.h"
#include "core/settings.h"
#include "game/hofpanels.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/game_screen.h"
#include "tools/kit/pictures/lesson_screens.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// The lowest contrast ratio an entry may have unless it carries an exception of its own, which
// DemoCheckRegister then uses in its place.
const f64 DEMO_FLOOR = 3.0;
const i32 DEMO_SCREEN_W = 640, DEMO_SCREEN_H = 480;
// How far a channel of a skin's pixel may lie from the background's palette colour. Texts on other
// pictures get no such allowance: there the two colours must be equal in 5-6-5.
const i32 DEMO_SKIN_TOLERANCE = 24;
// The message box: its picture's place, its text line and the room down to its buttons.
const i16 DEMO_BOX_X = 180, DEMO_BOX_Y = 150, DEMO_BOX_LINE_Y = 180, DEMO_BOX_BUTTONS_Y = 225;
// The width applies to each line by itself. DemoCheckText splits a box's text at its line breaks
// and measures the pieces.
const u16 DEMO_BOX_LINE_W = 280, DEMO_BOX_LINES = 2;
const u16 DEMO_BOX_FLAGS = TXT_TIGHT | TXT_CENTRED;
// The heading band's room for a heading in font 11 from x 73 and its subheading in font 9.
const i16 DEMO_HEADING_X = 73, DEMO_HEADING_Y = 58;
// The subheading starts 8 pixels after the heading's room, at 73 + 240 + 8 = 321, and its own room
// runs on to 321 + 285 = 606.
const u16 DEMO_HEADING_ROOM = 240, DEMO_SUBHEADING_ROOM = 285, DEMO_HEADING_H = 22;
const u16 DEMO_HEADING_FLAGS = TXT_CAPITALS | TXT_TIGHT;

// The common start of the entries built here. Fields not set below keep the defaults of e{}, and
// the callers fill in the place, the picture or the skin that their kind of entry needs.
DEMO_REGISTERED_TEXT DemoEntry(const char* name, u16 text, u16 font, u16 flags,
                               DEMO_TEXT_PLACE place, u8 colour, u8 background) {
  DEMO_REGISTERED_TEXT e{};
  e.name = name;
  e.text = text;
  e.font = font;
  e.flags = flags;
  e.place = place;
  e.colour = colour;
  e.background = background;
  e.floor = DEMO_FLOOR;
  return e;
}
// The hall of fame: its titles, list rows, buttons and delete question, every label of its two
// panels with the longest values beside them (each right-aligned value clear of its label, or
// of the course's name on the best scores' rows) and the credits.
void DemoRegisterHallOfFame(std::vector<DEMO_REGISTERED_TEXT>* r) {
  const char* const hof = "DATA/HALLFAME.TGA";
  // The labels start at panel, the values end at right, and the titles and credits may run on to
  // panel_end. On the best scores' rows a course's name stands between label and value, from
  // course_x.
  const i16 panel = 348, right = 605, names_x = 418, course_x = 456, panel_end = 612;
  // Adds an entry on the hall of fame's background and hands back a pointer to it for further
  // fields. The pointer is good until the next push_back, which may move the vector's elements, so
  // the callers use it at once.
  auto text = [&](const char* name, u16 id, const char* literal, u16 font, u16 flags, i16 x, i16 y,
                  u16 w, u16 h, u8 colour, u8 background) {
    r->push_back(
        DemoWindowText(name, id, literal, font, flags, x, y, w, h, colour, background, hof, 0, 0));
    // Colour 28 is held to a lower ratio of its own here, whatever background the caller names.
    if (colour == 28) r->back().exception = DEMO_DARK_GREEN_RATIO;
    return &r->back();
  };
  text("hall of fame: the title", 296, nullptr, 10, 0x1800, 159, 26, panel_end - 159, 23, 64, 65);
  // The three titles share one place, so each is measured against the same 181 pixels.
  for (u16 id : {297, 298, 293})
    text("hall of fame: a page's title", id, nullptr, 8, 0x1800, 158, 61, 339 - 158, 20, 32, 31);
  // Two rows are enough, the top one at y 88 and the one 14 steps of 19 pixels below it, at y 354,
  // each in both colours a row can take.
  for (i16 y : {88, 88 + 19 * 14})
    for (u8 colour : {28, 20}) {
      // The format puts a four-digit number after the game text, so the row is measured with both.
      text("hall of fame: a saved shot's row", 448, nullptr, 6, 0x800, 153, y, 150, 17, colour, 63)
          ->format = "%s 9999";
      text("hall of fame: a player's row", DEMO_LITERAL, "Philippa Waverley-Hunt", 6, 0x800, 153, y,
           150, 17, colour, 63);
    }
  r->push_back(DemoCaption("hall of fame: the credits button", 443, 6, 0x1220, 156, 406,
                           DEMO_EXTRA_SKIN, 3, 32, 53));
  r->push_back(DemoCaption("hall of fame: the shots button", 444, 6, 0x1228, 220, 406, DEMO_EXTRA_SKIN,
                           4, 32, 53));
  r->push_back(DemoCaption("hall of fame: the players button", 295, 6, 0x1230, 156, 376,
                           DEMO_EXTRA_SKIN, 5, 32, 33));
  r->push_back(DemoCaption("hall of fame: the delete button", 160, 6, 0x1230, 347, 409,
                           DEMO_EXTRA_SKIN, 5, 32, 33));
  r->push_back(DemoCaption("hall of fame: the back button", 187, 6, 0x1208, 516, 455, DEMO_NAV_SKIN, 0,
                           32, 47));
  r->push_back(DemoBoxText("message box: the delete question", 161, 127));

  // A value at the panels' right edge on a row, clear of the text before it.
  auto value = [&](const char* name, u16 id, const char* literal, const char* format, i16 y,
                   u16 left, const char* left_literal, i16 left_x) {
    DEMO_REGISTERED_TEXT* v =
        text(name, id, literal, 6, 0x800, panel, y, right - panel, 20, 20, 66);
    v->format = format, v->right_edge = right;
    v->left_text = left, v->left_literal = left_literal, v->left_x = left_x;
  };
  // The statistics: the first screen's sixteen lines from y 90, the second's three.
  const u16 labels[] = {338, 423, 323, 324, 325, 326, 267, 327, 267, 328,
                        329, 330, 334, 335, 336, 337, 331, 332, 333};
  // The null entries, 5 to 9 and 11, belong to the rows that the loop below handles in branches of
  // their own; the others are taken as they stand.
  const char* const longest[] = {"+10.0",    "WWWWWWWWWW", "9999",  "99999", "999999",
                                 nullptr,    nullptr,      nullptr, nullptr, nullptr,
                                 " 19.99 m", nullptr,      "10.00", "10.00", "10.00",
                                 "10.00",    "999",        "9999",  "999"};
  for (u16 n = 0; n < 19; ++n) {
    const i16 y = static_cast<i16>(90 + 20 * (n % 16));
    const bool course_row = n >= 5 && n < 9;
    const char* course = course_row ? hof_course_names[n - 5] : nullptr;
    // On a course's row the label has to end before the name, which leaves it 456 - 348 = 108
    // pixels; on the other rows it has the full 257.
    text("hall of fame: a statistics label", labels[n], nullptr, 6, 0x1800, panel, y,
         (course_row ? course_x : right) - panel, 20, 31, 66);
    if (course_row) {
      text("hall of fame: a course's name", DEMO_LITERAL, course, 6, 0x800, course_x, y,
           right - course_x, 20, 28, 66);
      // A null score stands for game text 393, the other choice is the literal 144. Both have to
      // clear the course's name, which is measured from course_x.
      for (const char* score : {static_cast<const char*>(nullptr), "144"})
        value("hall of fame: a best score", score ? u16{DEMO_LITERAL} : u16{393}, score, nullptr, y,
              DEMO_LITERAL, course, course_x);
    } else if (n == 9 || n == 11) {  // the longest drive and holed shot, in both units
      // The unit comes from game text 400, so this row's width depends on the language, while the
      // metric one below is the same in each.
      value("hall of fame: a long distance", 400, nullptr, " 333 %s  2'", y, labels[n], nullptr,
            panel);
      value("hall of fame: a long distance", DEMO_LITERAL, " 333 m", nullptr, y, labels[n], nullptr,
            panel);
    } else {
      value("hall of fame: a statistics value", DEMO_LITERAL, longest[n], nullptr, y, labels[n],
            nullptr, panel);
    }
  }
  // The saved shot, from y 82: its name, course title, hole and date, every club, the wind in
  // both units, every lie and the distances in both units.
  const u16 shot_labels[] = {210, 347, 339, 340, 341, 216, 342, 343, 344, 345, 346};
  // Rows are 20 pixels apart, so the eleventh, m = 10, stands at 282.
  auto shot_y = [](u16 m) { return static_cast<i16>(82 + 20 * m); };
  const char* const shot_longest[] = {"Philippa Waverley-Hunt", "Harrowmere Golf Club", "18",
                                      "28 May '96 23:58"};
  for (u16 m = 0; m < 11; ++m)
    text("hall of fame: a saved shot's label", shot_labels[m], nullptr, 6, 0x1800, panel, shot_y(m),
         right - panel, 20, 31, 66);
  // The first four rows hold names and dates that no game text supplies, so they are tested with
  // long literals.
  for (u16 m = 0; m < 4; ++m)
    value("hall of fame: a saved shot's value", DEMO_LITERAL, shot_longest[m], nullptr, shot_y(m),
          shot_labels[m], nullptr, panel);
  // Which club has the longest name differs from language to language, so the 19 texts are tested
  // one by one instead of picking a longest. The skill levels and lies below are handled the same
  // way.
  for (u16 club = 136; club <= 154; ++club)
    value("hall of fame: a saved shot's club", club, nullptr, nullptr, shot_y(4), shot_labels[4],
          nullptr, panel);
  for (u16 skill = 34; skill <= 36; ++skill)
    value("hall of fame: a saved shot's skill level", skill, nullptr, nullptr, shot_y(5),
          shot_labels[5], nullptr, panel);
  value("hall of fame: the wind", 126, nullptr, "30 %s", shot_y(6), shot_labels[6], nullptr, panel);
  value("hall of fame: the wind", 127, nullptr, "48 %s", shot_y(6), shot_labels[6], nullptr, panel);
  for (u16 lie = 41; lie <= 60; ++lie)
    value("hall of fame: a saved shot's lie", lie, nullptr, nullptr, shot_y(7), shot_labels[7],
          nullptr, panel);
  // Three rows hold distances, each tested once with the unit from game text 400 and once with a
  // metric literal.
  for (u16 m = 8; m < 11; ++m) {
    value("hall of fame: a saved shot's distance", 400, nullptr, " 333 %s", shot_y(m),
          shot_labels[m], nullptr, panel);
    value("hall of fame: a saved shot's distance", DEMO_LITERAL, " 19.99 m", nullptr, shot_y(m),
          shot_labels[m], nullptr, panel);
  }
  // The credits, line n at y 76 + 20 ((n - 1) mod 17) as the arrows scroll them: the headings
  // and the groups' names, the version, the publisher's line and name.
  u16 line = 1;
  auto credit_y = [&line] { return static_cast<i16>(76 + 20 * ((line++ - 1) % 17)); };
  // One pointer walks through the names of the groups in turn without being reset, so the group
  // sizes must add up to no more names than the table holds.
  const char* const* name = hof_credit_names;
  for (u16 group = 0; group < HOF_CREDIT_GROUPS; ++group) {
    text("credits: a heading", static_cast<u16>(299 + group), nullptr, 6, 0x1800, panel, credit_y(),
         panel_end - panel, 20, 20, 66);
    for (u16 n = 0; n < hof_credit_group_sizes[group]; ++n)
      text("credits: a name", DEMO_LITERAL, *name++, 6, 0x800, names_x, credit_y(),
           panel_end - names_x, 20, 31, 66);
  }
  // The blank line still takes up a row, so the version below would stand 20 pixels too high
  // without this step.
  ++line;  // the empty line
  // The number is joined straight to the game text, so a space between them has to come from the
  // text.
  text("credits: the version", 411, nullptr, 6, 0x800, panel, credit_y(), panel_end - panel, 20, 31,
       66)
      ->format = "%s1.02";
  text("credits: the publisher's line", 412, nullptr, 6, 0x1800, panel, credit_y(),
       panel_end - panel, 20, 31, 66);
  text("credits: the publisher", DEMO_LITERAL, hof_publisher, 6, 0x800, panel, credit_y(),
       panel_end - panel, 20, 20, 66);
}

// The scorecard's and the leaderboard's texts (their windows' places and sizes, or the room
// their pictures give a text sized to itself) and the boxes the two screens open.
const char* const DEMO_SCORECARD = "DATA/SCORCARD.TGA";
const char* const DEMO_LEADERBOARD = "DATA/LEADBG.TGA";
// Pairs that cannot reach 3:1 with the colours the other screens use: 20 (the text under the
// pointer) and 44 (a pressed text) are as light as the card's label bands 36 and 42, which the
// labels in the dark 28 and 31 need light; 32 on 35 (the names' band) since 35 is the selected
// rows' light text and the drop panel's ground. The tee panel's labels take the blue panel's.
const f64 DEMO_HOLE_LABEL_RATIO = 1.2, DEMO_HEADING_RATIO = 1.35;
const f64 DEMO_NAME_RATIO = 1.3;
const u16 DEMO_TEXT_BYTES = 119;  // a game text's formatted length

// A text on a picture standing at px, py (the screens' at 0, 0; null: a text that fills itself).
DEMO_REGISTERED_TEXT DemoRoomText(const char* name, u16 text, const char* literal, u16 font,
                                  u16 flags, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background,
                                  const char* picture, i16 px = 0, i16 py = 0, f64 exception = 0) {
  // A window entry with a contrast limit of its own. An exception of 0 means none, and the entry
  // then has to reach the floor.
  DEMO_REGISTERED_TEXT e = DemoWindowText(name, text, literal, font, flags, x, y, w, h, colour,
                                          background, picture, px, py);
  e.exception = exception;
  return e;
}

// A box's text made from a language's game texts, for each demo player's name.
void DemoAddComposedBox(std::vector<DEMO_REGISTERED_TEXT>* r, const char* name, u16 text,
                        const std::function<std::string(const std::string& player,
                                                        const std::vector<std::string>&)>& make) {
  // One entry is made for each demo player, so the longest name is tested without having to know
  // which it is.
  for (u16 n = 0; n < DEMO_PLAYER_COUNT; ++n) {
    r->push_back(DemoBoxText(name, text, 0));
    const std::string player = DemoPlayerName(n);
    // The player's name and make are captured by copy, because the function runs later, in
    // DemoCheckText, when this loop and its arguments are gone.
    r->back().compose = [player, make](const std::vector<std::string>& lines) {
      return make(player, lines);
    };
  }
}

void DemoAddRoundScreenTexts(std::vector<DEMO_REGISTERED_TEXT>* r) {
  // The title band of both screens: the course's name (the demo's) and the match type after
  // it, wherever the name ends.
  for (const char* picture : {DEMO_SCORECARD, DEMO_LEADERBOARD}) {
    // The name and the match type have separate rooms, 63 to 313 and from 323, so neither can
    // reach the other while both fit.
    r->push_back(DemoRoomText("scorecard and leaderboard: the course's name", DEMO_LITERAL,
                              "Harrowmere Downs", 11, 0x800, 63, 8, 250, 21, 32, 28, picture));
    for (u16 type = 100; type <= 103; ++type)
      r->push_back(DemoRoomText("scorecard and leaderboard: the match type", type, nullptr, 8,
                                0x1800, 323, 11, 146, 19, 32, 28, picture));
  }
  // The tee panel.
  const char* const panel = "DATA/BLUEPAN.TGA";
  // The panel's picture stands at 213, 27 on the screen. The text keeps its screen coordinates,
  // and the edge check subtracts the picture's place to find the pixels under it.
  for (u16 tee = 104; tee <= 107; ++tee)
    r->push_back(DemoRoomText("tee panel: the tee set", tee, nullptr, 8, 0x1800, 220, 27, 97, 19,
                              31, 38, panel, 213, 27, DEMO_BLUE_PANEL_LABEL_RATIO));
  r->push_back(DemoRoomText("tee panel: the word par", 168, nullptr, 8, 0x1800, 317, 27, 35, 19, 31,
                            38, panel, 213, 27, DEMO_BLUE_PANEL_LABEL_RATIO));
  r->push_back(DemoRoomText("tee panel: the course's par", DEMO_LITERAL, "72", 8, 0x800, 352, 27,
                            47, 19, 20, 38, panel, 213, 27));
  // The scorecard: the nine panel, the hole rows, the players' blocks and the tee rows.
  for (u16 nine : {97, 98}) {
    r->push_back(DemoRoomText("scorecard: the nine shown", nine, nullptr, 6, 0x1800, 529, 65, 89,
                              20, 42, 78, "DATA/NINEPAN.TGA", 529, 65));
  }
  r->push_back(DemoRoomText("scorecard: the hole numbers' label", 174, nullptr, 8, 0x1800, 214, 87,
                            52, 19, 20, 36, DEMO_SCORECARD, 0, 0, DEMO_HOLE_LABEL_RATIO));
  r->push_back(DemoRoomText("scorecard: the pars' label", 168, nullptr, 8, 0x1800, 214, 108, 52, 19,
                            28, 36, DEMO_SCORECARD));
  r->push_back(DemoRoomText("scorecard: the stroke indexes' label", 175, nullptr, 8, 0x1800, 214,
                            129, 52, 19, 28, 36, DEMO_SCORECARD));
  // The two places are 264 pixels apart, eight columns of 33, so they are the first and the ninth
  // hole of the row; the columns between share their size.
  for (i16 x : {270, 534}) {
    r->push_back(DemoRoomText("scorecard: a hole number", DEMO_LITERAL, "18", 6, 0x800, x, 87, 33,
                              19, 3, 79, DEMO_SCORECARD));
    r->push_back(DemoRoomText("scorecard: a par", DEMO_LITERAL, " 5", 8, 0x800, x, 108, 33, 19, 38,
                              79, DEMO_SCORECARD));
    r->push_back(DemoRoomText("scorecard: a stroke index", DEMO_LITERAL, "18", 8, 0x800, x, 129, 33,
                              19, 3, 79, DEMO_SCORECARD));
  }
  r->push_back(DemoRoomText("scorecard: the totals' heading", 179, nullptr, 6, 0x1800, 563, 87, 47,
                            19, 38, 79, DEMO_SCORECARD));
  r->push_back(DemoRoomText("scorecard: the par's total", DEMO_LITERAL, "72", 8, 0x800, 563, 108,
                            47, 19, 38, 79, DEMO_SCORECARD));
  for (i16 player = 0; player < 4; ++player) {
    // A player's block is 41 pixels high with its second row 18 below the first: the fourth
    // player's rows stand at 156 + 123 = 279 and at 297.
    const i16 y = static_cast<i16>(156 + 41 * player), second = static_cast<i16>(y + 18);
    for (u16 n = 0; n < DEMO_PLAYER_COUNT; ++n) {
      // The same name is registered in two colours. Colour 32 needs the lower limit
      // DEMO_NAME_RATIO on this band, while colour 2 below is held to the ordinary floor.
      r->push_back(DemoRoomText("scorecard: a player's name", DEMO_LITERAL, DemoPlayerName(n), 8,
                                0x800, 60, y, 150, 19, 32, 35, DEMO_SCORECARD, 0, 0,
                                DEMO_NAME_RATIO));
      r->push_back(DemoRoomText("scorecard: a recorded player's name", DEMO_LITERAL,
                                DemoPlayerName(n), 8, 0x800, 60, y, 150, 19, 2, 35,
                                DEMO_SCORECARD));
    }
    for (u16 label : {176, 177})
      r->push_back(DemoRoomText("scorecard: a first row's label", label, nullptr, 8, 0x1800, 214, y,
                                52, 19, 28, 42, DEMO_SCORECARD));
    for (u16 label : {177, 178})
      r->push_back(DemoRoomText("scorecard: a second row's label", label, nullptr, 8, 0x1800, 214,
                                second, 52, 19, 28, 42, DEMO_SCORECARD));
    // With a null picture DemoCheckText stops after the size, so this entry is tested for fit and
    // contrast but not for the pixels beneath it.
    r->push_back(DemoRoomText("scorecard: the handicap's label", 422, nullptr, 6, 0x1801, 104,
                              static_cast<i16>(second - 1), 60, 19, 31, 36, nullptr));
    // The highest course handicap and a plus one of a single figure (ten or more, which no
    // demo player comes near, leave 5 pixels on the right instead of 6).
    for (const char* value : {"36.4", "+ 9.9"})
      r->push_back(DemoRoomText("scorecard: a handicap", DEMO_LITERAL, value, 6, 0x801, 164,
                                static_cast<i16>(second - 1), 40, 19, 28, 36, nullptr));
    // Both rows of a block take the same cells. The column at 534 stands for the scores, and the
    // totals have their wider column at 567.
    for (i16 row : {y, second}) {
      // Each of the seven colours is an entry of its own because contrast is checked once an
      // entry; the cells cover two digits, a dash, a letter and a negative score.
      for (const char* cell : {"10", " -", " X", "-3"})
        for (u8 colour = 71; colour <= 77; ++colour)
          r->push_back(DemoRoomText("scorecard: a score", DEMO_LITERAL, cell, 6, 0x800, 534, row,
                                    33, 18, colour, 78, DEMO_SCORECARD));
      for (const char* cell : {" -", " \xAB", "  "})
        r->push_back(DemoRoomText("scorecard: a hole not scored in its class", DEMO_LITERAL, cell,
                                  6, 0x800, 270, row, 33, 18, 1, 78, DEMO_SCORECARD));
      for (const char* total : {"144", "-12"})
        r->push_back(DemoRoomText("scorecard: a row's total", DEMO_LITERAL, total, 6, 0x800, 567,
                                  row, 43, 18, 9, 78, DEMO_SCORECARD));
    }
  }
  // The four rows are 21 pixels apart, from 324 to 387. The tee sets' names are game texts 104 to
  // 107 in the same order and start one pixel higher than the lengths beside them.
  for (i16 tee = 0; tee < 4; ++tee) {
    const i16 y = static_cast<i16>(324 + 21 * tee);
    r->push_back(DemoRoomText("scorecard: a tee set's name", static_cast<u16>(104 + tee), nullptr,
                              6, 0x1c00, 207, static_cast<i16>(y - 1), 58, 17, 40, 36,
                              DEMO_SCORECARD));
    for (i16 x : {270, 534})
      r->push_back(DemoRoomText("scorecard: a hole's length", DEMO_LITERAL, "567", 6, 0x800, x, y,
                                33, 18, 36, 80, DEMO_SCORECARD));
    r->push_back(DemoRoomText("scorecard: a tee set's length", DEMO_LITERAL, "7123", 6, 0x800, 567,
                              y, 43, 18, 36, 80, DEMO_SCORECARD));
  }
  for (u16 text : {321, 322})
    r->push_back(
        DemoCaption("scorecard: a save button", text, 6, 0x1210, 41, 454, DEMO_PLAIN_SKIN, 1, 32, 33));
  r->push_back(
      DemoCaption("scorecard: the quit button", 17, 6, 0x1210, 141, 454, DEMO_PLAIN_SKIN, 1, 32, 33));
  r->push_back(DemoCaption("scorecard and leaderboard: the button that leaves", 186, 6, 0x1210, 524,
                           456, DEMO_NAV_SKIN, 1, 32, 47));
  // The leaderboard: the view toggle, the headings, a row and its hole panel, the course's text.
  r->push_back(DemoRoomText("leaderboard: the view toggle's label", 381, nullptr, 6, 0x1801, 60,
                            411, 118, 17, 32, 18, nullptr));
  r->push_back(DemoRoomText("leaderboard: the score's heading", 178, nullptr, 6, 0x1a01, 193, 105,
                            60, 19, 44, 42, nullptr, 0, 0, DEMO_HEADING_RATIO));
  for (u16 heading : {174, 180})
    r->push_back(DemoRoomText("leaderboard: the view's heading", heading, nullptr, 6, 0x1a01, 253,
                              105, 48, 19, 44, 36, nullptr, 0, 0, DEMO_HEADING_RATIO));
  for (u16 n = 0; n < DEMO_PLAYER_COUNT; ++n) {
    r->push_back(DemoRoomText("leaderboard: a player's name", DEMO_LITERAL, DemoPlayerName(n), 8,
                              0x801, 66, 123, 144, 19, 32, 35, nullptr, 0, 0, DEMO_NAME_RATIO));
    r->push_back(DemoRoomText("leaderboard: a recorded player's name", DEMO_LITERAL,
                              DemoPlayerName(n), 8, 0x801, 66, 123, 144, 19, 2, 35, nullptr));
  }
  for (const char* score : {"+12", "-3", "36"})
    r->push_back(DemoRoomText("leaderboard: a score", DEMO_LITERAL, score, 8, 0xa01, 193, 123, 60,
                              19, 32, 28, nullptr));
  for (const char* value : {"18", "144", " -"})
    r->push_back(DemoRoomText("leaderboard: a hole or the total strokes", DEMO_LITERAL, value, 8,
                              0xa01, 253, 123, 48, 19, 32, 31, nullptr));
  const char* const holes = "DATA/LBHOLEBK.TGA";
  // The two lines are 18 pixels apart on one hole panel standing at 301, 123. The columns 301 and
  // 541 are eight steps of 30 apart, and the nine's total follows directly at 571.
  for (i16 line : {123, 141}) {
    for (i16 x : {301, 541})
      for (const char* cell : {"10", " -"})
        for (u8 colour : {1, 71, 72, 73, 74, 75, 76, 77})
          r->push_back(DemoRoomText("leaderboard: a hole's strokes", DEMO_LITERAL, cell, 6, 0xa00,
                                    x, line, 30, 18, colour, 81, holes, 301, 123));
    r->push_back(DemoRoomText("leaderboard: a nine's strokes", DEMO_LITERAL, "54", 6, 0xa00, 571,
                              line, 30, 18, 32, 81, holes, 301, 123));
  }
  // A literal of two lines: the measured height has to fit the window's 90 pixels along with the
  // margin.
  r->push_back(DemoRoomText("leaderboard: the course's text", DEMO_LITERAL,
                            "Harrowmere Downs\nPar 72", 6, 0x800, 270, 371, 288, 90, 51, 84,
                            DEMO_LEADERBOARD));
  // The boxes over the two screens.
  r->push_back(DemoBoxText("scorecard: the save-round question", 417, DEMO_TEXT_BYTES));
  r->push_back(DemoBoxText("scorecard: the round saved", 401, DEMO_TEXT_BYTES));
  r->push_back(DemoBoxText("scorecard: a halved match", 419, DEMO_TEXT_BYTES));
  r->push_back(DemoBoxText("leaderboard: a tie", 420, DEMO_TEXT_BYTES));
  // The number of holes is written as 10 and 8 so that the widest form, with two digits before the
  // joining text, is measured. The spaces after the line break are part of the second line's
  // width.
  DemoAddComposedBox(r, "scorecard: a match won with holes left", 418,
                     [](const std::string& player, const std::vector<std::string>& t) {
                       return player + " " + t[418] + "\n              10 " + t[421] + " 8";
                     });
  DemoAddComposedBox(r, "scorecard: a match won on the last hole", 418,
                     [](const std::string& player, const std::vector<std::string>& t) {
                       return player + " " + t[418] + "\n                10 " + t[424];
                     });
  DemoAddComposedBox(r, "leaderboard: the winner", 418,
                     [](const std::string& player, const std::vector<std::string>& t) {
                       return player + " " + t[418];
                     });
  // The three skill levels are tried with each player's name, so the second line is measured with
  // each level's own word.
  for (u16 level = 34; level <= 36; ++level)
    DemoAddComposedBox(r, "leaderboard: a new handicap and skill level", 389,
                       [level](const std::string& player, const std::vector<std::string>& t) {
                         return player + " " + t[389] + " +38.3\n" + t[390] + " " + t[level];
                       });
  DemoAddComposedBox(r, "leaderboard: a new handicap", 389,
                     [](const std::string& player, const std::vector<std::string>& t) {
                       return player + " " + t[389] + " +38.3";
                     });
  // The composed boxes above carry no byte limit, so the texts they are made of are registered
  // once more by themselves to have their lengths tested. A text newly used in a composed box
  // belongs in this list too.
  for (u16 text : {34, 35, 36, 389, 390, 418, 421, 424})
    r->push_back(DemoBoxText("a part of a formatted box", text, DEMO_TEXT_BYTES));
}

// The install screens: the two captions at the three buttons' places, the questions with the
// longest item each names (a second title line of 19 characters, a golfer's name), the disc
// questions and the no-space notice.
void DemoAddInstallTexts(std::vector<DEMO_REGISTERED_TEXT>* r) {
  // The three places differ, but the skin and its size do not, so what changes between them is
  // whether the button still lies on the screen.
  const i16 places[][2] = {{51, 387}, {53, 414}, {57, 435}};
  for (const auto& at : places)
    for (u16 id : {394, 395})
      r->push_back(DemoCaption("install screens: a button", id, 6, 0x1210, at[0], at[1],
                               DEMO_PLAIN_SKIN, 1, 32, 33));
  const char* const title = "Brackwater Lakeside";
  const char* const golfer = "Philippa Waverley-Hunt";
  // Both questions are tested with the same three kinds of second line: a course, a golfer's swing
  // set and the lessons.
  for (u16 ask : {402, 403}) {
    // The returned function copies ask and item, since it is called long after this loop has
    // ended. The item is built from the same language's texts as the question above it.
    const auto add = [r, ask](const char* name, std::function<std::string(
                                                    const std::vector<std::string>&)> item) {
      r->push_back(DemoBoxText(name, ask, 0));
      r->back().compose = [ask, item](const std::vector<std::string>& t) {
        return t[ask] + "\n" + item(t);
      };
    };
    add("install screens: the course's question",
        [title](const std::vector<std::string>& t) { return std::string(title) + " " + t[406]; });
    add("install screens: the swing set's question",
        [golfer](const std::vector<std::string>& t) { return t[405] + " " + golfer; });
    add("install screens: the lessons' question",
        [](const std::vector<std::string>& t) { return t[404]; });
  }
  // The second line joins a course's name, which is the same in each language, with text 349,
  // which is not.
  for (const char* course : {title, "Harrowmere"}) {
    r->push_back(DemoBoxText("install screens: the disc question", 348, 0));
    r->back().compose = [course](const std::vector<std::string>& t) {
      return t[348] + "\n  " + course + " " + t[349] + " 2";
    };
  }
  r->push_back(DemoBoxText("install screens: no room on the hard disk", 407, 0));
}

// The relative luminance of a palette colour.
f64 DemoLuminance(const u8* palette, u8 index) {
  f64 l = 0;
  // The eye's unequal response to red, green and blue: the weights add up to 1, so white has
  // luminance 1 and black 0.
  const f64 weights[3] = {0.2126, 0.7152, 0.0722};
  for (int c = 0; c < 3; ++c) {
    const f64 v = palette[index * 3 + c] / 255.0;
    // Palette values are gamma-encoded. They have to be made linear before they are weighted, with
    // the straight piece near black and the power curve above it.
    l += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return l;
}

// A picture as it is stored: blue, green, red and alpha (255 without an alpha plane) of each
// pixel, top row first; a strip's frames one under another. Uncompressed TGA and P24, and QGB
// strips of 3-byte pixels, as the kit writes the front end's.
struct DEMO_STORED {
  // A width of 0 marks a picture that could not be read; DEMO_CHECK::Picture turns it into a null
  // pointer.
  u16 width = 0, height = 0;
  bool alpha = false;
  std::vector<u8> bgra;
  // The coordinates are not checked, so callers keep x and y inside the picture.
  const u8* At(i32 x, i32 y) const { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool DemoReadTga(const std::string& bytes, DEMO_STORED* out) {
  // The first bytes must say no id and no colour map, since the pixels are looked for straight
  // after the header. Type 2 is uncompressed colour, so a run-length file, type 10, is refused.
  if (bytes.size() < TGA_HEADER_SIZE || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 2)
    return false;
  const u8* b = reinterpret_cast<const u8*>(bytes.data());
  out->width = BytGetU16(b + 12);
  out->height = BytGetU16(b + 14);
  if (b[16] != 24 && b[16] != 32) return false;
  out->alpha = b[16] == 32;
  const size_t size = out->alpha ? 4 : 3, count = size_t{out->width} * out->height;
  // The pixel data is measured against the header's size before it is read, so a file cut short is
  // refused.
  if (bytes.size() < TGA_HEADER_SIZE + count * size) return false;
  const bool top_down = b[17] & 0x20;
  // Filling with 255 first makes the pixels of a 24-bit file opaque: the copy below then
  // overwrites three of their four bytes.
  out->bgra.assign(count * 4, 255);
  for (size_t i = 0; i < count; ++i) {
    const size_t row = i / out->width, x = i % out->width;
    // Files stored bottom row first are turned over here, so the checks can count rows from the
    // top in both cases.
    const size_t y = top_down ? row : out->height - 1 - row;
    std::memcpy(&out->bgra[(y * out->width + x) * 4], b + TGA_HEADER_SIZE + i * size, size);
  }
  return true;
}

// A strip: each frame's pixels after a 4-byte word.
bool DemoReadQgbStrip(const std::string& bytes, DEMO_STORED* out) {
  if (bytes.size() < QGB_HEADER_SIZE) return false;
  QGB_HEADER h;
  ImgParseQgbHeader(reinterpret_cast<const u8*>(bytes.data()), &h);
  // The bytes of one frame's pixels, without the 4-byte word in front of them.
  const size_t frame = size_t{h.width} * h.height * 3;
  // Strips with any flag set are refused, because an alpha plane or a constant alpha would change
  // what follows the word. This is the form DemoEncodeQgbStrip writes.
  if (h.stored_size != 3 || h.flags != 0 || h.frames == 0 ||
      bytes.size() < QGB_HEADER_SIZE + h.data_offset + (frame + 4) * h.frames)
    return false;
  out->width = h.width;
  // Stacking the frames makes the height a product: ten frames of 40 rows become one picture of
  // 400.
  out->height = static_cast<u16>(h.height * h.frames);
  out->bgra.assign(size_t{out->width} * out->height * 4, 255);
  for (size_t f = 0; f < h.frames; ++f) {
    // Frame f starts after f whole frames with their words, and its own word is stepped over by
    // the last 4. Without that the colours would be shifted by a byte.
    const char* pixels = bytes.data() + QGB_HEADER_SIZE + h.data_offset + f * (frame + 4) + 4;
    for (size_t i = 0; i < frame / 3; ++i)
      std::memcpy(&out->bgra[(f * frame / 3 + i) * 4], pixels + i * 3, 3);
  }
  return true;
}

// An RGB animation (format 7): its frames one under another.
bool DemoReadAnm(const std::string& bytes, DEMO_STORED* out) {
  // The header must be complete before its fields are read; the pixel count they give is then
  // tested against the file's size.
  if (bytes.size() < ANM_HEADER_SIZE) return false;
  const u8* b = reinterpret_cast<const u8*>(bytes.data());
  const u16 width = BytGetU16(b), height = BytGetU16(b + 2), frames = BytGetU16(b + 4);
  const size_t count = size_t{width} * height * frames;
  if (b[6] != ANM_FORMAT_24BIT || bytes.size() < ANM_HEADER_SIZE + count * 3) return false;
  out->width = width;
  out->height = static_cast<u16>(height * frames);
  out->bgra.assign(count * 4, 255);
  // The frames follow each other with nothing between them, so one loop copies the strip as a
  // single tall picture.
  for (size_t i = 0; i < count; ++i) std::memcpy(&out->bgra[i * 4], b + ANM_HEADER_SIZE + i * 3, 3);
  return true;
}

// The comparison minds upper and lower case, and a path that is nothing but the ending does not
// match.
bool DemoEndsWith(const std::string& path, const char* end) {
  const size_t n = std::strlen(end);
  return path.size() > n && path.compare(path.size() - n, n, end) == 0;
}

bool DemoReadStored(const std::string& path, DEMO_STORED* out) {
  // A file that cannot be opened leaves bytes empty, and each of the three readers refuses that at
  // its header-size test, so no separate error path is needed.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (DemoEndsWith(path, ".QGB")) return DemoReadQgbStrip(bytes, out);
  if (DemoEndsWith(path, ".ANM")) return DemoReadAnm(bytes, out);
  // Paths with other endings, P24 among them, are read as TGA.
  return DemoReadTga(bytes, out);
}

// A stored colour (blue, green, red) in the two pixel layouts.
u16 DemoPack565(const u8* bgr) {
  // Red ends up in the top five bits, green in the middle six and blue in the lowest five: the
  // key, 255, 0, 255, gives 0xF81F.
  return static_cast<u16>((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
}
u16 DemoPack555(const u8* bgr) {
  // Green loses one bit more than in 5-6-5, and the key gives 0x7C1F.
  return static_cast<u16>((bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | bgr[0] >> 3);
}
// The full 8-bit values are compared, so a colour that merely turns into the key in 16 bits is not
// taken for it; DemoCheckKey relies on this difference.
bool DemoIsKey(const u8* bgr) { return bgr[0] == 255 && bgr[1] == 0 && bgr[2] == 255; }

// The checks' context: the palette, the game texts by language and the pictures read so far.
struct DEMO_CHECK {
  // The folder that the pictures' and text files' relative paths are joined to.
  std::string program;
  u8 palette[768];
  std::vector<std::string> lines[DEMO_LANGUAGES];
  // Pictures stay here for the whole check. A map does not move its elements when others are
  // added, so the pointers Picture returns remain good.
  std::map<std::string, DEMO_STORED> pictures;
  // The caller's list, to which the checks append; the context does not own it.
  std::vector<std::string>* failures;

  // Reads a picture at its first use and from the map after that. An unreadable file is stored as
  // an empty picture, so its failure is reported once however many texts stand on it, and the
  // callers get null.
  const DEMO_STORED* Picture(const std::string& path) {
    auto it = pictures.find(path);
    if (it == pictures.end()) {
      DEMO_STORED stored;
      if (!DemoReadStored(program + "/" + path, &stored)) {
        failures->push_back(path + ": cannot be read as an uncompressed TGA, a QGB strip or an RGB "
                            "animation");
        // A reader may have set the width before it refused the file, and a width left over would
        // make the picture look readable.
        stored = DEMO_STORED{};
      }
      it = pictures.emplace(path, stored).first;
    }
    return it->second.width ? &it->second : nullptr;
  }
  // An id past the end gives an empty string, which DemoCheckText reports as an empty text.
  std::string Line(u32 language, u32 id) const {
    return id < lines[language].size() ? lines[language][id] : std::string();
  }
  // A literal with each "{n}" replaced by game text n.
  std::string Expanded(const char* literal, u32 language) const {
    // "{168} 72" becomes game text 168 followed by " 72". The search restarts at the front after a
    // replacement, so braces inside a game text would be expanded as well. What stands between the
    // braces must be a number, since std::stoul throws on anything else.
    std::string text = literal;
    for (size_t at; (at = text.find('{')) != std::string::npos;) {
      const size_t end = text.find('}', at);
      if (end == std::string::npos) break;
      text.replace(at, end + 1 - at,
                   Line(language, static_cast<u32>(std::stoul(text.substr(at + 1, end - at - 1)))));
    }
    return text;
  }
  // Puts the entry's name, its text id and the language before the message, so that a line of the
  // report can be traced to one registration.
  void Fail(const DEMO_REGISTERED_TEXT& e, const char* language, const std::string& what) {
    char id[16] = "literal";
    if (e.text != DEMO_LITERAL) std::snprintf(id, sizeof id, "text %u", e.text);
    failures->push_back(std::string(e.name) + " (" + id + ", " + language + "): " + what);
  }
};

// Gives the messages one form, such as "fit: width 250, limit <= 240". Longer lines are cut at the
// buffer's 159 characters.
std::string DemoMeasured(const char* what, f64 value, const char* relation, f64 limit) {
  char line[160];
  std::snprintf(line, sizeof line, "%s %g, limit %s %g", what, value, relation, limit);
  return line;
}

// The text's box where the toolkit draws it in a window at x, y of width w.
void DemoTextBox(u16 flags, i32 x, i32 y, i32 w, i32 tw, i32* tx, i32* ty) {
  // The alignment is decided in the order centred, right, then left or none. A centred text 200
  // wide in a window of 280 at x 180 starts at 180 + 40 - 1 = 219.
  const bool tight = flags & TXT_TIGHT;
  *ty = y + 1;
  if (flags & TXT_CENTRED) {
    *tx = x + (w - tw) / 2 - 1;
  } else if (flags & TXT_RIGHT) {
    *tx = x + w - tw - 2;
  } else {
    *tx = x + (flags & TXT_LEFT ? 1 : tight ? 6 : 10);
    // The deeper start of 10 rows applies to left-aligned and unaligned texts that are not tight;
    // the others start one row down.
    if (!tight) *ty = y + 10;
  }
}

// The margins a text window grows by around its text.
void DemoMargins(u16 flags, u16* w, u16* h) {
  *w = *h = 20;
  // A tight window adds 2 pixels to the height. Its width grows by 2 when the text is aligned and
  // by 12 when it is not, as DemoTextBox then starts the text 6 pixels in.
  if (flags & TXT_TIGHT) {
    *h = 2;
    *w = flags & (TXT_LEFT | TXT_CENTRED | TXT_RIGHT) ? 2 : 12;
  }
}

// The skin sets of a kind's normal and pressed looks.
void DemoSkinSets(DEMO_SKIN_KIND kind, u16* up, u16* down) {
  // The toggle label has a single look, so both results name the same set and DemoCheckText goes
  // over it twice. Kinds without a case take the navigation skins.
  switch (kind) {
    case DEMO_PLAIN_SKIN: *up = WIN_SKIN_PLAIN_UP, *down = WIN_SKIN_PLAIN_DOWN; break;
    case DEMO_EXTRA_SKIN: *up = WIN_SKIN_EXTRA_UP, *down = WIN_SKIN_EXTRA_DOWN; break;
    case DEMO_TOGGLE_SKIN: *up = *down = WIN_SKIN_TOGGLE_LABEL; break;
    default: *up = WIN_SKIN_NAV_NORMAL, *down = WIN_SKIN_NAV_PRESSED; break;
  }
}

// Clean edges of a text box tw x th at tx, ty on a picture standing at px, py.
void DemoCheckEdges(DEMO_CHECK* c, const DEMO_REGISTERED_TEXT& e, const char* language,
                    const std::string& path, i32 px, i32 py, i32 tx, i32 ty, i32 tw, i32 th,
                    u16 frame = 0) {
  const DEMO_STORED* picture = c->Picture(path);
  // Picture has already reported the file, so there is nothing to add here.
  if (!picture) return;
  // A strip's frames lie one under another: the frame's rows, as if it stood alone.
  const i32 frame_height = e.frames > 1 ? picture->height / e.frames : picture->height;
  // The later frames are checked first, by recursion, and before py is changed below, so each call
  // starts from the picture's true place.
  if (frame + 1 < e.frames) DemoCheckEdges(c, e, language, path, px, py, tx, ty, tw, th, frame + 1);
  // Moves the picture up so that this frame stands where the first did. With frames of 40 rows and
  // py 0, frame 2 gets py -80, and a text pixel at y 5 reads row 85, inside the frame's rows 80 to
  // 119.
  py -= frame * frame_height;
  const u8* want = &c->palette[e.background * 3];
  // The palette holds red, green, blue while stored pixels are blue, green, red, so the order is
  // turned round before comparing.
  const u8 want_bgr[3] = {want[2], want[1], want[0]};
  // All the wrong pixels are counted but just the first is described, which keeps a text on a bad
  // background to one line in the report for each frame.
  u32 wrong = 0;
  std::string first;
  for (i32 y = ty; y < ty + th; ++y)
    for (i32 x = tx; x < tx + tw; ++x) {
      const i32 u = x - px, v = y - py;
      char where[200];
      // A text box reaching past the picture counts as wrong too. The row limits are those of the
      // frame, so that a text running out of its bottom is not compared with the next frame.
      if (u < 0 || v < frame * frame_height || u >= picture->width ||
          v >= (frame + 1) * frame_height) {
        std::snprintf(where, sizeof where, "pixel %d,%d lies off %s", x, y, path.c_str());
      } else {
        const u8* s = picture->At(u, v);
        if (e.place == DEMO_ON_SKIN) {
          // A pixel that is not fully opaque starts at 255, which is beyond the tolerance, so it
          // fails whatever its colour.
          i32 worst = s[3] == 255 ? 0 : 255;
          for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(s[k] - want_bgr[k]));
          if (worst <= DEMO_SKIN_TOLERANCE) continue;
          std::snprintf(where, sizeof where, "%s at %d,%d: channel off by %d, limit %d",
                        path.c_str(), u, v, worst, DEMO_SKIN_TOLERANCE);
        } else {
          // Equality is tested after the reduction to 5-6-5, so 8-bit differences that disappear
          // there pass: reds of 200 and 203 both become 25.
          if (s[3] == 255 && DemoPack565(s) == DemoPack565(want_bgr)) continue;
          std::snprintf(where, sizeof where, "%s at %d,%d: 0x%04X, limit 0x%04X (colour %u)",
                        path.c_str(), u, v, DemoPack565(s), DemoPack565(want_bgr), e.background);
          if (e.frames > 1)
            std::snprintf(where + std::strlen(where), sizeof where - std::strlen(where),
                          " in frame %u", frame);
        }
      }
      if (!wrong++) first = where;
    }
  if (wrong)
    c->Fail(e, language,
            "clean edges: " + first + ", " + std::to_string(wrong) + " pixels under the text");
}

// A registered text in a language: the game text's line or the literal (the line breaks of the
// game text as the program reads them).
std::string DemoTextOf(const DEMO_CHECK& c, u16 id, const char* literal, u32 language) {
  // A literal may contain game texts in braces, so it depends on the language too.
  std::string text = id == DEMO_LITERAL ? c.Expanded(literal, language) : c.Line(language, id);
  std::replace(text.begin(), text.end(), static_cast<char>(0xBE), '\n');
  return text;
}

std::string DemoReadText(const std::string& path) {
  // A missing file comes back as an empty string, which the caller reports as an empty text.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void DemoCheckText(DEMO_CHECK* c, const DEMO_REGISTERED_TEXT& registered, u32 language) {
  const char* code = demo_language_codes[language];
  // A copy, because a value held to a right edge gets its x and width worked out below for this
  // language alone.
  DEMO_REGISTERED_TEXT e = registered;
  // The first source that is set wins: a composed text, then a file whose name ends in the
  // language's code, then the game text or literal.
  std::string text =
      e.compose ? e.compose(c->lines[language])
      : e.file  ? DemoReadText(c->program + "/" + e.file + "." + code)
                : DemoTextOf(*c, e.text, e.literal, language);
  if (text.empty()) return c->Fail(e, code, "fit: the text is empty");
  // The text replaces the first "%s"; a format without one is used as the whole text.
  if (e.format) {
    const std::string format = e.format;
    const size_t at = format.find("%s");
    text = at == std::string::npos ? format : format.substr(0, at) + text + format.substr(at + 2);
  }
  // Bytes are counted on the finished text, with compose and format applied. A limit of 0 means
  // there is none.
  if (e.byte_limit && text.size() > e.byte_limit)
    c->Fail(e, code, DemoMeasured("fit: bytes", static_cast<f64>(text.size()), "<=", e.byte_limit));
  // The measurements below are made in the selected font, the text on the left of a value
  // included, so the selection has to come first.
  FntSelectFont(e.font);
  u16 tw = 0, th = 0;
  // The capitals setting is on for this one measurement and off again before the status is looked
  // at, so the early return cannot leave it on.
  FntSetCapitals(e.flags & TXT_CAPITALS ? 1 : 0);
  const i16 status = FntMeasureText(text.c_str(), &tw, &th);
  FntSetCapitals(0);
  if (status) return c->Fail(e, code, "fit: wider than a line of 640 pixels");
  if (e.right_edge) {
    // The window moved to end its text at the edge, clear of the text before it on its row.
    u16 mw, mh, lw = 0, lh = 0;
    DemoMargins(e.flags, &mw, &mh);
    // A value 40 wide with its edge at 605 starts at 565. Its window is then made exactly large
    // enough, so the width test further down passes and the clearance below is the test that
    // matters.
    e.x = static_cast<i16>(e.right_edge - tw);
    e.w = static_cast<u16>(tw + mw);
    const std::string left = DemoTextOf(*c, e.left_text, e.left_literal, language);
    FntMeasureText(left.c_str(), &lw, &lh);
    // The value must start beyond the end of the left text plus the window's side margin; touching
    // that limit already fails.
    if (e.x <= e.left_x + lw + mw)
      c->Fail(e, code,
              DemoMeasured("fit: a value starts at x", e.x, ">", e.left_x + lw + mw) +
                  ", the end of \"" + left + "\"");
  }
  switch (e.place) {
    case DEMO_IN_WINDOW: {
      u16 mw, mh;
      DemoMargins(e.flags, &mw, &mh);
      // The margins count towards the room. A heading is tight and unaligned, so its 240 pixels
      // leave 228 for the letters.
      if (tw + mw > e.w) c->Fail(e, code, DemoMeasured("fit: width", tw + mw, "<=", e.w));
      if (th + mh > e.h) c->Fail(e, code, DemoMeasured("fit: height", th + mh, "<=", e.h));
      break;
    }
    case DEMO_IN_BOX: {
      size_t count = 0;
      // A line break at the end starts no line that shows.
      const size_t shown = text.back() == '\n' ? text.size() - 1 : text.size();
      // "a\nb" counts as two lines and "abc\n" as one, since shown leaves out the last break. The
      // minimum covers the last line, where find gives npos. An empty line in the middle counts as
      // a line.
      for (size_t at = 0; at <= shown; ++count) {
        const size_t end = std::min(text.find('\n', at), shown);
        u16 lw = 0, lh = 0;
        FntMeasureText(text.substr(at, end - at).c_str(), &lw, &lh);
        if (lw > e.w) c->Fail(e, code, DemoMeasured("fit: line width", lw, "<=", e.w));
        at = end + 1;
      }
      if (count > DEMO_BOX_LINES)
        c->Fail(e, code, DemoMeasured("fit: lines", static_cast<f64>(count), "<=", DEMO_BOX_LINES));
      // The text starts one row down in the box, hence the 1. The room is 225 - 180 = 45 rows,
      // down to the buttons.
      if (th + 1 > e.h) c->Fail(e, code, DemoMeasured("fit: height", th + 1, "<=", e.h));
      break;
    }
    case DEMO_ON_SKIN: {
      u16 up, down;
      DemoSkinSets(e.skin, &up, &down);
      // The caption must fit and have a clean ground in the normal and the pressed look, whose
      // pictures may differ in size.
      for (u16 set : {up, down}) {
        const char* name = WinGetSkinName(set, e.skin_type);
        const DEMO_STORED* skin = name ? c->Picture(std::string("DATA/") + name) : nullptr;
        // Reached both when the set has no skin of this type and when its picture could not be
        // read.
        if (!skin) return c->Fail(e, code, "fit: no skin of its type");
        // An entry on a skin has no width or height of its own; the skin's picture supplies them,
        // and the button as a whole must lie on the screen.
        if (e.x + skin->width > DEMO_SCREEN_W || e.y + skin->height > DEMO_SCREEN_H)
          c->Fail(e, code,
                  DemoMeasured((std::string("fit: ") + name + " ends at x").c_str(),
                               e.x + skin->width, "<=", DEMO_SCREEN_W) +
                      DemoMeasured(", y", e.y + skin->height, "<=", DEMO_SCREEN_H));
        if (tw > skin->width || th > skin->height) {
          c->Fail(
              e, code,
              DemoMeasured(
                  (std::string("fit: Button text too big for button, ") + name + " width").c_str(),
                  tw, "<=", skin->width) +
                  DemoMeasured(", height", th, "<=", skin->height));
          // The edges of a caption larger than its skin would just repeat the failure as pixels
          // lying off the picture, so they are skipped and the other look is still tried.
          continue;
        }
        i32 tx, ty;
        // Skin and text are both taken from 0, 0, because only their positions relative to each
        // other matter for the pixels.
        DemoTextBox(e.flags, 0, 0, skin->width, tw, &tx, &ty);
        DemoCheckEdges(c, e, code, std::string("DATA/") + name, 0, 0, tx, ty, tw, th);
      }
      // The edges were compared with the skins above, so a caption does not go on to the picture
      // check at the end.
      FntSelectFont(0);
      return;
    }
  }
  FntSelectFont(0);
  // A text without a picture, or whose flags carry a background of their own, is not tested
  // against pixels.
  if (!e.picture || (e.flags & TXT_BACKGROUND_MASK)) return;
  i32 tx, ty;
  // Boxes come this way too. Their text is placed as one block by its measured width, on the
  // picture's own place on the screen.
  DemoTextBox(e.flags, e.x, e.y, e.w, tw, &tx, &ty);
  DemoCheckEdges(c, e, code, e.picture, e.picture_x, e.picture_y, tx, ty, tw, th);
}

// Goes over a picture that is drawn with its key colour left out, and reports the first bad pixel
// with a count of the rest. An unreadable picture has been reported by Picture and is passed over.
void DemoCheckKey(DEMO_CHECK* c, const std::string& path) {
  const DEMO_STORED* p = c->Picture(path);
  if (!p) return;
  u32 wrong = 0;
  std::string first;
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      const u8* s = p->At(x, y);
      // One fault at most is noted for a pixel, in the order tested below. Pictures without an
      // alpha plane skip the two alpha tests. Opaque 250, 5, 250 shows why both layouts are tried:
      // it gives 0xF83F in 5-6-5 but 0x7C1F, the key, in 5-5-5, and would vanish there.
      const bool key = DemoIsKey(s);
      char what[160] = "";
      if (p->alpha && s[3] != 0 && s[3] != 255)
        std::snprintf(what, sizeof what, "at %d,%d alpha %u, limit 0 or 255 (a soft edge)", x, y,
                      s[3]);
      else if (p->alpha && s[3] == 0 && !key)
        std::snprintf(what, sizeof what, "at %d,%d a transparent pixel is not the key", x, y);
      else if (!key && (DemoPack565(s) == 0xF81F || DemoPack555(s) == 0x7C1F))
        std::snprintf(what, sizeof what,
                      "at %d,%d the opaque pixel %u,%u,%u converts to the key (5-6-5 0x%04X, "
                      "5-5-5 0x%04X)",
                      x, y, s[2], s[1], s[0], DemoPack565(s), DemoPack555(s));
      // An empty buffer means that the pixel passed.
      if (*what && !wrong++) first = what;
    }
  if (wrong)
    c->failures->push_back(path + " (keyed picture, every language): key: " + first + ", " +
                           std::to_string(wrong) + " pixels");
}
}  // namespace

DEMO_REGISTERED_TEXT DemoWindowText(const char* name, u16 text, const char* literal, u16 font,
                                    u16 flags, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background,
                                    const char* picture, i16 px, i16 py) {
  // The entry is tested against the window's size with its margins, and against the picture when
  // one is given; px and py are the picture's place on the screen.
  DEMO_REGISTERED_TEXT e = DemoEntry(name, text, font, flags, DEMO_IN_WINDOW, colour, background);
  e.literal = literal;
  e.x = x, e.y = y, e.w = w, e.h = h;
  e.picture = picture, e.picture_x = px, e.picture_y = py;
  return e;
}
// A caption takes no size, because its room is that of the skin picture in both looks. The place
// is the button's top left corner.
DEMO_REGISTERED_TEXT DemoCaption(const char* name, u16 text, u16 font, u16 flags, i16 x, i16 y,
                                 DEMO_SKIN_KIND skin, u16 type, u8 colour, u8 background) {
  DEMO_REGISTERED_TEXT e = DemoEntry(name, text, font, flags, DEMO_ON_SKIN, colour, background);
  e.x = x, e.y = y, e.skin = skin, e.skin_type = type;
  return e;
}
DEMO_REGISTERED_TEXT DemoBoxText(const char* name, u16 text, u16 byte_limit) {
  // Starts as a window entry so that the picture is set for the edge check. The text's line stands
  // 30 rows below the top of the box's picture, and the height given is the room down to the
  // buttons.
  DEMO_REGISTERED_TEXT e = DemoWindowText(
      name, text, nullptr, 6, DEMO_BOX_FLAGS, DEMO_BOX_X, DEMO_BOX_LINE_Y, DEMO_BOX_LINE_W,
      DEMO_BOX_BUTTONS_Y - DEMO_BOX_LINE_Y, 58, 67, "DIALOGUE.TGA", DEMO_BOX_X, DEMO_BOX_Y);
  // Changing the place afterwards selects the test by lines in DemoCheckText instead of the test
  // against a window with margins.
  e.place = DEMO_IN_BOX;
  e.byte_limit = byte_limit;
  return e;
}

f64 DemoContrastRatio(const u8* palette, u8 a, u8 b) {
  // The lighter colour goes on top, so the order of the two does not matter. The ratio runs from 1
  // for equal colours to 1.05 / 0.05 = 21 for black and white.
  const f64 la = DemoLuminance(palette, a), lb = DemoLuminance(palette, b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
// The system options: the tabs in both looks and under the pointer, the first page's labels and
// headings, the sound page's headings, rows and ends, the captions of the test buttons, the
// calibration, the two restart questions (each first line and the quit question formatted into
// a buffer of two 119-byte texts) and the done button; the swing-test view's title on the name
// panel (from 73 up to the score's field at 285, on the top line down to its descenders) and
// its panel's buttons.
void DemoRegisterSystemOptions(std::vector<DEMO_REGISTERED_TEXT>* r) {
  // Most texts of these pages fill their own ground, so they are registered without a picture and
  // tested for fit and contrast alone.
  auto filled = [r](const char* name, u16 text, u16 font, u16 flags, i16 x, i16 y, u16 w, u16 h,
                    u8 colour, u8 background) {
    r->push_back(DemoWindowText(name, text, nullptr, font, flags, x, y, w, h, colour, background,
                                nullptr, 0, 0));
  };
  // Two texts in two colours on two backgrounds make eight entries, because contrast belongs to
  // the pair and fit to the text.
  for (u16 text : {219, 79})
    for (u8 colour : {32, 20})
      for (u8 background : {31, 47})
        filled("system options: a tab", text, 8, 0x1801, 94, 108, 119, 19, colour, background);
  for (u16 text : {63, 64, 65, 66, 67, 68, 69, 70, 452, 453})
    filled("system options: an option's label", text, 6, 0x1801, 247, 130, 111, 17, 32, 61);
  for (u16 text : {71, 75})
    filled("system options: a pair's label", text, 6, 0x1801, 247, 246, 111, 17, 32, 47);
  for (u16 text : {72, 73, 76, 77})
    filled("system options: a box of a pair", text, 6, 0x1801, 358, 246, 57, 17, 32, 52);
  // The y decides which heading is meant: text 62 at 109 and text 74 at 277. The strip's picture
  // stands at the text's own place, so the text is checked from its corner.
  for (i16 y : {109, 277})
    r->push_back(DemoWindowText("system options: a heading on its strip", y == 109 ? 62 : 74,
                                nullptr, 6, 0x1800, 243, y, 264, 17, 32, 31, "DATA/SYSHEAD.TGA",
                                243, y));
  // The headings stand side by side with one free pixel between them: 243 + 89 = 332 and the next
  // starts at 333. A wider column has to move those after it.
  const struct {
    u16 text;
    i16 x;
    u16 w;
    u8 background;
  } columns[] = {{80, 243, 89, 47}, {81, 333, 32, 61}, {82, 366, 138, 47}, {83, 505, 76, 61}};
  for (const auto& c : columns)
    filled("system options: a column heading", c.text, 6, 0x1A01, c.x, 109, c.w, 15, 32,
           c.background);
  for (u16 text : {85, 86, 87, 88, 89})
    filled("system options: a sound switch's label", text, 6, 0x1801, 247, 130, 91, 17, 32, 61);
  for (u16 text : {90, 93})
    filled("system options: a level row's name", text, 6, 0x1801, 247, 260, 89, 17, 32, 31);
  for (u16 text : {91, 94})
    filled("system options: a level's low end", text, 6, 0x1C01, 337, 260, 49, 17, 32, 47);
  for (u16 text : {92, 95})
    filled("system options: a level's high end", text, 6, 0x1901, 533, 260, 46, 17, 32, 47);
  // The caption's two colours are both tested on background 52.
  for (u8 colour : {58, 20})
    filled("system options: the calibration's caption", 78, 6, 0x1A00, 358, 319, 157, 18, colour,
           52);
  r->push_back(DemoCaption("system options: a sound test", 84, 6, 0x1218, 511, 129,
                           DEMO_PLAIN_SKIN, 2, 32, 33));
  for (u16 text : {408, 409}) {
    r->push_back(DemoBoxText("system options: a restart question", text, 119));
    // The composed text replaces the plain one of the entry, with the quit question, text 350,
    // indented on the second line.
    r->back().compose = [text](const std::vector<std::string>& lines) {
      return lines[text] + "\n   " + lines[350];
    };
  }
  r->push_back(DemoCaption("system options: the done button", 39, 6, 0x1A10, 424, 381,
                           DEMO_NAV_SKIN, 1, 32, 47));
  r->push_back(DemoWindowText("swing test: the title", 292, nullptr, 10, 0x800, 73, 8, 285 - 73,
                              20, 32, 28, "DATA/NAME_SM.TGA", 40, 7));
  r->push_back(
      DemoCaption("swing test: the swing button", 189, 8, 0x1238, 261, 456, DEMO_EXTRA_SKIN, 6, 32,
                  33));
  r->push_back(DemoCaption("swing test: the accept button", 39, 6, 0x1A10, 388, 458,
                           DEMO_NAV_SKIN, 1, 32, 47));
  r->push_back(DemoCaption("swing test: the back button", 7, 6, 0x1208, 156, 458, DEMO_NAV_SKIN, 0,
                           32, 47));
}
}  // namespace

std::vector<DEMO_REGISTERED_TEXT> DemoFrontEndRegister() {
  // The entries do not depend on each other, so the order they are added in decides little more
  // than the order of the report.
  std::vector<DEMO_REGISTERED_TEXT> r;
  // The main menu's text buttons; the first five also in the colour they take under the
  // pointer (the hall of fame and the saved games keep theirs).
  for (const DEMO_MENU_BUTTON& b : demo_menu_buttons) {
    r.push_back(DemoWindowText("main menu: a text button", b.text, nullptr, 6, 0x1900, b.x, b.y,
                               DEMO_MENU_BUTTON_W, DEMO_MENU_BUTTON_H, 32, b.background,
                               "DATA/MENUBACK.TGA", 0, 0));
    // Buttons with texts up to 118 get a second entry, a copy of the first with its name and
    // colour changed, so place and background cannot drift apart.
    if (b.text <= 118) {
      r.push_back(r.back());
      r.back().name = "main menu: a text button under the pointer";
      r.back().colour = 20;
    }
  }
  r.push_back(
      DemoCaption("main menu: the quit button", 188, 6, 0x1A18, 532, 454, DEMO_EXTRA_SKIN, 2, 32, 31));
  // The heading band: the room a screen's heading takes, then its subheading after it; each
  // later screen registers its own texts against it.
  r.push_back(DemoWindowText("menu bar: the heading's room", DEMO_LITERAL, "COURSE SELECTION", 11,
                             DEMO_HEADING_FLAGS, DEMO_HEADING_X, DEMO_HEADING_Y, DEMO_HEADING_ROOM,
                             DEMO_HEADING_H, 32, 28, "DATA/MENUSBAR.TGA", 30, 54));
  r.push_back(
      DemoWindowText("menu bar: the subheading's room", DEMO_LITERAL, "CHAMPIONSHIP TEES, 18 HOLES",
                     9, DEMO_HEADING_FLAGS, DEMO_HEADING_X + DEMO_HEADING_ROOM + 8, DEMO_HEADING_Y,
                     DEMO_SUBHEADING_ROOM, DEMO_HEADING_H, 32, 28, "DATA/MENUSBAR.TGA", 30, 54));
  // The message box's texts (the quit question is formatted with "%s" into 100 bytes, which the
  // program's buffer holds whole) and the
  // captions of its buttons.
  r.push_back(DemoBoxText("message box: the quit question", 350, 99));
  // A limit of 0 leaves these boxes without a byte test; their lines and height are still checked.
  r.push_back(DemoBoxText("message box: why a recorded opponent fixes the holes", 392, 0));
  r.push_back(DemoBoxText("message box: the information notice", 451, 0));
  r.push_back(DemoBoxText("message box: giving up the hole", 449, 0));
  // The captions are tried at one place, on the same type of skin, so their width is what tells
  // them apart.
  for (u16 id : {0, 1, 4, 5, 6})
    r.push_back(DemoCaption("message box: a button", id, 6, 0x1218, 339, DEMO_BOX_BUTTONS_Y,
                            DEMO_PLAIN_SKIN, 2, 32, 33));
  DemoRegisterHallOfFame(&r);
  DemoAddRoundScreenTexts(&r);
  DemoAddGameScreenTexts(&r);
  DemoAddInstallTexts(&r);
  DemoRegisterSystemOptions(&r);
  DemoAddSetupScreenTexts(&r);
  DemoAddLessonTexts(&r);
  return r;
}

void DemoAddMenuBarTexts(std::vector<DEMO_REGISTERED_TEXT>* r, const char* screen, u16 heading,
                         u16 subheading) {
  // The subheading has a fixed start at x 321 for this test, however short the heading is, so a
  // heading that fits its room cannot push it out. Both entries carry the screen's name in the
  // report.
  r->push_back(DemoWindowText(screen, heading, nullptr, 11, DEMO_HEADING_FLAGS, DEMO_HEADING_X,
                              DEMO_HEADING_Y, DEMO_HEADING_ROOM, DEMO_HEADING_H, 32, 28,
                              "DATA/MENUSBAR.TGA", 30, 54));
  r->push_back(DemoWindowText(screen, subheading, nullptr, 9, DEMO_HEADING_FLAGS,
                              DEMO_HEADING_X + DEMO_HEADING_ROOM + 8, DEMO_HEADING_Y,
                              DEMO_SUBHEADING_ROOM, DEMO_HEADING_H, 32, 28, "DATA/MENUSBAR.TGA",
                              30, 54));
}

std::vector<std::string> DemoFrontEndKeyedPictures() {
  // Pictures with fixed names come first; the names of the toolkit's pictures are asked from the
  // toolkit below, so that a new skin or style is picked up without a change here.
  std::vector<std::string> pictures = {
      "DIALOGUE.TGA",      "DATA/MENUSBAR.TGA", "DATA/NOTCH.TGA",    "DATA/FORWARD.TGA",
      "DATA/BACKWARD.TGA", "DATA/WINDPAN.TGA",  "DATA/WIND0001.QGB", "DATA/DROPBACK.QGB",
      "DATA/FRBK0001.QGB", "DATA/LBCURVE.TGA",  "DATA/LBHOLEBK.TGA", "COURSES/CSSMLG01.TGA",
      "DATA/SYSHEAD.TGA"};
  // The types of a set are counted up until the toolkit gives a null name, which ends the loop.
  for (u16 set : {WIN_SKIN_PLAIN_UP, WIN_SKIN_PLAIN_DOWN, WIN_SKIN_TOGGLE_LABEL})
    for (u16 type = 0; const char* name = WinGetSkinName(set, type); ++type)
      pictures.push_back(std::string("DATA/") + name);
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    pictures.push_back(std::string("DATA/") + WinGetToggleStripName(type));
  // One buffer is reused for the names made below. It has to be filled before add is called, which
  // copies it into the list, and the comma between the two calls keeps that order.
  char name[16];
  const auto add = [&pictures, &name] { pictures.push_back(std::string("DATA/") + name); };
  for (u16 style = 0; style < WIN_ART_STYLES; ++style) {
    for (u16 direction = 0; direction < WIN_ARROW_DIRECTIONS; ++direction)
      WinArrowStripName(style, direction, name), add();
    // Each style has a track tile and a thumb for both directions; the thumb's direction travels
    // as a flag in the style's number.
    for (u16 vertical = 0; vertical < 2; ++vertical) {
      WinTrackTileName(style, vertical, name), add();
      WinThumbName(static_cast<u16>(style | (vertical ? SLD_VERTICAL : 0)), name), add();
    }
  }
  for (u16 look = 0; look < WIN_RADIO_LOOKS; ++look) WinRadioLookName(look, name), add();
  DemoAddGameScreenKeyedPictures(&pictures);
  DemoAddOptionScreenKeyedPictures(&pictures);
  DemoAddLessonKeyedPictures(&pictures);
  return pictures;
}

// Runs the four checks over the entries and pictures and appends what it finds to failures without
// clearing the list. The fonts must be loaded before, as the texts are measured with them.
void DemoCheckRegister(const std::string& program, const std::vector<DEMO_REGISTERED_TEXT>& texts,
                       const std::vector<std::string>& pictures,
                       std::vector<std::string>* failures) {
  DEMO_CHECK c;
  c.program = program;
  c.failures = failures;
  // The palette is needed before the first entry, for the contrast as well as for the background
  // colours under the texts.
  DemoMainPalette(c.palette);
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    if (!DemoBuildGameText(language, &bytes, &error)) {
      failures->push_back(std::string("game text (") + demo_language_codes[language] +
                          "): " + error);
      continue;
    }
    // A line's position in the list is its text id, so empty lines are kept as well. The last line
    // must end in "\r\n" like the others, because the next start is worked out from the break's
    // position.
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = bytes.find("\r\n", at);
      c.lines[language].push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
  }
  // The texts below select fonts of their own, so the current one is noted here and selected again
  // after the last entry.
  const u16 font = FntGetCurrentFont();
  for (const DEMO_REGISTERED_TEXT& e : texts) {
    // Colours are the same in each language, so contrast is tested once for the entry and the fit
    // and the edges once for each language.
    const f64 ratio = DemoContrastRatio(c.palette, e.colour, e.background);
    // An exception replaces the floor rather than adding to it, so it may also ask for more than
    // the floor.
    const f64 limit = e.exception ? e.exception : e.floor;
    // The small allowance keeps a ratio that equals its limit from failing through rounding.
    if (ratio + 1e-9 < limit) {
      char colours[64];
      std::snprintf(colours, sizeof colours, "legibility: %u on %u, ratio", e.colour, e.background);
      c.Fail(e, "every language",
             DemoMeasured(colours, std::round(ratio * 100) / 100, ">=", limit));
    }
    for (u32 language = 0; language < DEMO_LANGUAGES; ++language) DemoCheckText(&c, e, language);
  }
  FntSelectFont(font);
  // The pictures read for the texts are still in the map, so one that is both a background and
  // keyed is not read again.
  for (const std::string& path : pictures) DemoCheckKey(&c, path);
}

bool DemoCheckFrontEnd(const DEMO_TARGET& target) {
  // The drives are mapped before the settings and the fonts are loaded, and the register can be
  // run once the fonts are there.
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  // Without fonts no text can be measured, so this ends the check at once instead of reporting
  // each entry.
  if (FntLoadFonts() != 0) {
    std::fprintf(stderr, "verdant-data: the front end's register: the fonts cannot be loaded\n");
    return false;
  }
  std::vector<std::string> failures;
  DemoCheckRegister(target.program, DemoFrontEndRegister(), DemoFrontEndKeyedPictures(), &failures);
  // The sixteen fonts are freed as soon as the checks are done; the report below is made of
  // finished strings and needs none of them.
  for (u16 font = 0; font < 16; ++font) FntFreeFont(font);
  for (const std::string& f : failures)
    std::fprintf(stderr, "verdant-data: the front end's register: %s\n", f.c_str());
  // One failure of any kind is enough to fail the whole check, after the full list has been
  // printed.
  return failures.empty();
}
