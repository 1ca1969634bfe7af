#include "core/paths.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/settings.h"

u16 SysCourseDataSwitch = 1;

namespace {
const char PTH_DATA_FOLDER[] = "DATA\\";
// The longest derived path: a stored path and "DATA\", with the NUL.
const size_t PTH_DERIVED_SIZE = CFG_PATH_SIZE - 1 + sizeof PTH_DATA_FOLDER;
// The line read takes pieces of at most TXT_LINE_MAX characters.
const i32 TXT_PIECE_SIZE = TXT_LINE_MAX + 1;
const u32 TXT_MAX_LINES = 65535;
const char TXT_LINE_BREAK = static_cast<char>(0xBE);

char pth_derived[PTH_DERIVED_SIZE];
}  // namespace

const char* PthGetPath(u16 index) {
  if (index >= PTH_COUNT) return "";
  if (index == PTH_DEFAULT && !CfgIsDataInstalled()) {
    // The CD path may itself be derived into the same buffer.
    std::string cd = PthGetPath(PTH_CD);
    std::snprintf(pth_derived, sizeof pth_derived, "%s%s", cd.c_str(), PTH_DATA_FOLDER);
    return pth_derived;
  }
  if (index == PTH_CD && SysCourseDataSwitch == 0) {
    std::string course = CfgGetPath(PTH_COURSE_DATA);
    for (char& c : course) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t at = course.find("COURSE");
    if (at != std::string::npos) course.resize(at);
    std::snprintf(pth_derived, sizeof pth_derived, "%s", course.c_str());
    return pth_derived;
  }
  // With no CD-ROM drive the CD path is empty, and a saved empty path reads back as "\": both
  // are the current folder.
  if (index == PTH_CD && std::strcmp(CfgGetPath(PTH_CD), "\\") == 0) return "";
  return CfgGetPath(index);
}

void PthSetPath(u16 index, const char* text) { CfgSetPath(index, text); }

u16 TxtLoadGameText(MEMHANDLE* text, MEMHANDLE* index, u16* count) {
  *text = *index = 0;
  *count = 0;
  char name[PTH_DERIVED_SIZE + 16];
  std::snprintf(name, sizeof name, "%sGOLFTXT.%s", PthGetPath(PTH_DEFAULT), CfgGetLanguageCode());
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, name, FIL_READ | FIL_FATAL) != 0) return 0;

  // Every text with its NUL, gathered before the block is sized so that each one fits.
  std::string texts;
  std::vector<u32> offsets;
  char piece[TXT_PIECE_SIZE];
  bool filled = false;  // the last piece took the whole limit without reaching its line end
  for (i32 length; offsets.size() < TXT_MAX_LINES &&
                   (length = FilFGetLine(piece, TXT_PIECE_SIZE, stream)) >= 0;) {
    // The count, not the text, says where a piece ends: a NUL byte hides only the rest of its
    // own text. A line of exactly the limit: its line end comes as a piece of its own, not a
    // new text.
    const bool line_end = length > 0 && piece[length - 1] == '\n';
    if (filled && length == 1 && line_end) {
      filled = false;
      continue;
    }
    filled = !line_end && length == static_cast<i32>(TXT_LINE_MAX);
    if (line_end) piece[length - 1] = 0;
    if (char* line_break = std::strchr(piece, TXT_LINE_BREAK)) *line_break = '\n';
    offsets.push_back(static_cast<u32>(texts.size()));
    texts.append(piece, std::strlen(piece) + 1);
  }
  FilFClose(stream);

  void* block = nullptr;
  u16 status = MemAllocateMemory(static_cast<u32>(texts.size()), text, &block, MID_GCONF, 0);
  if (status) {
    *text = 0;
    ErrFatal(status);
    return 0;
  }
  std::memcpy(block, texts.data(), texts.size());
  status = MemAllocateMemory(static_cast<u32>(offsets.size() * sizeof(u32)), index, &block,
                             MID_GCONF, 0);
  if (status) {
    MemFreeMemory(text);
    *index = 0;
    ErrFatal(status);
    return 0;
  }
  std::memcpy(block, offsets.data(), offsets.size() * sizeof(u32));
  *count = static_cast<u16>(offsets.size());
  return 0;
}

const char* TxtGetTextByID(MEMHANDLE text, MEMHANDLE index, u16 count, u16 id) {
  void* texts = nullptr;
  void* offsets = nullptr;
  if (count == 0 || MemGetPointerFromID(text, &texts) != 0 ||
      MemGetPointerFromID(index, &offsets) != 0)
    return "";
  if (id >= count) id = static_cast<u16>(count - 1);
  u32 offset;
  std::memcpy(&offset, static_cast<const u8*>(offsets) + id * sizeof(u32), sizeof offset);
  return static_cast<const char*>(texts) + offset;
}
