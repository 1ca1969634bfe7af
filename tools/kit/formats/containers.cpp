// Concatenated files and packed directories, laid out as the program's readers expect them.
#include "tools/kit/formats/containers.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "core/packfile.h"
#include "tools/kit/formats/demo.h"

namespace {
// Builds the containers as strings in memory, leaving the writing of files to the caller. Both
// concatenated writers check and upper-case the names, make a type table and a list of pointers in
// file order, and pass them to DemoBuildIndex, which joins the bytes and records the offsets.
// DemoBuildPacked makes its directory and data side by side, since its offsets count from the
// start of the one file. The pointers refer to the caller's members, which must stay unchanged
// during the call.
const size_t DEMO_MAX_DATA = 0x7FFFFFFF;  // the readers hand offsets out as i32
const u32 DEMO_MAX_SERIES = 100000;       // members of one numbered series
// Nine digits reach 999999999, which still fits u32.
const u32 DEMO_MAX_DIGITS = 9;

std::string DemoUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A type entry: name, extension, digit count and series length.
std::string DemoTypeEntry(const std::string& name, const std::string& extension, u32 digits,
                          u32 count) {
  // The entry starts as zeros and each replace keeps its length, so the callers must have checked
  // that the name and extension are shorter than their fields; the zeros left over end the text.
  std::string entry(PAK_TYPE_ENTRY_SIZE, '\0');
  entry.replace(0, name.size(), name);
  entry.replace(PAK_EXTENSION_OFFSET, extension.size(), extension);
  std::string numbers;
  DemoPut16(&numbers, digits);
  DemoPut32(&numbers, count);
  entry.replace(PAK_DIGITS_OFFSET, numbers.size(), numbers);
  return entry;
}

// The index and the data file of members in file order.
bool DemoBuildIndex(u16 layout, u16 types, u16 order, const std::string& type_table,
                    const std::vector<const std::string*>& members, std::string* index,
                    std::string* data, std::string* error) {
  index->clear();
  data->clear();
  DemoPut16(index, PAK_MAGIC);
  DemoPut32(index, static_cast<u32>(members.size()));
  DemoPut16(index, layout);
  DemoPut16(index, types);
  DemoPut16(index, order);
  *index += type_table;
  for (const std::string* bytes : members) {
    // Subtracting from the limit avoids overflow in the sum; data never exceeds the limit, so the
    // difference cannot wrap.
    if (bytes->size() > DEMO_MAX_DATA - data->size()) {
      *error = "the data file would exceed 2 GB";
      return false;
    }
    *data += *bytes;
    // Stores where each member ends, which is where the next begins; the first begins at 0. Sizes
    // 3, 0 and 5 give 3, 3 and 8, so an empty member repeats the offset before it.
    DemoPut32(index, static_cast<u32>(data->size()));
  }
  return true;
}
}  // namespace

bool DemoBuildConcatPlain(const std::vector<DEMO_MEMBER>& members, std::string* index,
                          std::string* data, std::string* error) {
  if (members.empty()) {
    *error = "no members";
    return false;
  }
  std::set<std::string> names;
  std::string table;
  std::vector<const std::string*> order;
  for (const DEMO_MEMBER& m : members) {
    std::string name = DemoUpper(m.name);
    if (name.empty() || name.size() >= PAK_NAME_SIZE || name.find('\0') != std::string::npos) {
      *error = "member name '" + m.name + "' is empty or longer than 254 characters";
      return false;
    }
    // Compares upper-cased names, so "a.tga" and "A.TGA" count as the same member.
    if (!names.insert(name).second) {
      *error = "member name '" + m.name + "' is given twice";
      return false;
    }
    table += DemoTypeEntry(name, "", 0, 0);
    order.push_back(&m.bytes);
  }
  // Each member has its own type entry here, in the same order as its offset.
  return DemoBuildIndex(PAK_LAYOUT_PLAIN, 0, 0, table, order, index, data, error);
}

bool DemoBuildConcatNumbered(const std::vector<DEMO_MEMBER>& members, u16 digits, u16 order,
                             std::string* index, std::string* data, std::string* error) {
  if (members.empty() || digits < 1 || digits > DEMO_MAX_DIGITS ||
      (order != PAK_ORDER_BY_TYPE && order != PAK_ORDER_BY_NUMBER)) {
    *error =
        members.empty() ? "no members" : "a digit count of 1 to 9 and a known order are needed";
    return false;
  }
  std::vector<std::string> extensions;
  std::map<std::pair<size_t, u32>, const std::string*> found;  // (type, number)
  std::string prefix;
  u32 lowest = 0xFFFFFFFF, highest = 0;
  for (const DEMO_MEMBER& m : members) {
    std::string name = DemoUpper(m.name);
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(name.rfind('.'));
    // The length test must come first, as it keeps base.end() - digits inside the string.
    bool numbered =
        base.size() >= digits && base.size() < PAK_NAME_SIZE &&
        std::all_of(base.end() - digits, base.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (extension.empty() || extension.size() >= PAK_EXTENSION_SIZE || !numbered) {
      *error = "member name '" + m.name + "' is not a name ending in " + std::to_string(digits) +
               " digits with an extension of at most 3 characters";
      return false;
    }
    // With 2 digits, "TREE07.TGA" splits into prefix "TREE", number 7 and extension ".TGA".
    std::string own_prefix = base.substr(0, base.size() - digits);
    // An empty map marks the first member, whose prefix all the others must match.
    if (found.empty()) prefix = own_prefix;
    if (own_prefix != prefix) {
      *error = "member name '" + m.name + "' does not begin with '" + prefix + "'";
      return false;
    }
    size_t type = 0;
    while (type < extensions.size() && extensions[type] != extension) ++type;
    if (type == extensions.size()) extensions.push_back(extension);
    u32 number = static_cast<u32>(std::stoul(base.substr(base.size() - digits)));
    if (!found.emplace(std::make_pair(type, number), &m.bytes).second) {
      *error = "member name '" + m.name + "' is given twice";
      return false;
    }
    lowest = std::min(lowest, number);
    highest = std::max(highest, number);
  }
  // There is at least one member here, so highest is not below lowest. Numbers 7 and 10 alone give
  // a count of 4, with 8 and 9 stored empty.
  u32 count = highest - lowest + 1;
  if (count > DEMO_MAX_SERIES || extensions.size() > 0xFFFF) {
    *error = "the numbers or the extensions span too wide a range";
    return false;
  }

  char first[16];
  // Pads with zeros to the digit count, as the type entry names the series by its first member: 7
  // with 3 digits gives "007".
  std::snprintf(first, sizeof first, "%0*u", static_cast<int>(digits), lowest);
  std::string table;
  for (const std::string& extension : extensions)
    table += DemoTypeEntry(prefix + first, extension, digits, count);
  // Stands in for absent numbers; it must outlive file_order, which holds its address.
  const std::string none;
  auto member = [&](size_t type, u32 n) {
    auto at = found.find({type, lowest + n});
    return at == found.end() ? &none : at->second;
  };
  std::vector<const std::string*> file_order;
  u32 types = static_cast<u32>(extensions.size());
  // Walks every slot of the type and number grid. With 2 types and 3 numbers, slot 4 is type 1,
  // second number, when ordered by type, but type 0, third number, when ordered by number.
  for (u32 i = 0; i < types * count; ++i)
    file_order.push_back(order == PAK_ORDER_BY_TYPE ? member(i / count, i % count)
                                                    : member(i % types, i / types));
  return DemoBuildIndex(PAK_LAYOUT_NUMBERED, static_cast<u16>(types), order, table, file_order,
                        index, data, error);
}

bool DemoBuildPacked(const std::vector<DEMO_MEMBER>& members, std::string* packed,
                     std::string* error) {
  std::set<std::string> names;
  std::string directory(PAK_PACKED_COUNT_OFFSET, '\0');
  DemoPut32(&directory, static_cast<u32>(members.size()));
  directory.append(PAK_PACKED_DIRECTORY - directory.size(), '\0');
  std::string data;
  // Leaves room for one entry more than there are members, the closing one, so the offsets are
  // final before any data is added.
  size_t start = PAK_PACKED_DIRECTORY + (members.size() + 1) * PAK_PACKED_ENTRY_SIZE;
  for (const DEMO_MEMBER& m : members) {
    char name[12];
    // A non-null result is the reason for refusal, used below as a format that takes the member's
    // name.
    const char* fault = PakPackName(name, m.name.c_str());
    if (fault || m.name.find('\0') != std::string::npos) {
      char text[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      std::snprintf(text, sizeof text, fault ? fault : "Filename '%s' holds a NUL", m.name.c_str());
#pragma GCC diagnostic pop
      *error = text;
      return false;
    }
    // Tests the packed form of the name, so spellings that pack alike are refused.
    if (!names.insert(name).second) {
      *error = "member name '" + m.name + "' is given twice";
      return false;
    }
    if (m.bytes.size() > DEMO_MAX_DATA - start - data.size()) {
      *error = "the packed file would exceed 2 GB";
      return false;
    }
    directory.append(name, 11);
    directory += '\0';
    DemoPut32(&directory, static_cast<u32>(start + data.size()));
    data += m.bytes;
  }
  // The closing entry has a blank name and the end of the file as its offset, so the last member's
  // size can be found like the others'. Without members it is the only entry.
  directory.append(12, '\0');
  DemoPut32(&directory, static_cast<u32>(start + data.size()));
  *packed = directory + data;
  return true;
}
