// The typewriter text of the demo installation: "TYPEDEMO." + language code in the data folder,
// two sections in each language that use every sign of the grammar (pauses, due times, forced
// line ends), each sentence on a line of its own and due when it is spoken. A section's
// speech is a sample of its own ("TD" + three letters of the section + the language code +
// ".RAW", one speech segment made by espeak-ng); without one the header names the silent
// sample "TYPEDEMO.RAW" (one second of 4-bit codes of 0) and the sentences are due at
// estimated times. The professional's first lines in the lessons folders are made the same way.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "tools/kit/formats/demo.h"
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

// The professional's first lines: his welcome under the intro clip and his question of the hand
// under the hand's clip.
const DEMO_TYPE_SECTION demo_lesson_sections[DEMO_LESSON_SECTIONS] = {
    {"NEWINTRO",
     "INTRO.RAW",
     {{"Hello, I'm Ardley, and welcome to my lesson ground.",
       "Here we will learn the mouse swing together, step by step.",
       "Watch the golfer on the tee: soon that will be you."},
      {"Hallo, ich bin Ardley, willkommen auf meinem Übungsplatz.",
       "Hier lernen wir gemeinsam den Mausschwung, Schritt für Schritt.",
       "Sehen Sie den Golfer am Abschlag: Bald sind das Sie."},
      {"Bonjour, je suis Ardley, bienvenue sur mon terrain d'entraînement.",
       "Ici, nous apprendrons ensemble le swing à la souris, pas à pas.",
       "Regardez le golfeur au départ : bientôt, ce sera vous."},
      {"Hola, soy Ardley, bienvenido a mi campo de prácticas.",
       "Aquí aprenderemos juntos el swing con el ratón, paso a paso.",
       "Mire al golfista en el tee: pronto será usted."},
      {"Ciao, sono Ardley, benvenuti sul mio campo pratica.",
       "Qui impareremo insieme lo swing con il mouse, passo dopo passo.",
       "Guardate il golfista sul tee: presto sarete voi."}}},
    {"NEWHANDED",
     "HANDED.RAW",
     {{"Before we start, I need to know one thing.", "Do you play right-handed or left-handed?",
       "Click the button below that suits you."},
      {"Bevor wir anfangen, muss ich eines wissen.", "Spielen Sie rechtshändig oder linkshändig?",
       "Klicken Sie unten auf den passenden Knopf."},
      {"Avant de commencer, j'ai besoin de savoir une chose.",
       "Jouez-vous en droitier ou en gaucher ?",
       "Cliquez ci-dessous sur le bouton qui vous convient."},
      {"Antes de empezar, necesito saber una cosa.", "¿Juega usted con la derecha o con la izquierda?",
       "Haga clic abajo en el botón que le corresponda."},
      {"Prima di cominciare, devo sapere una cosa.", "Giocate con la destra o con la sinistra?",
       "Cliccate qui sotto sul pulsante giusto per voi."}}},
};

const DEMO_TYPE_SET demo_type_demo{demo_type_sections, DEMO_TYPE_SECTIONS, "TYPEDEMO.RAW", true,
                                   nullptr};
const DEMO_TYPE_SET demo_type_lessons{demo_lesson_sections, DEMO_LESSON_SECTIONS,
                                      DEMO_LESSON_SILENCE, true, nullptr};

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

bool DemoBuildLessonText(u32 language, std::string* bytes, std::string* error,
                         const DEMO_TYPE_SPEECH* spoken) {
  return DemoBuildTypeText(demo_type_lessons, language, bytes, error, spoken);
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

std::string DemoLessonFolder(const DEMO_TARGET& target, u32 folder) {
  return target.disc + "/VERDANT/LESSONS/" + demo_language_folders[folder] + "/";
}

bool DemoWriteLessonTexts(const DEMO_TARGET& target) {
  return DemoWriteFolderTexts(target, demo_type_lessons, "Ardley");
}
