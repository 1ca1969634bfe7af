/*
 * Turns the words of a scripted swing into a take, and plays a take to obtain the swing record the
 * program leaves. The recorder scrambles the course materials, starts the shot harness on them in
 * the scratch folder, strikes the shot and copies the record out of the program's memory. The
 * harness has to be running before the shot, and the record is fetched only after a shot was
 * struck.
 */
#include "tools/kit/command/swing_record.h"

#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "course/areas.h"
#include "course/materials.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/formats/scramble.h"

namespace {
// A whole number from low to high, a leading minus allowed; false for anything else.
bool Number(const std::string& text, long low, long high, long* out) {
  // Six characters hold at most 999999, so strtol cannot overflow even a 32-bit long.
  if (text.empty() || text.size() > 6) return false;
  char* end = nullptr;
  *out = std::strtol(text.c_str(), &end, 10);
  return *end == 0 && *out >= low && *out <= high;
}
}  // namespace

bool DemoParseSwingTake(const std::string& club, const std::string& target,
                        const std::string& forward, const std::string& side,
                        const std::string& release, DEMO_SWING_TAKE* take) {
  long c, t, f, s, r;
  if (!Number(club, 0, CLB_PUTT, &c) || !Number(target, 10, 125, &t) ||
      !Number(forward, 1, 256, &f) || !Number(side, -256, 256, &s) || !Number(release, -1, 80, &r))
    return false;
  // Written only once all five words have passed, so a refused take is left as it was; left_handed
  // is not set here.
  take->club = static_cast<u8>(c);
  take->swing.target = static_cast<f64>(t);
  take->swing.forward = static_cast<i16>(f);
  take->swing.side = static_cast<i16>(s);
  take->swing.release = static_cast<i32>(r);
  return true;
}

bool DemoRecordSwing(const std::string& scratch, const DEMO_SWING_TAKE& take, std::string* record,
                     std::string* error) {
  std::string materials;
  bool ok = DemoScramble(CbMaterialsText(), &materials, error) &&
            DemoStartShotHarness(scratch, materials, error);
  if (ok) {
    const bool putt = take.club == CLB_PUTT;
    const u16 lie = LIE_IN_PLAY | GND_FAIRWAY << 8 | (putt ? MAT_GREEN : MAT_FAIRWAY);
    SHOT_RESULT r;
    ok = DemoPlayShot(take.club, lie, putt ? DEMO_SHOT_PUTT_SPOT : DEMO_SHOT_TEE, take.swing,
                      take.left_handed, nullptr, &r);
    if (!ok) {
      *error = "the swing struck no shot";
    } else {
      // The block belongs to this code once handed over: its bytes are copied into the string
      // before it is freed.
      MEMHANDLE block = MouSaveSwingRecord();
      void* p = nullptr;
      MemGetPointerFromID(block, &p);
      record->assign(static_cast<const char*>(p), MemGetSizeofMemoryBlock(block));
      MemFreeMemory(&block);
    }
  }
  return ok;
}
