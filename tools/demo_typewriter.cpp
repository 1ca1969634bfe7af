// The typewriter text of the demo installation: "TYPEDEMO." + language code in the data folder,
// two sections in each language that use every sign of the grammar (pauses, due times, forced
// line ends), and the silent speech sample "TYPEDEMO.RAW" (one second of 4-bit codes of 0)
// that their headers name.
#include "tools/demo.h"

namespace {
struct DEMO_TYPE_SECTION {
  const char* name;
  const char* lines[DEMO_LANGUAGES][2];
};

const DEMO_TYPE_SECTION demo_type_sections[] = {
    {"WELCOME",
     {{"Welcome to the practice ground. ~Take a few swings", "#2500#before you walk to the tee.\\Good luck!"},
      {"Willkommen auf dem Übungsgelände. ~Machen Sie ein paar Schwünge,",
       "#2500#bevor Sie zum Abschlag gehen.\\Viel Glück!"},
      {"Bienvenue au practice. ~Faites quelques swings", "#2500#avant d'aller au départ.\\Bonne chance !"},
      {"Bienvenido al campo de prácticas. ~Haga unos cuantos swings",
       "#2500#antes de ir al tee.\\¡Buena suerte!"},
      {"Benvenuti al campo pratica. ~Fate qualche swing", "#2500#prima di andare al tee.\\Buona fortuna!"}}},
    {"PUTTING",
     {{"On the green the bar shows a scale: ~each notch is a step", "of two metres.\\Read the slope first."},
      {"Auf dem Grün zeigt der Balken eine Skala: ~jede Kerbe ist ein Schritt",
       "von zwei Metern.\\Lesen Sie zuerst das Gefälle."},
      {"Sur le green la barre montre une échelle : ~chaque cran vaut",
       "deux mètres.\\Lisez d'abord la pente."},
      {"En el green la barra muestra una escala: ~cada marca es un paso",
       "de dos metros.\\Lea primero la pendiente."},
      {"Sul green la barra mostra una scala: ~ogni tacca è un passo",
       "di due metri.\\Leggete prima la pendenza."}}},
};

const char* const demo_type_sample = "TYPEDEMO.RAW";
const u32 demo_type_sample_bytes = 11025;  // 22,050 codes: one second
}  // namespace

bool DemoBuildTypewriterText(u32 language, std::string* bytes, std::string* error) {
  bytes->clear();
  for (const DEMO_TYPE_SECTION& section : demo_type_sections) {
    *bytes += std::string("[") + section.name + "] " + demo_type_sample + "\r\n";
    for (const char* line : section.lines[language]) {
      std::string encoded;
      if (!DemoToCodePage850(line, &encoded, error)) return false;
      *bytes += encoded + "\r\n";
    }
  }
  return true;
}

bool DemoWriteTypewriterText(const DEMO_TARGET& target) {
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    if (!DemoBuildTypewriterText(language, &bytes, &error) ||
        !DemoWriteFile(target.program + "/DATA/TYPEDEMO." + demo_language_codes[language], bytes))
      return false;
  }
  return DemoWriteFile(target.program + "/DATA/" + demo_type_sample,
                       std::string(demo_type_sample_bytes, '\0'));
}
