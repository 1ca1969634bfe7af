// The fuzz targets in the ordinary build, as one program:
//   fuzz-replay <target> <file or folder>...
// runs the target once over each file named, and over every file of each folder named (in name
// order; a path that does not exist holds nothing). The name of each input is printed before
// it runs, so that a fault shows which one it was, and then whether it was read or refused
// with a fatal error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harness.h"

// The targets, each entry point renamed FuzzTarget_<name> (fuzz_targets.inc is generated).
#define FUZZ_TARGET(name) extern "C" int FuzzTarget_##name(const uint8_t* data, size_t size);
#include "fuzz_targets.inc"
#undef FUZZ_TARGET

namespace {
struct FUZZ_ENTRY {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};
const FUZZ_ENTRY fuzz_entries[] = {
#define FUZZ_TARGET(name) {#name, FuzzTarget_##name},
#include "fuzz_targets.inc"
#undef FUZZ_TARGET
};
}  // namespace

// A single allocation above 2 GiB is a fault here as under libFuzzer's memory limit (used only
// by the address sanitizer; ASAN_OPTIONS may still override it).
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=2048"; }

int main(int argc, char** argv) {
  const FUZZ_ENTRY* target = nullptr;
  for (const FUZZ_ENTRY& e : fuzz_entries)
    if (argc > 1 && std::strcmp(argv[1], e.name) == 0) target = &e;
  if (!target) {
    std::fprintf(stderr, "usage: fuzz-replay <target> <file or folder>...\ntargets:");
    for (const FUZZ_ENTRY& e : fuzz_entries) std::fprintf(stderr, " %s", e.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<std::string> inputs;
  for (int i = 2; i < argc; ++i) {
    std::error_code error;
    if (!std::filesystem::exists(argv[i], error)) continue;
    if (!std::filesystem::is_directory(argv[i], error)) {
      inputs.push_back(argv[i]);
      continue;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 2;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::printf("%s: ", input.c_str());
    std::fflush(stdout);
    target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const char* refusal = FuzzLastRefusal();
    std::printf(refusal ? "refused (%s)\n" : "read\n", refusal);
  }
  std::printf("%zu inputs ran\n", inputs.size());
  return 0;
}
