// Shared helpers of the data kit: host files and folders, and code page 850.
#include "tools/kit/formats/demo.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "platform/dosfs.h"

namespace {
// The characters of bytes 0x80 to 0xFF in code page 850.
const u32 demo_cp850_upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The next character of UTF-8 text; false at a malformed sequence.
bool DemoNextCodePoint(const unsigned char** p, u32* code) {
  // The lead byte tells how many continuation bytes follow, and each of those adds six bits. For
  // C3 A9, extra is 1, the lead byte leaves 3, and 3 << 6 | 0x29 gives 0xE9. Both outputs are
  // written only on success, so a failed call leaves the position unchanged.
  const unsigned char* s = *p;
  u32 c = s[0];
  int extra = c < 0x80             ? 0
              : (c & 0xE0) == 0xC0 ? 1
              : (c & 0xF0) == 0xE0 ? 2
              : (c & 0xF8) == 0xF0 ? 3
                                   : -1;
  if (extra < 0) return false;
  if (extra) c &= 0x3F >> extra;
  for (int i = 1; i <= extra; ++i) {
    // The closing NUL fails this test too, so a sequence cut off at the end of the text is refused
    // before anything beyond it is read.
    if ((s[i] & 0xC0) != 0x80) return false;
    c = (c << 6) | (s[i] & 0x3F);
  }
  *code = c;
  *p = s + 1 + extra;
  return true;
}
}  // namespace

bool DemoMakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories also returns false for a folder that already exists, so only the error code
  // shows a failure.
  return !error;
}

bool DemoMirrorFiles(const std::string& from, const std::string& to) {
  if (!DemoMakeFolder(to)) return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path target = std::filesystem::path(to) / entry.path().filename();
    // Neither the link nor the plain copy replaces an existing file, so an old target has to go
    // first. This drops only that name: a source hard-linked to it by an earlier run keeps its
    // data.
    std::filesystem::remove(target, error);
    std::filesystem::create_hard_link(entry.path(), target, error);
    // A successful copy clears the error of the failed link, so the next test sees the result of
    // the last attempt.
    if (error) std::filesystem::copy_file(entry.path(), target, error);
    if (error) return false;
  }
  // A source folder that cannot be opened gives no entries and leaves its error here; an empty one
  // returns true.
  return !error;
}

void DemoPut16(std::string* out, u32 value) {
  // Low byte first: 0x1234 is appended as 34 12. Bits above the low 16 are dropped.
  for (int i = 0; i < 2; ++i) *out += static_cast<char>(value >> (8 * i));
}

void DemoPut32(std::string* out, u32 value) {
  for (int i = 0; i < 4; ++i) *out += static_cast<char>(value >> (8 * i));
}

void DemoPutF32(std::string* out, f32 value) {
  u32 bits;
  // Copying the bytes keeps the exact bit pattern where a cast would convert the number: 1.0
  // becomes 0x3F800000, stored as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  DemoPut32(out, bits);
}

bool DemoMapDrives(const DEMO_TARGET& target) {
  // Both folders are made before the reset, so a failure here leaves the present drive mapping as
  // it was.
  if (!DemoMakeFolder(target.program) || !DemoMakeFolder(target.disc)) return false;
  PltResetDrives();
  PltMapDrive('C', target.program.c_str(), PLT_DRIVE_FIXED);
  PltMapDrive('D', target.disc.c_str(), PLT_DRIVE_CDROM);
  return true;
}

bool DemoWriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path() && !DemoMakeFolder(p.parent_path().string())) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string DemoUniqueName(const std::string& folder, const std::string& stem) {
  static std::atomic<u32> counter{0};
  // Drawn once per process: one random number fills the upper 32 bits, the other the lower. The
  // atomic counter then separates the calls and threads within the run.
  static const u64 run = std::random_device{}() * 0x100000000ull ^ std::random_device{}();
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%u", static_cast<unsigned long long>(run),
                static_cast<unsigned>(counter++));
  return folder + "/" + stem + "." + name;
}

bool DemoReplaceFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path p(path);
  // The temporary file shares the target's folder because a rename cannot move a file between file
  // systems.
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  const std::string temporary = DemoUniqueName(folder, p.filename().string());
  std::error_code error;
  if (DemoWriteFile(temporary, bytes))
    std::filesystem::rename(temporary, path, error);
  else
    error = std::make_error_code(std::errc::io_error);
  std::error_code ignored;
  // The cleanup reports into its own code; a successful remove would otherwise clear the error
  // that the result depends on.
  if (error) std::filesystem::remove(temporary, ignored);
  return !error;
}

bool DemoReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // An empty file gives an empty string and true; when the file cannot be opened, out keeps its
  // old content.
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool DemoToCodePage850(const char* utf8, std::string* out, std::string* error) {
  out->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    u32 code = 0;
    if (!DemoNextCodePoint(&p, &code)) {
      *error = "malformed UTF-8";
      return false;
    }
    if (code < 0x80) {
      *out += static_cast<char>(code);
      continue;
    }
    // The position in the table is the byte less 0x80: U+00E9 is found at 2 and becomes 0x82.
    // Reaching 128 means that the code page lacks the character.
    u32 byte = 0;
    while (byte < 128 && demo_cp850_upper[byte] != code) ++byte;
    if (byte == 128) {
      char name[48];
      std::snprintf(name, sizeof name, "U+%04X is not in code page 850", code);
      *error = name;
      return false;
    }
    *out += static_cast<char>(0x80 + byte);
  }
  return true;
}

u32 DemoCodePage850ToUnicode(u8 byte) { return byte < 0x80 ? byte : demo_cp850_upper[byte - 0x80]; }

std::string DemoCodePage850ToUtf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    const u32 code = DemoCodePage850ToUnicode(static_cast<u8>(c));
    // The largest character in the table is U+25A0, so three bytes are enough. U+2591, for
    // example, becomes E2 96 91.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}
