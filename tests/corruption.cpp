/*
 * Builds damaged copies of a valid byte string and feeds them one by one to a caller's function.
 * The damage comes from cutting the string short, putting boundary values into described fields,
 * and seeded random edits; each case carries a text saying what was done to it. Field descriptions
 * can be written by hand, repeated over a table of records, or found by scanning text for numbers.
 * The runner names each case to a watchdog thread before starting it, so a case that hangs ends
 * the program with its name on stderr.
 */
#include "corruption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include "core/error.h"
#include "support.h"

namespace {
const size_t kCutWhole = 256;   // every length up to here
const size_t kCutStrides = 64;  // about as many more past it

const u32 kIntegers[] = {0,      1,          0xFFFFFFFFu, 0x7FFF,     0x8000,
                         0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};

// The test's own generator, so that the game's shared one is left alone.
struct CORRUPT_RANDOM {
  // Any seed will do, zero included: the state moves by an odd constant, so it passes through all
  // 2^64 values before repeating.
  u64 state;
  u64 Next() {
    u64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An empty range gives 0 instead of dividing by zero.
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
};

std::string Hex(u64 v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
  return text;
}

// Lowest byte first whatever the host's byte order: 0x1234 at width 2 becomes 34 12. Bytes that
// would fall past the end of the string are dropped, so its length never changes.
void PutLittle(std::string* bytes, size_t at, u32 width, u32 value) {
  for (u32 i = 0; i < width && at + i < bytes->size(); ++i)
    (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

// The values of a field of that width and kind, as bytes to put in its place.
std::vector<std::pair<std::string, std::string>> FieldValues(const CORRUPT_FIELD& f) {
  std::vector<std::pair<std::string, std::string>> out;
  // Keeps the first name given to a byte pattern and drops later duplicates, so no field is tried
  // twice with the same bytes.
  auto add = [&](const std::string& name, const std::string& bytes) {
    for (const auto& o : out)
      if (o.second == bytes) return;
    out.push_back({name, bytes});
  };
  if (f.kind == CORRUPT_DECIMAL) {
    for (u32 v : {0u, 1u, 0x7FFFu, 0x8000u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
      add(std::to_string(v), std::to_string(v));
    // These go in as text because they are negative or too large for a u32, the longest being
    // beyond 64 bits as well.
    for (const char* text :
         {"-1", "-32769", "-2147483649", "99999999999", "-99999999999", "999999999999999999999999"})
      add(text, text);
    return out;
  }
  for (u32 v : kIntegers) {
    // Width 4 is kept apart because shifting a 32-bit value by 32 is undefined. At width 2,
    // 0x7FFFFFFF is masked to 0xFFFF and 0x80000000 to 0, both already present, so five distinct
    // values remain.
    const u32 kept = f.width >= 4 ? v : v & ((1u << (8 * f.width)) - 1);
    std::string bytes(f.width, '\0');
    PutLittle(&bytes, 0, f.width, kept);
    add(Hex(kept), bytes);
  }
  // A float field gets these on top of the integer patterns. In a 4-byte field 0.0 has the same
  // bits as integer 0, so that case keeps the name 0x0.
  if (f.kind == CORRUPT_FLOAT) {
    const float floats[] = {0.0f, 1e-30f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const char* names[] = {"0.0", "1e-30", "NaN", "+inf", "-inf"};
    for (size_t i = 0; i < 5; ++i) {
      u32 bits = 0;
      std::memcpy(&bits, &floats[i], 4);
      std::string bytes(4, '\0');
      PutLittle(&bytes, 0, 4, bits);
      add(names[i], bytes);
    }
  }
  return out;
}

// The watchdog: one thread for a run, which ends the program when the case it watches has
// taken longer than the limit.
class WATCHDOG {
 public:
  explicit WATCHDOG(u32 limit_seconds)
      : limit_(std::chrono::seconds(limit_seconds)), thread_([this] { Watch(); }) {}
  ~WATCHDOG() {
    {
      // Setting the flag under the lock keeps it from slipping in between the thread's check and
      // its sleep, which would lose the wake-up and hold join until the deadline.
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Does not wake the thread. A new case's deadline is never earlier than the old one, so waking
  // at the old one is soon enough to pick up the new.
  void Begin(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    what_ = what;
    started_ = std::chrono::steady_clock::now();
    ++serial_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      const u64 serial = serial_;
      const auto deadline = started_ + limit_;
      wake_.wait_until(lock, deadline, [&] { return done_ || serial_ != serial; });
      // With a limit of 10 seconds and cases begun at 0 and 3, the thread wakes at 10, sees that
      // the serial has moved, and waits again until 13.
      if (done_ || serial_ != serial || std::chrono::steady_clock::now() < deadline) continue;
      std::fprintf(stderr, "corruption case never finished: %s\n", what_.c_str());
      std::fflush(stderr);
      std::abort();
    }
  }

  const std::chrono::steady_clock::duration limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  u64 serial_ = 0;
  std::string what_ = "(before the first case)";
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  // Must stay the last member: members are initialised in order of declaration, and the thread
  // uses all the others as soon as it starts.
  std::thread thread_;
};
}  // namespace

std::vector<CORRUPT_CASE> CorruptCuts(const std::string& valid) {
  const size_t size = valid.size();
  std::set<size_t> lengths;
  for (size_t n = 0; n <= std::min(size, kCutWhole); ++n) lengths.insert(n);
  // Rounded up, and at least 1 so that the loop below advances. For 1000 bytes it is (744 + 63) /
  // 64 = 12, giving 256, 268 and so on up to 988.
  const size_t stride = size > kCutWhole ? (size - kCutWhole + kCutStrides - 1) / kCutStrides : 1;
  for (size_t n = kCutWhole; n < size; n += stride) lengths.insert(n);
  if (size > 0) lengths.insert(size - 1);
  // The last case is the whole, undamaged string; for empty input it is the only one.
  lengths.insert(size);
  std::vector<CORRUPT_CASE> out;
  for (size_t n : lengths)
    out.push_back({"cut to " + std::to_string(n) + " bytes", valid.substr(0, n)});
  return out;
}

std::vector<CORRUPT_CASE> CorruptFields(const std::string& valid,
                                        const std::vector<CORRUPT_FIELD>& fields) {
  std::vector<CORRUPT_CASE> out;
  for (const CORRUPT_FIELD& f : fields)
    for (const auto& value : FieldValues(f)) {
      std::string bytes = valid;
      // Each case changes one field of a fresh copy. A decimal value may be longer or shorter than
      // the text it replaces, which shifts everything after it. The offset must lie within the
      // string, or replace throws.
      bytes.replace(f.offset, f.width, value.second);
      out.push_back({f.name + " at " + std::to_string(f.offset) + " = " + value.first, bytes});
    }
  return out;
}

std::vector<CORRUPT_CASE> CorruptMutations(const std::string& valid, u32 mutations, u64 seed) {
  std::vector<CORRUPT_CASE> out;
  CORRUPT_RANDOM random{seed};
  for (u32 m = 0; m < mutations; ++m) {
    std::string bytes = valid, what = "mutation " + std::to_string(m) + ":";
    const size_t changes = 1 + random.Below(4);
    for (size_t c = 0; c < changes; ++c) {
      // The position may equal the size, which lets an insertion append; the two cases that change
      // a byte in place then do nothing. Changes build on each other, so reported positions refer
      // to the bytes as they stand at that step.
      const size_t at = random.Below(bytes.size() + 1), run = 1 + random.Below(16);
      switch (random.Below(4)) {
        case 0:
          if (at == bytes.size()) break;
          bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.Below(8)));
          what += " bit flipped at " + std::to_string(at);
          break;
        case 1:
          if (at == bytes.size()) break;
          bytes[at] = static_cast<char>(random.Next());
          what += " byte set at " + std::to_string(at);
          break;
        case 2: {
          std::string inserted(run, static_cast<char>(random.Next()));
          // Half of the insertions repeat a single byte, the others are random throughout.
          if (random.Below(2))
            for (char& b : inserted) b = static_cast<char>(random.Next());
          bytes.insert(at, inserted);
          what += " " + std::to_string(run) + " bytes inserted at " + std::to_string(at);
          break;
        }
        default:
          // Erasing stops at the end of the string, so fewer than run bytes may go.
          bytes.erase(at, run);
          what += " " + std::to_string(run) + " bytes deleted at " + std::to_string(at);
          break;
      }
    }
    out.push_back({what, bytes});
  }
  return out;
}

std::vector<CORRUPT_CASE> CorruptCases(const std::string& valid,
                                       const std::vector<CORRUPT_FIELD>& fields, u32 mutations,
                                       u64 seed) {
  std::vector<CORRUPT_CASE> out = CorruptCuts(valid);
  for (const std::vector<CORRUPT_CASE>& more :
       {CorruptFields(valid, fields), CorruptMutations(valid, mutations, seed)})
    out.insert(out.end(), more.begin(), more.end());
  return out;
}

// Field offsets are relative to their record. With first 16, record 12 and a field at 4, row 2
// gives 16 + 24 + 4 = 44.
std::vector<CORRUPT_FIELD> CorruptTable(size_t first, u32 count, size_t record,
                                        const std::vector<CORRUPT_FIELD>& fields) {
  std::vector<CORRUPT_FIELD> out;
  for (u32 r = 0; r < count; ++r)
    for (const CORRUPT_FIELD& f : fields)
      out.push_back(
          {f.name + " " + std::to_string(r), first + r * record + f.offset, f.width, f.kind});
  return out;
}

std::vector<CORRUPT_FIELD> CorruptNumbersOf(const std::string& text) {
  std::vector<CORRUPT_FIELD> out;
  for (size_t at = 0; at < text.size();) {
    // A minus counts only directly before a digit. The text "-12,3.5" yields "-12" at 0, "3" at 4
    // and "5" at 6.
    const bool minus = text[at] == '-' && at + 1 < text.size() &&
                       std::isdigit(static_cast<unsigned char>(text[at + 1]));
    if (!minus && !std::isdigit(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    size_t end = at + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    out.push_back({"number \"" + text.substr(at, end - at) + "\"", at, static_cast<u32>(end - at),
                   CORRUPT_DECIMAL});
    at = end;
  }
  return out;
}

void CorruptRun(const std::vector<CORRUPT_CASE>& cases,
                const std::function<void(const CORRUPT_CASE&)>& run, u32 limit_seconds) {
  WATCHDOG watchdog(limit_seconds);
  // Whatever the cases print to stdout is captured and thrown away; the watchdog's message still
  // shows because it goes to stderr.
  testing::internal::CaptureStdout();
  for (const CORRUPT_CASE& c : cases) {
    watchdog.Begin(c.what);
    run(c);
  }
  testing::internal::GetCapturedStdout();
}

// An empty result means that f returned without ExitCalled being thrown. An exit that left no
// message gives "(no text)", so the two can be told apart.
std::string CorruptFatalText(const std::function<void()>& f) {
  ErrSetExitPath(nullptr, nullptr);
  std::string text;
  try {
    f();
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 1);
    text = ErrGetKeptText();
    if (text.empty()) text = "(no text)";
  }
  ErrResetModule();
  return text;
}

// A std::string keeps a terminating zero after its data, which can hide a read one byte too far.
// This block ends with the last byte, so such a read leaves the allocation.
std::unique_ptr<u8[]> CorruptExactCopy(const std::string& bytes) {
  std::unique_ptr<u8[]> copy(new u8[bytes.size()]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}
