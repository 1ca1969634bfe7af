// The hall of fame's panels and the saved-shot summary (see hofpanels.h).
#include "game/hofpanels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/options.h"
#include "game/distance.h"
#include "game/halloffame.h"
#include "game/player.h"
#include "game/playercode.h"
#include "game/playwindow.h"
#include "game/storedtime.h"
#include "gfx/font.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/wind.h"

// The sizes add up to 74, the number of names below. HofBuildCredits walks the names with one
// running pointer, so a name added or removed needs its group's size changed with it; otherwise
// every later name slides under the wrong heading.
const u16 hof_credit_group_sizes[HOF_CREDIT_GROUPS] = {1, 2, 1, 9, 5, 3,  1, 1, 2, 1,
                                                       7, 1, 1, 3, 3, 12, 3, 3, 3, 12};
// The parts of the program and of its data kit that made the game, under the headings of
// game texts 299 to 318.
const char* const hof_credit_names[] = {
    "The Verdant project",  // produced by
    "The play floor",
    "The front end",   // game design
    "The shot cycle",  // lead programming
    "The platform layer",
    "The core services",
    "The window toolkit",
    "The course world",
    "The photo scene",
    "The swing controller",
    "The ball flight",
    "The round flow",
    "The hall of fame",  // programming
    "The house style kit",
    "The palette maker",
    "The font renderer",
    "The toolkit's art",
    "The screen pictures",  // graphics
    "The course builder",
    "The tree grower",
    "The photo cameras",   // course design
    "The photo renderer",  // photography
    "The golfer model",    // golfer
    "The swing poses",
    "The shade files",  // animation
    "The clip writer",  // video
    "The sound layer",
    "The software mixer",
    "The ADPCM encoder",
    "The sample banks",
    "The effect synthesiser",
    "The music streams",
    "The ambience streams",   // sound
    "The commentary engine",  // commentary
    "The script compiler",    // commentary scripts
    "The speech bank builder",
    "The typewriter texts",
    "The speech cache",  // speech
    "The game text table",
    "The five languages",
    "The text register",  // texts
    "The shot harness",
    "The whole round",
    "The screen driver",
    "The round driver",
    "The swing feed",
    "The tree dumps",
    "The golden files",
    "The frame dumps",
    "The corruption harness",
    "The fuzz targets",
    "The benchmarks",
    "The sanitizers' build",  // testing
    "The data tool",
    "The scrambler",
    "The packed folders",  // data
    "The virtual drives",
    "The virtual clock",
    "The headless display",  // platform
    "The layer check",
    "The duplicate finder",
    "The test command",  // tools
    "The demo course",
    "Its eighteen holes",
    "Its greens",
    "Its bunkers",
    "Its water",
    "Its trees",
    "Its wind",
    "Its weather",
    "Its photos",
    "Its clips",
    "Its presentations",
    "Its flag",  // special thanks
};
// This checks the number of names only. The sum of hof_credit_group_sizes has to be kept at the
// same number by hand, since the builder takes as many names as the sizes ask for.
static_assert(sizeof hof_credit_names / sizeof hof_credit_names[0] == 74, "the credits' names");
const char* const hof_publisher = "The Verdant project";
// The order is that of the four rows from HOF_STAT_COURSE_LABEL on: best round on the first and
// second course, then best holes on the first and second course.
const char* const hof_course_names[HOF_COURSE_LINES] = {"Harrowmere", "Brackwater", "Harrowmere",
                                                        "Brackwater"};

namespace {
// The FIRST texts are bases to which a number from the shot header is added, and the counts beside
// them bound that number: clubs 0..18 give texts 136..154, skill levels 0..2 give 34..36.
enum : u16 {
  HOF_FONT = 6,
  HOF_TITLE_FONT = 8,
  HOF_TEXT_BLANK = 267,
  HOF_TEXT_FIRST_HEADING = 299,
  HOF_TEXT_VERSION = 411,
  HOF_TEXT_PUBLISHED = 412,
  HOF_TEXT_FIRST_CLUB = 136,
  HOF_CLUBS = 19,
  HOF_TEXT_FIRST_SKILL = 34,
  HOF_SKILLS = 3,
  HOF_TEXT_MPH = 126,
  HOF_TEXT_KMH = 127,
  HOF_ID_FLAGS = 0x1800,         // game texts, narrow margins
  HOF_RAW_FLAGS = 0x800,         // literals, narrow margins
  HOF_STAT_COURSE_LABEL = 2206,  // the first of the four labels beside a course name
  HOF_VERSION_MAJOR = 1,
  HOF_VERSION_MINOR = 2,
};
// HOF_STAT_VALUE_X is only where a statistics value is created; HofSetValue later moves it to end
// at HOF_VALUE_RIGHT.
const i16 HOF_PANEL_X = 348, HOF_NAME_X = 418, HOF_COURSE_X = 456, HOF_STAT_VALUE_X = 555;
// The y of each page's first row. With steps of 20, sixteen statistics rows run from 90 to 390,
// eleven shot rows from 82 to 282 and seventeen credit lines from 76 to 396.
const i16 HOF_TITLE_Y = 62, HOF_STAT_TOP = 90, HOF_SHOT_TOP = 82, HOF_CREDITS_TOP = 76;
const i16 HOF_LINE_STEP = 20;
const u8 HOF_BRIGHT = 20, HOF_LABEL = 31, HOF_COURSE = 28, HOF_PANEL = 66;
// Entry n labels the value that the call number n of next() in HofFillPlayerStats sets, so the two
// orders must change together. The two 267 entries are the blank labels of the second course's
// rows.
const u16 hof_stat_labels[HOF_STAT_LINES] = {338, 423, 323, 324, 325, 326, 267, 327, 267, 328,
                                             329, 330, 334, 335, 336, 337, 331, 332, 333};
// In the order in which HofShowShotInfo fills its values, v + 0 to v + 10.
const u16 hof_shot_labels[HOF_SHOT_LINES] = {210, 347, 339, 340, 341, 216, 342, 343, 344, 345, 346};
const u32 HOF_DATE_BYTES = 80;
const char* const hof_date_format = "%d %b '%y %H:%M";

// Kept as the raw header bytes and decoded anew on each read by HofGetShotSummary.
u8 hof_summary[SHR_HEADER_BYTES];
PLAYER_PROFILE hof_profile;  // the player the statistics show
u16 hof_first_credit = 1, hof_first_stat = 1;

u16 HofHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }

// A label of the panels: a game text (text_id) or a literal, in a font and two colours.
u16 HofMakeLine(u16 wid, u16 parent, i16 x, i16 y, u32 style, u16 font, u16 text_id,
                const char* literal, u8 colour, u8 background) {
  // The font reaches the window only through this selection, so it has to come before the window
  // is created.
  FntSelectFont(font);
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, wid, CLS_LABEL, style, x, y, 0, 0, parent, 0))
    return status;
  // A literal that is not null wins and text_id is then ignored. An empty string counts as a
  // literal, which is how the values and titles start out empty.
  const u16 status = literal ? WinSetTextString(window, literal, HOF_RAW_FLAGS)
                             : WinSetText(window, text_id, HOF_ID_FLAGS);
  if (status) return status;
  WinSetTextColours(window, colour, background);
  return 0;
}

// A value's text, then its window moved to end at the panels' right edge.
u16 HofSetValue(u16 wid, const char* text) {
  const u16 window = HofHandle(wid);
  if (u16 status = WinSetTextString(window, text, HOF_RAW_FLAGS)) return status;
  u16 width = 0, height = 0;
  // The measurement uses the selected font, so the window's own font is selected first; with
  // another one the right edge would be off. It stays selected afterwards.
  FntSelectFont(WinGetFont(window));
  if (i16 status = FntMeasureText(text, &width, &height)) return static_cast<u16>(status);
  WIN_POINT at;
  WinGetPosition(window, &at);
  // Only x changes, so the row given by HofPlace is kept and filling and layout may come in either
  // order. A text 40 wide is put at 605 - 40 = 565.
  at.x = static_cast<i16>(HOF_VALUE_RIGHT - width);
  WinSetPosition(window, &at);
  return 0;
}
u16 HofSetNumber(u16 wid, u32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return HofSetValue(wid, text);
}
// A best score: the text of "none" when it is not set.
u16 HofSetScore(u16 wid, i32 value) {
  if (value == PLR_NO_SCORE) return HofSetValue(wid, WinGetTextByID(HOF_TEXT_NONE));
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return HofSetValue(wid, text);
}
u16 HofSetDistance(u16 wid, i32 distance, u16 style) {
  // The distance is written from the second byte on, so the space stays in front of it and counts
  // in the measured width. The extra byte of the array is for that space.
  char text[GAM_DISTANCE_TEXT_BYTES + 1] = " ";
  GamFormatDistance(text + 1, distance, style);
  return HofSetValue(wid, text);
}
// A count of 0 shows as "0.00", as HofAverage then gives 0; 7 strokes over 2 holes show as "3.50".
u16 HofSetAverage(u16 wid, u32 total, u32 count) {
  char text[24];
  std::snprintf(text, sizeof text, "%4.2f", HofAverage(total, count));
  return HofSetValue(wid, text);
}
// A text of the game-text file chosen by an offset from the first of its kind; none for an
// offset past the kind's count (a damaged header's).
u16 HofSetTextOf(u16 wid, u16 first, u16 count, u16 offset) {
  // Club 18 gives text 136 + 18 = 154, while 19 empties the value instead of showing a text of
  // another kind.
  return HofSetValue(wid, offset < count ? WinGetTextByID(static_cast<u16>(first + offset)) : "");
}

// Puts the window at a row of the page, keeping its x, and shows it.
void HofPlace(u16 wid, i16 y) {
  // The x must survive because HofSetValue worked it out from the text's width. The window is
  // moved before it is shown, so it does not appear at its former row.
  const u16 window = HofHandle(wid);
  WIN_POINT at;
  WinGetPosition(window, &at);
  at.y = y;
  WinSetPosition(window, &at);
  WinSendMessage(window, MSG_SHOW, 0, 0);
}
void HofHideRange(u16 first, u16 count) {
  for (u16 n = 0; n < count; ++n) WinSendMessageByID(static_cast<u16>(first + n), MSG_HIDE, 0, 0);
}

// The fills of the statistics panel, from the profile kept.
u16 HofFillPlayerStats() {
  const PLAYER_PROFILE& p = hof_profile;
  // One zero byte more than the profile's field, so that a name filling all of PLR_NAME_BYTES
  // still ends.
  char name[PLR_NAME_BYTES + 1] = {};
  std::memcpy(name, p.name, PLR_NAME_BYTES);
  if (u16 status = WinSetTextString(HofHandle(HOF_WID_PLAYER_NAME), name, HOF_RAW_FLAGS))
    return status;
  char handicap[16], code[PLR_CODE_LENGTH + 1];
  HofFormatHandicap(p.handicap, handicap, sizeof handicap);
  // The count of resumed rounds is capped before it is narrowed: 65536 goes in as 65535, where the
  // cast alone would make it 0.
  PlrMakePlayerCode(p.handicap, static_cast<u16>(p.rounds_played),
                    static_cast<u16>(std::min<u32>(p.resumed_handicap_rounds, 0xFFFF)),
                    HofGetOpeningTicks(), code);
  u16 wid = HOF_WID_FIRST_STAT_VALUE;
  u16 status = 0;
  // Runs a fill for the next value window and keeps the first error. After an error the later
  // fills are skipped, but the id still advances, so each call stands for the same row whatever
  // happened before it.
  auto next = [&wid, &status](auto fill) {
    if (!status) status = fill(wid);
    ++wid;
  };
  next([&](u16 w) { return HofSetValue(w, handicap); });
  next([&](u16 w) { return HofSetValue(w, code); });
  next([&](u16 w) { return HofSetNumber(w, p.rounds_played); });
  next([&](u16 w) { return HofSetNumber(w, p.holes_played); });
  next([&](u16 w) { return HofSetNumber(w, p.strokes); });
  for (u16 course = 0; course < 2; ++course)
    next([&](u16 w) { return HofSetScore(w, p.best_round[course]); });
  for (u16 course = 0; course < 2; ++course)
    next([&](u16 w) { return HofSetScore(w, HofSumBestHoles(p.best_hole[course])); });
  next([&](u16 w) { return HofSetDistance(w, p.longest_tee_shot, 2); });
  next([&](u16 w) { return HofSetDistance(w, p.longest_holed_putt, 4); });
  next([&](u16 w) { return HofSetDistance(w, p.longest_holed_shot, 2); });
  // Strokes and holes are indexed alike, so each row divides the strokes of one par by the holes
  // played of that same par.
  for (u16 par = 0; par < 3; ++par)
    next([&](u16 w) { return HofSetAverage(w, p.strokes_by_par[par], p.holes_by_par[par]); });
  next([&](u16 w) { return HofSetAverage(w, p.putts, p.holes_played); });
  next([&](u16 w) { return HofSetNumber(w, p.holes_in_one); });
  next([&](u16 w) { return HofSetNumber(w, p.birdies); });
  next([&](u16 w) { return HofSetNumber(w, p.eagles); });
  if (status) return status;
  // Reached only when every fill succeeded; after an error the mark is left as it was.
  HofSetPlayerPanelFilled(1);
  return 0;
}
}  // namespace

// With the present table this is 1 + 20 + 74 + 4 = 99 lines, windows 2100 to 2198. The statistics
// panel's ids begin at 2200, so there is room for just one line more.
u16 HofCreditLineCount() {
  u16 names = 0;
  for (u16 size : hof_credit_group_sizes) names = static_cast<u16>(names + size);
  return static_cast<u16>(1 + HOF_CREDIT_GROUPS + names + 4);
}

u16 HofBuildCredits(u16 screen) {
  // The one credits line created without WSTYLE_HIDDEN. It has to exist first, as its handle is
  // the parent of all the others.
  if (u16 status = HofMakeLine(HOF_WID_CREDITS_TOP, screen, HOF_PANEL_X, 0, 0, HOF_FONT,
                               HOF_TEXT_BLANK, nullptr, HOF_BRIGHT, HOF_PANEL))
    return status;
  const u16 top = HofHandle(HOF_WID_CREDITS_TOP);
  // Ids are handed out in the order of creation, and HofLayoutCredits finds line n as 2100 + n.
  // The order of the calls below is therefore the order on the screen.
  u16 wid = HOF_WID_CREDITS_TOP + 1;
  auto line = [&wid, top](i16 x, u16 text_id, const char* literal, u8 colour) {
    return HofMakeLine(wid++, top, x, 0, WSTYLE_HIDDEN, HOF_FONT, text_id, literal, colour,
                       HOF_PANEL);
  };
  // Not reset between groups: each group goes on where the one before it ended.
  const char* const* name = hof_credit_names;
  for (u16 group = 0; group < HOF_CREDIT_GROUPS; ++group) {
    if (u16 status = line(HOF_PANEL_X, HOF_TEXT_FIRST_HEADING + group, nullptr, HOF_BRIGHT))
      return status;
    for (u16 n = 0; n < hof_credit_group_sizes[group]; ++n)
      if (u16 status = line(HOF_NAME_X, 0, *name++, HOF_LABEL)) return status;
  }
  char version[48];
  // Major 1 and minor 2 are written as "1.02" after the version text; a text too long for the
  // array is cut short.
  std::snprintf(version, sizeof version, "%s%u.%02u\n\n", WinGetTextByID(HOF_TEXT_VERSION),
                HOF_VERSION_MAJOR, HOF_VERSION_MINOR);
  // An empty line that still takes an id and a row. It is the first of the four closing lines that
  // HofCreditLineCount adds as a fixed 4, so a line added here needs that number raised.
  if (u16 status = line(HOF_PANEL_X, 0, "", HOF_LABEL)) return status;
  if (u16 status = line(HOF_PANEL_X, 0, version, HOF_LABEL)) return status;
  if (u16 status = line(HOF_PANEL_X, HOF_TEXT_PUBLISHED, nullptr, HOF_LABEL)) return status;
  return line(HOF_PANEL_X, 0, hof_publisher, HOF_BRIGHT);
}

namespace {
// A panel's title (font 8), its labels and their empty values, all hidden.
u16 HofBuildPanel(u16 screen, u16 title, const u16* labels, u16 count, u16 first_value,
                  i16 value_x) {
  // The title is empty until a player or a shot is picked. Its id also fixes those of the labels,
  // title + 1 onwards, which must agree with HOF_WID_FIRST_STAT_LABEL and
  // HOF_WID_FIRST_SHOT_LABEL.
  if (u16 status = HofMakeLine(title, screen, HOF_PANEL_X, HOF_TITLE_Y, WSTYLE_HIDDEN,
                               HOF_TITLE_FONT, 0, "", HOF_BRIGHT, HOF_PANEL))
    return status;
  // Labels and values are all created at y 0; their rows are set by the layout functions.
  for (u16 n = 0; n < count; ++n)
    if (u16 status = HofMakeLine(title + 1 + n, screen, HOF_PANEL_X, 0, WSTYLE_HIDDEN, HOF_FONT,
                                 labels[n], nullptr, HOF_LABEL, HOF_PANEL))
      return status;
  for (u16 n = 0; n < count; ++n)
    if (u16 status = HofMakeLine(first_value + n, screen, value_x, 0, WSTYLE_HIDDEN, HOF_FONT, 0,
                                 "", HOF_BRIGHT, HOF_PANEL))
      return status;
  return 0;
}
}  // namespace

u16 HofBuildPlayerPanel(u16 screen) {
  if (u16 status = HofBuildPanel(screen, HOF_WID_PLAYER_NAME, hof_stat_labels, HOF_STAT_LINES,
                                 HOF_WID_FIRST_STAT_VALUE, HOF_STAT_VALUE_X))
    return status;
  // The nineteen values take ids 2250 to 2268 and these names follow directly at 2269 to 2272, so
  // another statistics row would need the names moved up.
  for (u16 n = 0; n < HOF_COURSE_LINES; ++n)
    if (u16 status =
            HofMakeLine(HOF_WID_FIRST_COURSE_NAME + n, screen, HOF_COURSE_X, 0, WSTYLE_HIDDEN,
                        HOF_FONT, 0, hof_course_names[n], HOF_COURSE, HOF_PANEL))
      return status;
  return 0;
}

// The values are created at the labels' x and reach the right edge only once HofSetValue has given
// them a text.
u16 HofBuildShotPanel(u16 screen) {
  return HofBuildPanel(screen, HOF_WID_SHOT_NAME, hof_shot_labels, HOF_SHOT_LINES,
                       HOF_WID_FIRST_SHOT_VALUE, HOF_PANEL_X);
}

// The edit buffer is copied rather than read in place, so HofRefillPlayerStats can show the same
// player again whatever the buffer holds by then.
u16 HofShowPlayerStats() {
  PlrCopyEditBuffer(&hof_profile);
  return HofFillPlayerStats();
}
// Needs an earlier HofShowPlayerStats; until then the profile kept is all zero.
u16 HofRefillPlayerStats() { return HofFillPlayerStats(); }

// The file name comes from the shot selected and everything else from the summary, so the summary
// must already hold that shot's header when this is called.
u16 HofShowShotInfo() {
  SHOT_RECORD_HEADER h;
  HofGetShotSummary(&h);
  char file[24], name[PLR_NAME_BYTES + 1] = {}, title[SHR_TITLE_BYTES + 1] = {};
  char date[HOF_DATE_BYTES], wind[48];
  // Shot 7 becomes "SHOT0007.REC".
  std::snprintf(file, sizeof file, "SHOT%04u.REC", HofGetSelectedShot());
  std::memcpy(name, h.player_name, PLR_NAME_BYTES);
  std::memcpy(title, h.course_title, SHR_TITLE_BYTES);
  GamFormatStoredTime(h.time, hof_date_format, date, sizeof date);
  // The speed is in 65536ths of a mile per hour. It is rounded only once, after any conversion:
  // 12.4 mph shows as 12, or as 12.4 x 8 / 5 = 19.84, so 20 km/h.
  const f64 mph = WndOptionToSpeed(h.wind_speed) / 65536.0;
  if (OptGetOption(OPT_IMPERIAL_UNITS))
    std::snprintf(wind, sizeof wind, "%d %s", static_cast<i32>(mph + 0.5),
                  WinGetTextByID(HOF_TEXT_MPH));
  else
    std::snprintf(wind, sizeof wind, "%d %s", static_cast<i32>(mph * 8 / 5 + 0.5),
                  WinGetTextByID(HOF_TEXT_KMH));
  // One style for all three distances of the panel, chosen by the material of the recorded lie: 0
  // on the green, 1 elsewhere.
  const u16 style = PlrLieMaterial(h.lie) == PLR_MAT_GREEN ? 0 : 1;

  if (u16 status = WinSetTextString(HofHandle(HOF_WID_SHOT_NAME), file, HOF_RAW_FLAGS))
    return status;
  char hole[8];
  std::snprintf(hole, sizeof hole, "%u", h.hole);
  const u16 v = HOF_WID_FIRST_SHOT_VALUE;
  // The first failure skips the remaining values and returns before the buttons are touched or the
  // panel is marked filled.
  u16 status = HofSetValue(v, name);
  if (!status) status = HofSetValue(v + 1, title);
  if (!status) status = HofSetValue(v + 2, hole);
  if (!status) status = HofSetValue(v + 3, date);
  if (!status) status = HofSetTextOf(v + 4, HOF_TEXT_FIRST_CLUB, HOF_CLUBS, h.club);
  if (!status) status = HofSetTextOf(v + 5, HOF_TEXT_FIRST_SKILL, HOF_SKILLS, h.skill_level);
  if (!status) status = HofSetValue(v + 6, wind);
  if (!status) status = HofSetValue(v + 7, WinGetTextByID(HofLieText(h.lie)));
  if (!status) status = HofSetDistance(v + 8, h.start_to_pin, style);
  if (!status) status = HofSetDistance(v + 9, h.rest_to_pin, style);
  if (!status) status = HofSetDistance(v + 10, h.length, style);
  if (status) return status;
  // The replay button is only enabled here, while the delete button is enabled and shown as well.
  WinSendMessageByID(HOF_WID_REPLAY, MSG_ENABLE, 0, 0);
  WinSendMessageByID(HOF_WID_DELETE, MSG_ENABLE, 0, 0);
  WinSendMessageByID(HOF_WID_DELETE, MSG_SHOW, 0, 0);
  HofSetShotPanelFilled(1);
  return 0;
}

void HofLayoutPlayerPanel() {
  // Everything is hidden first, so that rows scrolled out of the page do not stay on the screen.
  HofHideRange(HOF_WID_FIRST_STAT_LABEL, HOF_STAT_LINES);
  HofHideRange(HOF_WID_FIRST_STAT_VALUE, HOF_STAT_LINES);
  HofHideRange(HOF_WID_FIRST_COURSE_NAME, HOF_COURSE_LINES);
  WinSendMessageByID(HOF_WID_PLAYER_NAME, MSG_SHOW, 0, 0);
  for (u16 line = hof_first_stat;
       line <= HOF_STAT_LINES && line - hof_first_stat < HOF_STAT_LINES_SHOWN; ++line) {
    const i16 y = static_cast<i16>(HOF_STAT_TOP + HOF_LINE_STEP * (line - hof_first_stat));
    const u16 label = static_cast<u16>(HOF_WID_PLAYER_NAME + line);
    HofPlace(label, y);
    if (label >= HOF_STAT_COURSE_LABEL && label < HOF_STAT_COURSE_LABEL + HOF_COURSE_LINES)
      HofPlace(static_cast<u16>(HOF_WID_FIRST_COURSE_NAME + label - HOF_STAT_COURSE_LABEL), y);
    HofPlace(static_cast<u16>(HOF_WID_FIRST_STAT_VALUE - 1 + line), y);
  }
  HofUpdateScrollArrows(HOF_STAT_LINES, hof_first_stat, HOF_STAT_LINES_SHOWN);
  WinRedrawAll();
}

void HofLayoutShotPanel() {
  WinSendMessageByID(HOF_WID_SHOT_NAME, MSG_SHOW, 0, 0);
  // All eleven rows fit on the page, so nothing is hidden first and no first line is kept.
  for (u16 m = 0; m < HOF_SHOT_LINES; ++m) {
    const i16 y = static_cast<i16>(HOF_SHOT_TOP + HOF_LINE_STEP * m);
    HofPlace(static_cast<u16>(HOF_WID_FIRST_SHOT_LABEL + m), y);
    HofPlace(static_cast<u16>(HOF_WID_FIRST_SHOT_VALUE + m), y);
  }
  WinSendMessageByID(HOF_WID_REPLAY, MSG_COMMAND, CMD_REFRESH, 1);
  WinSendMessageByID(HOF_WID_DELETE, MSG_COMMAND, CMD_REFRESH, 1);
  HofUpdateScrollArrows(HOF_SHOT_LINES - 1, 0, HOF_STAT_LINES_SHOWN);
  WinRedrawAll();
}

void HofLayoutCredits() {
  const u16 count = HofCreditLineCount();
  WinSendMessageByID(HOF_WID_CREDITS_TOP, MSG_SHOW, 0, 0);
  // Starts at the second line, as the first is the parent of the rest and has just been shown.
  HofHideRange(HOF_WID_CREDITS_TOP + 1, static_cast<u16>(count - 1));
  for (u16 line = hof_first_credit;
       line < count && line - hof_first_credit < HOF_CREDIT_LINES_SHOWN; ++line)
    HofPlace(static_cast<u16>(HOF_WID_CREDITS_TOP + line),
             static_cast<i16>(HOF_CREDITS_TOP + HOF_LINE_STEP * (line - hof_first_credit)));
  HofUpdateScrollArrows(static_cast<u16>(count - 1), hof_first_credit, HOF_CREDIT_LINES_SHOWN);
  WinRedrawAll();
}

void HofScrollCredits(i16 lines) {
  hof_first_credit = static_cast<u16>(std::max(1, hof_first_credit + lines));
  HofLayoutCredits();
}
void HofScrollPlayerPanel(i16 lines) {
  hof_first_stat = static_cast<u16>(std::max(1, hof_first_stat + lines));
  HofLayoutPlayerPanel();
}
u16 HofFirstCreditLine() { return hof_first_credit; }
u16 HofFirstStatLine() { return hof_first_stat; }

u16 HofLieText(u16 lie) { return GamLieText(lie); }

i32 HofSumBestHoles(const i16 holes[18]) {
  i32 sum = 0;
  for (u16 n = 0; n < 18; ++n) {
    // Leaves at once, because the marker for an unset score would otherwise be added in as if it
    // were strokes.
    if (holes[n] == PLR_NO_SCORE) return PLR_NO_SCORE;
    sum += holes[n];
  }
  return sum;
}

// The total is converted before the division, so 7 over 2 gives 3.5 and not 3.
f64 HofAverage(u32 total, u32 count) { return count ? static_cast<f64>(total) / count : 0.0; }

void HofFormatHandicap(i16 tenths, char* out, u32 size) {
  // Dividing by -10.0 drops the minus sign, and the plus is written by the format: -4 gives
  // "+0.4". Zero takes the other branch and shows as "0.0".
  if (tenths < 0)
    std::snprintf(out, size, "+%3.1f", tenths / -10.0);
  else
    std::snprintf(out, size, "%3.1f", tenths / 10.0);
}

void HofStoreShotSummary(const u8 header[SHR_HEADER_BYTES]) {
  // The size is taken from the destination, as the array parameter is only a pointer here. The
  // caller must supply the full SHR_HEADER_BYTES.
  std::memcpy(hof_summary, header, sizeof hof_summary);
}

// Before the first store this decodes a header of zero bytes.
void HofGetShotSummary(SHOT_RECORD_HEADER* out) { ShrDecodeHeader(hof_summary, out); }

void HofGetSavedShotPosition(i32 out[3]) {
  SHOT_RECORD_HEADER header;
  HofGetShotSummary(&header);
  std::memcpy(out, header.start, sizeof header.start);
}

void HofResetSummary() { std::memset(hof_summary, 0, sizeof hof_summary); }

// The windows and the marks that the panels are filled are not touched.
void HofResetPanels() {
  hof_first_credit = hof_first_stat = 1;
  hof_profile = PLAYER_PROFILE{};
  HofResetSummary();
}
