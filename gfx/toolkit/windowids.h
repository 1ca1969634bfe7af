// The window and class numbers that the play screen, and the screens a round passes through,
// share between modules and floors: each number has one name, here. Plain u16 constants, so
// that lists of them mix with a module's own.
#pragma once

#include "core/types.h"

// Windows.
constexpr u16 WID_MAINMENU = 2;        // the main menu's top window
constexpr u16 WID_MAINMENUQUIT = 10;   // its quit button
constexpr u16 WID_GAMESCREEN = 200;    // the game screen's top window
constexpr u16 WID_NAMEPANEL = 201;     // the player's name panel
constexpr u16 WID_OPTIONSBOX = 206;    // the options button, which opens the options rows 239
constexpr u16 WID_WIND = 207;          // the wind indicator (class CLS_WIND)
constexpr u16 WID_VIEWTOGGLE = 212;    // the view toggle, whose frame shows the club's category
constexpr u16 WID_CLUBNAME = 213;      // the club name text, child of the view toggle
constexpr u16 WID_CLUBBAG = 214;       // the club bag, parent of the club box
constexpr u16 WID_STANCEBOX = 216;     // the stance box
constexpr u16 WID_PLANVIEW = 218;      // the plan window
constexpr u16 WID_AIMPANEL = 230;      // the aim panel
constexpr u16 WID_SWINGGOLFER = 232;   // the golfer of the alternative views
constexpr u16 WID_OPTIONSROWS = 239;   // the open options box: one row per choice
constexpr u16 WID_GOLFERSPRITE = 242;  // the golfer sprite, whose matte hides the ball while shown
constexpr u16 WID_VIDEO = 244;         // the hole video's window
constexpr u16 WID_SHOTVIEW = 246;      // the shot view with the ball marker
constexpr u16 WID_AIMMARKER = 250;     // the aim marker
constexpr u16 WID_AFTERSHOTBAR = 251;  // the after-shot bar
constexpr u16 WID_VIEWPANELBUTTON = 266;    // the view panel's button
constexpr u16 WID_INFOPANEL = 269;          // the information panel
constexpr u16 WID_LIETEXT = 278;            // the lie's text
constexpr u16 WID_RECSYMBOL = 321;          // a recorded player's symbol
constexpr u16 WID_CHIPTOGGLE = 325;         // the chip toggle
constexpr u16 WID_TOGGLEVIEWNUMBER = 339;   // the re-view button's photo number
constexpr u16 WID_FLAG = 340;               // the flag (class CLS_FLAG)
constexpr u16 WID_POLE = 341;               // its pole, a bitmap window, child of WID_FLAG
constexpr u16 WID_FLAGTIMER = 342;          // the flag top (class CLS_FLAGTIMER), child of WID_FLAG
constexpr u16 WID_FEEDBACKBAR = 359;        // the swing's feedback bar
constexpr u16 WID_SCORECARD = 400;          // the scorecard
constexpr u16 WID_SCORECARDCONTINUE = 402;  // its continue button
constexpr u16 WID_DROPBACKWARD = 1291;      // the drop's step away from the hole
constexpr u16 WID_DROPCONFIRM = 1292;       // the drop's confirm button
constexpr u16 WID_LEADERBOARD = 3000;       // the leaderboard
constexpr u16 WID_LEADERBOARDDONE = 3002;   // its done button
constexpr u16 WID_CLUBBOX = 4300;           // the club box, a group on the club bag
constexpr u16 WID_FIRST_CLUB_BUTTON = 4311;  // + the club's place in the bag, from 0

// Classes.
constexpr u16 CLS_PICTURE = 28;          // the game's picture windows
constexpr u16 CLS_LABEL = 30;            // the game's small label
constexpr u16 CLS_QUITBUTTON = 40;       // the main menu's quit button
constexpr u16 CLS_VIEWPANELBUTTON = 50;  // the view panel's button
constexpr u16 CLS_FLAGTIMER = 81;        // the flag top
constexpr u16 CLS_SHOTVIEW = 82;         // the shot view
constexpr u16 CLS_AIMMARKER = 83;        // the aim marker
constexpr u16 CLS_GAMESCREEN = 194;      // the game screen's top window
