// The main of a fuzz target in the ordinary build: runs the target once over each file named
// on the command line, and over every file of each folder named (in name order; a path that
// does not exist holds nothing). The name of each input is printed before it runs, so that a fault
// shows which one it was, and then whether it was read or refused with a fatal error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A single allocation above 2 GiB is a fault here as under libFuzzer's memory limit (used only
// by the address sanitizer; ASAN_OPTIONS may still override it).
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=2048"; }

int main(int argc, char** argv) {
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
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
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const char* refusal = FuzzLastRefusal();
    std::printf(refusal ? "refused (%s)\n" : "read\n", refusal);
  }
  std::printf("%zu inputs ran\n", inputs.size());
  return 0;
}
