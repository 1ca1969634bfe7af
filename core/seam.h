// Test seams of a floor's own modules: a table of function pointers in which a null entry means
// the real function.
#pragma once

#include <cstddef>
#include <cstring>

// The given table with each null entry (or the whole table, when null) taken from the real one.
template <class TABLE>
TABLE SemWithReal(const TABLE* given, const TABLE& real) {
  typedef void (*SEM_ANY)();
  enum : size_t { COUNT = sizeof(TABLE) / sizeof(SEM_ANY) };
  static_assert(COUNT * sizeof(SEM_ANY) == sizeof(TABLE), "a table of function pointers only");
  if (!given) return real;
  SEM_ANY entries[COUNT], reals[COUNT];
  std::memcpy(entries, given, sizeof entries);
  std::memcpy(reals, &real, sizeof reals);
  for (size_t i = 0; i < COUNT; ++i)
    if (!entries[i]) entries[i] = reals[i];
  TABLE out;
  std::memcpy(&out, entries, sizeof out);
  return out;
}
