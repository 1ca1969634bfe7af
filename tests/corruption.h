// The corruption harness shared by the tests of every loader of outside data: from a valid
// file it makes damaged copies (the file cut at every length, each field in turn set to the
// edge values of its width, random changes from a fixed seed) and runs a loader's case on
// each under a watchdog that ends the test program when a case never finishes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/types.h"

enum CORRUPT_KIND : u8 {
  CORRUPT_INTEGER,  // little-endian, 1, 2 or 4 bytes
  CORRUPT_FLOAT,    // a little-endian f32: the integers' bit patterns, then 0, a tiny value,
                    // NaN and both infinities
  CORRUPT_DECIMAL,  // digits in a text: replaced by the integers' decimal forms and runs of
                    // digits longer than any field holds
};
struct CORRUPT_FIELD {
  std::string name;
  size_t offset;
  u32 width;  // bytes (for a decimal, the length of the number it replaces)
  CORRUPT_KIND kind;
};
struct CORRUPT_CASE {
  std::string what;
  std::string bytes;
};

// The cases of a valid file: every cut from 0 to its size (past its first 256 bytes at a
// stride that makes about 64 more), every field at each value of its kind, and `mutations`
// cases of one to four random changes each (bits flipped, bytes overwritten, runs inserted or
// deleted) drawn from the seed.
std::vector<CORRUPT_CASE> CorruptCuts(const std::string& valid);
std::vector<CORRUPT_CASE> CorruptFields(const std::string& valid,
                                        const std::vector<CORRUPT_FIELD>& fields);
std::vector<CORRUPT_CASE> CorruptMutations(const std::string& valid, u32 mutations, u64 seed);
// All three kinds together.
std::vector<CORRUPT_CASE> CorruptCases(const std::string& valid,
                                       const std::vector<CORRUPT_FIELD>& fields, u32 mutations,
                                       u64 seed);
// The fields of a table of `count` records of `record` bytes from `first`, each record's
// fields given by their offsets in it; their names numbered by record.
std::vector<CORRUPT_FIELD> CorruptTable(size_t first, u32 count, size_t record,
                                        const std::vector<CORRUPT_FIELD>& fields);
// A decimal field for every run of digits (with a leading minus sign) in a text.
std::vector<CORRUPT_FIELD> CorruptNumbersOf(const std::string& text);

// Runs every case, standard output not shown; a case that has not finished after
// `limit_seconds` ends the test program with its name on standard error (a hang is a fault,
// however slow the machine: the bound is generous and no result depends on it).
void CorruptRun(const std::vector<CORRUPT_CASE>& cases,
                const std::function<void(const CORRUPT_CASE&)>& run, u32 limit_seconds = 120);

// Runs f with the fatal-error routine intercepted through the tests' exit seam: the fatal text
// ("" when f ran to its end; the exit status must be 1). The program's shutdown is taken off
// the exit path for good, so that a refusal leaves the case's process as it was for the next
// case, and the error state is cleared after it.
std::string CorruptFatalText(const std::function<void()>& f);

// The bytes in a heap block of exactly their size, so that the sanitizer sees a read past
// them.
std::unique_ptr<u8[]> CorruptExactCopy(const std::string& bytes);
