// Hole presentation chalk files: read into the presentation's buffer, which always ends in an
// end entry within its size, and walked as the chalk steps walk it.
#include <vector>

#include "fuzz/harness.h"
#include "video/presentation.h"

namespace {
void Body(const u8*, size_t size) {
  std::vector<u8> buffer(QCB_CHALK_BUFFER_SIZE);
  const u16 count = QcbReadChalk("C:\\FZ\\C0100.CHK", buffer.data());
  if (count > QCB_CHALK_ENTRIES || count > size / QCB_CHALK_ENTRY_SIZE)
    FuzzFault("more entries than the file holds");
  if (QcbChalkEntry(buffer.data(), count).x != -1) FuzzFault("no end entry after the last read");
  std::vector<u16> window(QCB_WINDOW_WIDTH * QCB_WINDOW_HEIGHT);
  QCB_CHALK_ENTRY previous = QcbChalkEntry(buffer.data(), 0);
  for (u16 i = 0; i < count; ++i) {
    const QCB_CHALK_ENTRY e = QcbChalkEntry(buffer.data(), i);
    if (e.word & 1) QcbDrawChalkLine(window.data(), previous.x, previous.y, e.x, e.y);
    previous = e;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FZ/C0100.CHK", data, size, Body);
}
