// The per-hole presentations of the demo course (see presentation.h).
#include "tools/kit/course/presentation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/bytes.h"
#include "course/ground.h"
#include "course/scene/photo.h"
#include "course/views.h"
#include "tools/kit/sound/speech.h"

namespace {
// The view borrowed for the projections. DemoQcbPlanHole puts the former camera back once the
// chalk is done.
const i16 DEMO_QCB_VIEW = 6;
const f64 DEMO_QCB_SCALE = 0.4;    // from the 640 x 480 photo to the picture
const f64 DEMO_QCB_LANDING = 230;  // metres from the tee of a full tee shot
const f64 DEMO_QCB_BARB = 10;      // the arrowhead's barbs, picture pixels
const u32 DEMO_QCB_TEE = 3;  // the championship tee: the captions' length and the line's start
const size_t DEMO_QCB_THREADS = 4;
// Indexed by language number, so the order must match demo_qcb_texts.
const char* const demo_qcb_folders[DEMO_LANGUAGES] = {"English", "Deutsch", "Francais", "Espanol",
                                                      "Italiano"};

// The sentences of the captions in each language, UTF-8.
struct DEMO_QCB_TEXTS {
  const char* intro[4];  // "<hole> n, <par> p, y <yards> <from the tee>."
  const char* tee[DEMO_QCB_TEE_TEXTS];
  const char *water, *green_bunkers, *raised, *open_approach;
  const char* slopes[4];  // back to front, right to left, front to back, left to right
};
// The tee sentences are picked by the tee_text value and the slopes by DemoQcbSlope's 0 to 3, so
// their order is fixed. Each sentence has to convert to code page 850, or its caption fails.
const DEMO_QCB_TEXTS demo_qcb_texts[DEMO_LANGUAGES] = {
    {{"Hole", "par", "yards", "from the championship tee"},
     {"Keep left: bunkers guard the right of the fairway.",
      "Keep right: bunkers guard the left of the fairway.", "The fairway bends to the left.",
      "The fairway bends to the right.", "Aim for the middle of the green.",
      "A wide fairway waits for your drive."},
     "Water waits short of the green.",
     "Bunkers guard the green.",
     "The green sits above the fairway.",
     "The way to the green is open.",
     {"The green slopes from back to front.", "The green slopes from right to left.",
      "The green slopes from front to back.", "The green slopes from left to right."}},
    {{"Loch", "Par", "Yards", "vom Meisterschaftsabschlag"},
     {"Halten Sie sich links: Bunker bewachen die rechte Seite.",
      "Halten Sie sich rechts: Bunker bewachen die linke Seite.",
      "Das Fairway knickt nach links ab.", "Das Fairway knickt nach rechts ab.",
      "Zielen Sie auf die Mitte des Grüns.", "Ein breites Fairway wartet auf Ihren Abschlag."},
     "Vor dem Grün lauert Wasser.",
     "Bunker bewachen das Grün.",
     "Das Grün liegt höher als das Fairway.",
     "Der Weg zum Grün ist frei.",
     {"Das Grün fällt von hinten nach vorne.", "Das Grün fällt von rechts nach links.",
      "Das Grün fällt von vorne nach hinten.", "Das Grün fällt von links nach rechts."}},
    {{"Trou", "par", "yards", "depuis le départ championnat"},
     {"Restez à gauche : des bunkers gardent la droite.",
      "Restez à droite : des bunkers gardent la gauche.", "Le fairway tourne vers la gauche.",
      "Le fairway tourne vers la droite.", "Visez le centre du green.",
      "Un large fairway attend votre drive."},
     "De l'eau guette avant le green.",
     "Des bunkers gardent le green.",
     "Le green domine le fairway.",
     "La route du green est dégagée.",
     {"Le green descend de l'arrière vers l'avant.", "Le green descend de droite à gauche.",
      "Le green descend de l'avant vers l'arrière.", "Le green descend de gauche à droite."}},
    {{"Hoyo", "par", "yardas", "desde la salida de campeonato"},
     {"Vaya a la izquierda: los búnkers guardan la derecha.",
      "Vaya a la derecha: los búnkers guardan la izquierda.", "La calle gira hacia la izquierda.",
      "La calle gira hacia la derecha.", "Apunte al centro del green.",
      "Una calle ancha espera su salida."},
     "Hay agua antes del green.",
     "Los búnkers protegen el green.",
     "El green está más alto que la calle.",
     "El camino al green está despejado.",
     {"El green cae de atrás hacia delante.", "El green cae de derecha a izquierda.",
      "El green cae de delante hacia atrás.", "El green cae de izquierda a derecha."}},
    {{"Buca", "par", "iarde", "dalla partenza di campionato"},
     {"Tenetevi a sinistra: i bunker difendono la destra.",
      "Tenetevi a destra: i bunker difendono la sinistra.", "Il fairway piega a sinistra.",
      "Il fairway piega a destra.", "Mirate al centro del green.",
      "Un fairway ampio aspetta il vostro drive."},
     "C'è acqua prima del green.",
     "I bunker difendono il green.",
     "Il green è più alto del fairway.",
     "La strada verso il green è libera.",
     {"Il green scende da dietro in avanti.", "Il green scende da destra a sinistra.",
      "Il green scende da davanti all'indietro.", "Il green scende da sinistra a destra."}},
};

bool DemoQcbFail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

std::string DemoQcbTwo(u32 n) {
  char text[8];
  // The remainder keeps the text at two digits: 7 gives 07, 100 gives 00.
  std::snprintf(text, sizeof text, "%02u", n % 100);
  return text;
}

// A picture point; ok false where the world point lay behind the camera.
struct DEMO_QCB_POINT {
  f64 x, y;
  bool ok;
};

i32 DemoQcbFixed(f64 metres) { return static_cast<i32>(std::lround(metres * 65536)); }

// The world point on the ground at x, z (metres).
void DemoQcbGround(f64 x, f64 z, i32 out[3]) {
  out[0] = DemoQcbFixed(x);
  out[1] = 0;
  out[2] = DemoQcbFixed(z);
  out[1] = TerGroundHeight(out);
}

// A ground point through the camera in view 6: its clip code; the picture point.
i32 DemoQcbProject(f64 x, f64 z, DEMO_QCB_POINT* out) {
  i32 p[3];
  DemoQcbGround(x, z, p);
  i16 screen[2];
  // Callers take code 0 as inside the picture. Codes other than 0 and -1 still yield a point with
  // ok set, so a line may run past the picture's edge, and DemoQcbStroke cuts it there.
  const i32 code = CamProjectPoint(p, screen, DEMO_QCB_VIEW);
  *out = {screen[0] * DEMO_QCB_SCALE, screen[1] * DEMO_QCB_SCALE, code != -1};
  return code;
}

void DemoQcbUseCamera(const CAMERA_VIEW& camera) {
  // The view is shared state, so this must run before each batch of projections; the camera set
  // last is the one DemoQcbProject uses.
  CamSetViewport(640, 480, 0, 0, DEMO_QCB_VIEW);
  CamSetView(&camera, DEMO_QCB_VIEW);
}

// The line of play's points from s0 to s1 metres (clamped to the line).
std::vector<std::pair<f64, f64>> DemoQcbLine(const CB_HOLE& hole, f64 s0, f64 s1) {
  std::vector<std::pair<f64, f64>> out;
  // The distance along the line serves as the index, one point a metre. The line must not be
  // empty, as size() - 1 would wrap; DemoQcbPlanHole refuses fewer than two points.
  const f64 last = static_cast<f64>(hole.line.size() - 1);
  // The 1e-9 keeps the last point when the sums come out a hair over. From 10.5 to 13 the loop
  // gives points 10, 11 and 12.
  for (f64 s = std::clamp(s0, 0.0, last); s <= std::clamp(s1, 0.0, last) + 1e-9; s += 1.0)
    out.push_back(hole.line[static_cast<size_t>(s)]);
  return out;
}

// The photo that best shows the targets: of those seeing at least 60 % of them, the one whose
// eye is nearest the anchor; else the one seeing most. Photos in `used` only when no other sees
// any.
u16 DemoQcbChoosePhoto(const std::vector<DEMO_QCB_PHOTO>& photos, f64 ax, f64 az,
                       const std::vector<std::pair<f64, f64>>& targets,
                       const std::vector<u16>& used) {
  struct SCORE {
    u16 photo;
    u32 seen;
    f64 distance;
    bool used;
  };
  std::vector<SCORE> scores;
  for (const DEMO_QCB_PHOTO& p : photos) {
    DemoQcbUseCamera(p.camera);
    u32 seen = 0;
    for (const auto& t : targets) {
      DEMO_QCB_POINT q;
      if (DemoQcbProject(t.first, t.second, &q) == 0) ++seen;
    }
    const f64 dx = p.camera.eye_x / 65536.0 - ax, dz = p.camera.eye_z / 65536.0 - az;
    scores.push_back({p.photo, seen, std::hypot(dx, dz),
                      std::find(used.begin(), used.end(), p.photo) != used.end()});
  }
  // The rules in order: an unused photo beats a used one if it sees any target; one at 60 % or
  // more (6 of 10) beats one below; below that the greater count wins; last comes the shorter
  // distance. Two photos past the mark are told apart by distance alone, so 7 of 10 from nearby
  // beats 10 of 10 from afar.
  auto better = [&](const SCORE& a, const SCORE& b) {
    if (a.used != b.used && (a.used ? b.seen : a.seen) > 0) return !a.used;
    const bool ga = a.seen * 10 >= targets.size() * 6, gb = b.seen * 10 >= targets.size() * 6;
    if (ga != gb) return ga;
    if (!ga && a.seen != b.seen) return a.seen > b.seen;
    return a.distance < b.distance;
  };
  const SCORE* best = nullptr;
  for (const SCORE& s : scores)
    if (!best || better(s, *best)) best = &s;
  return best ? best->photo : 1;
}

// Chalk entries along a picture polyline: points 2-3 pixels apart, each stroke clipped to the
// picture, the first point of each stroke a pen move; pauses 10-20 ms.
void DemoQcbStroke(const std::vector<DEMO_QCB_POINT>& line, std::vector<QCB_CHALK_ENTRY>* out) {
  // Whether the next entry joins the one before it. It is cleared at each break, so the entry
  // after a gap is a pen move and no chalk crosses the gap.
  bool drawing = false;
  auto put = [&](f64 x, f64 y) {
    const i32 px = static_cast<i32>(std::lround(x)), py = static_cast<i32>(std::lround(y));
    if (px < 0 || px >= QCB_PICTURE_WIDTH || py < 0 || py >= QCB_PICTURE_HEIGHT) {
      drawing = false;
      return;
    }
    // The pause follows from the entry's position, not from chance, so the same line gives the
    // same chalk: 10, 17, 13 and 20 ms for the first four.
    const u32 pause = 10 + static_cast<u32>(out->size() * 7 % 11);
    // Repeats of a pixel are dropped only inside a stroke; a pen move onto the same pixel has to
    // stay.
    if (drawing && !out->empty() && out->back().x == px && out->back().y == py) return;
    // Bit 0 says drawn and the pause sits above it: 17 ms is 35 when drawn, 34 as a pen move.
    out->push_back({static_cast<i16>(px), static_cast<i16>(py), pause << 1 | (drawing ? 1u : 0u)});
    drawing = true;
  };
  // The length walked since the last spaced point, carried over the corners so that short segments
  // keep the spacing. With two segments of 1.5, the first yields nothing and leaves 1.5; the
  // second puts its point 0.5 in, 2 from the start.
  f64 carry = 0;
  u32 step = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!line[i].ok) {
      drawing = false;
      continue;
    }
    if (i == 0 || !line[i - 1].ok) {
      put(line[i].x, line[i].y);
      carry = 0;
      continue;
    }
    const f64 dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
    const f64 length = std::hypot(dx, dy);
    f64 at = 0;
    for (;;) {
      const f64 spacing = 2.0 + step % 2;
      // The carry stays below the spacing, so a segment of length 0 leaves the loop here, before
      // the divisions by length.
      if (at + spacing - carry > length) break;
      at += spacing - carry;
      carry = 0;
      ++step;
      put(line[i - 1].x + dx * at / length, line[i - 1].y + dy * at / length);
    }
    carry += length - at;
    // The line's last point is put whatever the spacing, so that the stroke reaches the end and
    // the arrowhead meets it.
    if (i + 1 == line.size()) put(line[i].x, line[i].y);
  }
}

// The line of play from s0 to s1 through the camera, with an arrowhead at its end.
std::vector<QCB_CHALK_ENTRY> DemoQcbLineChalk(const CB_HOLE& hole, const CAMERA_VIEW& camera,
                                              f64 s0, f64 s1, bool arrow) {
  DemoQcbUseCamera(camera);
  std::vector<DEMO_QCB_POINT> line;
  for (const auto& p : DemoQcbLine(hole, s0, s1)) {
    DEMO_QCB_POINT q;
    DemoQcbProject(p.first, p.second, &q);
    line.push_back(q);
  }
  std::vector<QCB_CHALK_ENTRY> chalk;
  DemoQcbStroke(line, &chalk);
  if (arrow && line.size() > 1 && line.back().ok) {
    // The direction of the last dozen pixels of the line.
    const DEMO_QCB_POINT end = line.back();
    DEMO_QCB_POINT from = end;
    // Walks back until 12 pixels lie between, since points a metre apart can fall on one pixel and
    // give no direction. A point behind the camera, or the start of the line, ends the walk
    // sooner.
    for (size_t i = line.size(); i-- > 0 && line[i].ok;) {
      from = line[i];
      if (std::hypot(end.x - from.x, end.y - from.y) >= 12) break;
    }
    const f64 dx = end.x - from.x, dy = end.y - from.y, n = std::hypot(dx, dy);
    // No arrowhead without a direction; this also keeps n from being 0 in the divisions.
    if (n > 0.5) {
      for (f64 turn : {2.6, -2.6}) {  // about 150 degrees either way
        // The unit direction, turned: for a line running right, (1, 0), the barbs end about 8.6
        // pixels back and 5.2 to either side. Each is a stroke of its own from the tip.
        const f64 bx = (dx * std::cos(turn) - dy * std::sin(turn)) / n;
        const f64 by = (dx * std::sin(turn) + dy * std::cos(turn)) / n;
        DemoQcbStroke({end, {end.x + bx * DEMO_QCB_BARB, end.y + by * DEMO_QCB_BARB, true}},
                      &chalk);
      }
    }
  }
  // An x of -1 marks the end. No drawn entry can have it, as DemoQcbStroke drops points left of
  // the picture.
  chalk.push_back({-1, 0, 0});
  return chalk;
}

// A ring round the pin.
std::vector<QCB_CHALK_ENTRY> DemoQcbRingChalk(const CB_HOLE& hole, const CAMERA_VIEW& camera) {
  DemoQcbUseCamera(camera);
  DEMO_QCB_POINT pin;
  std::vector<QCB_CHALK_ENTRY> chalk;
  if (DemoQcbProject(hole.positions[CB_PIN][0], hole.positions[CB_PIN][1], &pin) == 0) {
    std::vector<DEMO_QCB_POINT> ring;
    // 25 points for 24 sides: the last falls on the first and closes the ring.
    for (int i = 0; i <= 24; ++i) {
      const f64 a = 2 * 3.14159265358979 * i / 24;
      ring.push_back(
          {pin.x + DEMO_QCB_RING * std::cos(a), pin.y + DEMO_QCB_RING * std::sin(a), true});
    }
    DemoQcbStroke(ring, &chalk);
  }
  chalk.push_back({-1, 0, 0});
  return chalk;
}

bool DemoQcbSentence(const char* utf8, std::vector<std::string>* out, std::string* error) {
  std::string encoded;
  if (!DemoToCodePage850(utf8, &encoded, error)) return false;
  out->push_back(encoded);
  return true;
}

// The quarter of the green's fall: 0 back to front, 1 right to left, 2 front to back, 3 left
// to right.
u32 DemoQcbSlope(f64 toward) {
  // The 45 centres the quarters on the four directions, and the added 360 brings negative angles
  // into range. 180 gives 45 and so 0; 270 gives 135 and so 1; 0 gives 225 and so 2; 90 gives 315
  // and so 3.
  const f64 a = std::fmod(std::fmod(toward, 360.0) + 360.0 + 180.0 + 45.0, 360.0);
  return static_cast<u32>(a / 90.0) % 4;
}

bool DemoReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// One caption to speak.
struct DEMO_QCB_JOB {
  // The planning loop fills in the numbers and sentences; speech, done and error are then written
  // by the one worker that takes the job, and read after the join.
  u32 hole, frame, language;
  std::vector<std::string> sentences;
  DEMO_SPEECH speech;
  bool done = false;
  std::string error;
};
}  // namespace

std::vector<DEMO_QCB_PHOTO> DemoQcbReadDatabase(const std::string& bytes) {
  std::vector<DEMO_QCB_PHOTO> out;
  if (bytes.size() < PHO_HEADER_SIZE) return out;
  const u8* b = reinterpret_cast<const u8*>(bytes.data());
  const u32 count = BytGetU16(b + PHO_COUNT_OFFSET);
  // Both the stated count and the bytes at hand limit the loop, so a database cut short gives its
  // whole records and no more.
  for (u32 i = 0; i < count && PHO_HEADER_SIZE + (i + 1) * PHO_RECORD_SIZE <= bytes.size(); ++i) {
    PHOTO_RECORD r;
    PhoDecodeRecord(b + PHO_HEADER_SIZE + i * PHO_RECORD_SIZE, &r);
    out.push_back({r.photo, r.camera});
  }
  return out;
}

bool DemoQcbPlanHole(const CB_HOLE& hole, u32 number, const std::vector<DEMO_QCB_PHOTO>& photos,
                     u32 language, DEMO_QCB_FRAME frames[DEMO_QCB_FRAMES], std::string* error) {
  // The hole's ground must be loaded before the call, since each projection asks for the ground's
  // height.
  if (photos.empty() || hole.line.size() < 2)
    return DemoQcbFail(error, "hole " + std::to_string(number) + " has no photos to present");
  const CB_DESIGN& d = *hole.design;
  // A copy, not the pointer, as the choices and the chalk below set other cameras in this view.
  const CAMERA_VIEW kept = *CamGetView(DEMO_QCB_VIEW);
  const f64 tee = hole.tee_s[DEMO_QCB_TEE], pin = hole.pin_s;
  // With the tee at 0, a pin at 400 gives the full 230; at 300 the landing drops to 190, 110 short
  // of the pin; at 550 it rises to 275, half the way. On a par 3 the point at 60 % of the way
  // merely divides the first two frames.
  const f64 landing =
      d.par == 3 ? tee + 0.6 * (pin - tee)
                 : std::max(tee + 0.5 * (pin - tee), std::min(tee + DEMO_QCB_LANDING, pin - 110));
  // The clamp ends at the pin, so the line must have a point there.
  const auto at = [&](f64 s) { return hole.line[static_cast<size_t>(std::clamp(s, 0.0, pin))]; };
  std::vector<std::pair<f64, f64>> drive, approach;
  // Targets every 10 metres for the 60 % rule; the approach starts where the drive's stretch ends.
  for (f64 s = tee; s <= landing; s += 10) drive.push_back(at(s));
  for (f64 s = landing; s <= pin; s += 10) approach.push_back(at(s));
  std::vector<u16> used;
  const auto tee_point = at(tee), land_point = at(landing);
  // Each choice goes into `used` before the next is made, so that the frames show different photos
  // where an unused one sees something.
  frames[0].photo = DemoQcbChoosePhoto(photos, tee_point.first, tee_point.second, drive, used);
  used.push_back(frames[0].photo);
  frames[1].photo = DemoQcbChoosePhoto(photos, land_point.first, land_point.second, approach, used);
  used.push_back(frames[1].photo);
  frames[2].photo =
      DemoQcbChoosePhoto(photos, hole.positions[CB_PIN][0], hole.positions[CB_PIN][1],
                         {{hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]}}, used);
  auto camera = [&](u16 photo) {
    for (const DEMO_QCB_PHOTO& p : photos)
      if (p.photo == photo) return p.camera;
    return photos[0].camera;
  };
  frames[0].chalk = DemoQcbLineChalk(hole, camera(frames[0].photo), tee, landing, true);
  frames[1].chalk = DemoQcbLineChalk(hole, camera(frames[1].photo), landing, pin, true);
  frames[2].chalk = DemoQcbRingChalk(hole, camera(frames[2].photo));
  // Put back before the captions, so that a failure there leaves the view restored too.
  CamSetView(&kept, DEMO_QCB_VIEW);
  // Wipes vary over the holes; the last frame's is drawn at random.
  frames[0].wipe = static_cast<i8>(number * 3 % QCB_WIPES);
  frames[1].wipe = static_cast<i8>((number - 1) % QCB_WIPES);
  frames[2].wipe = -1;

  // The captions from the hole's facts.
  bool left = false, right = false, water = false, guarded = false;
  // A bunker counts once: from 40 m short of the pin onward it guards the green; otherwise, within
  // 50 m of the landing, it guards one side of the fairway, the left where t is negative.
  for (const CB_SPOT& b : d.bunkers) {
    if (b.s > pin - 40)
      guarded = true;
    else if (std::abs(b.s - landing) < 50)
      (b.t < 0 ? left : right) = true;
  }
  for (const CB_SPOT& p : d.ponds) water |= p.s > landing - 30 && p.s < pin + 10;
  // The first match wins. Bunkers on both sides cancel out and the dogleg is asked next: it must
  // lie beyond the tee and measure at least 5 either way.
  const u32 tee_text = d.par == 3                            ? DEMO_QCB_SHORT_HOLE
                       : right && !left                      ? DEMO_QCB_KEEP_LEFT
                       : left && !right                      ? DEMO_QCB_KEEP_RIGHT
                       : d.dogleg_at > tee && d.dogleg <= -5 ? DEMO_QCB_BENDS_LEFT
                       : d.dogleg_at > tee && d.dogleg >= 5  ? DEMO_QCB_BENDS_RIGHT
                                                             : DEMO_QCB_OPEN_TEE;
  const DEMO_QCB_FACTS facts{
      number, d.par,   hole.yards[DEMO_QCB_TEE], tee_text,
      water,  guarded, d.plateau >= 1.0,         DemoQcbSlope(d.tilt_toward)};
  std::vector<std::string> sentences[DEMO_QCB_FRAMES];
  if (!DemoQcbCaptions(facts, language, sentences, error)) return false;
  for (u32 f = 0; f < DEMO_QCB_FRAMES; ++f) frames[f].sentences = sentences[f];
  return true;
}

bool DemoQcbCaptions(const DEMO_QCB_FACTS& facts, u32 language,
                     std::vector<std::string> sentences[DEMO_QCB_FRAMES], std::string* error) {
  // The language, tee_text and slope index these tables unchecked, so they must be in range.
  const DEMO_QCB_TEXTS& t = demo_qcb_texts[language];
  const std::string intro = std::string(t.intro[0]) + " " + std::to_string(facts.hole) + ", " +
                            t.intro[1] + " " + std::to_string(facts.par) + ", " +
                            std::to_string(facts.yards) + " " + t.intro[2] + " " + t.intro[3] + ".";
  for (u32 f = 0; f < DEMO_QCB_FRAMES; ++f) sentences[f].clear();
  if (!DemoQcbSentence(intro.c_str(), &sentences[0], error) ||
      !DemoQcbSentence(t.tee[facts.tee_text], &sentences[0], error))
    return false;
  // Two sentences at most: the raised green is told only if water and bunkers leave room, and the
  // open way only if nothing else was said.
  std::vector<const char*> approach_texts;
  if (facts.water) approach_texts.push_back(t.water);
  if (facts.guarded) approach_texts.push_back(t.green_bunkers);
  if (approach_texts.size() < 2 && facts.raised) approach_texts.push_back(t.raised);
  if (approach_texts.empty()) approach_texts.push_back(t.open_approach);
  for (const char* text : approach_texts)
    if (!DemoQcbSentence(text, &sentences[1], error)) return false;
  return DemoQcbSentence(t.slopes[facts.slope], &sentences[2], error);
}

std::string DemoQcbEncodeChalk(const std::vector<QCB_CHALK_ENTRY>& chalk) {
  std::string out;
  for (const QCB_CHALK_ENTRY& e : chalk) {
    DemoPut16(&out, static_cast<u16>(e.x));
    DemoPut16(&out, static_cast<u16>(e.y));
    DemoPut32(&out, e.word);
  }
  return out;
}

u32 DemoQcbChalkMs(const std::vector<QCB_CHALK_ENTRY>& chalk) {
  u32 ms = 0;
  for (const QCB_CHALK_ENTRY& e : chalk)
    if (e.x != -1) ms += e.word >> 1;
  return ms;
}

u32 DemoQcbFrameMs(u32 chalk_ms, u32 speech_ms) {
  // Chalk and speech are taken to run side by side, so the longer one sets the time.
  return std::max<u32>(DEMO_QCB_MIN_FRAME_MS, DEMO_QCB_MARGIN_MS + std::max(chalk_ms, speech_ms));
}

std::string DemoQcbSection(const std::string& name, const std::string& sample,
                           const std::vector<std::string>& sentences,
                           const std::vector<u32>& starts_ms) {
  std::string out = "[" + name + "] " + sample + "\r\n";
  for (size_t s = 0; s < sentences.size(); ++s) {
    // The first sentence carries no mark; later ones begin with their start time, such as #2500#.
    // A sentence for which no start was given goes out unmarked.
    if (s > 0 && s < starts_ms.size()) out += "#" + std::to_string(starts_ms[s]) + "#";
    out += sentences[s] + "\r\n";
  }
  return out;
}

// Hole 7, frame 2 is H07F2 here, Q0702.SPK and C0702.CHK below. The script's SoundFile gives this
// section name, and the section's heading gives the sample.
std::string DemoQcbSectionName(u32 hole, u32 frame) {
  return "H" + DemoQcbTwo(hole) + "F" + std::to_string(frame);
}
std::string DemoQcbSampleName(u32 hole, u32 frame) {
  return "Q" + DemoQcbTwo(hole) + DemoQcbTwo(frame) + ".SPK";
}
std::string DemoQcbChalkName(u32 hole, u32 frame) {
  return "C" + DemoQcbTwo(hole) + DemoQcbTwo(frame) + ".CHK";
}

DEMO_PICTURE DemoQcbEdge() {
  const i32 w = QCB_WINDOW_WIDTH, h = DEMO_QCB_EDGE_HEIGHT, border = QCB_BORDER, radius = 7;
  DEMO_PICTURE p = DemoMakePicture(static_cast<u16>(w), static_cast<u16>(h), 0, 0, 0, 0);
  // The distance outside a rounded rectangle (left, top, right, bottom; negative inside).
  auto outside = [](f64 x, f64 y, f64 l, f64 t, f64 r, f64 b, f64 round) {
    // Beside a straight edge the distance is to that edge; at a corner it is to the corner's
    // circle. With radius 7 the pixel centre (0.5, 0.5) is 9.2 from (7, 7), so 2.2 outside.
    const f64 cx = std::clamp(x, l + round, r - round), cy = std::clamp(y, t + round, b - round);
    if (x >= l + round && x <= r - round) return std::max(t - y, y - b);
    if (y >= t + round && y <= b - round) return std::max(l - x, x - r);
    return std::hypot(x - cx, y - cy) - round;
  };
  const f64 board[4] = {DEMO_QCB_BOARD_LEFT, DEMO_QCB_BOARD_TOP, w - DEMO_QCB_BOARD_LEFT,
                        h - border};
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      const f64 fx = x + 0.5, fy = y + 0.5;
      if (outside(fx, fy, 0, 0, w, h, radius) > 0) continue;
      const f64 photo = outside(fx, fy, border, border, w - border, QCB_WINDOW_HEIGHT - border, 1);
      const f64 caption = outside(fx, fy, board[0], board[1], board[2], board[3], 3);
      if (photo <= 0 || caption <= 0) {
        DemoSetPixel(&p, x, y, 28, 54, 40);  // the chalkboard; the photo's part is painted over
        continue;
      }
      // Wood: warm browns with a grain, lighter where the edge meets a board.
      const f64 grain = std::sin((x + y) * 0.9 + std::sin(x * 0.13 + y * 0.07) * 3.0);
      const f64 light = std::min(photo, caption) < 1.5 ? 30 : 0;
      // The grain stays within -1 and 1, so red reaches 168 at most and blue falls to 34 at least:
      // the casts to u8 lose nothing but fractions.
      DemoSetPixel(&p, x, y, static_cast<u8>(120 + 18 * grain + light),
                   static_cast<u8>(78 + 10 * grain + light / 2), static_cast<u8>(40 + 6 * grain));
    }
  return p;
}

bool DemoWritePresentations(const DEMO_TARGET& target, const CB_COURSE& course,
                            const CB_BUILT& built, std::string* error) {
  if (!DemoWriteFile(target.program + "/DATA/QCBEDGE.TGA",
                     DemoEncodeTga(DemoQcbEdge(), {false, false, false})))
    return DemoQcbFail(error, "cannot write the presentation's frame");
  const u32 holes = target.quick ? 1u : u32{CRS_HOLES};
  const u32 languages = target.quick ? 1u : u32{DEMO_LANGUAGES};
  const std::string n = DemoQcbTwo(course.number);
  const std::string program = target.program + "/course" + n + "/GENERAL/";
  const std::string disc = target.disc + "/VERDANT/course" + n + "/GENERAL/";
  // Each hole planned with its ground loaded; the captions then spoken by a few threads.
  std::vector<DEMO_QCB_FRAME> plans(holes * languages * DEMO_QCB_FRAMES);
  std::vector<DEMO_QCB_JOB> jobs;
  for (u32 h = 1; h <= holes; ++h) {
    std::string database;
    if (!DemoReadWhole(program + "HOLE" + DemoQcbTwo(h) + ".DBF", &database))
      return DemoQcbFail(error, "cannot read the photo database of hole " + std::to_string(h));
    // The hole's ordinary photos: any numbered after them are views of the ball's flight.
    std::vector<DEMO_QCB_PHOTO> photos = DemoQcbReadDatabase(database);
    const u16 ordinary = built.holes[h - 1]->photo_count;
    if (ordinary)
      photos.erase(std::remove_if(photos.begin(), photos.end(),
                                  [&](const DEMO_QCB_PHOTO& p) { return p.photo > ordinary; }),
                   photos.end());
    HOLE_INFO info;
    // Planning reads the ground, so it has to stay between this load and the free below.
    bool ok = CbLoadHole(static_cast<u8>(h), &info);
    for (u32 l = 0; ok && l < languages; ++l) {
      // plans runs by hole, language and frame and is not resized, so this pointer holds. Photos
      // and chalk come out alike for each language; only the captions differ.
      DEMO_QCB_FRAME* frames = &plans[((h - 1) * languages + l) * DEMO_QCB_FRAMES];
      ok = DemoQcbPlanHole(*built.holes[h - 1], h, photos, l, frames, error);
      for (u32 f = 0; ok && f < DEMO_QCB_FRAMES; ++f) {
        jobs.push_back(DEMO_QCB_JOB{h, f, l, frames[f].sentences, {}, false, ""});
      }
    }
    // Freed on failure as well, before the return.
    CbFreeHole(&info);
    // Planning sets its own message, so an empty one means that the load failed; *error must come
    // in empty for this to hold.
    if (!ok)
      return error->empty() ? DemoQcbFail(error, "cannot load hole " + std::to_string(h)) : false;
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic step hands each index to one thread only. jobs must not grow while the threads
    // run.
    for (size_t j; (j = next++) < jobs.size();)
      jobs[j].done =
          DemoSpeak(jobs[j].sentences, jobs[j].language, &jobs[j].speech, &jobs[j].error);
  };
  std::vector<std::thread> threads(std::min(jobs.size(), DEMO_QCB_THREADS));
  for (std::thread& t : threads) t = std::thread(work);
  // The workers write into jobs, so nothing may read a result before all have been joined.
  for (std::thread& t : threads) t.join();

  // The chalk files (the same for every language), then each language's folder.
  for (u32 h = 1; h <= holes; ++h)
    for (u32 f = 0; f < DEMO_QCB_FRAMES; ++f)
      if (!CbWriteTwice(disc + DemoQcbChalkName(h, f), program + DemoQcbChalkName(h, f),
                        DemoQcbEncodeChalk(plans[(h - 1) * languages * DEMO_QCB_FRAMES + f].chalk)))
        return DemoQcbFail(error, "cannot write the chalk of hole " + std::to_string(h));
  for (u32 l = 0; l < languages; ++l) {
    const std::string folder = std::string(demo_qcb_folders[l]) + "/";
    std::string captions;
    std::vector<std::string> scripts(holes);
    u32 time = 0;  // from the start of the hole's presentation
    // Jobs were pushed by hole, then language, then frame, so within one language the frames come
    // in order and their times can be added up.
    for (const DEMO_QCB_JOB& job : jobs) {
      if (job.language != l) continue;
      if (!job.done) return DemoQcbFail(error, job.error);
      const u32 h = job.hole, f = job.frame;
      const DEMO_QCB_FRAME& frame = plans[((h - 1) * languages + l) * DEMO_QCB_FRAMES + f];
      const std::string sample = DemoQcbSampleName(h, f);
      if (!CbWriteTwice(disc + folder + sample, program + folder + sample, job.speech.segment))
        return DemoQcbFail(error, "cannot write " + sample);
      captions +=
          DemoQcbSection(DemoQcbSectionName(h, f), sample, frame.sentences, job.speech.starts_ms);
      if (f == 0) time = 0;
      // Two samples a byte: at a rate of 8000, 4000 bytes last 1000 ms. Part of a millisecond is
      // rounded up.
      const u32 speech_ms =
          static_cast<u32>(std::ceil(job.speech.segment.size() * 2 * 1000.0 / DEMO_SPEECH_RATE));
      // Added before the script line is built, so Time is the frame's end: frames of 8000, 9000
      // and 7000 ms give 8000, 17000 and 24000.
      time += DemoQcbFrameMs(DemoQcbChalkMs(frame.chalk), speech_ms);
      scripts[h - 1] +=
          "Frame=" + std::to_string(f) + "\r\nPhotoNo=" + std::to_string(frame.photo) +
          "\r\nTime=" + std::to_string(time) + "\r\nWipe=" + std::to_string(frame.wipe) +
          "\r\nChalkFile=" + DemoQcbChalkName(h, f) + "\r\nSoundFile=" + DemoQcbSectionName(h, f) +
          "\r\n";
    }
    // The script and captions under every language code: the folder is the course language's.
    for (const char* code : demo_language_codes) {
      for (u32 h = 1; h <= holes; ++h) {
        const std::string name = folder + "HOLE" + DemoQcbTwo(h) + "." + code;
        if (!CbWriteTwice(disc + name, program + name, scripts[h - 1]))
          return DemoQcbFail(error, "cannot write " + name);
      }
      const std::string name = folder + "QCBTXT." + code;
      if (!CbWriteTwice(disc + name, program + name, captions))
        return DemoQcbFail(error, "cannot write " + name);
    }
  }
  return true;
}
