// The golfer list: both counts, then every golfer's name by number into a buffer of its own
// size and into a smaller one; neither may be written past its end or hold more than 23
// characters.
#include <cstring>

#include "fuzz/harness.h"
#include "swing/catalogue.h"

namespace {
void Name(u16 sex, u16 number, size_t size) {
  char buffer[SWG_NAME_MAX + 1 + 8];
  std::memset(buffer, '#', sizeof buffer);
  SwgGetGolferName(buffer, size, sex, number);
  for (size_t i = size; i < sizeof buffer; ++i)
    if (buffer[i] != '#') FuzzFault("a golfer's name ran past its buffer");
  if (strnlen(buffer, size) >= size || std::strlen(buffer) > SWG_NAME_MAX)
    FuzzFault("a golfer's name is too long");
}

void Body(const u8*, size_t) {
  const u16 men = SwgGetGolferCount(1), women = SwgGetGolferCount(0);
  for (u16 number = 0; number <= 3; ++number) {
    Name(1, number, SWG_NAME_MAX + 1);
    Name(0, number, 6);
  }
  if (men + women > 0) Name(women ? 0 : 1, 1, 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "golfers.ini", data, size, Body);
}
