// Writers of the two container formats: concatenated files (an index and a data file) and
// packed directories. Each returns false with the reason when the members cannot be stored so
// that the program finds every one of them.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

struct DEMO_MEMBER {
  std::string name;
  std::string bytes;
};

// Plain layout: the members in the given order under their upper-cased names (distinct, at
// most 254 characters).
bool DemoBuildConcatPlain(const std::vector<DEMO_MEMBER>& members, std::string* index,
                          std::string* data, std::string* error);
// Numbered layout: members named <prefix><number in `digits` digits><extension>, one series per
// extension (at most 4 characters with the dot) in the order the extensions first appear, all
// with the same prefix. Every series covers the numbers from the lowest to the highest given;
// a number a series lacks becomes an empty member. `order` is PAK_ORDER_BY_TYPE or
// PAK_ORDER_BY_NUMBER.
bool DemoBuildConcatNumbered(const std::vector<DEMO_MEMBER>& members, u16 digits, u16 order,
                             std::string* index, std::string* data, std::string* error);
// A packed directory of 8.3 names (distinct without regard to case), members in the given
// order after the directory.
bool DemoBuildPacked(const std::vector<DEMO_MEMBER>& members, std::string* packed,
                     std::string* error);
