// The demo installation's commentary: the commentary compiled, its samples spoken by
// espeak-ng on a few threads (each text once a language), the banks and indexes built, the
// files written, and in a full installation the review files.
#include "tools/kit/commentary/commentary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "audio/adpcm.h"
#include "tools/kit/sound/sound.h"
#include "tools/kit/sound/speech.h"

namespace {
// One built-in source under the file name it is looked up by; error messages name the sources the
// same way.
struct DEMO_COMMENTARY_FILE {
  const char* name;
  const char* text;
};
const DEMO_COMMENTARY_FILE demo_first_commentary[] = {
#include "commentary_content.inc"
};
// The position in this list is the section number, so the order is fixed: the length check treats
// entries 1 to 3 as the sections said during the flight.
const char* const demo_section_sources[CMT_SECTIONS] = {
    "shotprep.txt", "intheair.txt", "bnceroll.txt", "passhole.txt", "result.txt", "summary.txt"};
const size_t demo_commentary_threads = 4;
// English and German are spoken whole in a quick installation.
const u32 demo_quick_full_languages = 2;
// The announcement of hole 1, par 3 (par 4 and 5 follow, then hole 2's).
const i32 demo_hole_and_par_first = 1000;
// The announcements lie hole by hole with three pars each, 18 x 3 = 54 samples: hole 1 par 3 is
// 1000, hole 3 par 5 is 1000 + 2 * 3 + 2 = 1008, hole 18 par 5 is 1053.
const i32 demo_pars_a_hole = 3, demo_hole_and_par_samples = 54;
// German's round test plays holes 1 to 3 of the quick course in metres.
const i32 demo_quick_round_holes = 3;
// The whole numbers' block (from 1) and the most metres a ball lies from the pin on the quick
// course, whose every hole is the practice strip: its green 124 m from the back tee.
const i32 demo_whole_number_first = 1100, demo_whole_numbers = 199;
const i32 demo_quick_most_metres = 160;
// The review's phrases: the test phrase and these distances in yards (style C).
const i32 demo_review_yards[] = {7, 21, 105, 250, 690};
// The middle code of style C, which speaks the number with no offset added.
const i32 demo_yards_code = 10200;

// Null when no built-in source has the name; DemoCommentarySources turns that into its error.
const char* DemoFirstText(const std::string& name) {
  for (const DEMO_COMMENTARY_FILE& f : demo_first_commentary)
    if (name == f.name) return f.text;
  return nullptr;
}

// One text spoken in one language.
struct DEMO_SAMPLE_JOB {
  u32 language;
  // The text is the input; segment and error are filled by the one thread that takes the job, and
  // a segment still empty afterwards marks a failure.
  std::string text, segment, error;
};

// Low byte first, over four bytes that must already exist: the string is not grown.
void DemoPut32At(std::string* out, size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// The samples of a segment as the program decodes them.
std::vector<i16> DemoDecodeSegment(const std::string& segment) {
  // A segment is a starting state of two 16-bit values and then 32-bit words of codes, so fewer
  // than 8 bytes hold no sound.
  if (segment.size() < 8) return {};
  const u8* b = reinterpret_cast<const u8*>(segment.data());
  std::vector<u32> words((segment.size() - 4) / 4);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<u32>(b[4 + 4 * i]) | static_cast<u32>(b[5 + 4 * i]) << 8 |
               static_cast<u32>(b[6 + 4 * i]) << 16 | static_cast<u32>(b[7 + 4 * i]) << 24;
  // Each word decodes to eight samples, 4 bits a sample: a segment of 12 bytes has two words and
  // gives 16 samples.
  std::vector<i16> pcm(8 * words.size());
  adpcm_build_table();
  const u32* source = words.data();
  adpcm_decode(&source, pcm.data(),
               adpcm_state(static_cast<u16>(b[0] | b[1] << 8), static_cast<u16>(b[2] | b[3] << 8)),
               static_cast<u32>(words.size()));
  return pcm;
}

// Goes language by language: the script listings, then a WAV file for each review phrase, then a
// sheet of the same sounds. The first file that cannot be written ends it, and those before it
// stay.
bool DemoWriteReview(const std::string& folder, const CMC_COMMENTARY& commentary,
                     const DEMO_SPEECH_BANK banks[DEMO_LANGUAGES]) {
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    const std::string code = demo_language_codes[k];
    for (u16 s = 0; s < CMT_SECTIONS; ++s)
      if (!DemoWriteFile(folder + "commentary_listings/" + CmtScriptStem(s) + code + ".txt",
                         CmcListScript(commentary.languages[k].scripts[s], commentary.keys)))
        return false;
    std::vector<std::pair<std::string, std::vector<i32>>> phrases = {{"test", {CMT_TEST_SAMPLE}}};
    for (i32 yards : demo_review_yards) {
      i32 samples[3];
      // The call fills up to three samples and returns how many it used; only that many go into
      // the phrase.
      const u16 n = CmtSpokenNumber(demo_yards_code, yards, samples);
      phrases.push_back({std::to_string(yards) + "_yards", std::vector<i32>(samples, samples + n)});
    }
    std::vector<DEMO_SHEET_SOUND> sheet;
    for (const auto& phrase : phrases) {
      std::vector<i16> pcm;
      std::string label = code + " " + phrase.first + ":";
      for (i32 s : phrase.second) {
        // Each sample is decoded on its own because its segment carries its own starting state;
        // the decoded parts are then joined, not the bytes.
        const std::vector<i16> part = DemoDecodeSegment(DemoBankSample(banks[k], s));
        pcm.insert(pcm.end(), part.begin(), part.end());
        label += " " + std::to_string(s);
      }
      if (!DemoWriteFile(folder + "commentary_previews/" + code + "_" + phrase.first + ".wav",
                         DemoEncodeWav(pcm, DEMO_SPEECH_RATE)))
        return false;
      sheet.push_back({label, pcm});
    }
    if (!DemoWriteSoundSheet(folder + "commentary_" + code + ".png", sheet)) return false;
  }
  return true;
}
}  // namespace

// Fills the compiler's input, which may be half filled when false is returned.
bool DemoCommentarySources(CMC_INPUT* input, std::string* error) {
  for (u16 s = 0; s < CMT_SECTIONS; ++s) {
    const char* text = DemoFirstText(demo_section_sources[s]);
    if (!text) {
      *error = std::string("the commentary has no ") + demo_section_sources[s];
      return false;
    }
    // The section sources go in as they are; only the speech tables below are converted to code
    // page 850, as only they hold spoken text.
    input->sections[s] = {demo_section_sources[s], text};
  }
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    const std::string name = std::string("speech_") + demo_language_codes[k] + ".txt";
    const char* text = DemoFirstText(name);
    if (!text) {
      *error = "the commentary has no " + name;
      return false;
    }
    input->tables[k].name = name;
    if (!DemoToCodePage850(text, &input->tables[k].text, error)) return false;
  }
  return true;
}

// The three cases go by language number: 0 speaks all its texts, those below
// demo_quick_full_languages speak what their metric phrases can say, and the rest a handful.
std::set<i32> DemoQuickSpokenSamples(const CMC_COMMENTARY& commentary, u32 language) {
  const CMC_LANGUAGE& l = commentary.languages[language];
  std::set<i32> spoken;
  if (language == 0) {
    for (const auto& text : l.texts) spoken.insert(text.first);
    return spoken;
  }
  if (language < demo_quick_full_languages) {
    spoken.insert(CMT_TEST_SAMPLE);
    // A sample is skipped only where an imperial item says it; if another item of the language
    // also says it, it still gets in.
    for (const auto& phrases : l.phrases)
      for (const CMC_PHRASE& p : phrases)
        for (size_t i = 0; i < p.items.size(); ++i)
          for (const auto& samples : p.items[i])
            if (!p.imperial[i]) spoken.insert(samples.begin(), samples.end());
    // Not the announcements of later holes, nor the metres the round's holes cannot reach.
    for (i32 s = demo_hole_and_par_first + demo_quick_round_holes * demo_pars_a_hole;
         s < demo_hole_and_par_first + demo_hole_and_par_samples; ++s)
      spoken.erase(s);
    // The number n is sample 1100 + n - 1, so the metres 161 to 199 drop samples 1260 to 1298.
    for (i32 n = demo_quick_most_metres + 1; n <= demo_whole_numbers; ++n)
      spoken.erase(demo_whole_number_first + n - 1);
    return spoken;
  }
  spoken = {CMT_TEST_SAMPLE};
  // Samples 1000 to 1002, hole 1 as par 3, 4 and 5, where the language has them. The records added
  // after them are those of section 0 that answer a follow-on, whichever number they answer.
  for (i32 s = demo_hole_and_par_first; s < demo_hole_and_par_first + demo_pars_a_hole; ++s)
    if (l.texts.count(s)) spoken.insert(s);
  // With what follows them.
  for (const CMC_PHRASE& p : l.phrases[0])
    if (p.answers != -1)
      for (const auto& ways : p.items)
        for (const auto& samples : ways) spoken.insert(samples.begin(), samples.end());
  return spoken;
}

// Adds the bytes of the longest way of each item, then those of the longest record that answers
// its follow-on, and turns the sum into time. Working from the bank's bytes needs no decoding.
f64 DemoLongestPhraseMs(const CMC_LANGUAGE& language, u16 section, size_t record,
                        const DEMO_SPEECH_BANK& bank) {
  auto longest = [&](const CMC_PHRASE& p) {
    u64 bytes = 0;
    for (const auto& ways : p.items) {
      // An item has no ways when it is a sum without a range; one such item makes the whole phrase
      // unmeasurable, which 0 reports.
      if (ways.empty()) return u64{0};
      u64 most = 0;
      for (const auto& samples : ways) {
        u64 n = 0;
        // The 4 bytes of a segment's starting state are counted too, so a phrase of several
        // samples measures slightly long, never short.
        for (i32 sample : samples) n += DemoBankSampleBytes(bank, sample);
        most = std::max(most, n);
      }
      bytes += most;
    }
    return bytes;
  };
  const std::vector<CMC_PHRASE>& phrases = language.phrases[section];
  const CMC_PHRASE& p = phrases[record];
  u64 bytes = longest(p);
  // Follow-ons are looked for within the same section, and -1 means that the record asks for none.
  if (bytes && p.follow != -1) {
    u64 follow_on = 0;
    for (const CMC_PHRASE& q : phrases)
      if (q.answers == p.follow) follow_on = std::max(follow_on, longest(q));
    bytes += follow_on;
  }
  return bytes / CMT_BYTES_PER_MS;
}

bool DemoCheckCommentary(const CMC_COMMENTARY& commentary, u32 language,
                         const DEMO_SPEECH_BANK& bank, const std::set<i32>* spoken,
                         std::string* error) {
  const CMC_LANGUAGE& l = commentary.languages[language];
  const std::string code = demo_language_codes[language];
  // A null set means that the whole language was spoken.
  auto is_spoken = [&](i32 sample) { return !spoken || spoken->count(sample) > 0; };
  // An item without ways has nothing unspoken, so a sum without a range passes here and is refused
  // by the measuring below.
  auto all_spoken = [&](const CMC_PHRASE& p) {
    for (const auto& ways : p.items)
      for (const auto& samples : ways)
        for (i32 sample : samples)
          if (!is_spoken(sample)) return false;
    return true;
  };
  for (u16 s = 0; s < CMT_SECTIONS; ++s) {
    const std::string where = std::string(demo_section_sources[s]) + " (" + code + ")";
    // The 4 added to the least size are the starting state, which carries no speech.
    for (i32 sample : l.section_samples[s])
      if (is_spoken(sample) &&
          DemoBankSampleBytes(bank, sample) < 4 + DEMO_LEAST_SAMPLE_MS * CMT_BYTES_PER_MS) {
        *error = where + ": sample " + std::to_string(sample) + " holds less than " +
                 std::to_string(DEMO_LEAST_SAMPLE_MS) + " ms of speech";
        return false;
      }
    const u32 most = s >= 1 && s <= 3 ? DEMO_LONGEST_FLIGHT_MS : DEMO_LONGEST_PHRASE_MS;
    for (size_t r = 0; r < l.phrases[s].size(); ++r) {
      // A record with a sample left silent would be measured too short, so in a quick build only
      // fully spoken records are held to the limit.
      if (!all_spoken(l.phrases[s][r])) continue;
      const f64 ms = DemoLongestPhraseMs(l, s, r, bank);
      const std::string line = where + " line " + std::to_string(l.phrases[s][r].line);
      if (ms == 0) {
        *error = line + ": a sum without a range cannot be measured";
        return false;
      }
      if (ms > most) {
        *error = line + ": " + std::to_string(static_cast<u32>(ms)) + " ms, more than " +
                 std::to_string(most);
        return false;
      }
    }
  }
  return true;
}

bool DemoBuildSpeechBanks(const CMC_COMMENTARY& commentary,
                          const std::set<i32>* spoken[DEMO_LANGUAGES],
                          DEMO_SPEECH_BANK banks[DEMO_LANGUAGES], std::string* error) {
  // Each text once a language, spoken by a few threads.
  std::vector<DEMO_SAMPLE_JOB> jobs;
  // From language and text to the place in jobs, so that samples with the same words share one
  // job.
  std::map<std::pair<u32, std::string>, size_t> job_of;
  // The place is taken as jobs.size() before the push, which is the index the new job gets; for a
  // text seen before in the language emplace fails and no job is added.
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    for (const auto& text : commentary.languages[k].texts)
      if ((!spoken[k] || spoken[k]->count(text.first)) &&
          job_of.emplace(std::make_pair(k, text.second), jobs.size()).second)
        jobs.push_back({k, text.second, "", ""});
  // The threads draw job numbers from this one counter, so no two get the same job. The vector
  // must not grow while they run, since each writes into its elements.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t job; (job = next++) < jobs.size();) {
      DemoSpeakSegment(jobs[job].text, jobs[job].language, &jobs[job].segment, &jobs[job].error);
    }
  };
  // Never more threads than jobs, and none at all when there is nothing to speak.
  std::vector<std::thread> threads(std::min(jobs.size(), demo_commentary_threads));
  for (std::thread& t : threads) t = std::thread(work);
  // All threads must be done before the segments and errors are read.
  for (std::thread& t : threads) t.join();
  // Looked through in job order, so the failure reported does not depend on which thread finished
  // first.
  for (const DEMO_SAMPLE_JOB& job : jobs)
    if (job.segment.empty()) {
      *error = job.error;
      return false;
    }
  // The same filter as when the jobs were made, so at() finds a job for each sample it asks for.
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    std::map<i32, std::string> segments;
    for (const auto& text : commentary.languages[k].texts)
      if (!spoken[k] || spoken[k]->count(text.first))
        segments[text.first] = jobs[job_of.at({k, text.second})].segment;
    banks[k] = DemoAssembleSpeechBank(segments);
  }
  return true;
}

DEMO_SPEECH_BANK DemoAssembleSpeechBank(const std::map<i32, std::string>& segments) {
  const std::string silent(DEMO_SILENT_WORD_BYTES, '\0');
  // The index starts as zeros, which already gives the leading u16 and the offset of sample 0; the
  // loop therefore begins with sample 1.
  DEMO_SPEECH_BANK b{std::string(CMT_INDEX_BYTES, '\0'), ""};
  for (u32 s = 1; s <= CMT_SAMPLES; ++s) {
    // The offset is the bank's size before the sample is added, written at byte 2 + 4 * s: sample
    // 1 at byte 6, sample 2 at byte 10.
    DemoPut32At(&b.index, 2 + 4 * s, static_cast<u32>(b.bank.size()));
    const auto segment = segments.find(static_cast<i32>(s));
    b.bank += segment != segments.end() ? segment->second : silent;
  }
  // A sample's size is the next offset less its own, so the last sample needs this one after it.
  DemoPut32At(&b.index, 2 + 4 * (CMT_INDEX_OFFSETS - 1), static_cast<u32>(b.bank.size()));
  return b;
}

namespace {
// Where a sample's bytes start in the bank and how many there are; 0 bytes outside it.
std::pair<u32, u32> DemoBankSpan(const DEMO_SPEECH_BANK& bank, i32 sample) {
  // Refusing samples past CMT_SAMPLES keeps the read of the next offset, sample + 1, inside the
  // index.
  if (sample < 1 || sample > static_cast<i32>(CMT_SAMPLES) || bank.index.size() < CMT_INDEX_BYTES)
    return {0, 0};
  auto offset = [&](i32 i) {
    const u8* p = reinterpret_cast<const u8*>(bank.index.data()) + 2 + 4 * i;
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
           static_cast<u32>(p[3]) << 24;
  };
  const u32 from = offset(sample), to = offset(sample + 1);
  // Offsets that run backwards or past the bank's end count as no sample, so the callers can cut
  // the bank without a check of their own.
  return to >= from && to <= bank.bank.size() ? std::make_pair(from, to - from)
                                              : std::make_pair(0u, 0u);
}
}  // namespace

// An empty span starts at 0, a position substr accepts even for an empty bank.
std::string DemoBankSample(const DEMO_SPEECH_BANK& bank, i32 sample) {
  const auto span = DemoBankSpan(bank, sample);
  return bank.bank.substr(span.first, span.second);
}
u32 DemoBankSampleBytes(const DEMO_SPEECH_BANK& bank, i32 sample) {
  return DemoBankSpan(bank, sample).second;
}

// Collects and compiles the sources, speaks the samples, checks the lengths and only then writes,
// so a fault in the text or the speech leaves the installation's commentary files untouched.
bool DemoWriteCommentary(const DEMO_TARGET& target) {
  const auto began = std::chrono::steady_clock::now();
  CMC_INPUT input;
  CMC_COMMENTARY commentary;
  std::string error;
  std::set<i32> quick[DEMO_LANGUAGES];
  // Null for each language in a full build, which the functions below take as everything; a quick
  // build points them at its own sets.
  const std::set<i32>* spoken[DEMO_LANGUAGES] = {};
  DEMO_SPEECH_BANK banks[DEMO_LANGUAGES];
  // Each step runs only if the one before it worked, so the error printed is that of the first
  // failure.
  bool done = DemoCommentarySources(&input, &error) && CmcCompile(input, &commentary, &error);
  for (u32 k = 0; done && target.quick && k < DEMO_LANGUAGES; ++k) {
    quick[k] = DemoQuickSpokenSamples(commentary, k);
    spoken[k] = &quick[k];
  }
  done = done && DemoBuildSpeechBanks(commentary, spoken, banks, &error);
  if (!done) {
    std::fprintf(stderr, "verdant-data: the commentary: %s\n", error.c_str());
    return false;
  }
  // In a quick build the later languages are mostly silent words, so their lengths are not
  // checked.
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    if (!target.quick || k < demo_quick_full_languages)
      if (!DemoCheckCommentary(commentary, k, banks[k], spoken[k], &error)) {
        std::fprintf(stderr, "verdant-data: the commentary: %s\n", error.c_str());
        return false;
      }
  size_t samples = 0;
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    samples += spoken[k] ? spoken[k]->size() : commentary.languages[k].texts.size();
  std::printf("Commentary: %zu samples of 5 languages spoken in %.1f s\n", samples,
              std::chrono::duration<f64>(std::chrono::steady_clock::now() - began).count());
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    const std::string code = demo_language_codes[k];
    for (u16 s = 0; s < CMT_SECTIONS; ++s) {
      // The stem with the language code, in capitals; the review listings use the same stem and
      // code without the change of case.
      std::string name = std::string(CmtScriptStem(s)) + code;
      std::transform(name.begin(), name.end(), name.begin(), ::toupper);
      if (!DemoWriteFile(target.program + "/DATA/" + name, commentary.languages[k].scripts[s]))
        return false;
    }
    if (!DemoWriteFile(target.program + "/SFX/DSIDX" + code + ".22A", banks[k].index) ||
        !DemoWriteFile(target.program + "/SFX/DSFX_" + code + ".22A", banks[k].bank))
      return false;
  }
  // The review files go beside the program's folder: "out/game" gives "out/". Without a slash,
  // find_last_of returns npos, npos + 1 is 0, and the folder is the current one.
  return target.quick ||
         DemoWriteReview(target.program.substr(0, target.program.find_last_of('/') + 1), commentary,
                         banks);
}
