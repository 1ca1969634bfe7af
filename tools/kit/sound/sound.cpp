// Sample banks: the bank file format the program registers, and the installation's three banks
// of synthesised effects.
#include "tools/kit/sound/sound.h"

#include "audio/banks.h"
#include "audio/datafile.h"

namespace {
// Our tag in the first 12 bytes of a bank (the program does not read them; it never begins
// with "CMP1", the mark of a packed file).
const char demo_bank_tag[12] = {'V', 'E', 'R', 'D', 'A', 'N', 'T', ' ', 'S', 'F', 'X', 0};
const u32 demo_bank_rate = DEMO_EFFECT_RATE;  // the rate the sound system loads its banks for
}  // namespace

std::string DemoEncodeSegment(const DEMO_ADPCM& code) {
  std::string out;
  DemoPut16(&out, code.sample);
  DemoPut16(&out, code.index);
  for (u32 w : code.words) DemoPut32(&out, w);
  return out;
}

std::string DemoBuildBank(const std::vector<DEMO_BANK_ENTRY>& entries) {
  std::string out(demo_bank_tag, sizeof demo_bank_tag);
  DemoPut32(&out, static_cast<u32>(entries.size()));
  DemoPut32(&out, 0);
  for (const DEMO_BANK_ENTRY& e : entries) {
    const std::string data = DemoEncodeSegment(e.code);
    DemoPut32(&out, e.number);
    DemoPut32(&out, static_cast<u32>(data.size()));
    DemoPut32(&out, e.rate);
    DemoPut32(&out, 1);  // mono
    DemoPut32(&out, 1);  // ADPCM
    out += data;
  }
  return out;
}

bool DemoWriteBankFile(const std::string& program, u32 bank, u32 rate,
                       const std::vector<DEMO_BANK_ENTRY>& entries) {
  const i32 file = dsound_bank_file(bank, rate, 1);
  return file >= 0 && DemoWriteFile(program + "/" + sound_data_file_path(static_cast<u32>(file)),
                                    DemoBuildBank(entries));
}

bool DemoWriteSounds(const DEMO_TARGET& target) {
  std::vector<DEMO_BANK_ENTRY> banks[SOUND_BANKS];
  std::vector<DEMO_ADPCM> codes;
  for (u32 k = 0; k < demo_effect_count; ++k) {
    codes.push_back(DemoEncodeEffect(demo_effects[k]));
    banks[demo_effects[k].bank].push_back({demo_effects[k].number, demo_bank_rate, codes.back()});
  }
  for (u32 bank = 0; bank < SOUND_BANKS; ++bank)
    if (!DemoWriteBankFile(target.program, bank, demo_bank_rate, banks[bank])) return false;
  if (target.quick) return true;
  return DemoWriteSoundReview(target.program.substr(0, target.program.find_last_of('/') + 1),
                              codes);
}
