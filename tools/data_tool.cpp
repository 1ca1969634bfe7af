// verdant-data: writes the demo installation, or runs one writer of the data kit.
//   verdant-data [--quick] <output folder>
// The output holds "verdant" (the installation, where the game starts) and "cd" (the course
// disc).
//   verdant-data scramble <plain file> <scrambled file>
//   verdant-data concat [--numbered [--digits N] [--by-number]] <index> <data> <member>...
//   verdant-data packed <packed file> <member>...
//   verdant-data font <font file> <pixels per em> <ADF file>
// Each member is stored under the name of its file (without the folders).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/packfile.h"
#include "tools/demo.h"
#include "tools/demo_packfile.h"
#include "tools/demo_scramble.h"
#include "tools/demo_swing.h"

namespace {
const char DEMO_USAGE[] =
    "usage: verdant-data [--quick] <output folder>\n"
    "       verdant-data scramble <plain file> <scrambled file>\n"
    "       verdant-data concat [--numbered [--digits N] [--by-number]] <index> <data> "
    "<member>...\n"
    "       verdant-data packed <packed file> <member>...\n"
    "       verdant-data font <font file> <pixels per em> <ADF file>\n";

bool DemoReadHostFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool DemoReadMembers(char** paths, int count, std::vector<DEMO_MEMBER>* members,
                     std::string* error) {
  for (int i = 0; i < count; ++i) {
    DEMO_MEMBER m{std::filesystem::path(paths[i]).filename().string(), ""};
    if (!DemoReadHostFile(paths[i], &m.bytes)) {
      *error = std::string("cannot read ") + paths[i];
      return false;
    }
    members->push_back(m);
  }
  return true;
}

// One writer run from the command line (args after the command): the exit status.
int DemoRunWriter(const std::string& command, int argc, char** argv) {
  std::string error;
  std::vector<std::string> outputs;  // path, bytes, path, bytes...
  if (command == "scramble" && argc == 2) {
    std::string plain, scrambled;
    if (!DemoReadHostFile(argv[0], &plain))
      error = std::string("cannot read ") + argv[0];
    else if (DemoScramble(plain, &scrambled, &error))
      outputs = {argv[1], scrambled};
  } else if (command == "concat") {
    bool numbered = false;
    u16 digits = 4, order = PAK_ORDER_BY_TYPE;
    int i = 0;
    for (; i < argc && argv[i][0] == '-'; ++i) {
      if (std::strcmp(argv[i], "--numbered") == 0) {
        numbered = true;
      } else if (std::strcmp(argv[i], "--by-number") == 0) {
        order = PAK_ORDER_BY_NUMBER;
      } else if (std::strcmp(argv[i], "--digits") == 0 && i + 1 < argc) {
        digits = static_cast<u16>(std::atoi(argv[++i]));
      } else {
        std::fputs(DEMO_USAGE, stderr);
        return 2;
      }
    }
    if (argc - i < 3) {
      std::fputs(DEMO_USAGE, stderr);
      return 2;
    }
    std::vector<DEMO_MEMBER> members;
    std::string index, data;
    if (DemoReadMembers(argv + i + 2, argc - i - 2, &members, &error) &&
        (numbered ? DemoBuildConcatNumbered(members, digits, order, &index, &data, &error)
                  : DemoBuildConcatPlain(members, &index, &data, &error)))
      outputs = {argv[i], index, argv[i + 1], data};
  } else if (command == "packed" && argc >= 1) {
    std::vector<DEMO_MEMBER> members;
    std::string packed;
    if (DemoReadMembers(argv + 1, argc - 1, &members, &error) &&
        DemoBuildPacked(members, &packed, &error))
      outputs = {argv[0], packed};
  } else if (command == "font" && argc == 3 && std::atoi(argv[1]) > 0) {
    DEMO_FONT_STYLE style{"", argv[0], static_cast<u32>(std::atoi(argv[1])), 100, false, 0};
    std::vector<DEMO_GLYPH> glyphs;
    std::string font;
    if (DemoRenderFont(style, &glyphs, &error)) {
      if (DemoEncodeAdf(glyphs, &font))
        outputs = {argv[2], font};
      else
        error = "the glyphs do not fit the font format";
    }
  } else {
    std::fputs(DEMO_USAGE, stderr);
    return 2;
  }
  for (size_t i = 0; error.empty() && i < outputs.size(); i += 2)
    if (!DemoWriteFile(outputs[i], outputs[i + 1])) error = "cannot write " + outputs[i];
  if (!error.empty()) {
    std::fprintf(stderr, "verdant-data %s: %s\n", command.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "scramble") == 0 || std::strcmp(argv[1], "concat") == 0 ||
                    std::strcmp(argv[1], "packed") == 0 || std::strcmp(argv[1], "font") == 0))
    return DemoRunWriter(argv[1], argc - 2, argv + 2);
  DEMO_TARGET target{};
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0)
      target.quick = true;
    else
      output = argv[i];
  }
  if (!output) {
    std::fputs(DEMO_USAGE, stderr);
    return 2;
  }
  target.program = std::string(output) + "/verdant";
  target.disc = std::string(output) + "/cd";

  bool (*const writers[])(const DEMO_TARGET&) = {
      DemoWriteStartupFiles,
      DemoWriteSettings,
      DemoWriteGameText,
      DemoWritePalettes,
      DemoWriteLogo,
      DemoWriteCursors,
      DemoWriteFonts,
      DemoWritePhotos,
      DemoWriteToolkitArt,
      DemoWriteTypewriterText,
      DemoWriteSwingSets,
  };
  // A check that the program's own readers fail ends the tool through a fatal error.
  ErrSetExitPath(nullptr, [] {
    const char* file = DemoCheckedFile();
    std::fprintf(stderr, "verdant-data: %s%s%s\n", file, *file ? ": " : "", ErrGetKeptText());
  });
  for (auto writer : writers) {
    if (!writer(target)) {
      std::fprintf(stderr, "verdant-data: could not write the installation in %s\n", output);
      return 1;
    }
  }
  std::printf("Demo installation written to %s\n", output);
  return 0;
}
