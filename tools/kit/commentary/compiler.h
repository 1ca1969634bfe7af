// The commentary's script compiler: the six section scripts of each language from one text
// source per section and one table of speech texts per language, with a listing of every
// record decoded from the bytes written.
//
// A section's source is a list of records, a clause a line ("#" starts a comment):
//   record                       begins a record
//   languages ENG GER            only in these languages (all five without it)
//   follow N | followon N | random N
//                                flags, in the order given: the follow-on of number N is said
//                                after this one; this is the follow-on N (said only after
//                                one); variable 336 ("random") gets a value in [0, N)
//   when CONDITION               infix over variables (names of the name table, "v" + number,
//                                "shared_" + slot), constants, abs(VARIABLE), chance(PERCENT),
//                                = != < > <= >=, + - * /, not, and, or, brackets
//   when postfix TOKENS          the condition's stack code itself: constants, variables,
//                                abs(..), chance(..), the operators, and weight groups
//                                "[ EXPRESSION , EXPRESSION ]" in postfix
//   weight EXPRESSION            added to the weight (constants, variables, + - * / =);
//                                32767 and -32768 replace it and end the weighing
//   weight EXPRESSION if CONDITION [else EXPRESSION]
//                                a weight group with its own test
//   say ITEM...                  a speech key; @N, the sample N; KEY+VARIABLE or @N+VARIABLE
//                                (with +K or -K after the base), the sample base + the
//                                variable's value (KEY+VARIABLE:LOW..HIGH: the variable's
//                                values LOW to HIGH, which the record then also tests, and
//                                whose samples must have texts); A(VARIABLE) to D(VARIABLE), with +K or -K
//                                inside up to 20, a spoken number in that style
//   set VARIABLE OP OPERAND      OP = += -= *= /= below (kept when below, else 0) random
//                                (a value in [0, OPERAND)); OPERAND a constant or a variable
//   rest N                       the rest time (20 without it; negative: said once a run)
// A record with no condition holds whenever its weight groups do. A table of speech texts
// (code page 850) holds a line per sample: a key or "@" and a sample number, then the text.
// Each key takes one sample number in every language, the first free from 78 in the order
// the tables name them (English first), outside the number words and the numbers written.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/types.h"
#include "game/commentary/engine.h"
#include "tools/kit/formats/demo.h"

struct CMC_SOURCE {
  std::string name;  // for the refusals, "shotprep.txt"
  std::string text;
};
struct CMC_INPUT {
  CMC_SOURCE sections[CMT_SECTIONS];
  CMC_SOURCE tables[DEMO_LANGUAGES];  // in the order of demo_language_codes
};
// A record as it can be said: for each item the sample lists it can become (none for a sum
// without a range) and whether it is said only in feet and yards, its follow-on flags (-1 for
// none) and its source line.
struct CMC_PHRASE {
  std::vector<std::vector<std::vector<i32>>> items;
  std::vector<bool> imperial;  // each item: a number in feet or yards (styles B to D)
  i32 follow, answers;
  u32 line;
};
struct CMC_LANGUAGE {
  std::string scripts[CMT_SECTIONS];            // the bytes of each section's script
  std::map<i32, std::string> texts;             // sample number -> text, code page 850
  std::set<i32> section_samples[CMT_SECTIONS];  // what each section's records can say
  std::vector<CMC_PHRASE> phrases[CMT_SECTIONS];  // the records in script order
};
struct CMC_COMMENTARY {
  CMC_LANGUAGE languages[DEMO_LANGUAGES];
  std::map<i32, std::string> keys;  // sample number -> key, of the keys the tables name
};
// False with the refusal, which names the source and its line.
bool CmcCompile(const CMC_INPUT& input, CMC_COMMENTARY* out, std::string* error);
// Every record of a script's bytes decoded, a few lines each, naming variables and keys.
std::string CmcListScript(const std::string& script, const std::map<i32, std::string>& keys);
// The samples a spoken-number code can say, over every value.
std::set<i32> CmcSpokenSamples(i32 code);

// The variable of a name; false for none.
bool CmcVariableNumber(const std::string& name, u32* number);
std::string CmcVariableName(u32 number);
