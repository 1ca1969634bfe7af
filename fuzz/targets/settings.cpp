// The settings file: loaded, every value read, saved and loaded again. What the second load
// reads must be what the first read, and saving it again must write the same file.
#include <string>

#include "core/paths.h"
#include "core/settings.h"
#include "fuzz/harness.h"

namespace {
// Flattens the settings into one string, so two loads can be compared with a single string
// comparison. The separators keep neighbours apart: 1 then 23 gives "1,23,", while 12 then 3 gives
// "12,3,".
std::string SettingsValues() {
  std::string v;
  // The bound is inclusive, so both path getters are also asked for index PTH_COUNT itself.
  for (u16 i = 0; i <= PTH_COUNT; ++i) v += std::string(CfgGetPath(i)) + "|" + PthGetPath(i) + "|";
  const GRAPHICS_MODE* g = CfgGetGraphicsSettings();
  const MOUSE_SETTINGS* m = CfgGetMouseSettings();
  char rgb[8], hand[16], commentary[4];
  CfgGetRGBOrderName(rgb);
  u16 right = CfgGetHandednessName(hand);
  CfgGetCommentaryLanguageCode(commentary);
  for (long n : {long{CfgGetCdDriveLetter()},
                 long{g->vesa_mode},
                 long{g->flags},
                 long{g->vsync_port},
                 long{g->vsync_mask},
                 long{g->vsync_value},
                 long{CfgGetVesaMode()},
                 long{CfgGetBitDepth()},
                 long{CfgGetScreenFlip()},
                 long{CfgGetUniVBE()},
                 long{m->min_x},
                 long{m->max_x},
                 long{m->min_y},
                 long{m->max_y},
                 long{m->mouse_type},
                 long{CfgGetCDROMSpeed()},
                 long{right},
                 long{CfgGetLanguage()},
                 long{CfgIsDataInstalled()},
                 long{CfgIsLessonsInstalled()}})
    v += std::to_string(n) + ",";
  v += std::string(rgb) + hand + commentary + CfgGetLanguageCode() + CfgGetCourseLanguage() +
       CfgGetLessonLanguage();
  for (u16 c = 0; c < 255; ++c) v += CfgIsCourseInstalled(static_cast<u8>(c)) ? '1' : '0';
  // The counter is wider than u8 because a u8 would wrap from 255 to 0 and never reach 256, so the
  // loop would not end.
  for (u16 c = 0; c < 256; ++c) v += CfgIsSwingSetInstalled(static_cast<u8>(c)) ? '1' : '0';
  char list[CFG_LIST_SIZE];
  // The same buffer takes both lists, so the swings must be appended to v before the courses
  // overwrite them.
  CfgFormatSwings(list);
  v += list;
  CfgFormatCourses(list);
  return v + list;
}

void Body(const u8*, size_t) {
  CfgLoadSettings();
  const std::string first = SettingsValues();
  CfgSaveSettings();
  // The file written by the first save is the baseline, not the input, which may be laid out
  // differently. The second load reads this file, so a value lost or altered in saving shows up
  // against first.
  const std::string saved = FuzzReadFile("verdant.ini");
  CfgLoadSettings();
  FuzzExpectSame(first, SettingsValues(), "the saved settings read back differently");
  CfgSaveSettings();
  FuzzExpectSame(saved, FuzzReadFile("verdant.ini"), "saving the settings again changed the file");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "verdant.ini", data, size, Body);
}
