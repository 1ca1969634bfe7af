// The typewriter text of the demo installation: "TYPEDEMO." + language code in the data folder,
// two sections in each language that use every sign of the grammar (pauses, due times, forced
// line ends), each sentence on a line of its own and due when it is spoken. A section's
// speech is a sample of its own ("TD" + three letters of the section + the language code +
// ".RAW", one speech segment made by espeak-ng); without one the header names the silent
// sample "TYPEDEMO.RAW" (one second of 4-bit codes of 0) and the sentences are due at
// estimated times. The professional's first lines in the lessons folders are made the same way.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "core/settings.h"
#include "gfx/font.h"
#include "gfx/toolkit/typewriter.h"
#include "screens/lessons/scripts.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/sound/lesson_lines.h"
#include "tools/kit/sound/speech.h"
#include "tools/kit/sound/typewriter.h"

namespace {

const DEMO_TYPE_SECTION demo_type_sections[DEMO_TYPE_SECTIONS] = {
    {"WELCOME",
     nullptr,
     {{"Welcome to the practice ground.", "Take a few swings before you walk to the tee.",
       "Good luck!"},
      {"Willkommen auf dem Übungsgelände.",
       "Machen Sie ein paar Schwünge, bevor Sie zum Abschlag gehen.", "Viel Glück!"},
      {"Bienvenue au practice.", "Faites quelques swings avant d'aller au départ.",
       "Bonne chance !"},
      {"Bienvenido al campo de prácticas.", "Haga unos cuantos swings antes de ir al tee.",
       "¡Buena suerte!"},
      {"Benvenuti al campo pratica.", "Fate qualche swing prima di andare al tee.",
       "Buona fortuna!"}}},
    {"PUTTING",
     nullptr,
     {{"On the green the bar shows a scale: ~each notch is a step of two metres.",
       "Read the slope first.", "Then strike the ball smoothly."},
      {"Auf dem Grün zeigt der Balken eine Skala: ~jede Kerbe ist ein Schritt von zwei Metern.",
       "Lesen Sie zuerst das Gefälle.", "Dann schlagen Sie den Ball ruhig."},
      {"Sur le green la barre montre une échelle : ~chaque cran vaut deux mètres.",
       "Lisez d'abord la pente.", "Puis frappez la balle en douceur."},
      {"En el green la barra muestra una escala: ~cada marca es un paso de dos metros.",
       "Lea primero la pendiente.", "Luego golpee la bola con suavidad."},
      {"Sul green la barra mostra una scala: ~ogni tacca è un passo di due metri.",
       "Leggete prima la pendenza.", "Poi colpite la palla con dolcezza."}}},
};

const DEMO_TYPE_SET demo_type_demo{demo_type_sections, DEMO_TYPE_SECTIONS, "TYPEDEMO.RAW", true,
                                   nullptr};

const u32 demo_type_sample_bytes = 11025;  // 22,050 codes: one second
// Silent sections: a sentence lasts about this long for each character.
const u32 demo_type_ms_per_character = 60;
const size_t demo_type_threads = 4;

// The sentences of a section in code page 850.
bool DemoTypeSentences(const DEMO_TYPE_SECTION& section, u32 language,
                       std::vector<std::string>* sentences, std::string* error) {
  sentences->clear();
  for (const char* utf8 : section.sentences[language]) {
    if (!utf8) break;
    std::string encoded;
    if (!DemoToCodePage850(utf8, &encoded, error)) return false;
    sentences->push_back(encoded);
  }
  return true;
}

// Starts estimated from the sentences' lengths.
DEMO_TYPE_SPEECH DemoSilentSection(const DEMO_TYPE_SET& set,
                                   const std::vector<std::string>& sentences) {
  DEMO_TYPE_SPEECH silent{set.silent, {}};
  u32 at = 0;
  for (const std::string& s : sentences) {
    silent.starts_ms.push_back(at);
    at += static_cast<u32>(s.size()) * demo_type_ms_per_character + DEMO_SENTENCE_PAUSE_MS;
  }
  return silent;
}

// The demo's samples carry three letters of the section and the language code; a lessons
// folder's samples are named by their section alone (or the set's prefix and the section's
// name), the folder giving the language.
std::string DemoSampleName(const DEMO_TYPE_SET& set, const DEMO_TYPE_SECTION& section,
                           u32 language) {
  if (section.sample) return section.sample;
  if (set.prefix) return set.prefix + std::string(section.name) + ".RAW";
  return std::string("TD") + std::string(section.name, 3) + demo_language_codes[language] + ".RAW";
}

struct DEMO_SPOKEN_SECTION {
  bool done;
  std::string error;
  DEMO_TYPE_SPEECH speech;
  std::string segment;
};

DEMO_SPOKEN_SECTION DemoSpeakSection(const DEMO_TYPE_SET& set, const DEMO_TYPE_SECTION& section,
                                     u32 language) {
  DEMO_SPOKEN_SECTION out{false, "", {DemoSampleName(set, section, language), {}}, ""};
  std::vector<std::string> sentences;
  DEMO_SPEECH speech;
  if (!DemoTypeSentences(section, language, &sentences, &out.error) ||
      !DemoSpeak(sentences, language, &speech, &out.error))
    return out;
  out.done = true;
  out.speech.starts_ms = speech.starts_ms;
  out.segment = speech.segment;
  return out;
}

// Every section of a set spoken in the first languages (by a few threads), language after
// language; false naming the first that fails.
bool DemoSpeakSet(const DEMO_TYPE_SET& set, u32 languages,
                  std::vector<DEMO_SPOKEN_SECTION>* spoken) {
  spoken->assign(languages * set.count, DEMO_SPOKEN_SECTION{});
  std::atomic<u32> next{0};
  auto work = [&] {
    for (u32 job; (job = next++) < spoken->size();)
      (*spoken)[job] = DemoSpeakSection(set, set.sections[job % set.count], job / set.count);
  };
  std::vector<std::thread> threads(std::min<size_t>(spoken->size(), demo_type_threads));
  for (std::thread& t : threads) t = std::thread(work);
  for (std::thread& t : threads) t.join();
  for (const DEMO_SPOKEN_SECTION& s : *spoken)
    if (!s.done) {
      std::fprintf(stderr, "verdant-data: %s\n", s.error.c_str());
      return false;
    }
  return true;
}

bool DemoBuildTypeText(const DEMO_TYPE_SET& set, u32 language, std::string* bytes,
                       std::string* error, const DEMO_TYPE_SPEECH* spoken) {
  bytes->clear();
  for (u32 k = 0; k < set.count; ++k) {
    std::vector<std::string> sentences;
    if (!DemoTypeSentences(set.sections[k], language, &sentences, error)) return false;
    const DEMO_TYPE_SPEECH speech = spoken ? spoken[k] : DemoSilentSection(set, sentences);
    *bytes += std::string("[") + set.sections[k].name + "] " + speech.sample + "\r\n";
    for (size_t s = 0; s < sentences.size(); ++s) {
      // Each sentence after the first is due when it is spoken; the last begins a line.
      if (set.paced && s + 1 == sentences.size()) *bytes += "\\";
      if (set.paced && s > 0 && s < speech.starts_ms.size())
        *bytes += "#" + std::to_string(speech.starts_ms[s]) + "#";
      *bytes += sentences[s] + "\r\n";
    }
  }
  return true;
}

// The speech of one spoken language's sections, written into a folder.
bool DemoWriteSpoken(const std::string& folder, const DEMO_SPOKEN_SECTION* spoken, u32 count,
                     DEMO_TYPE_SPEECH* speech) {
  for (u32 k = 0; k < count; ++k) {
    if (!DemoWriteFile(folder + spoken[k].speech.sample, spoken[k].segment)) return false;
    speech[k] = spoken[k].speech;
  }
  return true;
}
}  // namespace

bool DemoBuildTypewriterText(u32 language, std::string* bytes, std::string* error,
                             const DEMO_TYPE_SPEECH* spoken) {
  return DemoBuildTypeText(demo_type_demo, language, bytes, error, spoken);
}

bool DemoWriteTypewriterText(const DEMO_TARGET& target) {
  // Quick installations speak English only.
  const u32 languages = target.quick ? 1u : u32{DEMO_LANGUAGES};
  std::vector<DEMO_SPOKEN_SECTION> spoken;
  if (!DemoSpeakSet(demo_type_demo, languages, &spoken)) return false;
  const std::string data = target.program + "/DATA/";
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    DEMO_TYPE_SPEECH speech[DEMO_TYPE_SECTIONS];
    const bool said = language < languages;
    std::string bytes, error;
    if ((said && !DemoWriteSpoken(data, &spoken[language * DEMO_TYPE_SECTIONS], DEMO_TYPE_SECTIONS,
                                  speech)) ||
        !DemoBuildTypewriterText(language, &bytes, &error, said ? speech : nullptr) ||
        !DemoWriteFile(data + "TYPEDEMO." + demo_language_codes[language], bytes))
      return false;
  }
  return DemoWriteFile(data + demo_type_demo.silent, std::string(demo_type_sample_bytes, '\0'));
}

std::vector<DEMO_LESSON_LINE_NAME> DemoLessonLineNames() {
  std::vector<DEMO_LESSON_LINE_NAME> names;
  auto add = [&](const LESSON_SCRIPT_ROW& row) {
    if (row.opcode != LES_OP_SAY && row.opcode != LES_OP_VIDEO) return;
    auto known = std::find_if(names.begin(), names.end(),
                              [&](const DEMO_LESSON_LINE_NAME& n) { return n.name == row.name; });
    if (known == names.end()) known = names.insert(names.end(), {row.name, false, false});
    (row.opcode == LES_OP_VIDEO ? known->video : known->spoken) = true;
  };
  add(LES_INTRO_ROW);
  add(LES_HANDED_ROW);
  for (u8 script = 0; script < LES_SCRIPT_COUNT; ++script)
    for (const LESSON_SCRIPT_ROW* row = LesScriptRows(static_cast<LES_SCRIPT>(script));
         row->opcode != LES_OP_END; ++row)
      add(*row);
  return names;
}

namespace {
// The sections of the lines the scripts name, each sample named after its section unless the
// table names one; false naming a line without a text.
struct DEMO_LESSON_SET {
  std::vector<DEMO_TYPE_SECTION> sections;
  std::deque<std::string> samples;
  DEMO_TYPE_SET set;
};
bool DemoLessonSet(DEMO_LESSON_SET* out, std::string* error) {
  for (const DEMO_LESSON_LINE_NAME& n : DemoLessonLineNames()) {
    const DEMO_TYPE_SECTION* end = demo_lesson_lines + demo_lesson_line_count;
    const DEMO_TYPE_SECTION* line = std::find_if(
        demo_lesson_lines, end, [&](const DEMO_TYPE_SECTION& l) { return n.name == l.name; });
    if (line == end) {
      *error = "the lesson line " + n.name + " has no text";
      return false;
    }
    DEMO_TYPE_SECTION section = *line;
    if (!section.sample) section.sample = out->samples.emplace_back(n.name + ".RAW").c_str();
    out->sections.push_back(section);
  }
  out->set = {out->sections.data(), static_cast<u32>(out->sections.size()), DEMO_LESSON_SILENCE,
              true, nullptr};
  return true;
}
}  // namespace

std::string DemoLessonFolder(const DEMO_TARGET& target, u32 folder) {
  return target.disc + "/VERDANT/LESSONS/" + demo_language_folders[folder] + "/";
}

bool DemoWriteFolderTexts(const DEMO_TARGET& target, const DEMO_TYPE_SET& set, const char* stem) {
  // Each folder's samples speak its language; quick installations speak English only, the
  // other folders naming the silent sample.
  const u32 languages = target.quick ? 1u : u32{DEMO_LANGUAGES};
  std::vector<DEMO_SPOKEN_SECTION> spoken;
  if (!DemoSpeakSet(set, languages, &spoken)) return false;
  for (u32 folder = 0; folder < DEMO_LANGUAGES; ++folder) {
    const std::string path = DemoLessonFolder(target, folder);
    std::vector<DEMO_TYPE_SPEECH> speech(set.count);
    const bool said = folder < languages;
    if (said ? !DemoWriteSpoken(path, &spoken[folder * set.count], set.count, speech.data())
             : !DemoWriteFile(path + set.silent, std::string(demo_type_sample_bytes, '\0')))
      return false;
    // Every text language typed over this folder's speech.
    for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
      std::string bytes, error;
      if (!DemoBuildTypeText(set, language, &bytes, &error, said ? speech.data() : nullptr) ||
          !DemoWriteFile(path + stem + "." + demo_language_codes[language], bytes)) {
        std::fprintf(stderr, "verdant-data: %s.%s: %s\n", stem, demo_language_codes[language],
                     error.c_str());
        return false;
      }
    }
  }
  return true;
}

bool DemoWriteLessonTexts(const DEMO_TARGET& target) {
  const auto began = std::chrono::steady_clock::now();
  DEMO_LESSON_SET lessons;
  std::string error;
  if (!DemoLessonSet(&lessons, &error)) {
    std::fprintf(stderr, "verdant-data: %s\n", error.c_str());
    return false;
  }
  if (!DemoWriteFolderTexts(target, lessons.set, "Ardley")) return false;
  std::printf("Lesson texts: %u sections in %u folders, spoken in %u, in %.1f s\n",
              lessons.set.count, u32{DEMO_LANGUAGES}, target.quick ? 1u : u32{DEMO_LANGUAGES},
              std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count());
  return true;
}

namespace {
// The sections of a typewriter file: name, sample and the lines of the body.
struct DEMO_READ_SECTION {
  std::string sample;
  std::vector<std::string> lines;
};
std::map<std::string, DEMO_READ_SECTION> DemoReadSections(const std::string& bytes) {
  std::map<std::string, DEMO_READ_SECTION> sections;
  DEMO_READ_SECTION* current = nullptr;
  std::stringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t close = line.find(']');
    if (!line.empty() && line[0] == '[' && close != std::string::npos) {
      const size_t sample = line.find_first_not_of(' ', close + 1);
      current = &sections[line.substr(1, close - 1)];
      current->sample = sample == std::string::npos ? "" : line.substr(sample);
    } else if (current) {
      current->lines.push_back(line);
    }
  }
  return sections;
}

// What is wrong with a section against the typewriter's limits and its folder, or empty.
std::string DemoSectionFault(const DEMO_READ_SECTION& section, const std::string& folder,
                             u16 word_limit) {
  size_t characters = 0;
  for (const std::string& line : section.lines) {
    characters += line.size() + 2;
    if (line.size() > DEMO_TYPE_LINE_LIMIT)
      return "a line of " + std::to_string(line.size()) + " characters";
    // The words as typed: the due times ("#ms#") are not, every sign of a break ends a word.
    std::string word;
    bool due = false;
    for (char c : line + " ") {
      if (c == '#') {
        due = !due;
      } else if (!due && std::strchr(" -\\~", c) == nullptr) {
        word += c;
        continue;
      }
      u16 width = 0, height = 0;
      if (!word.empty() && (FntMeasureText(word.c_str(), &width, &height) != 0 ||
                            width >= word_limit))
        return "the word \"" + DemoCodePage850ToUtf8(word) + "\" is " + std::to_string(width) +
               " pixels wide, the limit " + std::to_string(word_limit);
      word.clear();
    }
  }
  if (characters > DEMO_TYPE_SECTION_LIMIT)
    return std::to_string(characters) + " characters, over " +
           std::to_string(DEMO_TYPE_SECTION_LIMIT);
  if (section.sample.empty() || !std::filesystem::exists(folder + section.sample))
    return "its sample \"" + section.sample + "\" is missing";
  return "";
}
}  // namespace

void DemoCheckLessonFolders(const std::string& lessons, std::vector<std::string>* failures) {
  const u16 font = FntGetCurrentFont();
  FntSelectFont(TYP_FONT);
  const std::vector<DEMO_LESSON_LINE_NAME> names = DemoLessonLineNames();
  for (u32 folder = 0; folder < DEMO_LANGUAGES; ++folder)
    for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
      const std::string path = lessons + demo_language_folders[folder] + "/";
      const std::string file =
          demo_language_folders[folder] + std::string("/Ardley.") + demo_language_codes[language];
      std::string bytes;
      if (!DemoReadFile(lessons + file, &bytes)) {
        failures->push_back(file + " cannot be read");
        continue;
      }
      const auto sections = DemoReadSections(bytes);
      for (const DEMO_LESSON_LINE_NAME& n : names) {
        const auto found = sections.find(n.name);
        const std::string fault =
            found == sections.end()
                ? "no section"
                : DemoSectionFault(found->second, path,
                                   n.spoken ? DEMO_SPOKEN_WORD_LIMIT : DEMO_VIDEO_WORD_LIMIT);
        if (!fault.empty()) failures->push_back(file + " [" + n.name + "]: " + fault);
      }
    }
  FntSelectFont(font);
}

bool DemoCheckLessonTexts(const DEMO_TARGET& target) {
  const auto began = std::chrono::steady_clock::now();
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  if (FntLoadFonts() != 0) {
    std::fprintf(stderr, "verdant-data: the lesson texts: the fonts cannot be loaded\n");
    return false;
  }
  std::vector<std::string> failures;
  DemoCheckLessonFolders(target.disc + "/VERDANT/LESSONS/", &failures);
  for (u16 font = 0; font < 16; ++font) FntFreeFont(font);
  for (const std::string& f : failures)
    std::fprintf(stderr, "verdant-data: the lesson texts: %s\n", f.c_str());
  std::printf("Lesson texts: checked in %.1f s\n",
              std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count());
  return failures.empty();
}
