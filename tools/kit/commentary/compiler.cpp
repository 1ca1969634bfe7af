// The script compiler: the speech tables, the section sources parsed into records, each
// record assembled into the engine's bytes for every language it is said in, the checks
// against what the engine can do, and the listing decoded from the bytes.
#include "tools/kit/commentary/compiler.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Keys are numbered upward from here, just past the first block of number words (3 to 77).
const i32 cmc_first_key_sample = 78;
// A base is stored as -10 - code, so -9 becomes -1 and 9949 becomes -9959: always negative, and so
// distinct from a sample (positive) and from the phrase's end (0). Codes from 9950 belong to the
// spoken numbers.
const i32 cmc_base_lowest = -9, cmc_base_highest = 9949;  // "code + variable" codes
const i32 cmc_number_offset = 20;                         // a spoken number's offset at most
// The place of a letter here picks its middle code below, so the two lists must stay in step: C is
// place 2, code 10200.
const char cmc_styles[] = "ABCD";
const i32 cmc_style_middles[] = {10000, 10100, 10200, 10300};
// The number words' samples: no key is given one of them.
const i32 cmc_number_ranges[][2] = {{3, 77}, {114, 151}, {749, 851}};

// The prefix of the messages, as in "result.txt:12: ".
std::string CmcWhere(const std::string& source, u32 line) {
  return source + ":" + std::to_string(line) + ": ";
}

// The source's lines, comments and surrounding blanks taken off, with their numbers.
struct CMC_LINE {
  // Counted from 1 over all lines, blank and comment lines included, so it matches what an editor
  // shows.
  u32 number;
  std::string text;
};
std::vector<CMC_LINE> CmcLines(const std::string& text) {
  std::vector<CMC_LINE> lines;
  u32 number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A last line without a line feed is still taken.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // A '#' starts a comment anywhere in a line, so no text to be spoken can contain one.
    line = line.substr(0, line.find('#'));
    const size_t first = line.find_first_not_of(" \t\r");
    // Lines with nothing left are dropped, so each line returned has at least one word; the
    // parsers read the first word without asking.
    if (first == std::string::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    lines.push_back({number, line});
  }
  return lines;
}

// The casts matter: the character functions are undefined for negative values, which bytes of code
// page 850 can be where char is signed.
bool CmcIsName(const std::string& word) {
  if (word.empty() || !(std::isalpha(static_cast<u8>(word[0])) || word[0] == '_')) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalnum(static_cast<u8>(c)) || c == '_'; });
}
// A whole decimal number with an optional sign; value is left alone when the word is refused.
bool CmcInteger(const std::string& word, i64* value) {
  if (word.empty()) return false;
  size_t digits = word[0] == '-' || word[0] == '+' ? 1 : 0;
  // A lone sign is refused, and 12 characters keep the number far inside 64 bits. Narrower limits
  // are left to the callers.
  if (digits == word.size() || word.size() > 12 ||
      word.find_first_not_of("0123456789", digits) != std::string::npos)
    return false;
  *value = std::strtoll(word.c_str(), nullptr, 10);
  return true;
}

// The low 16 bits, high byte first: 300 gives 01 2C and -1 gives FF FF. The caller checks the
// range, since higher bits are silently lost.
void CmcPutBig(std::string* out, i32 value) {
  out->push_back(static_cast<char>(static_cast<u32>(value) >> 8 & 0xFF));
  out->push_back(static_cast<char>(value & 0xFF));
}

// The tokens of an expression: names, integers, operators and brackets.
std::vector<std::string> CmcTokens(const std::string& text) {
  std::vector<std::string> tokens;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (std::isspace(static_cast<u8>(c))) {
      ++i;
    } else if (std::isalnum(static_cast<u8>(c)) || c == '_') {
      // Letters and digits stay together, so "12ab" is one token, which is later refused as
      // neither a number nor a name.
      size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<u8>(text[j])) || text[j] == '_')) ++j;
      tokens.push_back(text.substr(i, j - i));
      i = j;
    } else if (i + 1 < text.size() &&
               (text.compare(i, 2, "!=") == 0 || text.compare(i, 2, "<=") == 0 ||
                text.compare(i, 2, ">=") == 0)) {
      // Tried before single characters, or "<=" would come apart into "<" and "=".
      tokens.push_back(text.substr(i, 2));
      i += 2;
    } else {
      // Anything else becomes a token of one character, even if no expression knows it; the parser
      // refuses it with its text. A minus is also a token of its own and is joined to its number
      // in Unary.
      tokens.push_back(std::string(1, c));
      ++i;
    }
  }
  return tokens;
}

// A condition or a weight expression compiled to stack code, from infix tokens.
struct CMC_EXPRESSION {
  // The methods call each other from the loosest binding to the tightest: Or, And, Not,
  // Comparison, Sum, Product, Unary, Atom. Each one appends its operands' code before its
  // operator, which gives the stack order: "a > 2 and b = 3" becomes V a, # 2, >, V b, # 3, =, &.
  std::vector<std::string> tokens;
  size_t at;
  bool weight;  // only constants, variables and + - * / =
  std::string code, error;

  // Past the end it gives an empty string, which cannot be mistaken for a token as CmcTokens makes
  // no empty ones.
  const std::string& Peek() const {
    static const std::string end;
    return at < tokens.size() ? tokens[at] : end;
  }
  // Moves on only when the token matches, so alternatives can be tried one after another.
  bool Take(const char* token) {
    if (Peek() != token) return false;
    ++at;
    return true;
  }
  // Keeps the first message, the one nearest the cause, and returns false so that callers can
  // return it directly.
  bool Fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }
  bool Variable(const std::string& name, u32* number) {
    if (!CmcVariableNumber(name, number)) return Fail("no variable is named " + name);
    if (*number >= CMT_VARIABLES)
      return Fail("variable " + std::to_string(*number) + " is outside 0-336");
    return true;
  }
  // Operands have 16 bits in the stack code, so a larger constant would be cut to another value.
  bool Constant(i64 value) {
    if (value < -32768 || value > 32767)
      return Fail("the constant " + std::to_string(value) + " is outside -32768..32767");
    code += '#';
    CmcPutBig(&code, static_cast<i32>(value));
    return true;
  }
  // Each level reports whether its value is the constant 0 (for the division check).
  bool Atom(bool* zero) {
    *zero = false;
    const std::string t = Peek();
    i64 value = 0;
    if (t.empty()) return Fail("the expression ends too soon");
    ++at;
    if (CmcInteger(t, &value)) {
      *zero = value == 0;
      return Constant(value);
    }
    if (t == "(") {
      // A bracket starts again at the loosest level its mode allows: Sum in a weight, Or in a
      // condition. The zero mark passes through, so a division by "(0)" is caught as well.
      if (!(weight ? Sum(zero) : Or(zero))) return false;
      return Take(")") || Fail("a ')' is missing");
    }
    if (!weight && (t == "abs" || t == "chance")) {
      if (!Take("(")) return Fail("'(' after " + t);
      const std::string operand = Peek();
      // May step past the last token; the check for ')' then sees the empty string and fails.
      ++at;
      if (!Take(")")) return Fail("a ')' is missing after " + t);
      u32 number = 0;
      if (t == "chance") {
        // The percentage has to be written as a number, since it is stored as the operand itself
        // and not taken from the stack.
        if (!CmcInteger(operand, &value) || value < 0 || value > 100)
          return Fail("chance takes a percentage 0-100");
        code += '~';
        CmcPutBig(&code, static_cast<i32>(value));
        return true;
      }
      if (!Variable(operand, &number)) return false;
      // Four bytes in all, '@', 'V' and the variable's number, that leave one value; CmcCheckStack
      // and CmcListScript step over them as one unit.
      code += "@V";
      CmcPutBig(&code, static_cast<i32>(number));
      return true;
    }
    if (t == "not" || t == "and" || t == "or" || t == "abs" || t == "chance")
      return Fail("'" + t + "' cannot be used in a weight");
    if (!CmcIsName(t)) return Fail("'" + t + "' is not a value");
    u32 number = 0;
    if (!Variable(t, &number)) return false;
    code += 'V';
    CmcPutBig(&code, static_cast<i32>(number));
    return true;
  }
  bool Unary(bool* zero) {
    if (!Take("-")) return Atom(zero);
    i64 value = 0;
    // A minus before a number is folded into the constant. The range is checked after the sign is
    // applied, so -32768 is accepted although 32768 is not.
    if (CmcInteger(Peek(), &value)) {
      ++at;
      *zero = value == 0;
      return Constant(-value);
    }
    // There is no code for a change of sign, so 0 is pushed before the operand and the operand
    // subtracted from it: -x is compiled as 0 - x.
    code += "#";
    CmcPutBig(&code, 0);
    if (!Unary(zero)) return false;
    *zero = false;
    code += '-';
    return true;
  }
  // Works from left to right: "a / b * c" emits a, b, /, c, *, which is (a / b) * c.
  bool Product(bool* zero) {
    if (!Unary(zero)) return false;
    for (;;) {
      const std::string op = Peek();
      if (op != "*" && op != "/") return true;
      ++at;
      // Set only for a divisor that is a written 0; a divisor that works out to 0, such as "(1 -
      // 1)", is not noticed.
      bool right_zero = false;
      if (!Unary(&right_zero)) return false;
      if (op == "/" && right_zero) return Fail("a division by the constant 0");
      code += op;
      *zero = false;
    }
  }
  bool Sum(bool* zero) {
    if (!Product(zero)) return false;
    for (;;) {
      const std::string op = Peek();
      if (op != "+" && op != "-") break;
      ++at;
      bool ignored = false;
      if (!Product(&ignored)) return false;
      code += op;
      *zero = false;
    }
    // In a weight '=' is the loosest operator and is handled here, since Comparison is never
    // reached. In a condition it is left unread for Comparison to take.
    if (weight && Take("=")) {
      bool ignored = false;
      if (!Sum(&ignored)) return false;
      code += '=';
    }
    return true;
  }
  // Takes at most one comparison: in "a < b < c" the second '<' is left over, and the caller
  // refuses it.
  bool Comparison(bool* zero) {
    if (!Sum(zero)) return false;
    static const char* const ops[][2] = {{"=", "="}, {"!=", "^"}, {"<", "<"},
                                         {">", ">"}, {"<=", "{"}, {">=", "}"}};
    // The second column is the machine's byte, which differs where the source needs two
    // characters. The order does not matter, as the tokens are already whole.
    for (const auto& op : ops)
      if (Take(op[0])) {
        if (!Sum(zero)) return false;
        code += op[1];
        *zero = false;
        return true;
      }
    return true;
  }
  // Binds looser than a comparison, so "not a = 2" means not (a = 2); "not not a" is allowed and
  // emits '!' twice.
  bool Not(bool* zero) {
    if (!Take("not")) return Comparison(zero);
    if (!Not(zero)) return false;
    code += '!';
    *zero = false;
    return true;
  }
  bool And(bool* zero) {
    if (!Not(zero)) return false;
    while (Take("and")) {
      if (!Not(zero)) return false;
      code += '&';
    }
    return true;
  }
  // The loosest level, so "a or b and c" is a or (b and c) and emits a, b, c, &, |.
  bool Or(bool* zero) {
    if (!And(zero)) return false;
    while (Take("or")) {
      if (!And(zero)) return false;
      code += '|';
    }
    return true;
  }
};

// Compiles a whole condition (weight false) or weight expression.
bool CmcCompileExpression(const std::vector<std::string>& tokens, bool weight, std::string* code,
                          std::string* error) {
  CMC_EXPRESSION e{tokens, 0, weight, "", ""};
  bool zero = false;
  const bool done = weight ? e.Sum(&zero) : e.Or(&zero);
  // A complete expression followed by more, such as "a b", would otherwise be cut short without a
  // word.
  if (done && e.at < tokens.size()) e.Fail("'" + tokens[e.at] + "' is not expected here");
  // The result is judged by the message and not by done, since leftover tokens are an error even
  // when done is true.
  if (!e.error.empty()) {
    *error = e.error;
    return false;
  }
  *code = e.code;
  return true;
}

// A condition written as stack code: each token a byte of the machine with its operand;
// inside a weight group only what the group acts on.
bool CmcCompilePostfix(const std::vector<std::string>& tokens, std::string* code,
                       std::string* error) {
  static const char* const ops[][2] = {
      {"not", "!"}, {"and", "&"}, {"or", "|"}, {"=", "="}, {"!=", "^"}, {"<", "<"}, {">", ">"},
      {"<=", "{"},  {">=", "}"},  {"*", "*"},  {"+", "+"}, {"-", "-"},  {"/", "/"}};
  // One expression serves the whole condition: its code grows from token to token, while its
  // tokens and position are replaced for each operand.
  CMC_EXPRESSION e{{}, 0, false, "", ""};
  bool group = false;
  for (size_t i = 0; i < tokens.size() && e.error.empty(); ++i) {
    const std::string& t = tokens[i];
    if (t == "[" || t == "," || t == "]") {
      // True for both mistakes: a '[' while a group is open, and a ',' or ']' while none is.
      if ((t == "[") == group)
        e.Fail(t == "[" ? "a weight group inside a group" : "'" + t + "' outside a weight group");
      // A ',' keeps the group open, since the part for the other case follows it.
      group = t != "]";
      e.code += t;
      continue;
    }
    const auto op =
        std::find_if(std::begin(ops), std::end(ops), [&](const auto& o) { return t == o[0]; });
    if (op != std::end(ops)) {
      // The test is on the machine's byte, so of the comparisons only '=' passes, the same set
      // that an infix weight allows.
      if (group && !std::strchr("*+-/=", (*op)[1][0]))
        e.Fail("'" + t + "' cannot be used in a weight");
      e.code += (*op)[1];
      continue;
    }
    // abs(..) and chance(..) are four tokens.
    const size_t n = (t == "abs" || t == "chance") && i + 3 < tokens.size() ? 4 : 1;
    // Atom sees just this operand and cannot read on into the next, so a lone bracket fails. A
    // minus is always taken as the operator here: minus five has to be written "0 5 -".
    e.tokens.assign(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                    tokens.begin() + static_cast<std::ptrdiff_t>(i + n));
    // Steps over the rest of a four-token operand; the loop's own step takes the last one.
    i += n - 1;
    e.at = 0;
    e.weight = group;
    bool zero = false;
    e.Atom(&zero);
  }
  if (group) e.Fail("a weight group is not closed");
  if (!e.error.empty()) {
    *error = e.error;
    return false;
  }
  *code = e.code;
  return true;
}

// Runs the stack code as the engine would, counting values: false for a pop of more than was
// pushed, or more values than the engine's stack holds.
bool CmcCheckStack(const std::string& code, std::string* error) {
  // The count starts at 1 because the engine begins with one value on the stack. For "# 1, V a, +"
  // it goes 1, 2, 3, 2, so the most is 3.
  i32 depth = 1, group = -1, most = 1;  // group: the depth inside a weight group
  for (size_t i = 0; i < code.size(); ++i) {
    const char b = code[i];
    // Inside a group the values are counted on their own from 0, so a group cannot use up the
    // values outside it.
    i32& d = group >= 0 ? group : depth;
    i32 pops = 0, pushes = 0;
    if (b == '#' || b == 'V' || b == '~' || b == '@') {
      // Steps over the operand bytes, which could otherwise be read as operators: the constant 33
      // holds the byte of '!'.
      i += b == '@' ? 3 : 2;
      pushes = 1;
    } else if (b == '!') {
      pops = pushes = 1;
    } else if (std::string("&|=^<>{}*+-/").find(b) != std::string::npos) {
      pops = 2;
      pushes = 1;
    } else if (b == '[') {
      // A group acts on the value on top without taking it, so there must be one. If not, the loop
      // ends and the test after it reports the fault.
      if (depth < 1) break;
      group = 0;
      continue;
    } else if (b == ',' || b == ']') {
      // The end of either part takes the result that part worked out, so an empty part, "[]", is
      // refused.
      pops = 1;
    }
    if (d < pops) {
      *error = "the condition pops more values than it pushed";
      return false;
    }
    d += pushes - pops;
    if (b == ',') group = 0;
    if (b == ']') group = -1;
    most = std::max(most, d);
  }
  // The condition must leave a value for the line feed to take, and each group must have been
  // closed.
  if (depth < 1 || group >= 0) {
    *error = "the condition pops more values than it pushed";
    return false;
  }
  if (most > static_cast<i32>(CMT_STACK_DEPTH)) {
    *error = "the condition needs more than the engine's " + std::to_string(CMT_STACK_DEPTH) +
             " values of stack";
    return false;
  }
  return true;
}

// One item of a phrase.
struct CMC_ITEM {
  // SAMPLE is a number written "@12", KEY a name from the speech tables, BASE either of them with
  // a variable added, and NUMBER a variable's value spoken in one of the four styles.
  enum KIND : u8 { SAMPLE, KEY, BASE, NUMBER } kind;
  std::string key;  // KEY, and BASE from a key
  i32 value;        // SAMPLE: the number; BASE: the offset from its key or number
  u32 variable;     // BASE and NUMBER
  i32 code;         // NUMBER
  bool ranged;      // BASE: the variable's values low..high, which the record then tests
  i32 low, high;
};
struct CMC_SET {
  u32 line, target;
  // 1 to 7 by the place in the list of CmcParseSet and written to the script as it is; 0 means not
  // recognised.
  u8 op;
  // Tells whether the operand is a variable's number or a constant.
  bool variable;
  i32 operand;
};
struct CMC_WEIGHT {
  u32 line;
  // Kept as tokens and compiled by CmcAssemble. An empty test marks an unconditional weight, an
  // empty otherwise a weight without "else".
  std::vector<std::string> value, test, otherwise;
};
struct CMC_RECORD {
  u32 line;
  u32 languages;  // a bit per language
  // The letter written to the script and its number: F asks for a follow-on, S answers one, R is
  // the random bound. They are kept in source order.
  std::vector<std::pair<char, i32>> flags;
  u32 condition_line;
  bool postfix;
  std::vector<std::string> condition;
  bool has_condition;
  std::vector<CMC_WEIGHT> weights;
  std::vector<CMC_ITEM> items;
  u32 say_line;
  std::vector<CMC_SET> sets;
  // Without a rest no 'H' part is written, and the listing shows the engine's default.
  bool has_rest;
  i32 rest;
};

// Each value a spoken-number code can say, with its samples.
template <class F>
void CmcEachSpoken(i32 code, F f) {
  // The values run from -20 to 820. The array is filled anew for each, so the callback must copy
  // what it keeps, and a count of 0 means that nothing is said for that value.
  for (i32 v = -cmc_number_offset; v <= 800 + cmc_number_offset; ++v) {
    i32 samples[3];
    f(samples, CmtSpokenNumber(code, v, samples));
  }
}

// The most samples an item says.
u32 CmcItemSamples(const CMC_ITEM& item) {
  if (item.kind != CMC_ITEM::NUMBER) return 1;
  u32 most = 0;
  CmcEachSpoken(item.code, [&](const i32*, u16 n) { most = std::max<u32>(most, n); });
  return most;
}

// Tries the spoken number first, then a sum ending in a variable, and last a plain key or sample.
// Keys are only recorded here; whether they exist and have a text is found out for each language
// in CmcAssemble.
bool CmcParseItem(const std::string& word, CMC_ITEM* item, std::string* error) {
  *item = CMC_ITEM{CMC_ITEM::SAMPLE, "", 0, 0, 0, false, 0, 0};
  // A spoken number: X(VARIABLE[+K|-K]).
  if (word.size() > 3 && std::strchr(cmc_styles, word[0]) && word[1] == '(' && word.back() == ')') {
    const std::string inside = word.substr(2, word.size() - 3);
    const size_t sign = inside.find_first_of("+-");
    i64 offset = 0;
    if (sign != std::string::npos && !CmcInteger(inside.substr(sign), &offset)) {
      *error = "'" + word + "': the offset is not a number";
      return false;
    }
    // The limit keeps each style's codes around its middle, 10180 to 10220 for C, well apart from
    // the next style's.
    if (offset < -cmc_number_offset || offset > cmc_number_offset) {
      *error = "'" + word + "': an offset is at most 20 either way";
      return false;
    }
    item->kind = CMC_ITEM::NUMBER;
    // "C(name-5)" gives 10200 - 5 = 10195.
    item->code =
        cmc_style_middles[std::strchr(cmc_styles, word[0]) - cmc_styles] + static_cast<i32>(offset);
    if (CmcVariableNumber(inside.substr(0, sign), &item->variable)) return true;
    *error = "no variable is named " + inside.substr(0, sign);
    return false;
  }
  std::string base = word;
  // The last '+' is the one that matters, as the variable comes last: "KEY-1+name:1..9" splits
  // into the base "KEY-1" and the variable with its range.
  const size_t plus = word.rfind('+');
  const std::string tail = plus == std::string::npos ? "" : word.substr(plus + 1);
  const std::string name = tail.substr(0, tail.find(':'));
  // When a number follows the '+' the item does not become a sum, and the test for constants below
  // refuses it: "KEY+5" without a variable is no speech item.
  if (plus != std::string::npos && CmcIsName(name)) {
    item->kind = CMC_ITEM::BASE;
    if (!CmcVariableNumber(name, &item->variable)) {
      *error = "no variable is named " + name;
      return false;
    }
    if (name.size() < tail.size()) {
      // VARIABLE:LOW..HIGH
      const std::string range = tail.substr(name.size() + 1);
      const size_t dots = range.find("..");
      i64 low = 0, high = 0;
      if (dots == std::string::npos || !CmcInteger(range.substr(0, dots), &low) ||
          !CmcInteger(range.substr(dots + 2), &high) || low > high || low < -32768 ||
          high > 32767) {
        *error = "'" + word + "': a range is LOW..HIGH, 16-bit numbers, LOW first";
        return false;
      }
      // Only a sum with a range can have its samples checked for texts and its length measured;
      // the range also becomes part of the record's condition.
      item->ranged = true;
      item->low = static_cast<i32>(low);
      item->high = static_cast<i32>(high);
    }
    base = word.substr(0, plus);
  }
  // The base: a key or @N, then constants added or taken off.
  const size_t sign = base.find_first_of("+-", 1);
  i64 offset = 0;
  if (sign != std::string::npos) {
    // All from the first sign on must read as one number, so "KEY+1-2+name" is refused.
    if (item->kind != CMC_ITEM::BASE || !CmcInteger(base.substr(sign), &offset)) {
      *error = "'" + word + "' is not a speech item";
      return false;
    }
    base = base.substr(0, sign);
  }
  i64 number = 0;
  if (base.size() > 1 && base[0] == '@' && CmcInteger(base.substr(1), &number)) {
    // Held to 32 bits so that the cast keeps its value; a number too large for a sample or a base
    // is refused in CmcAssemble.
    item->value =
        static_cast<i32>(std::max<i64>(std::min<i64>(number + offset, INT32_MAX), INT32_MIN));
    return true;
  }
  if (!CmcIsName(base)) {
    *error = "'" + word + "' is not a speech item";
    return false;
  }
  item->key = base;
  item->value = static_cast<i32>(offset);
  // A sum from a key stays BASE with its key set, and that is how the later steps tell it from a
  // sum from a number.
  if (item->kind == CMC_ITEM::SAMPLE) item->kind = CMC_ITEM::KEY;
  return true;
}

bool CmcParseSet(const std::vector<std::string>& words, u32 line, CMC_SET* set,
                 std::string* error) {
  static const char* const ops[] = {"=", "+=", "-=", "*=", "/=", "below", "random"};
  *set = CMC_SET{line, 0, 0, false, 0};
  // "set X = random N" is operation 7.
  std::vector<std::string> w = words;
  // "set name = random 6" has five words; it is folded into the four-word form so that the rest
  // handles one shape.
  if (w.size() == 5 && w[2] == "=" && w[3] == "random") w = {w[0], w[1], "random", w[4]};
  if (w.size() != 4) {
    *error = "a set is: set VARIABLE OPERATION OPERAND";
    return false;
  }
  // The operation's number is its place plus one: "=" is 1, "/=" is 5 and "random" is 7.
  for (u8 k = 0; k < 7; ++k)
    if (w[2] == ops[k]) set->op = static_cast<u8>(k + 1);
  if (set->op == 0) {
    *error = "'" + w[2] + "' is not an operation";
    return false;
  }
  if (!CmcVariableNumber(w[1], &set->target)) {
    *error = "no variable is named " + w[1];
    return false;
  }
  i64 value = 0;
  // A constant is tried first, so a plain number as the operand is never taken for a variable's
  // number.
  if (CmcInteger(w[3], &value)) {
    if (value < -32768 || value > 32767) {
      *error = "the constant " + w[3] + " is outside -32768..32767";
      return false;
    }
    set->operand = static_cast<i32>(value);
  } else if (u32 number = 0; CmcVariableNumber(w[3], &number)) {
    set->variable = true;
    set->operand = static_cast<i32>(number);
  } else {
    *error = "'" + w[3] + "' is neither a constant nor a variable";
    return false;
  }
  // Only constants can be judged here; what a variable holds is known only when the game runs.
  if (!set->variable && set->op == 5 && set->operand == 0) {
    *error = "a division by the constant 0";
    return false;
  }
  if (!set->variable && set->op == 7 && set->operand < 1) {
    *error = "a random value needs a bound of 1 or more";
    return false;
  }
  return true;
}

// Splits at blanks and tabs only, which keeps an item such as "KEY+name:1..5" in one piece.
std::vector<std::string> CmcWords(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t first = text.find_first_not_of(" \t", at);
    if (first == std::string::npos) break;
    const size_t end = text.find_first_of(" \t", first);
    words.push_back(text.substr(first, end - first));
    at = end == std::string::npos ? text.size() : end;
  }
  return words;
}

// The rest of a line after its first word.
std::string CmcAfterWord(const std::string& line) {
  // The line must come trimmed, as CmcLines leaves it: a blank is then certain to have something
  // after it. A line of one word gives an empty string.
  const size_t space = line.find_first_of(" \t");
  return space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
}

// Splits weight tokens at a word outside brackets.
bool CmcSplitAt(const std::vector<std::string>& tokens, const char* word,
                std::vector<std::string>* before, std::vector<std::string>* after) {
  // Words inside brackets are passed over, so just an "if" or "else" at the top level splits the
  // weight.
  int depth = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    depth += tokens[i] == "(" ? 1 : tokens[i] == ")" ? -1 : 0;
    if (depth == 0 && tokens[i] == word) {
      before->assign(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i));
      after->assign(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.end());
      return true;
    }
  }
  *before = tokens;
  // Without the word all tokens go to before; the caller tells by the empty after.
  after->clear();
  return false;
}

// Each clause is added to the record opened last, so the clauses of a record may come in any
// order. Conditions and weights are only split into tokens here, and their faults show up when
// they are compiled.
bool CmcParseSection(const CMC_SOURCE& source, std::vector<CMC_RECORD>* records,
                     std::string* error) {
  records->clear();
  for (const CMC_LINE& l : CmcLines(source.text)) {
    const std::vector<std::string> words = CmcWords(l.text);
    const std::string& clause = words[0];
    auto fail = [&](const std::string& what) {
      *error = CmcWhere(source.name, l.number) + what;
      return false;
    };
    if (clause == "record") {
      if (words.size() != 1) return fail("'record' stands alone on its line");
      CMC_RECORD r{};
      r.line = l.number;
      // One bit for each language, all set, until a "languages" clause narrows it.
      r.languages = (1u << DEMO_LANGUAGES) - 1;
      records->push_back(r);
      continue;
    }
    if (records->empty()) return fail("'" + clause + "' before the first record");
    CMC_RECORD& r = records->back();
    i64 value = 0;
    if (clause == "languages") {
      // Starts from none, so a second "languages" clause in a record replaces the first and does
      // not add to it.
      r.languages = 0;
      for (size_t i = 1; i < words.size(); ++i) {
        u32 k = 0;
        while (k < DEMO_LANGUAGES && words[i] != demo_language_codes[k]) ++k;
        if (k == DEMO_LANGUAGES) return fail("'" + words[i] + "' is not a language code");
        r.languages |= 1u << k;
      }
      if (r.languages == 0) return fail("'languages' names none");
    } else if (clause == "follow" || clause == "followon" || clause == "random") {
      if (words.size() != 2 || !CmcInteger(words[1], &value) || value < -32768 || value > 32767)
        return fail("'" + clause + "' takes a number of 16 bits");
      if (clause == "random" && value < 1) return fail("a random value needs a bound of 1 or more");
      r.flags.push_back({clause == "follow"     ? 'F'
                         : clause == "followon" ? 'S'
                                                : 'R',
                         static_cast<i32>(value)});
    } else if (clause == "when") {
      if (r.has_condition) return fail("a record has one condition");
      r.has_condition = true;
      r.condition_line = l.number;
      std::vector<std::string> tokens = CmcTokens(CmcAfterWord(l.text));
      r.postfix = !tokens.empty() && tokens[0] == "postfix";
      // The marker word is not part of the stack code and has to go before the compiling.
      if (r.postfix) tokens.erase(tokens.begin());
      r.condition = tokens;
    } else if (clause == "weight") {
      CMC_WEIGHT w{l.number, {}, {}, {}};
      std::vector<std::string> test;
      // Split at "if" first and its remainder at "else". An "else" without an "if" stays in the
      // value and is refused when that is compiled.
      CmcSplitAt(CmcTokens(CmcAfterWord(l.text)), "if", &w.value, &test);
      CmcSplitAt(test, "else", &w.test, &w.otherwise);
      if (w.value.empty() || (!test.empty() && w.test.empty()))
        return fail("a weight is: weight EXPRESSION [if CONDITION [else EXPRESSION]]");
      r.weights.push_back(w);
    } else if (clause == "say") {
      if (!r.items.empty()) return fail("a record says one phrase");
      r.say_line = l.number;
      for (size_t i = 1; i < words.size(); ++i) {
        CMC_ITEM item;
        std::string what;
        if (!CmcParseItem(words[i], &item, &what)) return fail(what);
        r.items.push_back(item);
      }
      if (r.items.empty()) return fail("'say' names nothing");
    } else if (clause == "set") {
      CMC_SET set;
      std::string what;
      if (!CmcParseSet(words, l.number, &set, &what)) return fail(what);
      r.sets.push_back(set);
    } else if (clause == "rest") {
      if (words.size() != 2 || !CmcInteger(words[1], &value) || value < INT32_MIN ||
          value > INT32_MAX)
        return fail("'rest' takes a number of 32 bits");
      r.has_rest = true;
      r.rest = static_cast<i32>(value);
    } else {
      return fail("'" + clause + "' is not a clause");
    }
  }
  // Checked once all lines are read, since a "say" may be the last clause of its record.
  for (const CMC_RECORD& r : *records)
    if (r.items.empty()) {
      *error = CmcWhere(source.name, r.line) + "the record says nothing";
      return false;
    }
  return true;
}

// The speech tables: texts by sample number per language, and the keys' numbers.
struct CMC_TABLES {
  // One number for a key in all languages, so the same sample stands for the same phrase
  // everywhere.
  std::map<std::string, i32> numbers;  // key -> sample
  std::map<i32, std::string> texts[DEMO_LANGUAGES];
  // The keys that have a text of their own in a language; a key known only from another language
  // has a number but is missing here.
  std::set<std::string> keys[DEMO_LANGUAGES];
};

// Reads all tables first and numbers the keys afterwards, because a number written as "@N" in a
// later table must be known before any key could be given it.
bool CmcParseTables(const CMC_INPUT& input, CMC_TABLES* tables, std::string* error) {
  // The numbering follows this order, so a key inserted early in a table moves the numbers of
  // those after it.
  std::vector<std::string> order;  // keys as first named
  std::map<std::string, std::string> key_texts[DEMO_LANGUAGES];
  // Numbers written as "@N" in any language are closed to the keys of all languages.
  std::set<i32> written;
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    for (const CMC_LINE& l : CmcLines(input.tables[k].text)) {
      const std::string name = l.text.substr(0, l.text.find_first_of(" \t"));
      const std::string text = CmcAfterWord(l.text);
      auto fail = [&](const std::string& what) {
        *error = CmcWhere(input.tables[k].name, l.number) + what;
        return false;
      };
      if (text.empty()) return fail("'" + name + "' has no text");
      i64 number = 0;
      if (name[0] == '@') {
        if (!CmcInteger(name.substr(1), &number) || number < 1 || number > CMT_SAMPLES)
          return fail("a sample number is 1-1330");
        if (!tables->texts[k].emplace(static_cast<i32>(number), text).second)
          return fail("sample " + name.substr(1) + " has two texts");
        written.insert(static_cast<i32>(number));
        continue;
      }
      if (!CmcIsName(name)) return fail("'" + name + "' is not a key");
      if (!key_texts[k].emplace(name, text).second) return fail("the key " + name + " is twice");
      if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
  auto reserved = [&](i32 n) {
    for (const auto& range : cmc_number_ranges)
      if (n >= range[0] && n <= range[1]) return true;
    return written.count(n) > 0;
  };
  // Starting at 78 and skipping the reserved blocks, a key that would get 114 gets 152 instead,
  // unless that is written too.
  i32 next = cmc_first_key_sample;
  for (const std::string& key : order) {
    while (next <= static_cast<i32>(CMT_SAMPLES) && reserved(next)) ++next;
    if (next > static_cast<i32>(CMT_SAMPLES)) {
      *error = "more keys than samples: " + key + " has no number";
      return false;
    }
    // Each number is used once, even if the key has a text in only some languages.
    tables->numbers[key] = next++;
  }
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    for (const auto& kt : key_texts[k]) {
      const i32 n = tables->numbers[kt.first];
      if (tables->texts[k].count(n)) {
        *error = input.tables[k].name + ": the key " + kt.first + " and sample " +
                 std::to_string(n) + " both have a text";
        return false;
      }
      tables->texts[k][n] = kt.second;
      tables->keys[k].insert(kt.first);
    }
  return true;
}

// A record's bytes for a language, with the samples it can say; false with the refusal.
bool CmcAssemble(const CMC_RECORD& r, const std::string& source, u32 language,
                 const CMC_TABLES& tables, std::string* bytes, std::set<i32>* samples,
                 std::string* error) {
  auto fail = [&](u32 line, const std::string& what) {
    *error = CmcWhere(source, line) + what;
    return false;
  };
  // The parts of a record in order: "<RS>", the flags, the condition up to a line feed, 'P' with
  // the phrase up to a zero word, the sets, and 'H' with the rest if there is one.
  std::string out = "<RS>";
  for (const auto& flag : r.flags) {
    out += 'F';
    out += flag.first;
    // Low byte first, unlike the numbers in the condition, the phrase and the sets, which
    // CmcPutBig writes high byte first.
    out.push_back(static_cast<char>(flag.second & 0xFF));
    out.push_back(static_cast<char>(flag.second >> 8 & 0xFF));
  }
  // Unconditional weights first, on the stack's first value (1); then each group with its test
  // (which stays on the stack); the condition last, its value what the line feed takes.
  std::string condition, code, what;
  bool tested = false;
  for (int pass = 0; pass < 2; ++pass)
    for (const CMC_WEIGHT& w : r.weights) {
      // The first pass takes the weights without a test, the second those with one; within a pass
      // they keep their source order.
      if (w.test.empty() != (pass == 0)) continue;
      if (pass == 1) {
        if (!CmcCompileExpression(w.test, false, &code, &what)) return fail(w.line, what);
        // The test's code goes straight before its group, so its value is on top when the group
        // acts on it.
        condition += code;
        tested = true;
      }
      if (!CmcCompileExpression(w.value, true, &code, &what)) return fail(w.line, what);
      condition += "[" + code;
      if (!w.otherwise.empty()) {
        if (!CmcCompileExpression(w.otherwise, true, &code, &what)) return fail(w.line, what);
        condition += "," + code;
      }
      condition += "]";
    }
  if (r.has_condition) {
    if (!(r.postfix ? CmcCompilePostfix(r.condition, &code, &what)
                    : CmcCompileExpression(r.condition, false, &code, &what)))
      return fail(r.condition_line, what);
    condition += code;
  } else if (tested) {
    // Without a condition of its own the record would be judged by the last weight's test, so a
    // constant 1 is put on top.
    condition += "#";
    CmcPutBig(&condition, 1);
  }
  // A ranged sum holds only while its variable is in the range.
  for (const CMC_ITEM& item : r.items) {
    if (!item.ranged) continue;
    // Adds two tests joined to the condition by '&'. For the range 1..5 they are: variable, # 1,
    // }, & and variable, # 5, {, &. Outside the range the condition becomes false, so no sample
    // without a text is reached.
    for (const auto& [bound, op] : {std::make_pair(item.low, '}'), std::make_pair(item.high, '{')}) {
      condition += 'V';
      CmcPutBig(&condition, static_cast<i32>(item.variable));
      condition += '#';
      CmcPutBig(&condition, bound);
      condition += op;
      condition += '&';
    }
  }
  // The check comes after the range tests are added, since they need stack as well.
  if (!CmcCheckStack(condition, &what))
    return fail(r.has_condition ? r.condition_line : r.line, what);
  out += condition + "\nP";
  const std::string& code_name = demo_language_codes[language];
  for (const CMC_ITEM& item : r.items) {
    i32 number = item.value;
    if (item.kind == CMC_ITEM::KEY || (item.kind == CMC_ITEM::BASE && !item.key.empty())) {
      const auto found = tables.numbers.find(item.key);
      if (found == tables.numbers.end()) return fail(r.say_line, "no speech key " + item.key);
      // A key used alone needs its text in this language. A key used as the base of a sum need not
      // have one, as just the sums are spoken.
      if (item.kind == CMC_ITEM::KEY && !tables.keys[language].count(item.key))
        return fail(r.say_line, "the key " + item.key + " has no text in " + code_name);
      number = found->second + item.value;
    }
    if ((item.kind == CMC_ITEM::BASE || item.kind == CMC_ITEM::NUMBER) &&
        item.variable >= CMT_VARIABLES)
      return fail(r.say_line, "variable " + std::to_string(item.variable) + " is outside 0-336");
    if (item.kind == CMC_ITEM::BASE) {
      if (number < cmc_base_lowest || number > cmc_base_highest)
        return fail(r.say_line, "a base of " + std::to_string(number) + " is outside -9..9949");
      // Each sum the range allows must have a text: "@1099+name:1..3" needs samples 1100, 1101 and
      // 1102. A sum without a range skips the loop and is not checked.
      for (i32 v = item.low; item.ranged && v <= item.high; ++v) {
        const i32 sum = number + v;
        if (!tables.texts[language].count(sum))
          return fail(r.say_line, "sample " + std::to_string(sum) + " (" + std::to_string(number) +
                                      " + " + std::to_string(v) + ") has no text in " + code_name);
        samples->insert(sum);
      }
      // The base as a negative word, then its variable: 1099 is written as -1109, and
      // CmcListScript gets 1099 back by the same sum.
      CmcPutBig(&out, -10 - number);
      CmcPutBig(&out, static_cast<i32>(item.variable));
      continue;
    }
    if (item.kind == CMC_ITEM::NUMBER) {
      // All samples the style can need for its values must have a text, whatever values the
      // variable takes in play.
      for (i32 s : CmcSpokenSamples(item.code)) {
        if (!tables.texts[language].count(s))
          return fail(r.say_line, "sample " + std::to_string(s) + " of style " +
                                      cmc_styles[(item.code - 9950) / 100] + " has no text in " +
                                      code_name);
        samples->insert(s);
      }
      CmcPutBig(&out, -10 - item.code);
      CmcPutBig(&out, static_cast<i32>(item.variable));
      continue;
    }
    // Sample 0 would be read as the end of the phrase, and a negative number as a base.
    if (number < 1 || number > static_cast<i32>(CMT_SAMPLES))
      return fail(r.say_line, "sample " + std::to_string(number) + " is outside 1-1330");
    if (!tables.texts[language].count(number))
      return fail(r.say_line, "sample " + std::to_string(number) + " has no text in " + code_name);
    samples->insert(number);
    CmcPutBig(&out, number);
  }
  CmcPutBig(&out, 0);
  for (const CMC_SET& set : r.sets) {
    if (set.target >= CMT_VARIABLES ||
        (set.variable && static_cast<u32>(set.operand) >= CMT_VARIABLES))
      return fail(set.line,
                  "variable " +
                      std::to_string(set.target >= CMT_VARIABLES ? set.target
                                                                 : static_cast<u32>(set.operand)) +
                      " is outside 0-336");
    // Seven bytes: 'S', the target in two, the operation, 'V' or '#' for the kind of operand, and
    // the operand in two.
    out += 'S';
    CmcPutBig(&out, static_cast<i32>(set.target));
    out.push_back(static_cast<char>(set.op));
    out += set.variable ? 'V' : '#';
    CmcPutBig(&out, set.operand);
  }
  // Four bytes after the letter, low byte first.
  if (r.has_rest) {
    out += 'H';
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<char>(static_cast<u32>(r.rest) >> (8 * i) & 0xFF));
  }
  // Records are found by searching for these marks, so data that happens to spell one would break
  // the script apart. The search for "<RS>" starts at 1 to pass over the record's own mark.
  for (const char* mark : {"<RS>", "<ER>"}) {
    const size_t at = out.find(mark, mark[1] == 'R' ? 1 : 0);
    if (at != std::string::npos)
      return fail(r.line, std::string("the record's bytes hold \"") + mark + "\" at " +
                              std::to_string(at) + " (a constant or a sample forms it)");
  }
  *bytes = out;
  return true;
}

// The sample lists each item of a record can become, in a language.
CMC_PHRASE CmcPhrase(const CMC_RECORD& r, const CMC_TABLES& tables) {
  // -1 stands for no follow-on asked for and none answered. The function runs after CmcAssemble
  // has accepted the record, which is why the lookup of a key cannot fail here.
  CMC_PHRASE phrase{{}, {}, -1, -1, r.line};
  for (const auto& flag : r.flags) {
    if (flag.first == 'F') phrase.follow = flag.second;
    if (flag.first == 'S') phrase.answers = flag.second;
  }
  for (const CMC_ITEM& item : r.items) {
    std::vector<std::vector<i32>> ways;
    i32 number = item.value;
    if (!item.key.empty()) number += tables.numbers.at(item.key);
    if (item.kind == CMC_ITEM::NUMBER) {
      CmcEachSpoken(item.code, [&](const i32* samples, u16 n) {
        if (n) ways.push_back(std::vector<i32>(samples, samples + n));
      });
    } else if (item.kind == CMC_ITEM::BASE) {
      // A sum without a range adds no ways; the length check recognises it by the empty list.
      for (i32 v = item.low; item.ranged && v <= item.high; ++v) ways.push_back({number + v});
    } else {
      ways.push_back({number});
    }
    // Items and their imperial marks are added in pairs, so the same index serves both lists.
    phrase.items.push_back(ways);
    // True from code 10100 - 20 = 10080 on, the lowest that style B can have, so styles B, C and D
    // count as imperial and A, at most 10020, does not.
    phrase.imperial.push_back(item.kind == CMC_ITEM::NUMBER && item.code >= cmc_style_middles[1] - cmc_number_offset);
  }
  return phrase;
}

bool CmcCompileSection(const CMC_SOURCE& source, const std::vector<CMC_RECORD>& all, u32 language,
                       const CMC_TABLES& tables, std::string* script, std::set<i32>* samples,
                       std::vector<CMC_PHRASE>* phrases, std::string* error) {
  // Pointers into the parsed records, which are shared by all languages and not changed here.
  std::vector<const CMC_RECORD*> records;
  for (const CMC_RECORD& r : all)
    if (r.languages & 1u << language) records.push_back(&r);
  if (records.size() > CMT_RECORDS) {
    *error = CmcWhere(source.name, records[CMT_RECORDS]->line) + "more than " +
             std::to_string(CMT_RECORDS) + " records in " + demo_language_codes[language];
    return false;
  }
  // The most samples each record says, and those of the longest follow-on of each number.
  std::map<i32, u32> follow_ons;
  std::vector<u32> counts;
  for (const CMC_RECORD* r : records) {
    u32 n = 0;
    for (const CMC_ITEM& item : r->items) n += CmcItemSamples(item);
    counts.push_back(n);
    // Gathered in a pass of its own, because the record that answers may stand after the one that
    // asks.
    for (const auto& f : r->flags)
      if (f.first == 'S') follow_ons[f.second] = std::max(follow_ons[f.second], n);
  }
  script->clear();
  for (size_t k = 0; k < records.size(); ++k) {
    const CMC_RECORD* r = records[k];
    u32 most = counts[k];
    for (const auto& flag : r->flags) {
      if (flag.first != 'F') continue;
      const auto answer = follow_ons.find(flag.second);
      // The answer must exist in the same language: a follow-on limited to others by its
      // "languages" clause does not count.
      if (answer == follow_ons.end()) {
        *error = CmcWhere(source.name, r->line) + "no record answers follow-on " +
                 std::to_string(flag.second) + " in " + demo_language_codes[language];
        return false;
      }
      most += answer->second;
    }
    // The phrase and its follow-on share the engine's sample list, so the limit applies to their
    // sum: 4 samples with a longest answer of 3 count as 7.
    if (most > CMT_LIST_SAMPLES) {
      *error = CmcWhere(source.name, r->line) + "the phrase says up to " + std::to_string(most) +
               " samples with its follow-on, more than " + std::to_string(CMT_LIST_SAMPLES);
      return false;
    }
    std::string bytes;
    // Must come before CmcPhrase, which relies on the keys having been found.
    if (!CmcAssemble(*r, source.name, language, tables, &bytes, samples, error)) return false;
    *script += bytes;
    phrases->push_back(CmcPhrase(*r, tables));
  }
  *script += "<ER>";
  return true;
}

std::string CmcListSample(i32 sample, const std::map<i32, std::string>& keys) {
  const auto key = keys.find(sample);
  return std::to_string(sample) + (key == keys.end() ? "" : ":" + key->second);
}
}  // namespace

// The union over all values the code can speak; samples shared by many values appear once.
std::set<i32> CmcSpokenSamples(i32 code) {
  std::set<i32> all;
  CmcEachSpoken(code, [&](const i32* samples, u16 n) { all.insert(samples, samples + n); });
  return all;
}

// Clears the result, numbers the keys, and then parses each section once and compiles it for every
// language. After a failure the result may hold the sections done so far.
bool CmcCompile(const CMC_INPUT& input, CMC_COMMENTARY* out, std::string* error) {
  *out = CMC_COMMENTARY{};
  CMC_TABLES tables;
  if (!CmcParseTables(input, &tables, error)) return false;
  // Turned round to go from number to key, for the listing to name the samples.
  for (const auto& key : tables.numbers) out->keys[key.second] = key.first;
  for (u16 s = 0; s < CMT_SECTIONS; ++s) {
    std::vector<CMC_RECORD> records;
    if (!CmcParseSection(input.sections[s], &records, error)) return false;
    for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
      if (!CmcCompileSection(input.sections[s], records, k, tables, &out->languages[k].scripts[s],
                             &out->languages[k].section_samples[s],
                             &out->languages[k].phrases[s], error))
        return false;
  }
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) out->languages[k].texts = tables.texts[k];
  return true;
}

// Works from the finished bytes alone and not from the parsed records, so the listing shows what
// the script really holds. Reads of 16-bit numbers past the end give 0.
std::string CmcListScript(const std::string& script, const std::map<i32, std::string>& keys) {
  std::string list;
  const u8* b = reinterpret_cast<const u8*>(script.data());
  const size_t size = script.size();
  auto big = [&](size_t at) -> i32 {
    return at + 1 < size ? static_cast<i16>(b[at] << 8 | b[at + 1]) : 0;
  };
  // Goes back from the signed value, so that a variable's number is not shown as negative.
  auto unsigned_big = [&](size_t at) -> u32 { return static_cast<u16>(big(at)); };
  size_t at = script.find("<RS>");
  for (u32 record = 0;
       at != std::string::npos && at + 4 <= size && script.compare(at, 4, "<ER>") != 0; ++record) {
    list += "record " + std::to_string(record) + " at " + std::to_string(at) + "\n";
    at += 4;
    std::string flags;
    while (at + 4 <= size && b[at] == 'F') {
      const i32 v = static_cast<i16>(b[at + 2] | b[at + 3] << 8);
      const char* names[] = {"follow ", "followon ", "random "};
      const char* letters = "FSR";
      const char* letter = std::strchr(letters, b[at + 1]);
      flags += (flags.empty() ? "" : ", ") +
               (letter ? std::string(names[letter - letters])
                       : std::string("flag ") + static_cast<char>(b[at + 1]) + " ") +
               std::to_string(v);
      at += 4;
    }
    if (!flags.empty()) list += "  flags      " + flags + "\n";
    std::string condition;
    // The operands are stepped over with their codes, so a byte of 10 inside one, as in the
    // constant 10, does not end the condition.
    while (at < size && b[at] != '\n') {
      const u8 c = b[at++];
      std::string token;
      if (c == '#') {
        token = std::to_string(big(at));
        at += 2;
      } else if (c == 'V') {
        token = CmcVariableName(unsigned_big(at));
        at += 2;
      } else if (c == '@') {
        // The variable's number starts one byte later than for the others, after the 'V' that
        // follows the '@'.
        token = "abs(" + CmcVariableName(unsigned_big(at + 1)) + ")";
        at += 3;
      } else if (c == '~') {
        token = "chance(" + std::to_string(big(at)) + ")";
        at += 2;
      } else {
        static const char* const ops[][2] = {{"!", "not"}, {"&", "and"}, {"|", "or"},
                                             {"^", "!="},  {"{", "<="},  {"}", ">="}};
        token = std::string(1, static_cast<char>(c));
        for (const auto& op : ops)
          if (token == op[0]) token = op[1];
        if (!std::strchr("=<>*+-/[,]!&|^{}", c)) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "?%02X", c);
          token = hex;
        }
      }
      condition += (condition.empty() ? "" : " ") + token;
    }
    list += "  condition  " + condition + "\n";
    ++at;
    std::string say;
    if (at < size && b[at] == 'P') {
      for (++at; at + 1 < size;) {
        const i32 w = big(at);
        at += 2;
        if (w == 0) break;
        std::string item;
        if (w > 0) {
          item = CmcListSample(w, keys);
        } else {
          // Undoes the -10 - code of CmcAssemble: the word -10205 gives the code 10195.
          i32 code = -10 - w;
          // Codes above 10350 are listed as a sum with the base 0.
          if (code > 10350) code = 0;
          const std::string variable = CmcVariableName(unsigned_big(at));
          at += 2;
          if (code < 9950) {
            item = CmcListSample(code, keys) + "+" + variable;
          } else {
            // For 10195, (10195 - 9950) / 100 = 2 is style C and the offset is 10195 - 10200 = -5,
            // listed as "C(name-5)". The min keeps 10350, which would give 4, within the four
            // styles.
            const i32 style = std::min((code - 9950) / 100, 3),
                      offset = code - cmc_style_middles[style];
            // An offset beyond 20 cannot be written in the source form, so the bare code is shown.
            item = offset < -cmc_number_offset || offset > cmc_number_offset
                       ? "number " + std::to_string(code) + "(" + variable + ")"
                       : std::string(1, cmc_styles[style]) + "(" + variable +
                             (offset ? (offset > 0 ? "+" : "") + std::to_string(offset) : "") + ")";
          }
        }
        say += (say.empty() ? "" : " ") + item;
      }
    }
    list += "  say        " + say + "\n";
    static const char* const ops[] = {"?", "=", "+=", "-=", "*=", "/=", "below", "random"};
    // The seven bytes of a set as CmcAssemble writes them; a set cut off by the end of the script
    // is not read.
    while (at + 7 <= size && b[at] == 'S') {
      const u8 op = b[at + 3];
      list +=
          "  set        " + CmcVariableName(unsigned_big(at + 1)) + " " + (op < 8 ? ops[op] : "?") +
          " " +
          (b[at + 4] == 'V' ? CmcVariableName(unsigned_big(at + 5)) : std::to_string(big(at + 5))) +
          "\n";
      at += 7;
    }
    if (at + 5 <= size && b[at] == 'H') {
      const i32 rest = static_cast<i32>(b[at + 1] | b[at + 2] << 8 | b[at + 3] << 16 |
                                        static_cast<u32>(b[at + 4]) << 24);
      list += "  rest       " + std::to_string(rest) + "\n";
    } else {
      list += "  rest       " + std::to_string(CMT_DEFAULT_REST) + " (default)\n";
    }
    // The next record, as the engine finds it.
    size_t next = script.find("<RS>", at), end = script.find("<ER>", at);
    // When a mark is not found, npos is the largest value, so the other one wins; with neither
    // left the loop ends.
    at = std::min(next, end);
  }
  return list;
}
