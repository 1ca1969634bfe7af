#include "game/commentary/engine.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "audio/sound.h"
#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "game/commentary/commentary.h"
#include "game/commentary/derived.h"
#include "game/commentary/engine_seam.h"
#include "game/player.h"
#include "swing/mouse.h"

namespace {
// The stems in entries of 13 characters, ended by an empty one.
const char cmt_stems[][13] = {"shotprep.", "intheair.", "bnceroll.", "passhole.",
                              "result.",   "summary.",  ""};
const u32 cmt_variable_bytes = 4 * CMT_VARIABLES;
const u32 cmt_record_bytes = 4 * CMT_PLAYER_SLOTS;
const u16 cmt_best_candidates = 10;
const i16 cmt_said_penalty = 10000;
const i16 cmt_weight_high = 32767, cmt_weight_low = -32768;
const i32 cmt_least_weight = 10;
// Far above any weight a script gives (16 bits, less the penalties): ten sum within 32 bits.
const i64 cmt_weight_ceiling = 1 << 24;
const f64 cmt_ticks_per_ms = 1193.0465;
const u32 cmt_ticks_per_result_ms = 1193;
const i32 cmt_longest_time_left = 20000, cmt_time_left_unknown = -2000;
const i32 cmt_imperial_first = 9980, cmt_imperial_last = 10020;
const u32 cmt_swing_updates = 60, cmt_idle_updates = 6;

// A chosen phrase: its section and record, and where its sample words end.
struct CMT_SLOT {
  i32 record;  // -1: empty
  u16 section;
  u32 position;
};

MEMHANDLE cmt_scripts[CMT_SECTIONS];
MEMHANDLE cmt_variables = 0;
i16 cmt_penalties[CMT_SECTIONS][CMT_RECORDS];
f32 cmt_rests[CMT_SECTIONS][CMT_RECORDS];
i32 cmt_emphasis = 0;
u16 cmt_aging = 0;
i32 cmt_result_counter = 0;
i16 cmt_last_section = -1;
i32 cmt_previous_player = -1, cmt_previous_hole = CMT_NOT_SET, cmt_previous_strokes = CMT_NOT_SET;
CMT_SLOT cmt_slots[2] = {{-1, 0, 0}, {-1, 0, 0}};
i16 cmt_follow_ons[CMT_RECORDS];
u32 cmt_speech_end = 0;
MTH_RANDOM cmt_random = {0};
// Nothing traced: every fact not given.
CMT_TRACE CmtEmptyTrace() {
  CMT_TRACE t{};
  std::fill(std::begin(t.facts), std::end(t.facts), CMT_NOT_SET);
  return t;
}
CMT_TRACE cmt_trace = CmtEmptyTrace();

// Variable arithmetic wraps in 32 bits.
i32 CmtAdd(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
i32 CmtSub(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b)); }
i32 CmtMul(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) * static_cast<u32>(b)); }
// False for a division by 0; the most negative value divided by -1 wraps to itself.
bool CmtDiv(i32 a, i32 b, i32* out) {
  if (b == 0) return false;
  *out = a == INT32_MIN && b == -1 ? INT32_MIN : a / b;
  return true;
}

// A value in [0, n) from one step of the commentary's generator, which then steps once more.
u32 CmtDrawBelow(u32 n) {
  const u32 state = MthRandomNext(&cmt_random);
  MthRandomNext(&cmt_random);
  return static_cast<u32>(static_cast<u64>(n) * state >> 32);
}
// The same for a signed bound: 0 for one below 1.
i32 CmtDraw(i32 n) { return static_cast<i32>(CmtDrawBelow(n < 1 ? 0u : static_cast<u32>(n))); }

u8* CmtBlock(MEMHANDLE handle) {
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(handle, &p)) ErrFatal(status);
  return static_cast<u8*>(p);
}
i32 CmtVar(u16 v) { return BytGetI32(CmtBlock(cmt_variables) + 4 * v); }
void CmtSetVar(u16 v, i32 value) {
  BytPutU32(CmtBlock(cmt_variables) + 4 * v, static_cast<u32>(value));
}
void CmtClearVars(u16 first, u16 last, i32 value) {
  for (u16 v = first; v <= last; ++v) CmtSetVar(v, value);
}
bool CmtUsable(i32 value) { return value != CMT_NOT_SET && value != CMT_NOT_APPLICABLE; }

// A section's script as the bytes it holds; every read stays inside them.
struct CMT_TEXT {
  const u8* bytes;
  u32 size;
  bool Has(u32 at, u32 count) const { return at <= size && count <= size - at; }
  bool Is(u32 at, const char* mark) const {
    return Has(at, 4) && std::memcmp(bytes + at, mark, 4) == 0;
  }
  u16 Big16(u32 at) const { return static_cast<u16>(bytes[at] << 8 | bytes[at + 1]); }
  i16 Little16(u32 at) const { return BytGetI16(bytes + at); }
};
CMT_TEXT CmtScript(u16 section) {
  return {CmtBlock(cmt_scripts[section]), MemGetSizeofMemoryBlock(cmt_scripts[section])};
}
// The next "<RS>" or "<ER>" from an offset; the script's size when there is none.
u32 CmtNextRecord(const CMT_TEXT& t, u32 at) {
  for (; t.Has(at, 4); ++at)
    if (t.Is(at, "<RS>") || t.Is(at, "<ER>")) return at;
  return t.size;
}

// The flag records at a record's start, read with the follow-on number being chosen (-1 for
// none); an 'F' 'R' record draws its value into variable 336.
struct CMT_FLAGS {
  bool allowed;
  i16 follow_on;  // 'F' 'F', -1 for none
};
CMT_FLAGS CmtReadFlags(const CMT_TEXT& t, u32* at, i32 choosing) {
  CMT_FLAGS flags{true, -1};
  bool answers = false, follow_on_record = false;
  while (t.Has(*at, 4) && t.bytes[*at] == 'F') {
    const u8 letter = t.bytes[*at + 1];
    const i16 value = t.Little16(*at + 2);
    *at += 4;
    if (letter == 'F') {
      flags.follow_on = value;
    } else if (letter == 'S') {
      follow_on_record = true;
      answers |= value == choosing;
    } else if (letter == 'R') {
      CmtSetVar(CMT_SHARED_RANDOM, CmtDraw(value));
    } else {
      flags.allowed = false;
    }
  }
  if (choosing == -1 ? follow_on_record : !answers || flags.follow_on != -1) flags.allowed = false;
  return flags;
}

// The stack of the conditions, of a fixed depth.
struct CMT_STACK {
  i32 values[CMT_STACK_DEPTH];
  u32 depth;
  bool Push(i32 v) {
    if (depth == CMT_STACK_DEPTH) return false;
    values[depth++] = v;
    return true;
  }
  bool Pop(i32* v) {
    if (depth == 0) return false;
    *v = values[--depth];
    return true;
  }
  bool Pop2(i32* a, i32* b) { return Pop(b) && Pop(a); }
};

// The arithmetic of a weight expression, of the condition, or false for a division by 0.
bool CmtArithmetic(u8 op, i32 a, i32 b, i32* out) {
  switch (op) {
    case '*': *out = CmtMul(a, b); return true;
    case '+': *out = CmtAdd(a, b); return true;
    case '-': *out = CmtSub(a, b); return true;
    case '/': return CmtDiv(a, b, out);
    default: *out = a == b; return true;  // '='
  }
}

// A weight group's expression from *at up to its ',' or ']' (left there): constants,
// variables without the not-set test and * + - / =. Its value, or nothing for a division by 0;
// false for a fault (a variable out of range, the stack passed, the script's end).
enum CMT_EXPRESSION : u8 { CMT_EXPR_VALUE, CMT_EXPR_NONE, CMT_EXPR_FAULT };
CMT_EXPRESSION CmtWeightExpression(const CMT_TEXT& t, u32* at, i32* value) {
  CMT_STACK stack{{}, 0};
  bool divided_by_zero = false;
  while (t.Has(*at, 1)) {
    const u8 b = t.bytes[*at];
    if (b == ',' || b == ']') {
      if (!stack.Pop(value)) return CMT_EXPR_FAULT;
      return divided_by_zero ? CMT_EXPR_NONE : CMT_EXPR_VALUE;
    }
    ++*at;
    i32 x = 0, y = 0;
    if (b == '#' || b == 'V') {
      if (!t.Has(*at, 2)) return CMT_EXPR_FAULT;
      const u16 word = t.Big16(*at);
      *at += 2;
      if (b == 'V' && word >= CMT_VARIABLES) return CMT_EXPR_FAULT;
      if (!stack.Push(b == '#' ? static_cast<i16>(word) : CmtVar(word))) return CMT_EXPR_FAULT;
    } else if (b == '*' || b == '+' || b == '-' || b == '/' || b == '=') {
      if (!stack.Pop2(&x, &y)) return CMT_EXPR_FAULT;
      i32 r = 0;
      if (!CmtArithmetic(b, x, y, &r)) divided_by_zero = true;
      stack.Push(r);
    }
  }
  return CMT_EXPR_FAULT;
}

// Steps over a weight group from after its '[' to after its ']'; false at the script's end.
bool CmtSkipGroup(const CMT_TEXT& t, u32* at) {
  while (t.Has(*at, 1)) {
    const u8 b = t.bytes[(*at)++];
    if (b == ']') return true;
    if (b == '#' || b == 'V') *at += 2;
  }
  return false;
}

// A weight group after its '[', the test the top of the stack: false for a fault.
bool CmtWeightGroup(const CMT_TEXT& t, u32* at, const CMT_STACK& stack, i16* weight) {
  if (*weight == cmt_weight_high || *weight == cmt_weight_low) return CmtSkipGroup(t, at);
  if (stack.depth == 0) return false;
  const bool test = stack.values[stack.depth - 1] != 0;
  i32 values[2] = {0, 0};
  CMT_EXPRESSION results[2] = {CMT_EXPR_NONE, CMT_EXPR_NONE};
  for (int part = 0; part < 2; ++part) {
    results[part] = CmtWeightExpression(t, at, &values[part]);
    if (results[part] == CMT_EXPR_FAULT) return false;
    if (t.bytes[(*at)++] == ']') break;
  }
  const int chosen = test ? 0 : 1;
  if (results[chosen] != CMT_EXPR_VALUE) return true;
  const i32 v = values[chosen];
  *weight = v == cmt_weight_high || v == cmt_weight_low ? static_cast<i16>(v)
                                                        : static_cast<i16>(CmtAdd(*weight, v));
  return true;
}

// A record's condition from *at: true when it ends at its line feed with a value whose low 16
// bits are not 0, with its weight; *at is then after the line feed. False at once for a
// variable not set or not applicable (or out of range), a division by 0, the stack passed or
// the script's end.
bool CmtCondition(const CMT_TEXT& t, u32* at, i16* weight) {
  CMT_STACK stack{{1}, 1};
  *weight = 0;
  while (t.Has(*at, 1)) {
    const u8 b = t.bytes[(*at)++];
    i32 x = 0, y = 0, r = 0;
    switch (b) {
      case '\n': return stack.Pop(&x) && static_cast<u16>(x) != 0;
      case '#':
      case 'V':
      case '@':
      case '~': {
        if (b == '@') ++*at;
        if (!t.Has(*at, 2)) return false;
        const u16 word = t.Big16(*at);
        *at += 2;
        if (b == '#') {
          r = static_cast<i16>(word);
        } else if (b == '~') {
          r = CmtDraw(100) < static_cast<i16>(word);
        } else {
          if (word >= CMT_VARIABLES || !CmtUsable(r = CmtVar(word))) return false;
          if (b == '@' && r < 0) r = CmtSub(0, r);
        }
        if (!stack.Push(r)) return false;
        break;
      }
      case '!':
        if (!stack.Pop(&x)) return false;
        stack.Push(x == 0);
        break;
      case '&':
      case '|':
      case '=':
      case '^':
      case '<':
      case '>':
      case '{':
      case '}':
      case '*':
      case '+':
      case '-':
      case '/':
        if (!stack.Pop2(&x, &y)) return false;
        if (b == '&') r = x != 0 && y != 0;
        if (b == '|') r = x != 0 || y != 0;
        if (b == '^') r = x != y;
        if (b == '<') r = x < y;
        if (b == '>') r = x > y;
        if (b == '{') r = x <= y;
        if (b == '}') r = x >= y;
        if ((b == '*' || b == '+' || b == '-' || b == '/' || b == '=') &&
            !CmtArithmetic(b, x, y, &r))
          return false;
        stack.Push(r);
        break;
      case '[':
        if (!CmtWeightGroup(t, at, stack, weight)) return false;
        break;
      default: break;
    }
  }
  return false;
}

// The sample words of a record from its 'P': each sample number (1 to CMT_SAMPLES), "code +
// variable" or a spoken number, into samples when given. False when it cannot be said; *at
// is then after the ending word 0.
bool CmtSampleWords(const CMT_TEXT& t, u32* at, std::vector<i32>* samples) {
  if (!t.Has(*at, 1) || t.bytes[*at] != 'P') return false;
  ++*at;
  const bool imperial = OptGetOption(OPT_IMPERIAL_UNITS) != 0;
  for (;;) {
    if (!t.Has(*at, 2)) return false;
    const i16 word = static_cast<i16>(t.Big16(*at));
    *at += 2;
    if (word == 0) return true;
    i32 said[3] = {word, 0, 0};
    u16 count = 1;
    if (word > static_cast<i32>(CMT_SAMPLES)) return false;
    if (word < 0) {
      i32 code = -10 - word;
      if (code > 10350) code = 0;
      if (!t.Has(*at, 2)) return false;
      const u16 v = t.Big16(*at);
      *at += 2;
      if (v >= CMT_VARIABLES) return false;
      const i32 value = CmtVar(v);
      if (code < 9950) {
        // Sample 0 would end the list: a sum must name a sample.
        const i64 sum = static_cast<i64>(code) + value;
        if (!CmtUsable(value) || sum < 1 || sum > static_cast<i64>(CMT_SAMPLES)) return false;
        said[0] = static_cast<i32>(sum);
      } else if ((code < cmt_imperial_first || code > cmt_imperial_last) && !imperial) {
        return false;
      } else if (samples && (count = CmtSpokenNumber(code, value, said)) == 0) {
        return false;
      }
    }
    if (samples) {
      if (samples->size() + count > CMT_LIST_SAMPLES) return false;
      samples->insert(samples->end(), said, said + count);
    }
  }
}

// The set records from *at (left after them): whether each names variables in range, and
// whether one sets variable 60 or 73 with operation 1 to a value that is not 0.
struct CMT_SETS {
  bool in_range, emphasis;
};
const u32 cmt_set_bytes = 7;
CMT_SETS CmtReadSets(const CMT_TEXT& t, u32* at) {
  CMT_SETS sets{true, false};
  for (; t.Has(*at, cmt_set_bytes) && t.bytes[*at] == 'S'; *at += cmt_set_bytes) {
    const u16 target = t.Big16(*at + 1), operand = t.Big16(*at + 5);
    const u8 op = t.bytes[*at + 3];
    const bool variable = t.bytes[*at + 4] == 'V';
    if (target >= CMT_VARIABLES || (variable && operand >= CMT_VARIABLES)) {
      sets.in_range = false;
      continue;
    }
    const i32 value = variable ? CmtVar(operand) : static_cast<i16>(operand);
    if (op == 1 && (target == 60 || target == 73) && value != 0) sets.emphasis = true;
  }
  return sets;
}

void CmtRunSet(const CMT_TEXT& t, u32 at) {
  const u16 target = t.Big16(at + 1), operand = t.Big16(at + 5);
  const u8 op = t.bytes[at + 3];
  const bool variable = t.bytes[at + 4] == 'V';
  if (target >= CMT_VARIABLES || (variable && operand >= CMT_VARIABLES)) return;
  const i32 x = variable ? CmtVar(operand) : static_cast<i16>(operand);
  const i32 v = CmtVar(target);
  i32 r = v;
  switch (op) {
    case 1: r = x; break;
    case 2: r = CmtAdd(v, x); break;
    case 3: r = CmtSub(v, x); break;
    case 4: r = CmtMul(v, x); break;
    case 5: CmtDiv(v, x, &r); break;  // unchanged for a division by 0
    case 6: r = v < x ? v : 0; break;
    case 7: r = CmtDraw(x); break;
    default: break;
  }
  CmtSetVar(target, r);
  if (target == 60 || target == 73)
    cmt_emphasis = cmt_emphasis > INT32_MAX - 25 ? INT32_MAX : cmt_emphasis + 25;
  if (target == 59 || target == 83 || target == 85 || target == 101 || target == 103)
    cmt_emphasis = std::max(cmt_emphasis - 10, 0);
}

// A candidate of the scan: its record, weight and where its sample words start.
struct CMT_CANDIDATE {
  u16 record;
  i32 weight;
  u32 words;
  u32 start;  // after its "<RS>"
};

// Every record of the section that can be said now, with its weight, in record order.
std::vector<CMT_CANDIDATE> CmtScan(u16 section, i32 choosing) {
  std::vector<CMT_CANDIDATE> candidates;
  const CMT_TEXT t = CmtScript(section);
  std::fill(std::begin(cmt_follow_ons), std::end(cmt_follow_ons), -1);
  u32 at = CmtNextRecord(t, 0);
  for (u16 record = 0; record < CMT_RECORDS && t.Has(at, 4) && !t.Is(at, "<ER>"); ++record) {
    at += 4;
    SndPoll();
    const u32 start = at;
    const CMT_FLAGS flags = CmtReadFlags(t, &at, choosing);
    cmt_follow_ons[record] = flags.follow_on;
    i16 weight = 0;
    const bool holds = CmtCondition(t, &at, &weight);
    const u32 words = at;
    if (holds && CmtSampleWords(t, &at, nullptr)) {
      const CMT_SETS sets = CmtReadSets(t, &at);
      if (flags.allowed && sets.in_range && cmt_rests[section][record] >= 0) {
        i64 w = weight;
        if (cmt_emphasis > 0 && sets.emphasis)
          w = std::max<i64>(w - 2 * static_cast<i64>(cmt_emphasis), 0);
        w -= cmt_penalties[section][record];
        w -= CmtVar(CMT_SHARED_FREQUENCY);
        if (w >= cmt_least_weight)
          candidates.push_back(
              {record, static_cast<i32>(std::min(w, cmt_weight_ceiling)), words, start});
      }
    }
    at = CmtNextRecord(t, at);
  }
  // Highest weight first; equal weights keep record order.
  for (size_t n = candidates.size(); n > 1; --n)
    for (size_t i = 0; i + 1 < n; ++i)
      if (candidates[i].weight < candidates[i + 1].weight)
        std::swap(candidates[i], candidates[i + 1]);
  return candidates;
}

// Picks one of the best ten by weight whose phrase is shorter than the limit (in bytes) into
// the slot, with its samples; its length, 0 when none. A phrase drawn whose list cannot be
// built (a number outside 1-799, more than CMT_LIST_SAMPLES samples) is taken empty: nothing
// is said. *tried_follow_on: the 'F' 'F' value of the last record tried, -1 when none.
u32 CmtPick(u16 section, const std::vector<CMT_CANDIDATE>& candidates, u32 limit, i32 choosing,
            CMT_SLOT* slot, std::vector<i32>* samples, i32* tried_follow_on) {
  *slot = {-1, section, 0};
  samples->clear();
  const u16 n = static_cast<u16>(std::min<size_t>(candidates.size(), cmt_best_candidates));
  i32 weights[cmt_best_candidates];
  u8 tried[cmt_best_candidates] = {};
  u32 total = 0;
  for (u16 i = 0; i < n; ++i) total += static_cast<u32>(weights[i] = candidates[i].weight);
  const CMT_TEXT t = CmtScript(section);
  for (u16 attempt = 0; attempt < n; ++attempt) {
    const u16 i = CmtDrawCandidate(weights, tried, n, total);
    if (i == n) break;
    tried[i] = 1;
    total -= static_cast<u32>(weights[i]);
    const CMT_CANDIDATE& c = candidates[i];
    *tried_follow_on = cmt_follow_ons[c.record];
    u32 at = c.start;
    CmtReadFlags(t, &at, choosing);  // its 'F' 'R' value is drawn again
    at = c.words;
    samples->clear();
    if (!CmtSampleWords(t, &at, samples)) break;
    u64 length = 0;
    for (i32 s : *samples) length += CmtSampleBytes(s);
    if (length < limit) {
      *slot = {c.record, section, at};
      return static_cast<u32>(length);
    }
  }
  samples->clear();
  return 0;
}

// Clears the script memories whose scope marks are set.
void CmtClearMemories(u16 section, i32 choosing) {
  if (CmtVar(CMT_VAR_NEW_ROUND) == 1) {
    CmtClearVars(CMT_VAR_ROUND_MEMORY, CMT_VAR_HOLE_MEMORY - 1, 0);
    CmtSetVar(CMT_VAR_NEW_ROUND, 0);
    CmtSetVar(CMT_SHARED_FIRST, 0);
    CmtClearVars(220, 223, CMT_NOT_APPLICABLE);
    CMT_PLAYER_LIST* list = CmtPlayerList();
    for (u16 i = 0; i < CMT_LIST_PLAYERS; ++i) {
      list->holed_out[i] = 0;
      list->hole_averages[i] = CMT_NOT_APPLICABLE;
    }
    list->round_average_sum = 0;
  }
  if (CmtVar(CMT_VAR_NEW_HOLE) == 1) {
    CmtClearVars(CMT_VAR_HOLE_MEMORY, CMT_VAR_SHOT_MEMORY - 1, 0);
    CmtSetVar(CMT_VAR_NEW_HOLE, 0);
    CmtClearVars(CMT_SHARED_FIRST + 1, CMT_SHARED_FIRST + 11, 0);
    for (u16 v : {218, 224, 233}) CmtSetVar(v, 0);
    for (u16 v : {219, 231}) CmtSetVar(v, CMT_NOT_APPLICABLE);
  }
  if (CmtVar(CMT_VAR_IMPACT) == 1) {
    CmtClearVars(CMT_VAR_SWING_MEMORY, CMT_VAR_NEW_ROUND - 1, 0);
    CmtSetVar(CMT_VAR_IMPACT, 0);
  }
  if (CmtVar(CMT_VAR_PRE_SHOT) == 1) {
    CmtClearVars(CMT_VAR_SHOT_MEMORY, CMT_VAR_SWING_MEMORY - 1, 0);
    CmtSetVar(CMT_VAR_PRE_SHOT, 0);
  }
  if (section == 4 && choosing == -1 && CmtVar(CMT_SHARED_SAME_SECTION) == 0)
    CmtClearVars(97, CMT_VAR_SWING_MEMORY - 1, 0);
  if (choosing == -1) CmtSetVar(CMT_VAR_CHOICE, 0);
}

void CmtCopyBack(MEMHANDLE record) {
  std::memcpy(CmtBlock(record), CmtBlock(cmt_variables), cmt_record_bytes);
}

// Chooses a phrase of the section (or of the one it becomes) for the current player within
// the limit (bytes), a follow-on of that number unless it is -1; its length, 0 for none.
u32 CmtChoose(u16* section, u32 limit, i32 choosing, std::vector<i32>* samples, i32* follow_on) {
  *follow_on = -1;
  samples->clear();
  SndPoll();
  u16 s = *section;
  if (!CmtIsActive() || s >= CMT_SECTIONS) return 0;
  if (s == 4) {
    if (cmt_result_counter > 1) return 0;
    if (choosing == -1 && cmt_result_counter == 1) {
      s = 5;
      ++cmt_result_counter;
    }
  }
  const MEMHANDLE record = PlrGetCommentaryHandle();
  {
    MEM_ALLOCATION_OFF off;
    const i32 player = CmtFindPlayer(record);
    u8* slots = CmtBlock(record);
    BytPutU32(slots + 4 * CMT_VAR_SECTION, s);
    std::memcpy(CmtBlock(cmt_variables), slots, cmt_record_bytes);
    const i32 hole = CmtVar(CMT_VAR_HOLE), strokes = CmtVar(CMT_VAR_STROKES);
    if ((player != cmt_previous_player || hole != cmt_previous_hole ||
         strokes != cmt_previous_strokes) &&
        (s != 0 || CmtVar(CMT_SHARED_SAME_SECTION) == 1)) {
      s = 0;
      CmtSetVar(CMT_VAR_SECTION, 0);
      BytPutU32(slots + 4 * CMT_VAR_SECTION, 0);
      CmtSetVar(CMT_SHARED_SAME_SECTION, 0);
    }
    cmt_previous_player = player;
    cmt_previous_hole = hole;
    cmt_previous_strokes = strokes;
    CmtSetVar(CMT_SHARED_FREQUENCY, (100 - OptGetOption(OPT_COMMENT_FREQUENCY)) * 4);
    CmtClearMemories(s, choosing);
    CmtComputeDerived(s, choosing != -1);
  }
  *section = s;
  u32 length = 0;
  {
    MEM_ALLOCATION_OFF off;
    const std::vector<CMT_CANDIDATE> candidates = CmtScan(s, choosing);
    length = CmtPick(s, candidates, limit, choosing, &cmt_slots[choosing == -1 ? 0 : 1], samples,
                     follow_on);
    if (s == 4)
      cmt_result_counter = candidates.empty() ? cmt_result_counter + 1 : 0;
    else if (s != 5)
      cmt_result_counter = 0;
    if (length == 0 || *follow_on != -1) CmtCopyBack(record);
  }
  SndPoll();
  return length;
}

void CmtFillList(MEMHANDLE list, const std::vector<i32>& samples) {
  SPEECH_SEGMENT* entries = CmtSampleListEntries(list);
  for (size_t i = 0; i < samples.size(); ++i) entries[i] = {samples[i], nullptr};
  entries[samples.size()] = {0, nullptr};
}
}  // namespace

const char* CmtScriptStem(u16 section) {
  return section < CMT_SECTIONS ? cmt_stems[section] : nullptr;
}

void CmtSetRandomSeed(u32 seed) { MthRandomSeed(&cmt_random, seed); }
u32 CmtGetRandomState() { return cmt_random.state; }

u16 CmtDrawCandidate(const i32* weights, const u8* tried, u16 count, u32 total) {
  const u64 r = static_cast<u64>(CmtDrawBelow(total)) + 1;
  u64 sum = 0;
  for (u16 i = 0; i < count; ++i) {
    if (tried[i]) continue;
    sum += static_cast<u64>(weights[i]);
    if (sum >= r) return i;
  }
  return count;
}

u16 CmtLoadScripts(u32 word, const char* language) {
  u16 sections = 0;
  while (cmt_stems[sections][0]) cmt_scripts[sections++] = 0;
  bool done = true;
  for (u16 s = 0; s < sections; ++s) {
    char name[160];
    std::snprintf(name, sizeof name, "%s%s%s", PthGetPath(PTH_DEFAULT), cmt_stems[s], language);
    FIL_STREAM* stream = nullptr;
    FilFOpen(&stream, name, FIL_READ | FIL_BINARY | FIL_FATAL);
    const i32 size = stream && FilFSeek(stream, 0, 2) == 0 ? FilFTell(stream) : -1;
    FilFClose(stream);
    void* block = nullptr;
    if (size <= 0 || MemAllocateMemory(static_cast<u32>(size), &cmt_scripts[s], &block,
                                       MID_CMNTRULE, MEM_LOCKED) != 0) {
      cmt_scripts[s] = 0;
      done = false;
      continue;
    }
    if (FilFOpen(&stream, name, FIL_READ | FIL_BINARY) != 0 ||
        FilFRead(block, 1, static_cast<u32>(size), stream) != static_cast<u32>(size))
      done = false;
    FilFClose(stream);
  }
  void* block = nullptr;
  if (u16 status =
          MemAllocateMemory(cmt_variable_bytes, &cmt_variables, &block, MID_CMNTRULE, MEM_LOCKED))
    ErrFatal(status);
  for (u16 v = 0; v < CMT_VARIABLES; ++v) CmtSetVar(v, CMT_NOT_SET);
  std::memset(cmt_penalties, 0, sizeof cmt_penalties);
  std::memset(cmt_rests, 0, sizeof cmt_rests);
  CmtSetVar(CMT_SHARED_FREQUENCY, (100 - OptGetOption(OPT_COMMENT_FREQUENCY)) * 4);
  if (!CmtOpenSpeechBank(word, language)) done = false;
  if (!done) CmtFreeScripts();
  cmt_aging = 0;
  cmt_emphasis = cmt_result_counter = 0;
  cmt_last_section = -1;
  cmt_previous_player = -1;
  cmt_previous_hole = cmt_previous_strokes = CMT_NOT_SET;
  cmt_slots[0] = cmt_slots[1] = {-1, 0, 0};
  return done ? 1 : 0;
}

void CmtFreeScripts() {
  for (MEMHANDLE& script : cmt_scripts) {
    if (!script) continue;
    MemUnLockMemoryBlock(script);
    MemFreeMemory(&script);
  }
  if (cmt_variables) {
    MemUnLockMemoryBlock(cmt_variables);
    MemFreeMemory(&cmt_variables);
  }
  CmtCloseSpeechBank();
  CmtEndSpeech();  // nothing plays
}

u32 CmtSpeakSection(u16 section, u32 longest_ms) {
  if (cmt_trace.asks.size() < CMT_TRACE_KEPT) cmt_trace.asks.push_back({section, longest_ms});
  ++cmt_trace.ask_count;
  const MEMHANDLE record = PlrGetCommentaryHandle();
  if (!CmtIsActive() || section == 0xFFFF || record == 0 || CmtFindPlayer(record) < 0) return 0;
  // Longest times past some 390,000 s give more bytes than 32 bits hold: no limit then.
  const f64 bytes = std::min(longest_ms * CMT_BYTES_PER_MS, static_cast<f64>(UINT32_MAX));
  const u32 limit = CmtSpeechTimeLeft() > 0 ? 0 : static_cast<u32>(bytes);
  CmtSetVar(CMT_SHARED_SAME_SECTION, static_cast<i16>(section) == cmt_last_section);
  cmt_last_section = static_cast<i16>(section);
  cmt_slots[1] = {-1, 0, 0};
  u16 s = section;
  std::vector<i32> samples, more;
  i32 follow_on = -1, none = -1;
  u32 length = CmtChoose(&s, limit, -1, &samples, &follow_on);
  if (length == 0) return 0;
  MEMHANDLE list = CmtNewSampleList();
  CmtFillList(list, samples);
  u16 whole = 1;  // 0: no follow-on found, or the two past the list's room: nothing is said
  if (follow_on != -1) {
    u16 same = s;
    length += CmtChoose(&same, limit - length, follow_on, &more, &none);
    MEMHANDLE second = CmtNewSampleList();
    CmtFillList(second, more);
    whole = CmtAppendSampleList(list, second);
    CmtFreeSampleList(&second);
    samples.insert(samples.end(), more.begin(), more.end());
  }
  u32 result = 0;
  if (whole && OptGetOption(OPT_COMMENTARY) == 1 && CmtGetSpeaking()) {
    const u16 count = CmtMeasureSampleList(list);
    if (CmtLoadSampleData(list, count)) {
      CmtCommitPhrase(record, 1);
      SndSetOutputFormat(SndGetOutputRate(),
                         MouIsSwingActive() ? cmt_swing_updates : cmt_idle_updates);
      SndPlaySpeech(CmtSampleListEntries(list), 0);
      const u32 ticks = static_cast<u32>(length * 2 / 22.05 * cmt_ticks_per_ms);
      const u32 now = TimGetTicks();
      cmt_speech_end = now + ticks;
      result = ticks / cmt_ticks_per_result_ms;
      CmtTracePhrase(
          {static_cast<i16>(s),
           {static_cast<i16>(cmt_slots[0].record), static_cast<i16>(cmt_slots[1].record)},
           samples,
           now,
           length,
           result});
    }
  } else if (whole) {
    CmtCommitPhrase(record, 0);
  }
  CmtFreeSampleList(&list);
  return result;
}

i32 CmtSpeechTimeLeft() {
  const i32 ticks = static_cast<i32>(cmt_speech_end - TimGetTicks());
  const i32 ms = static_cast<i32>(ticks / cmt_ticks_per_ms);
  return ms > cmt_longest_time_left ? cmt_time_left_unknown : ms;
}

void CmtAgePhrases() {
  if (cmt_emphasis > 0) --cmt_emphasis;
  if (cmt_aging == 0 || !cmt_variables) return;
  const bool marks[3] = {CmtVar(CMT_VAR_NEW_ROUND) == 1, CmtVar(CMT_VAR_NEW_HOLE) == 1,
                         CmtVar(CMT_VAR_IMPACT) == 1};
  for (u16 s = 0; s < CMT_SECTIONS; ++s)
    for (u16 r = 0; r < CMT_RECORDS; ++r) {
      i16& penalty = cmt_penalties[s][r];
      f32& rest = cmt_rests[s][r];
      if (rest > 0) {
        for (u16 step = 0; step < cmt_aging && rest > 0; ++step) {
          penalty = static_cast<i16>(static_cast<i32>(penalty * rest));
          if (penalty < 3) penalty = 0, rest = 0;
        }
      } else if (rest < 0) {
        const bool scoped = rest == -1 || rest == -2 || rest == -3;
        if (!scoped || marks[static_cast<int>(-rest) - 1]) penalty = 0;
      }
    }
  CmtClearVars(CMT_VAR_NEW_ROUND, CMT_VAR_PRE_SHOT, 0);
  cmt_aging = 0;
}

void CmtEndSpeech() { cmt_speech_end = TimGetTicks(); }
i32 CmtGetResultCounter() { return cmt_result_counter; }
void CmtSetResultCounter(i32 value) { cmt_result_counter = value; }

void CmtAddAgingSteps(u16 steps) { cmt_aging = static_cast<u16>(cmt_aging + steps); }

void CmtCommitPhrase(MEMHANDLE record, u16 said) {
  for (const CMT_SLOT& slot : cmt_slots) {
    if (slot.record < 0 || slot.section >= CMT_SECTIONS || !cmt_scripts[slot.section]) continue;
    const CMT_TEXT t = CmtScript(slot.section);
    u32 at = slot.position;
    for (; t.Has(at, cmt_set_bytes) && t.bytes[at] == 'S'; at += cmt_set_bytes)
      if (said) CmtRunSet(t, at);
    const i32 rest = t.Has(at, 5) && t.bytes[at] == 'H' ? BytGetI32(t.bytes + at + 1)
                                                        : static_cast<i32>(CMT_DEFAULT_REST);
    if (rest < 0) {
      cmt_rests[slot.section][slot.record] = static_cast<f32>(rest);
      cmt_penalties[slot.section][slot.record] = 0;
    } else {
      cmt_rests[slot.section][slot.record] = std::min(rest / 1000.0f * 1.1f, 0.999f);
      cmt_penalties[slot.section][slot.record] = cmt_said_penalty;
    }
    CmtSetVar(CMT_SHARED_UNSAID, 0);
  }
  CmtCopyBack(record);
}

u16 CmtSpokenNumber(i32 code, i32 value, i32 samples[3]) {
  // Styles A to D: the middle of each code range; per style the first sample of the numbers
  // below 20, of the round tens, of the tens before units and of the units after tens.
  static const struct {
    i32 middle, below_20, round_tens, tens, units;
  } styles[] = {
      {10000, 2, 20, 28, 37},
      {10100, 113, 132, 132, 142},
      {10200, 796, 815, 0, 0},
      {10300, 748, 766, 0, 0},
  };
  enum { A, B, C, D };
  int style = 0;
  while (style <= D && (code < styles[style].middle - 20 || code > styles[style].middle + 20))
    ++style;
  if (style > D) return 0;
  i64 n = static_cast<i64>(value) + (code - styles[style].middle);
  if (n < 1 || n > 799) return 0;
  if (style >= C && n >= 21) n = (n + 5) / 10 * 10;
  // From 700 the rows give other words' samples, and 800 has none.
  if (n >= 700) return 0;
  const i32 N = static_cast<i32>(n), t = N / 10, u = N % 10, h = N / 100, r = N % 100;
  const auto& k = styles[style];
  u16 count = 0;
  auto say = [&](i32 sample) { samples[count++] = sample; };
  // The tens and units of A and B (B always ends with its units word, 142 for none).
  auto tens_and_units = [&](i32 x) {
    if (x < 20) return say(x + k.below_20);
    if (x % 10 == 0 && style == A) return say(x / 10 + k.round_tens);
    say(x / 10 + k.tens);
    say(x % 10 + k.units);
  };
  if (N < 100) {
    if (style >= C && N >= 20 && u != 0) return 0;  // rounded: cannot occur
    if (style >= C || N < 20) {
      say(N < 20 ? N + k.below_20 : t + k.round_tens);
    } else {
      tens_and_units(N);
    }
  } else if (r == 0) {
    const i32 hundreds[] = {46, 0, 824, 775};
    if (style == B) return 0;
    say(h + hundreds[style]);
  } else if (N <= 119) {
    if (style == B) return 0;
    if (style == A) {
      say(N - 42);
    } else {
      say(782);
      say(style == C ? 831 : 788);
    }
  } else if (style <= B) {
    say(h + 52);
    tens_and_units(r);
  } else if (r == 90) {
    say(h + (style == C ? 839 : 845));
  } else {
    say(h + 781);
    say(r / 10 + (style == C ? 830 : 787));
  }
  return count;
}

i32 CmtGetVariable(u16 variable) {
  return cmt_variables && variable < CMT_VARIABLES ? CmtVar(variable) : CMT_NOT_SET;
}
void CmtPutVariable(u16 variable, i32 value) {
  if (cmt_variables && variable < CMT_VARIABLES) CmtSetVar(variable, value);
}
i16 CmtGetPenalty(u16 section, u16 record) {
  return section < CMT_SECTIONS && record < CMT_RECORDS ? cmt_penalties[section][record] : 0;
}
f32 CmtGetRestFactor(u16 section, u16 record) {
  return section < CMT_SECTIONS && record < CMT_RECORDS ? cmt_rests[section][record] : 0;
}
i32 CmtGetEmphasis() { return cmt_emphasis; }

const CMT_TRACE* CmtTrace() { return &cmt_trace; }
void CmtTracePhrase(const CMT_TRACE_PHRASE& phrase) {
  if (cmt_trace.phrases.size() < CMT_TRACE_KEPT) cmt_trace.phrases.push_back(phrase);
  ++cmt_trace.phrase_count;
}
void CmtTraceCall(CMT_TRACE_CALL call) { ++cmt_trace.calls[call]; }
void CmtTraceFact(i32 id, i32 value) {
  if (id >= 0 && id < CMT_TRACE_FACTS) cmt_trace.facts[id] = value;
}
void CmtTraceCounter(u16 n) {
  cmt_trace.counter += n;
  CmtTraceCall(CMT_CALL_COUNTER);
}
void CmtTracePending(u32 longest_ms) {
  if (cmt_trace.pending_ms.size() < CMT_TRACE_KEPT) cmt_trace.pending_ms.push_back(longest_ms);
}
void CmtTraceReset() { cmt_trace = CmtEmptyTrace(); }

void CmtEngineResetModule() {
  for (MEMHANDLE& script : cmt_scripts) script = 0;
  cmt_variables = 0;
  std::memset(cmt_penalties, 0, sizeof cmt_penalties);
  std::memset(cmt_rests, 0, sizeof cmt_rests);
  cmt_emphasis = 0;
  cmt_aging = 0;
  cmt_result_counter = 0;
  cmt_last_section = -1;
  cmt_previous_player = -1;
  cmt_previous_hole = cmt_previous_strokes = CMT_NOT_SET;
  cmt_slots[0] = cmt_slots[1] = {-1, 0, 0};
  cmt_speech_end = 0;
  cmt_random = {0};
  CmtTraceReset();
}
