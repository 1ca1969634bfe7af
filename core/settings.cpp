/*
 * Keeps the settings in one static record, cfg, and turns it into the text of an INI file and
 * back. CfgLoadSettings fills the record with defaults, then matches each line against the
 * cfg_keys table, whose readers share the parsers and setters declared in the header;
 * CfgSaveSettings writes the text that CfgFileText builds with the matching getters and
 * formatters. The program folder must be known before a default path or the file name can be made,
 * so CfgSetDefaults takes it first. Setters for installed sets and the CD drive save at once,
 * while the others change only the record.
 */
#include "core/settings.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cdrom.h"
#include "core/files.h"
#include "platform/dosfs.h"

namespace {
const char CFG_FILE_NAME[] = "verdant.ini";
// Kept outside cfg, so clearing the record for the defaults leaves it alone; CfgParseHandedness
// and CfgResetModule set it.
u8 cfg_handedness_default = 1;
// A folder of at most 119 characters, the separator, the 11 characters of the file name and the
// NUL make 132, which is exactly this size.
const u32 CFG_NAME_SIZE = CFG_PATH_SIZE + sizeof CFG_FILE_NAME;
// Lines are read in pieces of at most CFG_LINE_SIZE - 1 characters; a longer line goes on as
// the next piece.
const i32 CFG_LINE_SIZE = 255;
// A written list stays within one piece together with its key and line end.
const size_t CFG_SWINGS_MAX = (CFG_LINE_SIZE - 1) - (sizeof "Swings=" - 1) - 1;
// For courses this is 254 - 8 - 1 = 245 characters; swings, with a key one shorter, get 246. Both
// lists still fit CFG_LIST_SIZE with their NUL.
const size_t CFG_COURSES_MAX = (CFG_LINE_SIZE - 1) - (sizeof "Courses=" - 1) - 1;
// Course numbers run from 0 to 254, so a u8 of 255 has no slot and has to be refused before
// indexing.
const u32 CFG_COURSES = 255;
const u8 CFG_COURSE_INSTALLED = 255;

// The language word: bit 0 right-handed, then five 3-bit fields.
const u16 CFG_RIGHT_HANDED = 1;
// Five fields of 3 bits above bit 0 fill the 16 bits exactly: there is no room for a sixth field,
// and a name table indexed by one can hold at most 8 entries.
enum : u16 {
  CFG_SHIFT_LANGUAGE = 1,
  CFG_SHIFT_COURSE_LANG = 4,
  CFG_SHIFT_LESSON_LANG = 7,
  CFG_SHIFT_COMMENT_LANG = 10,
  CFG_SHIFT_PROCESSOR = 13,
};
// The installed byte: bit 0 the data set, bit 1 the lessons, bits 2-3 the sound set.
const u8 CFG_DATA = 1;
const u8 CFG_LESSONS = 2;
const u8 CFG_SOUND_SHIFT = 2;
const u8 CFG_SOUND_MASK = 3;

struct SOUND_CARD {
  i16 card, port, irq, low_dma, high_dma;
};

// Cleared with memset in CfgSetDefaults and CfgResetModule, so its members must stay plain data; a
// std::string here would be destroyed by that.
struct SETTINGS_RECORD {
  char paths[PTH_COUNT][CFG_PATH_SIZE];  // in memory each ends with one '\'
  u16 language_word;
  u8 install_size;
  u8 installed;
  u8 swing_set_count;
  // The first swing_set_count entries are in use, in the order they were added; the rest are kept
  // at 0.
  u8 swing_sets[CFG_SWING_SETS];
  u8 courses[CFG_COURSES];  // CFG_COURSE_INSTALLED or 0, by course number
  u32 avail_mem;
  u32 cdrom_speed;
  GRAPHICS_MODE graphics;
  MOUSE_SETTINGS mouse;
  SOUND_CARD sound_card;
};

// Indexed by the PTH_ values, as is cfg_sub_folders. The same spellings stand again in cfg_keys; a
// key changed in only one place would be written but not read back.
const char* const cfg_path_keys[PTH_COUNT] = {
    "DefaultPath=", "HardDriveDataPath=", "CourseDataPath=", "SwingDataPath=",
    "PlayersPath=", "LessonsPath=",       "SoundPath=",      "CDPath=",
};
const char* const cfg_sub_folders[PTH_COUNT] = {
    "DATA\\",          "DATA\\",    "coursexx\\", "SWINGS\\",
    "DATA\\PLAYERS\\", "LESSONS\\", "SFX\\",      "VERDANT\\",
};
// CfgReadLanguage compares only the first three letters, so these must differ between the names.
const char* const cfg_language_names[CFG_LANGUAGES] = {"English", "Deutsch", "Francais", "Espanol",
                                                       "Italiano"};
const char* const cfg_language_codes[CFG_LANGUAGES] = {"ENG", "GER", "FRE", "SPA", "ITA"};
const u16 CFG_PROCESSORS = 6;
const char* const cfg_processor_names[CFG_PROCESSORS] = {"8086", "80186", "80286",
                                                         "386",  "486",   "Pentium"};
const u8 CFG_INSTALL_SIZES = 4;
const char* const cfg_install_size_names[CFG_INSTALL_SIZES] = {"Small", "Medium", "Large",
                                                               "VeryLarge"};
// Bits per pixel by depth code.
const u16 cfg_depth_bits[] = {8, 15, 16, 24, 32};
const u16 CFG_DEPTH_CODES = sizeof cfg_depth_bits / sizeof cfg_depth_bits[0];

SETTINGS_RECORD cfg;
char cfg_program_folder[CFG_PATH_SIZE];  // without a trailing '\'

u16 CfgField(u16 shift) { return static_cast<u16>((cfg.language_word >> shift) & 7); }
// Replaces one field and keeps the others: with the word at 0x0001, shift 4 and value 2 it becomes
// 0x0021. A value above 7 is cut to its low 3 bits, so it cannot spill into the next field.
void CfgSetField(u16 shift, u16 value) {
  cfg.language_word =
      static_cast<u16>((cfg.language_word & ~(7u << shift)) | ((value & 7u) << shift));
}

// Equal in the first n characters without regard to case (texts that end together are equal).
bool CfgSameFolded(const char* a, const char* b, size_t n) {
  // With n = SIZE_MAX this compares whole texts, because the loop ends at a difference or at the
  // common NUL. A text shorter than the other differs at its NUL, so neither is read beyond its
  // end.
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
    if (!a[i]) return true;
  }
  return true;
}
bool CfgStartsFolded(const char* text, const char* prefix) {
  return CfgSameFolded(text, prefix, std::strlen(prefix));
}

// The runtime's decimal conversion (an optional sign and digits, 0 for none), kept to the
// field's width.
i64 CfgNumber(const char* value, int base = 10) { return std::strtoll(value, nullptr, base); }
// Keeps the low 8 bits instead of clamping: "300" gives 44 and "-1" gives 255.
u8 CfgLow8(const char* value) { return static_cast<u8>(static_cast<u64>(CfgNumber(value))); }
u16 CfgLow16(const char* value, int base = 10) {
  return static_cast<u16>(static_cast<u64>(CfgNumber(value, base)));
}
// The low 16 bits taken as signed, so in base 16 "FFFF" gives -1; this is how a port written with
// %X comes back unchanged.
i16 CfgSigned16(const char* value, int base = 10) {
  return static_cast<i16>(CfgLow16(value, base));
}
u32 CfgLow32(const char* value) { return static_cast<u32>(static_cast<u64>(CfgNumber(value))); }

size_t CfgStrippedLength(const char* path) {
  size_t length = std::strlen(path);
  while (length && path[length - 1] == '\\') --length;
  return length;
}
void CfgStripBackslashes(char* path) { path[CfgStrippedLength(path)] = 0; }
void CfgAppendBackslash(char* path) {
  size_t length = std::strlen(path);
  // Adds nothing when the backslash and NUL would not fit. A path of 118 characters is the longest
  // that takes it: 118 + 1 + 1 = 120.
  if (length + 1 < CFG_PATH_SIZE) std::memcpy(path + length, "\\", 2);
}

// The program folder is the current folder; one too long to hold is named relatively.
void CfgTakeCurrentFolder() {
  // One byte more than a stored folder needs, so that a text of 120 characters can be held here
  // and recognised as too long.
  char folder[CFG_PATH_SIZE + 1];
  PltGetCurrentFolder(folder, sizeof folder);
  CfgSetProgramFolder(std::strlen(folder) < CFG_PATH_SIZE ? folder : ".");
}

void CfgSettingsName(char (&name)[CFG_NAME_SIZE]) {
  std::snprintf(name, sizeof name, "%s\\%s", cfg_program_folder, CFG_FILE_NAME);
}

// A path's default: its sub-folder under the program folder (the current folder), taken
// relatively when the whole path would not fit; the sound folder relative; the CD path on the
// first CD-ROM drive, or empty without one.
void CfgDefaultPath(u16 index, char* out) {
  // The sub-folder texts all end in a backslash, so each non-empty default already has the form
  // that paths keep in memory.
  std::string path = cfg_sub_folders[index];
  if (index == PTH_CD) {
    u8 drive = CdrGetFirstCdDrive();
    // The drive value is used directly as the letter: 'D' gives "D:\VERDANT\".
    path = drive == CDR_NO_CD_DRIVE ? "" : std::string(1, static_cast<char>(drive)) + ":\\" + path;
  } else if (index != PTH_SOUND) {
    std::string under = std::string(cfg_program_folder) + "\\" + path;
    if (under.size() < CFG_PATH_SIZE) path = under;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
}

// A path too long to hold with its final backslash keeps to its default rather than being cut
// short into the name of another folder.
void CfgReadPath(const char* value, u16 index) {
  size_t length = CfgStrippedLength(value);
  if (length > CFG_PATH_MAX) {
    CfgDefaultPath(index, cfg.paths[index]);
    return;
  }
  // Stored without its backslashes for now; CfgLoadSettings adds the final one to every path after
  // the last line has been read.
  std::memcpy(cfg.paths[index], value, length);
  cfg.paths[index][length] = 0;
}

void CfgReadLanguage(const char* value, u16 shift) {
  for (u16 i = 0; i < CFG_LANGUAGES; ++i) {
    // Three letters decide, so "Eng" and "english" both give index 0. An unknown name leaves the
    // field as it was, which on a load is its default.
    if (CfgSameFolded(value, cfg_language_names[i], 3)) {
      CfgSetField(shift, i);
      return;
    }
  }
}

void CfgReadProcessor(const char* value, u16) {
  for (u16 i = 0; i < CFG_PROCESSORS; ++i) {
    // SIZE_MAX asks for the whole text, since a prefix would not do: "80" must not pass for
    // "8086".
    if (CfgSameFolded(value, cfg_processor_names[i], SIZE_MAX)) {
      CfgSetField(CFG_SHIFT_PROCESSOR, i);
      return;
    }
  }
}

void CfgReadInstallSize(const char* value, u16) {
  for (u8 i = 0; i < CFG_INSTALL_SIZES; ++i) {
    if (CfgSameFolded(value, cfg_install_size_names[i], SIZE_MAX)) {
      cfg.install_size = i;
      return;
    }
  }
}

// Writes a value into the bits named by the argument, shifting it to the lowest of them. For the
// sound set bits is 12, so mask becomes 3 and shift 2, and "2" sets bit 3. The argument needs a
// set bit in its low byte, or the loop would not end.
void CfgReadInstalledBits(const char* value, u16 bits) {
  u8 mask = static_cast<u8>(bits), shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  cfg.installed = static_cast<u8>((cfg.installed & ~bits) | ((CfgLow8(value) & mask) << shift));
}

// The mouse status is saved as 16 bits, signed: a value beyond them leaves the field as it was,
// as a missing key does, so that what is read is what a save writes back.
void CfgReadMouseType(const char* value, u16) {
  const i64 n = CfgNumber(value);
  if (n >= INT16_MIN && n <= INT16_MAX) cfg.mouse.mouse_type = static_cast<i32>(n);
}

// The keys in the order they are tried; the first found anywhere in a line takes it.
struct CFG_KEY {
  // Searched for with strstr, so its case must match the file, and it includes the '=' so that
  // section headings do not match.
  const char* key;
  void (*read)(const char* value, u16 arg);
  // What it means depends on the reader: a path index, the shift of a language field or the bits
  // of the installed byte. The other readers ignore it.
  u16 arg;
};

// The order matters where one key contains another: "VSyncPort=" contains "Port=", so it has to
// stand before it, or the sound card's reader would take the line.
const CFG_KEY cfg_keys[] = {
    {"DefaultPath=", CfgReadPath, PTH_DEFAULT},
    {"HardDriveDataPath=", CfgReadPath, PTH_HARDDRIVE_DATA},
    {"CourseDataPath=", CfgReadPath, PTH_COURSE_DATA},
    {"SwingDataPath=", CfgReadPath, PTH_SWING_DATA},
    {"PlayersPath=", CfgReadPath, PTH_PLAYERS},
    {"LessonsPath=", CfgReadPath, PTH_LESSONS},
    {"SoundPath=", CfgReadPath, PTH_SOUND},
    {"CDPath=", CfgReadPath, PTH_CD},
    {"Dirn=", [](const char* v, u16) { CfgParseHandedness(v); }, 0},
    {"MinX=", [](const char* v, u16) { cfg.mouse.min_x = CfgSigned16(v); }, 0},
    {"MaxX=", [](const char* v, u16) { cfg.mouse.max_x = CfgSigned16(v); }, 0},
    {"MinY=", [](const char* v, u16) { cfg.mouse.min_y = CfgSigned16(v); }, 0},
    {"MaxY=", [](const char* v, u16) { cfg.mouse.max_y = CfgSigned16(v); }, 0},
    {"MouseType=", CfgReadMouseType, 0},
    {"VesaMode=", [](const char* v, u16) { CfgSetVesaMode(CfgLow16(v)); }, 0},
    {"BitDepth=", [](const char* v, u16) { CfgSetBitDepth(CfgLow16(v)); }, 0},
    {"RGBOrder=", [](const char* v, u16) { CfgParseRGBOrder(v); }, 0},
    {"ScreenFlip=", [](const char* v, u16) { CfgSetScreenFlip(CfgLow16(v)); }, 0},
    {"UniVBE=", [](const char* v, u16) { CfgSetUniVBE(CfgLow16(v)); }, 0},
    {"VSyncPort=", [](const char* v, u16) { cfg.graphics.vsync_port = CfgLow16(v); }, 0},
    {"VsyncMask=", [](const char* v, u16) { cfg.graphics.vsync_mask = CfgLow8(v); }, 0},
    {"VsyncValue=", [](const char* v, u16) { cfg.graphics.vsync_value = CfgLow8(v); }, 0},
    {"Card=", [](const char* v, u16) { cfg.sound_card.card = CfgSigned16(v); }, 0},
    {"Port=", [](const char* v, u16) { cfg.sound_card.port = CfgSigned16(v, 16); }, 0},
    {"IRQ=", [](const char* v, u16) { cfg.sound_card.irq = CfgSigned16(v); }, 0},
    {"LDMA=", [](const char* v, u16) { cfg.sound_card.low_dma = CfgSigned16(v); }, 0},
    {"HDMA=", [](const char* v, u16) { cfg.sound_card.high_dma = CfgSigned16(v); }, 0},
    {"Language=", CfgReadLanguage, CFG_SHIFT_LANGUAGE},
    {"CourseLang=", CfgReadLanguage, CFG_SHIFT_COURSE_LANG},
    {"LessonLang=", CfgReadLanguage, CFG_SHIFT_LESSON_LANG},
    {"CommentLang=", CfgReadLanguage, CFG_SHIFT_COMMENT_LANG},
    {"Processor=", CfgReadProcessor, 0},
    {"AvailMem=", [](const char* v, u16) { cfg.avail_mem = CfgLow32(v); }, 0},
    {"CDROMSpeed=", [](const char* v, u16) { cfg.cdrom_speed = CfgLow32(v); }, 0},
    {"InstallSize=", CfgReadInstallSize, 0},
    {"Swings=", [](const char* v, u16) { CfgParseSwings(v); }, 0},
    {"Courses=", [](const char* v, u16) { CfgParseCourses(v); }, 0},
    {"Data=", CfgReadInstalledBits, CFG_DATA},
    {"Lessons=", CfgReadInstalledBits, CFG_LESSONS},
    {"Sound=", CfgReadInstalledBits, CFG_SOUND_MASK << CFG_SOUND_SHIFT},
};

void CfgLine(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void CfgLine(std::string* out, const char* format, ...) {
  // The longest lines are far below these 510 bytes: a list line has at most 253 characters and a
  // path line fewer.
  char line[2 * CFG_LINE_SIZE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
  *out += '\n';
}

// The whole file as the text stream takes it ('\n' becomes CR LF on disk).
std::string CfgFileText() {
  std::string out = "[Directories]\n";
  for (u16 i = 0; i < PTH_COUNT; ++i) CfgLine(&out, "%s%s", cfg_path_keys[i], cfg.paths[i]);

  // Shared by the handedness, the RGB order and both lists, one after another; the lists are the
  // longest and set its size.
  char text[CFG_LIST_SIZE];
  CfgGetHandednessName(text);
  const MOUSE_SETTINGS& m = cfg.mouse;
  out += "\n[Mouse]\n";
  CfgLine(&out, "Dirn=%s", text);
  CfgLine(&out, "MinX=%d", m.min_x);
  CfgLine(&out, "MaxX=%d", m.max_x);
  CfgLine(&out, "MinY=%d", m.min_y);
  CfgLine(&out, "MaxY=%d", m.max_y);
  // Saves the low 16 bits as a signed number, so -1 is written as "-1", within the range
  // CfgReadMouseType accepts.
  CfgLine(&out, "MouseType=%d", static_cast<i16>(static_cast<u32>(m.mouse_type) & 0xFFFF));

  const GRAPHICS_MODE& g = cfg.graphics;
  CfgGetRGBOrderName(text);
  out += "\n[Graphics]\n";
  CfgLine(&out, "VesaMode=%u", unsigned{g.vesa_mode});
  CfgLine(&out, "BitDepth=%u", unsigned{CfgGetBitDepth()});
  CfgLine(&out, "RGBOrder=%s", text);
  CfgLine(&out, "ScreenFlip=%u", unsigned{CfgGetScreenFlip()});
  CfgLine(&out, "UniVBE=%u", unsigned{CfgGetUniVBE()});
  CfgLine(&out, "VSyncPort=%u", unsigned{g.vsync_port});
  CfgLine(&out, "VsyncMask=%u", unsigned{g.vsync_mask});
  CfgLine(&out, "VsyncValue=%u", unsigned{g.vsync_value});

  const SOUND_CARD& s = cfg.sound_card;
  out += "\n[SoundCard]\n";
  CfgLine(&out, "Card=%d", s.card);
  // In hexadecimal without a prefix, which is the base the "Port=" reader uses; the u16 cast keeps
  // a negative value to four digits.
  CfgLine(&out, "Port=%X", unsigned{static_cast<u16>(s.port)});
  CfgLine(&out, "IRQ=%d", s.irq);
  CfgLine(&out, "LDMA=%d", s.low_dma);
  CfgLine(&out, "HDMA=%d", s.high_dma);

  out += "\n[Miscellaneous]\n";
  // The fields index the name tables unchecked. That holds because they are set only from a match
  // in those tables, from CFG_ENGLISH, or to zero.
  CfgLine(&out, "Language=%s", cfg_language_names[CfgField(CFG_SHIFT_LANGUAGE)]);
  CfgLine(&out, "CourseLang=%s", CfgGetCourseLanguage());
  CfgLine(&out, "LessonLang=%s", CfgGetLessonLanguage());
  CfgLine(&out, "CommentLang=%s", cfg_language_names[CfgField(CFG_SHIFT_COMMENT_LANG)]);
  CfgLine(&out, "Processor=%s", cfg_processor_names[CfgField(CFG_SHIFT_PROCESSOR)]);
  CfgLine(&out, "AvailMem=%u", unsigned{cfg.avail_mem});
  CfgLine(&out, "CDROMSpeed=%u", unsigned{cfg.cdrom_speed});
  // Indexed unchecked too: both places that set install_size keep it below CFG_INSTALL_SIZES.
  CfgLine(&out, "InstallSize=%s", cfg_install_size_names[cfg.install_size]);

  out += "\n[Installed]\n";
  CfgFormatSwings(text);
  CfgLine(&out, "Swings=%s", text);
  CfgFormatCourses(text);
  CfgLine(&out, "Courses=%s", text);
  CfgLine(&out, "Data=%u", unsigned{CfgIsDataInstalled()});
  CfgLine(&out, "Lessons=%u", unsigned{CfgIsLessonsInstalled()});
  CfgLine(&out, "Sound=%u",
          static_cast<unsigned>((cfg.installed >> CFG_SOUND_SHIFT) & CFG_SOUND_MASK));
  return out;
}

// Appends an entry to a list when the list stays within max characters; false when it would not.
bool CfgAppendEntry(std::string* list, const char* entry, size_t max) {
  // The comma counts only when the list already has an entry. With max 246, 61 sets of three
  // characters take 61 * 3 + 60 = 243, and another would need 247.
  if (list->size() + (list->empty() ? 0 : 1) + std::strlen(entry) > max) return false;
  if (!list->empty()) *list += ',';
  *list += entry;
  return true;
}

void CfgCopyList(char* buffer, const std::string& list) {
  std::memcpy(buffer, list.c_str(), list.size() + 1);
}
}  // namespace

u16 CfgLoadSettings() {
  // The file is read over the defaults: a key it lacks keeps its default, and a file that is
  // empty, unreadable or holds no key leaves the defaults whole, never a zero record that
  // would then be saved.
  CfgSetDefaults();
  char name[CFG_NAME_SIZE];
  CfgSettingsName(name);
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, name, FIL_READ) != 0) return 0;
  bool keyed = false;
  char line[CFG_LINE_SIZE];
  while (FilFGets(line, CFG_LINE_SIZE, stream)) {
    // Cuts the line at its end or at the first ';', whichever comes first, so a value cannot
    // contain a ';'.
    line[std::strcspn(line, "\n;")] = 0;
    for (const CFG_KEY& k : cfg_keys) {
      // The line holds the whole key when this matches, so the value pointer below stays within
      // it, at worst on the NUL.
      if (!std::strstr(line, k.key)) continue;
      // The value starts the key's length into the line, wherever the key was found.
      k.read(line + std::strlen(k.key), k.arg);
      // A key counts even when its reader refused the value.
      keyed = true;
      break;
    }
  }
  FilFClose(stream);
  // Runs over all eight paths, so those read from the file and those left at their defaults end
  // alike.
  for (char* path : cfg.paths) {
    CfgStripBackslashes(path);
    CfgAppendBackslash(path);
  }
  return keyed ? 1 : 0;
}

u16 CfgSaveSettings() {
  char name[CFG_NAME_SIZE];
  CfgSettingsName(name);
  // The file holds paths without a final backslash. The record itself is changed for the time
  // CfgFileText runs and restored before the write, so a failed write leaves the paths in memory
  // complete.
  for (char* path : cfg.paths) CfgStripBackslashes(path);
  const std::string text = CfgFileText();
  // An empty path comes back as a single backslash.
  for (char* path : cfg.paths) CfgAppendBackslash(path);
  const u16 failure = FilReplaceWhole(text.data(), static_cast<u32>(text.size()), name, 0);
  if (failure)
    std::fprintf(stderr, "The Verdant: %s could not be written; the old file is kept.\n", name);
  return failure;
}

void CfgSetDefaults() {
  // Comes first, as it clears what the later steps set; the mouse, sound card, memory size and
  // CD-ROM speed simply stay 0.
  std::memset(&cfg, 0, sizeof cfg);
  // Has to precede the path loop below, which builds most defaults from the program folder.
  CfgTakeCurrentFolder();
  CfgDefaultsHook();
  CfgSetField(CFG_SHIFT_LANGUAGE, CFG_ENGLISH);
  // Set directly and not through CfgParseHandedness, so the players' default is not changed here.
  cfg.language_word |= CFG_RIGHT_HANDED;
  for (u16 i = 0; i < PTH_COUNT; ++i) CfgDefaultPath(i, cfg.paths[i]);
  CfgParseSwings("M01,M02,F01");
  CfgParseCourses("01,02");
  // Data set, lessons and sound set 2: 1 + 2 + 8 = 11.
  cfg.installed = static_cast<u8>(CFG_DATA | CFG_LESSONS | (2 << CFG_SOUND_SHIFT));
  // 16 bits, the one depth the display runs at.
  cfg.graphics.flags = CFG_DEPTH_16;
}

void CfgDefaultsHook() {}

void CfgSetProgramFolder(const char* text) {
  // Cuts to 119 characters and drops one trailing backslash, so a root such as "C:\" becomes "C:"
  // and the file name built from it has a single separator.
  std::string folder = std::string(text).substr(0, CFG_PATH_SIZE - 1);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  std::memcpy(cfg_program_folder, folder.c_str(), folder.size() + 1);
}

const char* CfgGetProgramFolder() { return cfg_program_folder; }

const char* CfgGetPath(u16 index) { return index < PTH_COUNT ? cfg.paths[index] : ""; }

void CfgSetPath(u16 index, const char* text) {
  // Both limits are needed: the first guards the copy, the second leaves room for the final
  // backslash. The text is stored as given, and a missing backslash is added by the next save.
  if (index >= PTH_COUNT || std::strlen(text) >= CFG_PATH_SIZE ||
      CfgStrippedLength(text) > CFG_PATH_MAX)
    return;
  std::strcpy(cfg.paths[index], text);
}

// 0 when the path is empty, but '\' once a load from a file or a save has turned the empty path
// into a single backslash.
char CfgGetCdDriveLetter() { return cfg.paths[PTH_CD][0]; }

void CfgSetCdDrive(char letter) {
  if (letter)
    std::snprintf(cfg.paths[PTH_CD], CFG_PATH_SIZE, "%c:\\%s", letter, cfg_sub_folders[PTH_CD]);
  else
    cfg.paths[PTH_CD][0] = 0;
  CfgSaveSettings();
}

// Points into the record itself: changes made through it take effect at once but reach the file
// only with the next save.
GRAPHICS_MODE* CfgGetGraphicsSettings() { return &cfg.graphics; }
u16 CfgGetVesaMode() { return cfg.graphics.vesa_mode; }
void CfgSetVesaMode(u16 mode) { cfg.graphics.vesa_mode = mode; }

u16 CfgGetBitDepth() {
  u16 code = cfg.graphics.flags & CFG_GFX_DEPTH;
  // The 3-bit field can hold 5 to 7, which have no table entry; these read as 16 bits.
  return code < CFG_DEPTH_CODES ? cfg_depth_bits[code] : cfg_depth_bits[CFG_DEPTH_16];
}

void CfgSetBitDepth(u16 bits) {
  // For 24 the match is code 3, which replaces the low three flag bits and keeps the order, flip
  // and UniVBE bits. Without a match nothing is written.
  for (u16 code = 0; code < CFG_DEPTH_CODES; ++code)
    if (cfg_depth_bits[code] == bits)
      cfg.graphics.flags = static_cast<u16>((cfg.graphics.flags & ~CFG_GFX_DEPTH) | code);
}

void CfgGetRGBOrderName(char* buffer) {
  std::strcpy(buffer, cfg.graphics.flags & CFG_GFX_BGR ? "BGR" : "RGB");
}

void CfgParseRGBOrder(const char* text) {
  if (CfgStartsFolded(text, "RGB"))
    cfg.graphics.flags &= static_cast<u16>(~CFG_GFX_BGR);
  else
    cfg.graphics.flags |= CFG_GFX_BGR;
}

u16 CfgGetScreenFlip() { return cfg.graphics.flags & CFG_GFX_SCREEN_FLIP ? 1 : 0; }
void CfgSetScreenFlip(u16 flag) {
  cfg.graphics.flags = static_cast<u16>((cfg.graphics.flags & ~CFG_GFX_SCREEN_FLIP) |
                                        ((flag & 1) ? CFG_GFX_SCREEN_FLIP : 0));
}
u16 CfgGetUniVBE() { return cfg.graphics.flags & CFG_GFX_UNIVBE ? 1 : 0; }
void CfgSetUniVBE(u16 flag) {
  cfg.graphics.flags =
      static_cast<u16>((cfg.graphics.flags & ~CFG_GFX_UNIVBE) | ((flag & 1) ? CFG_GFX_UNIVBE : 0));
}

MOUSE_SETTINGS* CfgGetMouseSettings() { return &cfg.mouse; }
void CfgSetMouseSettings(const MOUSE_SETTINGS* block) { cfg.mouse = *block; }

u32 CfgGetCDROMSpeed() { return cfg.cdrom_speed; }
void CfgSetCDROMSpeed(u32 speed) { cfg.cdrom_speed = speed; }

u16 CfgGetHandednessName(char* buffer) {
  u16 right = cfg.language_word & CFG_RIGHT_HANDED;
  std::strcpy(buffer, right ? "RIGHTHANDED" : "LEFTHANDED");
  return right;
}

void CfgParseHandedness(const char* text) {
  if (CfgStartsFolded(text, "LEFTHANDED"))
    cfg.language_word &= static_cast<u16>(~CFG_RIGHT_HANDED);
  else
    cfg.language_word |= CFG_RIGHT_HANDED;
  // Passes the result on to new players, also when the "Dirn=" line of the file is read during a
  // load.
  cfg_handedness_default = static_cast<u8>(cfg.language_word & CFG_RIGHT_HANDED);
}

u8 CfgGetPlayerHandednessDefault() { return cfg_handedness_default; }

u16 CfgGetLanguage() { return CfgField(CFG_SHIFT_LANGUAGE); }
const char* CfgGetLanguageCode() { return cfg_language_codes[CfgField(CFG_SHIFT_LANGUAGE)]; }
void CfgGetCommentaryLanguageCode(char* buffer) {
  std::strcpy(buffer, cfg_language_codes[CfgField(CFG_SHIFT_COMMENT_LANG)]);
}
const char* CfgGetCourseLanguage() { return cfg_language_names[CfgField(CFG_SHIFT_COURSE_LANG)]; }
const char* CfgGetLessonLanguage() { return cfg_language_names[CfgField(CFG_SHIFT_LESSON_LANG)]; }

void CfgSetInstallSize(u8 index) {
  if (index < CFG_INSTALL_SIZES) cfg.install_size = index;
}

namespace {
void CfgMarkInstalled(u8 set, bool installed) {
  // Changes only the bits in set: clearing the lessons turns 11 into 9. The change stands in
  // memory even when the save fails.
  cfg.installed = static_cast<u8>(installed ? cfg.installed | set : cfg.installed & ~set);
  CfgSaveSettings();
}
}  // namespace

u16 CfgIsDataInstalled() { return cfg.installed & CFG_DATA ? 1 : 0; }
void CfgSetDataInstalled() { CfgMarkInstalled(CFG_DATA, true); }
void CfgClearDataInstalled() { CfgMarkInstalled(CFG_DATA, false); }
u16 CfgIsLessonsInstalled() { return cfg.installed & CFG_LESSONS ? 1 : 0; }
void CfgSetLessonsInstalled() { CfgMarkInstalled(CFG_LESSONS, true); }
void CfgClearLessonsInstalled() { CfgMarkInstalled(CFG_LESSONS, false); }

u16 CfgIsCourseInstalled(u8 course) {
  return course < CFG_COURSES && cfg.courses[course] == CFG_COURSE_INSTALLED ? 1 : 0;
}
void CfgSetCourseInstalled(u8 course) {
  if (course >= CFG_COURSES) return;
  cfg.courses[course] = CFG_COURSE_INSTALLED;
  CfgSaveSettings();
}
void CfgClearCourseInstalled(u8 course) {
  if (course >= CFG_COURSES) return;
  cfg.courses[course] = 0;
  CfgSaveSettings();
}

u16 CfgIsSwingSetInstalled(u8 code) {
  for (u8 i = 0; i < cfg.swing_set_count; ++i)
    if (cfg.swing_sets[i] == code) return 1;
  return 0;
}

// Does not look for the code first, so one added twice is held twice, and CfgRemoveSwingSet takes
// out only the first. A full list returns without saving.
void CfgAddSwingSet(u8 code) {
  if (cfg.swing_set_count >= CFG_SWING_SETS) return;
  cfg.swing_sets[cfg.swing_set_count++] = code;
  CfgSaveSettings();
}

void CfgRemoveSwingSet(u8 code) {
  for (u8 i = 0; i < cfg.swing_set_count; ++i) {
    if (cfg.swing_sets[i] != code) continue;
    // Closes the gap and keeps the order: removing the first of three codes moves two bytes down,
    // then the freed third slot is zeroed. For the last code the move has length 0.
    std::memmove(cfg.swing_sets + i, cfg.swing_sets + i + 1, cfg.swing_set_count - i - 1u);
    cfg.swing_sets[--cfg.swing_set_count] = 0;
    CfgSaveSettings();
    return;
  }
}

void CfgParseSwings(const char* text) {
  // The old list goes first, so a "Swings=" line replaces the default sets instead of adding to
  // them, and an empty value leaves none.
  std::memset(cfg.swing_sets, 0, sizeof cfg.swing_sets);
  cfg.swing_set_count = 0;
  // Entries of a letter and a number, each running to its comma (numbers above 99 are written
  // with three digits).
  const std::string list = text;
  for (size_t at = 0; at < list.size() && cfg.swing_set_count < CFG_SWING_SETS;) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    // An empty entry, as between two commas, is skipped.
    if (end > at) {
      // The number starts after the letter: "F01" gives 1 and is stored as 0x81. Only a capital
      // 'M' makes a male set.
      const u8 number = CfgLow8(list.substr(at + 1, end - at - 1).c_str());
      cfg.swing_sets[cfg.swing_set_count++] =
          list[at] == 'M' ? number : static_cast<u8>(number + CFG_FEMALE_SET);
    }
    at = end + 1;
  }
}

void CfgParseCourses(const char* text) {
  std::memset(cfg.courses, 0, sizeof cfg.courses);
  // Numbers of at most two characters, then two characters on and one more when text follows.
  size_t length = std::strlen(text);
  for (size_t at = 0; at < length;) {
    // The pair is copied into a text of its own so that the conversion cannot run on into what
    // follows. In "01,02" the pairs start at 0 and 3.
    const char digits[3] = {text[at], at + 1 < length ? text[at + 1] : '\0', '\0'};
    i64 course = CfgNumber(digits);
    // The conversion can give a negative number, as for "-1", so both ends are checked before
    // indexing.
    if (course >= 0 && course < CFG_COURSES) cfg.courses[course] = CFG_COURSE_INSTALLED;
    at += 2;
    if (at < length) ++at;
  }
}

void CfgFormatSwings(char* buffer) {
  std::string list;
  for (u8 i = 0; i < cfg.swing_set_count; ++i) {
    u8 code = cfg.swing_sets[i];
    char entry[8];
    // The low 7 bits are the number, so 0x81 gives "F01"; the largest, 127, makes four characters
    // and fits the entry buffer.
    std::snprintf(entry, sizeof entry, "%c%02u", code & CFG_FEMALE_SET ? 'F' : 'M',
                  unsigned{code & 0x7Fu});
    if (!CfgAppendEntry(&list, entry, CFG_SWINGS_MAX)) break;
  }
  CfgCopyList(buffer, list);
}

void CfgFormatCourses(char* buffer) {
  std::string list;
  for (u32 course = 0; course < CFG_COURSES; ++course) {
    if (cfg.courses[course] != CFG_COURSE_INSTALLED) continue;
    char entry[8];
    std::snprintf(entry, sizeof entry, "%02u", unsigned{course});
    // Stops at the first number that does not fit. Courses are visited in ascending order, so the
    // lowest are kept; 82 two-digit numbers with their commas fill the 245 characters exactly.
    if (!CfgAppendEntry(&list, entry, CFG_COURSES_MAX)) break;
  }
  CfgCopyList(buffer, list);
}

// Touches only memory. The program folder is empty afterwards, so CfgSetDefaults, CfgLoadSettings
// or CfgSetProgramFolder has to run before a save can name the right file.
void CfgResetModule() {
  std::memset(&cfg, 0, sizeof cfg);
  cfg_handedness_default = 1;
  cfg_program_folder[0] = 0;
}
