// The player creation screen (600): edits the player edit buffer of the player code, a new
// player's or a saved one's: the name, the sex and the golfer of that sex, the hand, the skill
// level with its handicap, two option boxes, the shirt colour, the clubs of the bag, the chip
// distance and the swing test. Built hidden with the player menu; the player menu's buttons show
// it (PlrShowDetailsScreen). Every control writes its value straight into the edit buffer.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_PLAYERCREATE = 600,
  MNU_WID_FIRST_CLUB = 621,  // 621..639, one per club
  MNU_CLUB_BUTTONS = 19,
  MNU_WID_PLAYER_NAME = 662,
  MNU_WID_MALE = 668,
  MNU_WID_FEMALE = 672,
  MNU_WID_HAND_SET = 678,    // attribute 2 set: left-handed
  MNU_WID_HAND_CLEAR = 682,  // and clear: right-handed
  MNU_WID_GOLFER_NAME = 684,
  MNU_WID_GOLFER_LIST = 685,
  MNU_WID_AUTO_CLUB = 688,
  MNU_WID_HANDICAP = 691,
  MNU_WID_SHIRT = 695,
  MNU_WID_PLAYER_CANCEL = 698,
  MNU_WID_PLAYER_DONE = 699,
  MNU_WID_SWING_HAND_SET = 700,    // the picture of the left-hander
  MNU_WID_SWING_HAND_CLEAR = 701,  // of the right-hander
  MNU_WID_SWING_HAND_GROUP = 702,  // the frame round the chosen picture
  MNU_WID_SWING_BUTTON = 708,
  MNU_WID_FIRST_SKILL = 710,  // 710..712
  MNU_WID_CHIP_DISTANCE_TEXT = 716,
  MNU_WID_CHIP_DISTANCE = 717,
  MNU_NAME_MOST_CHARACTERS = 31,  // the profile's name field less its terminator
  MNU_NAME_ROOM = 150,            // the game screen's name panel
};

// Window 600 (hidden) and its children; 0 or the first toolkit error.
i16 MnuBuildPlayerCreation();
// The golfer spin gets one step per golfer of the edit buffer's sex, standing on the edit
// buffer's golfer (the last when that sex has fewer), then MnuSelectGolfer; errors are fatal.
i16 MnuRefreshGolferList();
// The spin's golfer into the edit buffer, its swings' install button made and its name shown
// in 684; 0 or the name's or the text's error.
i16 MnuSelectGolfer();
// 1 when the first name in font 9 and the upper-case surname in font 11 (the game screen's name
// panel) together with 4 pixels of room pass 150 pixels, or a measurement fails.
u16 MnuNameTooWide(const char* name);
// 1 when any character is not a blank.
u16 MnuNameHasText(const char* name);

i16 MnuHandedPictureProc(u16 window, u16 message, u16 wparam, u32 lparam);      // class 66
i16 MnuShirtColourButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);  // class 67
i16 MnuGolferSexButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);    // class 69
i16 MnuHandedButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);       // class 70
i16 MnuPlayerToggle4Proc(u16 window, u16 message, u16 wparam, u32 lparam);      // class 71
i16 MnuSkillLevelButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 72
i16 MnuPlayerToggle3Proc(u16 window, u16 message, u16 wparam, u32 lparam);      // class 73
i16 MnuGolferListProc(u16 window, u16 message, u16 wparam, u32 lparam);         // class 166
i16 MnuPlayerNameEditProc(u16 window, u16 message, u16 wparam, u32 lparam);     // class 220
i16 MnuSkillHandicapYesProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 223
void MnuInstallPlayerCreationProcs();
