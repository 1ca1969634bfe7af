// The front end's screen pictures, in the data folder, drawn with the front end's drawing kit
// (house_style.h): "MENUBACK.TGA", the main menu's background (640 x 480, not keyed), a quiet
// course scene with an arc of plaques behind the seven text buttons and room for the quit button
// at the bottom right; "MENUSBAR.TGA", the keyed heading band of the set-up screens (at 30,
// 54), flat in the heading's background colour where the heading and its subheading stand; and
// "HALLFAME.TGA", the hall of fame's background (640 x 480, not keyed): its title and page-title
// bands, the list panel under the fifteen rows and the slider, the right-hand panel under the
// three information panels, and room for the buttons below them.
//
// Besides them, the register of the front end's texts (every caption and fixed-size text with
// its font, window, colours and the picture it stands on) and its four checks, run over the
// written installation in every language with the program's own font code:
// - fit: the text fits its window or its button's skin (a byte limit where the program formats
//   it into a buffer of fixed size); a message box's text has at most two lines, each within
//   the box's 280-pixel line;
// - legibility: the contrast ratio of the two colours (relative luminance) reaches the entry's
//   floor (3:1, or 1.5:1 for a disabled look), or the ratio of its written exception;
// - clean edges: under a text that does not fill its window the picture is the text's
//   background colour (equal in the 5-6-5 layout); under a skin's caption each channel is
//   within 24 of it;
// - key: a keyed picture's transparent pixels are the pure key with hard edges (no alpha
//   between 0 and 255) and no opaque one converts to the key in either pixel layout.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

bool DemoWriteFrontEndPictures(const DEMO_TARGET& target);
// The scorecard's and the leaderboard's pictures in the data folder: "SCORCARD.TGA" and
// "LEADBG.TGA" (640 x 480, not keyed), "NINEPAN.TGA" (89 x 20, flat 78), the keyed "FRBK0001.QGB"
// (the nine toggle's two frames), "LBCURVE.TGA" and "LBHOLEBK.TGA".
bool DemoWriteRoundScreenPictures(const DEMO_TARGET& target);
// The match options', the play options' and the save screen's backgrounds, "MATCHOPT.TGA",
// "PLAYOPT.TGA" and "SAVESCRN.TGA" (640 x 480, not keyed), and the custom-holes panel's keyed
// strip under the hole count, "HOLECNT.TGA" (191 x 15); written with the front end's pictures.
bool DemoWriteOptionScreenPictures(const DEMO_TARGET& target);
// Course 1's small emblem on both screens, "COURSES\CSSMLG01.TGA" (keyed, 56 x 40) in the
// program folder.
bool DemoWriteCourseEmblem(const DEMO_TARGET& target);
// The set-up screens' pictures in the data folder: "CRSSEL.TGA", "PLRMENU.TGA" and "PLRCRT.TGA"
// (640 x 480, not keyed), and the player menu's keyed chevrons "ADPR0001.QGB" and
// "RMPR0001.QGB" (32 x 40, six frames).
bool DemoWriteSetupScreenPictures(const DEMO_TARGET& target);
// The player creation screen's background: a band of each label's and value's background at
// its place, the club buttons' and the bag's plaques; the golfer floor's writer adds the two
// hand pictures (swing.h) and writes it again.
DEMO_PICTURE DemoPlayerCreation();
// Course 1's picture "COURSES\COURSE01.TGA" (190 x 150) and logo "COURSES\CSLOGO01.TGA"
// (120 x 70), in the program folder, not keyed.
bool DemoWriteCoursePictures(const DEMO_TARGET& target);
// Course 1's small emblem (56 x 40, keyed), also drawn large in its logo.
DEMO_PICTURE DemoCourseEmblem();
// "BLUEPAN.TGA", the game screen's information strip and the scorecard's and the leaderboard's
// tee panel (210 x 20, no pixel is the key; written with the game screen's pictures).
DEMO_PICTURE DemoBluePanel();
// The written exception for the labels in 31 (the skins' face) on the panel's blue, 29 on the
// game screen and 38 (the same colour) on the tee panel: the blue stays dark enough for the
// values in 20 beside the labels, and 31 light enough to be the wind's text on 28 and the hall of
// fame's labels on its black panels.
const f64 DEMO_BLUE_PANEL_LABEL_RATIO = 1.7;
// The written exception for the dark green 28 against the two colours it must read with: the
// wind panel's ground under the blue 29 (which stays dark for the values in 20) and a text on the
// hall of fame's black panels (its rows and course names); it stands between them, at 2.25:1 or
// better from each.
const f64 DEMO_DARK_GREEN_RATIO = 2.25;

// The main menu's seven text buttons (105 x 16, font 6) and the background they stand on.
struct DEMO_MENU_BUTTON {
  u16 text;
  i16 x, y;
  u8 background;
};
enum : u16 { DEMO_MENU_BUTTONS = 7, DEMO_MENU_BUTTON_W = 105, DEMO_MENU_BUTTON_H = 16 };
extern const DEMO_MENU_BUTTON demo_menu_buttons[DEMO_MENU_BUTTONS];

// Where a registered text stands: a text window on a picture, a button's caption on its skins,
// or a message box's text on the box's picture.
enum DEMO_TEXT_PLACE : u8 { DEMO_IN_WINDOW, DEMO_ON_SKIN, DEMO_IN_BOX };
// The button kinds whose skins carry captions (their normal and pressed looks; a labelled
// toggle's label has one).
enum DEMO_SKIN_KIND : u8 { DEMO_PLAIN_SKIN, DEMO_EXTRA_SKIN, DEMO_NAV_SKIN, DEMO_TOGGLE_SKIN };
enum : u16 { DEMO_LITERAL = 0xFFFF };
// The contrast floor of a caption drawn in its disabled look.
constexpr f64 DEMO_DISABLED_FLOOR = 1.5;

struct DEMO_REGISTERED_TEXT {
  const char* name;     // where it is used
  u16 text;             // the game text, or DEMO_LITERAL
  const char* literal;  // with DEMO_LITERAL: the text in every language (a format's longest
                        // values), where "{n}" stands for game text n of the language
  u16 font, flags;      // the font and the window's text flags (capitals, placement, fill)
  DEMO_TEXT_PLACE place;
  i16 x, y;             // the window on the screen (on a skin: the button's place)
  u16 w, h;             // its size (sized to its text: the room the picture gives it; on a
                        // skin: the skin's)
  DEMO_SKIN_KIND skin;  // on a skin: the kind
  u16 skin_type;        // and the type (0-based)
  u8 colour, background;
  f64 floor;            // the contrast floor
  f64 exception;        // 0, or the ratio a written exception accepts
  const char* picture;  // the picture under it, from the program folder (null on a skin)
  i16 picture_x, picture_y;
  u16 frames;      // a strip's frame count: the text stands on each frame (0: a still)
  u16 byte_limit;  // 0: none
  const char* format;  // null, or the text as the program formats it ("%s" the text)
  // A value moved to end at right_edge (0: none) must start right of the text standing on its
  // row at left_x (a game text, or DEMO_LITERAL and left_literal), in its window's width.
  i16 right_edge;
  u16 left_text;
  const char* left_literal;
  i16 left_x;
  // When set, the text in a language made from that language's game texts (a formatted box).
  std::function<std::string(const std::vector<std::string>& lines)> compose;
  // Or, when set, the text is the installation's text file of this name (from the program
  // folder) with the language's code as its extension.
  const char* file;
};
// Entries: a text window on a picture (or filled, with no picture); a button's caption on its
// skins; a message box's text.
DEMO_REGISTERED_TEXT DemoWindowText(const char* name, u16 text, const char* literal, u16 font,
                                    u16 flags, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background,
                                    const char* picture, i16 px, i16 py);
DEMO_REGISTERED_TEXT DemoCaption(const char* name, u16 text, u16 font, u16 flags, i16 x, i16 y,
                                 DEMO_SKIN_KIND skin, u16 type, u8 colour, u8 background);
DEMO_REGISTERED_TEXT DemoBoxText(const char* name, u16 text, u16 byte_limit);
std::vector<DEMO_REGISTERED_TEXT> DemoFrontEndRegister();
// A screen's heading and subheading in the heading band's rooms (the menu bar).
void DemoAddMenuBarTexts(std::vector<DEMO_REGISTERED_TEXT>* r, const char* screen, u16 heading,
                         u16 subheading);
// The set-up screens' texts: the course selection, the player menu and its creation screen, the
// match options, the play options and the save screen.
void DemoAddSetupScreenTexts(std::vector<DEMO_REGISTERED_TEXT>* r);
// The set-up screens' keyed picture.
void DemoAddOptionScreenKeyedPictures(std::vector<std::string>* pictures);
// The keyed pictures of the front end, from the program folder.
std::vector<std::string> DemoFrontEndKeyedPictures();

// The contrast ratio of two palette colours (1 to 21).
f64 DemoContrastRatio(const u8* palette, u8 a, u8 b);

// The four checks over the entries and pictures on the installation in `program` (its fonts
// loaded by the program's font code, its drives mapped), each failure one line naming the
// entry, the text id, the language, the measured value and the limit.
void DemoCheckRegister(const std::string& program, const std::vector<DEMO_REGISTERED_TEXT>& texts,
                       const std::vector<std::string>& pictures,
                       std::vector<std::string>* failures);
// The data tool's step: the checks of the whole register on the written installation; false
// (with each failure on standard error) when one fails.
bool DemoCheckFrontEnd(const DEMO_TARGET& target);
