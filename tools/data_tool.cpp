// verdant-data: writes the demo installation.
//   verdant-data [--quick] <output folder>
// The output holds "verdant" (the installation, where the game starts) and "cd" (the course
// disc).
#include <cstdio>
#include <cstring>

#include "tools/demo.h"

int main(int argc, char** argv) {
  DEMO_TARGET target{};
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0)
      target.quick = true;
    else
      output = argv[i];
  }
  if (!output) {
    std::fprintf(stderr, "usage: verdant-data [--quick] <output folder>\n");
    return 2;
  }
  target.program = std::string(output) + "/verdant";
  target.disc = std::string(output) + "/cd";

  bool (*const writers[])(const DEMO_TARGET&) = {
      DemoWriteStartupFiles,
      DemoWriteGameText,
      DemoWritePalettes,
      DemoWriteLogo,
      DemoWriteCursors,
  };
  for (auto writer : writers) {
    if (!writer(target)) {
      std::fprintf(stderr, "verdant-data: could not write the installation in %s\n", output);
      return 1;
    }
  }
  std::printf("Demo installation written to %s\n", output);
  return 0;
}
