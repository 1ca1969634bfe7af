// The object lists of a hole: 46-byte records, the list files that hold them and the lists of
// records hidden in each photo.
#include "tools/demo_course.h"

namespace {
const u32 DEMO_LIST_HEAD_BYTES = 12;
const u16 DEMO_TYPE_SHIFT = 10, DEMO_NUMBER_MASK = 0x3FF;
const u16 DEMO_RUN_MARK = 0x8000, DEMO_HIDDEN_END = 0xFFFF;
}  // namespace

DEMO_SHAPE DemoFlagstick(const i32 pin[3]) {
  // Radius 0.01 m and 0.46 x 5 = 2.3 m tall; its middle 1.15 m above the pin.
  DEMO_SHAPE flag = {0, 2, {655, 30146, 655}, {0.0f, 0.0f, 0.0f}, 16, {pin[0], 0, pin[2]}};
  flag.position[1] = pin[1] + static_cast<i32>(flag.scale[1] * 2.5);
  return flag;
}

std::string DemoEncodeShapeRecord(const DEMO_SHAPE& shape) {
  std::string record;
  DemoPut16(&record,
            static_cast<u16>(shape.type << DEMO_TYPE_SHIFT | (shape.number & DEMO_NUMBER_MASK)));
  DemoPut32(&record, 0);
  for (i32 scale : shape.scale) DemoPut32(&record, static_cast<u32>(scale));
  for (f32 turn : shape.turn) DemoPutF32(&record, turn);
  record += static_cast<char>(shape.material);
  record.append(3, '\0');
  for (i32 c : shape.position) DemoPut32(&record, static_cast<u32>(c));
  return record;
}

std::string DemoEncodeObjectList(const std::vector<std::string>& records) {
  std::string list;
  const u32 end =
      DEMO_LIST_HEAD_BYTES + DEMO_OBJECT_RECORD_BYTES * static_cast<u32>(records.size());
  DemoPut32(&list, static_cast<u32>(records.size()));
  DemoPut32(&list, end);  // vertices
  DemoPut32(&list, end);  // faces
  for (const std::string& r : records) list += r;
  return list;
}

std::string DemoEncodeHiddenList(const std::vector<DEMO_HIDDEN_RUN>& runs) {
  std::string list;
  for (const DEMO_HIDDEN_RUN& run : runs) {
    DemoPut16(&list, DEMO_RUN_MARK + run.photo);
    for (u16 index : run.records) DemoPut16(&list, index);
  }
  DemoPut16(&list, DEMO_HIDDEN_END);
  return list;
}
