// The typewriter text of the demo installation: "TYPEDEMO." + language code in the data folder,
// two sections in each language that use every sign of the grammar (pauses, due times, forced
// line ends), each sentence on a line of its own and due when it is spoken. A section's
// speech is a sample of its own ("TD" + three letters of the section + the language code +
// ".RAW", one speech segment made by espeak-ng); without one the header names the silent
// sample "TYPEDEMO.RAW" (one second of 4-bit codes of 0) and the sentences are due at
// estimated times.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "tools/kit/formats/demo.h"
#include "tools/kit/sound/speech.h"
#include "tools/kit/sound/typewriter.h"

namespace {
struct DEMO_TYPE_SECTION {
  const char* name;
  const char* sentences[DEMO_LANGUAGES][3];
};

const DEMO_TYPE_SECTION demo_type_sections[DEMO_TYPE_SECTIONS] = {
    {"WELCOME",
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

const char* const demo_type_sample = "TYPEDEMO.RAW";
const u32 demo_type_sample_bytes = 11025;  // 22,050 codes: one second
// Silent sections: a sentence lasts about this long for each character.
const u32 demo_type_ms_per_character = 60;
const size_t demo_type_threads = 4;

// The sentences of a section in code page 850.
bool DemoTypeSentences(const DEMO_TYPE_SECTION& section, u32 language,
                       std::vector<std::string>* sentences, std::string* error) {
  sentences->clear();
  for (const char* utf8 : section.sentences[language]) {
    std::string encoded;
    if (!DemoToCodePage850(utf8, &encoded, error)) return false;
    sentences->push_back(encoded);
  }
  return true;
}

// Starts estimated from the sentences' lengths.
DEMO_TYPE_SPEECH DemoSilentSection(const std::vector<std::string>& sentences) {
  DEMO_TYPE_SPEECH silent{demo_type_sample, {}};
  u32 at = 0;
  for (const std::string& s : sentences) {
    silent.starts_ms.push_back(at);
    at += static_cast<u32>(s.size()) * demo_type_ms_per_character + DEMO_SENTENCE_PAUSE_MS;
  }
  return silent;
}

std::string DemoSampleName(u32 section, u32 language) {
  return std::string("TD") + std::string(demo_type_sections[section].name, 3) +
         demo_language_codes[language] + ".RAW";
}

struct DEMO_SPOKEN_SECTION {
  bool done;
  std::string error;
  DEMO_TYPE_SPEECH speech;
  std::string segment;
};

DEMO_SPOKEN_SECTION DemoSpeakSection(u32 section, u32 language) {
  DEMO_SPOKEN_SECTION out{false, "", {DemoSampleName(section, language), {}}, ""};
  std::vector<std::string> sentences;
  DEMO_SPEECH speech;
  if (!DemoTypeSentences(demo_type_sections[section], language, &sentences, &out.error) ||
      !DemoSpeak(sentences, language, &speech, &out.error))
    return out;
  out.done = true;
  out.speech.starts_ms = speech.starts_ms;
  out.segment = speech.segment;
  return out;
}
}  // namespace

bool DemoBuildTypewriterText(u32 language, std::string* bytes, std::string* error,
                             const DEMO_TYPE_SPEECH* spoken) {
  bytes->clear();
  for (u32 k = 0; k < DEMO_TYPE_SECTIONS; ++k) {
    std::vector<std::string> sentences;
    if (!DemoTypeSentences(demo_type_sections[k], language, &sentences, error)) return false;
    const DEMO_TYPE_SPEECH speech = spoken ? spoken[k] : DemoSilentSection(sentences);
    *bytes += std::string("[") + demo_type_sections[k].name + "] " + speech.sample + "\r\n";
    for (size_t s = 0; s < sentences.size(); ++s) {
      // Each sentence after the first is due when it is spoken; the last begins a line.
      if (s + 1 == sentences.size()) *bytes += "\\";
      if (s > 0 && s < speech.starts_ms.size())
        *bytes += "#" + std::to_string(speech.starts_ms[s]) + "#";
      *bytes += sentences[s] + "\r\n";
    }
  }
  return true;
}

bool DemoWriteTypewriterText(const DEMO_TARGET& target) {
  // Quick installations speak English only. The sections are spoken by a few threads.
  const u32 languages = target.quick ? 1u : u32{DEMO_LANGUAGES};
  std::vector<DEMO_SPOKEN_SECTION> spoken(languages * DEMO_TYPE_SECTIONS);
  std::atomic<u32> next{0};
  auto work = [&] {
    for (u32 job; (job = next++) < spoken.size();)
      spoken[job] = DemoSpeakSection(job % DEMO_TYPE_SECTIONS, job / DEMO_TYPE_SECTIONS);
  };
  std::vector<std::thread> threads(std::min<size_t>(spoken.size(), demo_type_threads));
  for (std::thread& t : threads) t = std::thread(work);
  for (std::thread& t : threads) t.join();
  const std::string data = target.program + "/DATA/";
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    DEMO_TYPE_SPEECH speech[DEMO_TYPE_SECTIONS];
    for (u32 k = 0; language < languages && k < DEMO_TYPE_SECTIONS; ++k) {
      const DEMO_SPOKEN_SECTION& s = spoken[language * DEMO_TYPE_SECTIONS + k];
      if (!s.done) {
        std::fprintf(stderr, "verdant-data: %s\n", s.error.c_str());
        return false;
      }
      if (!DemoWriteFile(data + s.speech.sample, s.segment)) return false;
      speech[k] = s.speech;
    }
    std::string bytes, error;
    if (!DemoBuildTypewriterText(language, &bytes, &error,
                                 language < languages ? speech : nullptr) ||
        !DemoWriteFile(data + "TYPEDEMO." + demo_language_codes[language], bytes))
      return false;
  }
  return DemoWriteFile(data + demo_type_sample, std::string(demo_type_sample_bytes, '\0'));
}
