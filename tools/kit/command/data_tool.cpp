// verdant-data: writes the demo installation, or runs one writer of the data kit.
//   verdant-data [--quick] <output folder>
// The output holds "verdant" (the installation, where the game starts) and "cd" (the course
// disc).
//   verdant-data scramble <plain file> <scrambled file>
//   verdant-data concat [--numbered [--digits N] [--by-number]] <index> <data> <member>...
//   verdant-data packed <packed file> <member>...
//   verdant-data font <font file> <pixels per em> <ADF file>
//   verdant-data samples <folder>
//   verdant-data objects <description> <hole> <lists folder> <silhouettes folder>
//   verdant-data course [--quick] [--design <name>] <folder>
//   verdant-data distances [--quick] <folder>
//   verdant-data lesson [--quick] <folder>
//   verdant-data feedback [--quick] <folder>
//   verdant-data swing <club> <target> <forward> <side> <release> <record file>
// Each member is stored under the name of its file (without the folders). "samples" writes a
// small picture of every kind the picture readers take, a small clip of each kind, a hole
// clip's list, camera track and frames, a ground file and a depth buffer in both forms, and the
// save records: a player's slot, a match set-up, a shot, a temporary shot file, a round file
// and the commentary's state block.
// "course" builds course 1 (with --design only that design, on every hole; with --quick the
// quick fixture) into <folder>/verdant and <folder>/cd
// and, unless quick, an overhead review picture of each design built in <folder>.
// "distances" computes the club distance files of every course of the installation in
// <folder> (<folder>/verdant and <folder>/cd) again.
// "feedback" writes the lessons' feedback texts and their speech (with the settings and fonts
// their check reads), for measuring and review.
// "swing" plays a scripted swing through the program's swing on the shot harness's test hole
// and writes its swing record.
// --help (anywhere) prints the usage; an unknown option or a wrong count of arguments prints
// it on standard error with status 2.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/packfile.h"
#include "game/aftershot.h"
#include "game/commentary/state.h"
#include "game/options.h"
#include "game/player.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "swing/clubs.h"
#include "swing/record.h"
#include "tools/harness/clip_samples.h"
#include "tools/harness/process.h"
#include "tools/kit/command/distances.h"
#include "tools/kit/command/saved_game.h"
#include "tools/kit/command/saved_round.h"
#include "tools/kit/command/saved_shots.h"
#include "tools/kit/command/swing_record.h"
#include "tools/kit/commentary/commentary.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/course/lesson_course.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/writer.h"
#include "tools/kit/formats/containers.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/groundfx.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/ball.h"
#include "tools/kit/pictures/calibration.h"
#include "tools/kit/pictures/divots.h"
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/game_screen.h"
#include "tools/kit/pictures/lesson_screens.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/sound/feedback.h"
#include "tools/kit/sound/sound.h"
#include "tools/kit/sound/stream.h"
#include "tools/kit/sound/typewriter.h"
#include "tools/kit/video/clip.h"

namespace {
const char DEMO_USAGE[] =
    "usage: verdant-data [--quick] <output folder>\n"
    "       verdant-data scramble <plain file> <scrambled file>\n"
    "       verdant-data concat [--numbered [--digits N] [--by-number]] <index> <data> "
    "<member>...\n"
    "       verdant-data packed <packed file> <member>...\n"
    "       verdant-data font <font file> <pixels per em> <ADF file>\n"
    "       verdant-data samples <folder>\n"
    "       verdant-data objects <description> <hole> <lists folder> <silhouettes folder>\n"
    "       verdant-data course [--quick] [--design <name>] <folder>\n"
    "       verdant-data distances [--quick] <folder>\n"
    "       verdant-data lesson [--quick] <folder>\n"
    "       verdant-data feedback [--quick] <folder>\n"
    "       verdant-data swing <club> <target> <forward> <side> <release> <record file>\n"
    "       verdant-data --help\n"
    "Writes the demo installation (<output folder>/verdant, and the course disc in\n"
    "<output folder>/cd; --quick makes smaller data, for tests), or runs one writer: a\n"
    "scrambled file, a concatenated file (index and data; --numbered: one series of numbered\n"
    "names per extension, N digits, 4 by default, stored number by number with --by-number),\n"
    "a packed folder, a bitmap font rendered from a scalable font, a small picture and a\n"
    "small clip of each kind the game reads, course 1 (or one of its designs on every\n"
    "hole) with its review pictures, the club distance files of every course of an\n"
    "installation computed by the program's physics, or a hole's object files from a\n"
    "description (one object per line, see tools/kit/course/objects.h): COLLhh.LST, BMAPhh.LST,\n"
    "COLLhh.HDN and BMAPhh.HDN in the lists folder, a silhouette <name><number>.WTF per tree\n"
    "in the other.\n"
    "\"swing\" records a scripted swing on a flat test hole: club 0 (1 wood) to 18 (putter),\n"
    "backswing target 10..125 %, downswing speed 1..256 a sample, side motion -256..256, the\n"
    "release that many samples after the top (-1 held); the record holds the swing's samples\n"
    "and the shot's trajectory, as the lessons' demonstration shots store it.\n"
    "\"feedback\" writes the lessons' feedback texts and their speech into the course disc's\n"
    "lesson-language folders (with the settings and the fonts they are checked in).\n";

// A command line taken apart: the options given and the other arguments in order.
struct DEMO_ARGS {
  bool quick = false, numbered = false, by_number = false;
  u32 digits = 0;      // 0: not given
  u32 pixels = 0;      // font: the size
  std::string design;  // course: the one design built
  u32 hole = 0;        // objects: the hole's number
  std::vector<std::string> operands;
};

bool DemoReadHostFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The members' files; false (with the reason) when one cannot be read.
bool DemoReadMembers(const std::vector<std::string>& paths, std::vector<DEMO_MEMBER>* members,
                     std::string* error) {
  for (const std::string& path : paths) {
    DEMO_MEMBER m{std::filesystem::path(path).filename().string(), ""};
    if (!DemoReadHostFile(path, &m.bytes)) {
      *error = "cannot read " + path;
      return false;
    }
    members->push_back(m);
  }
  return true;
}

// A whole decimal number from low to high; false for anything else.
bool DemoNumber(const std::string& text, u32 low, u32 high, u32* out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *out = static_cast<u32>(std::strtoul(text.c_str(), nullptr, 10));
  return *out >= low && *out <= high;
}

// Each command's run: fills the outputs (path, bytes, path, bytes...) or the error.
typedef void (*DEMO_RUN)(const DEMO_ARGS& args, std::vector<std::string>* outputs,
                         std::string* error);

void DemoRunScramble(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  std::string plain, scrambled;
  if (!DemoReadHostFile(args.operands[0], &plain))
    *error = "cannot read " + args.operands[0];
  else if (DemoScramble(plain, &scrambled, error))
    *outputs = {args.operands[1], scrambled};
}

void DemoRunConcat(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  std::vector<DEMO_MEMBER> members;
  std::string index, data;
  const std::vector<std::string> paths(args.operands.begin() + 2, args.operands.end());
  const u16 order = args.by_number ? PAK_ORDER_BY_NUMBER : PAK_ORDER_BY_TYPE;
  const u16 digits = static_cast<u16>(args.digits ? args.digits : 4);
  if (DemoReadMembers(paths, &members, error) &&
      (args.numbered ? DemoBuildConcatNumbered(members, digits, order, &index, &data, error)
                     : DemoBuildConcatPlain(members, &index, &data, error)))
    *outputs = {args.operands[0], index, args.operands[1], data};
}

void DemoRunPacked(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  std::vector<DEMO_MEMBER> members;
  std::string packed;
  const std::vector<std::string> paths(args.operands.begin() + 1, args.operands.end());
  if (DemoReadMembers(paths, &members, error) && DemoBuildPacked(members, &packed, error))
    *outputs = {args.operands[0], packed};
}

bool DemoCheckFont(DEMO_ARGS* args) {
  return DemoNumber(args->operands[1], 1, 1000, &args->pixels);
}

void DemoRunFont(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  DEMO_FONT_STYLE style{"", args.operands[0].c_str(), args.pixels, 100, false, 0};
  std::vector<DEMO_GLYPH> glyphs;
  std::string font;
  if (!DemoRenderFont(style, &glyphs, error)) return;
  if (DemoEncodeAdf(glyphs, &font))
    *outputs = {args.operands[2], font};
  else
    *error = "the glyphs do not fit the font format";
}

bool DemoCheckObjects(DEMO_ARGS* args) { return DemoNumber(args->operands[1], 0, 99, &args->hole); }

void DemoRunObjects(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  std::string description;
  DEMO_HOLE_OBJECTS objects;
  if (!DemoReadHostFile(args.operands[0], &description)) {
    *error = "cannot read " + args.operands[0];
    return;
  }
  if (!DemoBuildHoleObjects(description, args.hole, &objects, error)) return;
  for (const DEMO_FILE& f : objects.lists) {
    outputs->push_back(args.operands[2] + "/" + f.name);
    outputs->push_back(f.bytes);
  }
  for (const DEMO_FILE& f : objects.silhouettes) {
    outputs->push_back(args.operands[3] + "/" + f.name);
    outputs->push_back(f.bytes);
  }
}

// A small picture with colour in every pixel, a transparent corner and levels of alpha.
DEMO_PICTURE DemoSamplePicture(u16 width, u16 height, u32 seed) {
  DEMO_PICTURE p = DemoMakePhoto(width, height, seed);
  for (i32 y = 0; y < height; ++y)
    for (i32 x = 0; x < width; ++x)
      p.rgba[(y * width + x) * 4 + 3] = static_cast<u8>(x * 255 / width);
  DemoSetPixel(&p, 0, 0, 0, 0, 0, 0);
  return p;
}

// Three photos looking along the line of play, out of order of their eyes.
std::string DemoSamplePhotoDatabase() {
  std::vector<DEMO_PHOTO_RECORD> records;
  for (u16 photo = 1; photo <= 3; ++photo) {
    CAMERA_VIEW camera{0, 2 << 16, (4 - photo) * (40 << 16), 0, 16384, -1000, 16353, 764, 764};
    records.push_back(DEMO_PHOTO_RECORD{photo, static_cast<u16>(300 + photo), camera});
  }
  return DemoEncodePhotoDatabase(records);
}

// Sky over rows 0 to 2, then ground: the head's last row plus 1, runs of each kind.
std::string DemoSampleSkyMask() {
  std::string head(16, '\0');
  head[2] = 3;
  return head + "\x20" + "\x5F\xA1\x61\x00\x20" + "\x4A\xC1\x00\x80" + "\x80" +
         std::string(1, '\0');
}

// The match set-up of the middle skill level as the program writes it.
std::string DemoSampleMatchSetup() {
  GopApplyPreset(1);
  MATCH_SETUP setup;
  GopCopySetup(&setup);
  u8 bytes[GOP_SETUP_BYTES];
  GopEncodeSetup(&setup, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A new player's slot as the program stores it, named as a player would be.
std::string DemoSamplePlayerSlot() {
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  std::strcpy(slot.profile.name, "Ann Lee");
  slot.in_use = 1;
  u8 bytes[PLR_SLOT_BYTES];
  PlrEncodeSlot(&slot, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A shot record as the program stores it: Ann Lee's 7 iron on hole 1 of course 1, with a
// swing of no samples and no flight that a replay takes.
std::string DemoSampleShotRecord() {
  if (!MemIsInitialised() && MemInit(8912896, 17301504) != 0) return "";
  SHOT_RECORD_HEADER h{};
  h.version = SHR_VERSION;
  std::strcpy(h.player_name, "Ann Lee");
  std::memcpy(h.course_title, "Verdant Links", 13);
  h.course = 1;
  h.skill_level = 1;
  h.dryness = 66;
  h.hole = 1;
  h.club = CLB_7I;
  h.start[2] = -120 * 65536;
  h.aim_x = 320;
  h.lie = PLR_TEE_LIE;
  h.stance = PLR_START_STANCE;
  h.time = 851212800u;
  h.flags = SHR_FLAG_MALE;
  h.shot = 1;
  u8 header[SHR_HEADER_BYTES];
  ShrEncodeHeader(&h, header);
  MouHeaderSetU32(MOU_HDR_INTERVAL, MOU_INTERVAL_MIN);
  MEMHANDLE block = MouSaveSwingRecord();
  void* body = nullptr;
  MemGetPointerFromID(block, &body);
  std::string record(reinterpret_cast<const char*>(header), sizeof header);
  record.append(static_cast<const char*>(body), MemGetSizeofMemoryBlock(block));
  MemFreeMemory(&block);
  return record;
}

// A temporary shot file as the program stores it: on hole 1 a shot, then a penalty with its
// mark; on hole 2 a drop back of three steps.
std::string DemoSampleShotFile() {
  const std::string record = DemoSampleShotRecord();
  const u32 size = static_cast<u32>(record.size());
  const SHOT_ENTRY hole1[] = {
      {size, 0, SHT_NORMAL}, {size, size, SHT_PENALTY}, {0, 2 * size, SHT_PENALTY_MARK}};
  const SHOT_ENTRY hole2[] = {{2, 0, SHT_DROPBACK}};
  SVR_TEMP_HEADER h{};
  h.version = SVR_TEMP_VERSION;
  h.offset[0] = SVR_TEMP_HEADER_BYTES;
  h.bytes[0] = 2 * size + 3 * SVR_ENTRY_BYTES;
  h.count[0] = 3;
  h.offset[1] = h.offset[0] + h.bytes[0];
  h.bytes[1] = 2 + SVR_ENTRY_BYTES;
  h.count[1] = 1;
  u8 bytes[SVR_TEMP_HEADER_BYTES];
  SvrEncodeTempHeader(&h, bytes);
  std::string file(reinterpret_cast<const char*>(bytes), sizeof bytes);
  auto table = [&file](const SHOT_ENTRY* entries, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      u8 entry[SVR_ENTRY_BYTES];
      SvrEncodeShotEntry(&entries[i], entry);
      file.append(reinterpret_cast<const char*>(entry), sizeof entry);
    }
  };
  file += record + record;
  table(hole1, std::size(hole1));
  file += std::string("\x03\x00", 2);
  table(hole2, std::size(hole2));
  return file;
}

// A round file as the program stores it: Ann Lee's round on course 1 with the middle skill
// level's set-up, her new slot and the temporary file above.
std::string DemoSampleRoundFile() {
  ROUND_FILE_HEADER h{};
  h.version = SVR_ROUND_VERSION;
  std::strcpy(h.player_name, "Ann Lee");
  h.course = 1;
  std::strcpy(h.course_title, "Verdant Links");
  h.holes = 18;
  h.tees = 1;
  h.running_score = 4;
  h.handicap = 180;
  h.time = 851212800u;
  u8 header[SVR_ROUND_HEADER_BYTES];
  SvrEncodeRoundHeader(&h, header);
  return std::string(reinterpret_cast<const char*>(header), sizeof header) +
         DemoSampleMatchSetup() + DemoSamplePlayerSlot() + DemoSampleShotFile();
}

// The commentary's state block of a round of two new players as the program writes it (the
// commentary off: its shared record not set), through a file on a scratch drive C:.
bool DemoSampleCommentaryState(const std::string& scratch, std::string* block) {
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  if (!DemoMakeFolder(scratch)) return false;
  DemoResetProcess(std::filesystem::canonical(scratch).string().c_str());
  bool ok = MemIsInitialised() || MemInit(8912896, 17301504) == 0;
  for (u16 p = 0; ok && p < 2; ++p) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    u16 index = PLR_FIRST_FREE;
    ok = PlrAddSlot(&slot, &index) == 0;
  }
  char name[] = "C:\\STATE.CMT";
  i16 file = 0;
  if (ok && (ok = FilOpen(&file, name, FIL_WRITE | FIL_BINARY) == 0)) {
    ok = CmtSaveState(file) == 0;
    FilClose(file);
  }
  ok = ok && DemoReadFile(scratch + "/STATE.CMT", block);
  PlrClearAllSlots(1);
  std::filesystem::remove_all(scratch, ec);
  return ok;
}

void DemoRunSamples(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  const std::string folder = args.operands[0] + "/";
  std::string state;
  if (!DemoSampleCommentaryState(args.operands[0] + ".scratch", &state)) {
    *error = "the commentary's state block could not be written";
    return;
  }
  const DEMO_PICTURE picture = DemoSamplePicture(24, 16, 1);
  std::vector<DEMO_PICTURE> frames;
  for (u32 seed = 2; seed < 5; ++seed) frames.push_back(DemoSamplePicture(16, 12, seed));
  std::vector<u8> indices(picture.width * picture.height);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<u8>(i % 7 * 37);
  u8 palette[PCX_PALETTE_SIZE];
  DemoMainPalette(palette);
  std::string strip, anm, pcx, small, photo, ground, plain_zb, packed_zb;
  DEMO_CLIP step_clip, index_clip;
  DEMO_HOLE_CLIP_SAMPLE hole_clip;
  DEMO_ZB decoded;
  if (!DemoEncodeQgbStrip(frames, &strip) || !DemoEncodeAnm(frames, &anm) ||
      !DemoEncodeClip(frames, {true, 2, true, false}, &step_clip, error) ||
      !DemoEncodeClip(frames, {false, 1, false, true}, &index_clip, error) ||
      !DemoSampleHoleClip(&hole_clip, error) || !DemoSampleGround(&ground) ||
      !DemoEncodeZbPlain(DemoSampleDepthBuffer(), &plain_zb, error) ||
      !DemoEncodeZbCompressed(DemoSampleDepthBuffer(), &packed_zb, &decoded, error) ||
      !DemoEncodePcx(picture.width, picture.height, indices, palette, &pcx) ||
      !DemoEncodeJpeg(DemoMakePhoto(40, 30, 5), 80, &small) ||
      !DemoEncodeJpeg(DemoMakePhoto(JPG_STRIP_WIDTH, JPG_STRIP_HEIGHT, 6), 60, &photo)) {
    *error = "a sample could not be encoded";
    return;
  }
  *outputs = {folder + "PLAIN.TGA",   DemoEncodeTga(picture, {false, false, false}),
              folder + "ALPHA.TGA",   DemoEncodeTga(picture, {true, false, false}),
              folder + "PACKED.TGA",  DemoEncodeTga(picture, {true, true, true}),
              folder + "PLAIN.P24",   DemoEncodeTga(picture, {false, true, true}),
              folder + "STILL.QGB",   DemoEncodeQgb(picture, 0, 0),
              folder + "ALPHA.QGB",   DemoEncodeQgb(picture, QGB_ALPHA, 0),
              folder + "LEVEL.QGB",   DemoEncodeQgb(picture, QGB_CONSTALPHA, 128),
              folder + "STRIP.QGB",   strip,
              folder + "STRIP.ANM",   anm,
              folder + "PICTURE.PCX", pcx,
              folder + "SMALL.JPG",   small,
              folder + "PHOTO.JPG",   photo,
              folder + "STEPS.QVF",   step_clip.bytes,
              folder + "INDICES.QVF", index_clip.bytes,
              folder + "CLIPS.LST",   hole_clip.list,
              folder + "CLIPS.VID",   hole_clip.cameras,
              folder + "CLIPS.QVF",   hole_clip.clip.bytes,
              folder + "GROUND.LND",  ground,
              folder + "PLAIN.ZB",    plain_zb,
              folder + "PACKED.ZB",   packed_zb,
              folder + "AREAS.BRD",   DemoSampleAreaList(),
              folder + "PHOTOS.DBF",  DemoSamplePhotoDatabase(),
              folder + "SKY.SKY",     DemoSampleSkyMask(),
              folder + "OBJECTS.LST", DemoSampleCollisionList(),
              folder + "HIDDEN.HDN",  DemoSampleHiddenList(),
              folder + "TREE.WTF",    DemoSampleSilhouette("tree", 1),
              folder + "BUSH.WTF",    DemoSampleSilhouette("bush", 2),
              folder + "PLAYER.SLT",  DemoSamplePlayerSlot(),
              folder + "MATCH.SET",   DemoSampleMatchSetup(),
              folder + "SHOT.REC",    DemoSampleShotRecord(),
              folder + "SHOTS.TMP",   DemoSampleShotFile(),
              folder + "ROUND.RND",   DemoSampleRoundFile(),
              folder + "STATE.CMT",   state};
}

// A check of the program's own readers that fails ends the tool through a fatal error.
void DemoReportFatalErrors() {
  ErrSetExitPath(nullptr, [] {
    const char* file = DemoCheckedFile();
    std::fprintf(stderr, "verdant-data: %s%s%s\n", file, *file ? ": " : "", ErrGetKeptText());
  });
}

void DemoRunInstallation(const DEMO_ARGS& args, std::vector<std::string>*, std::string* error) {
  const std::string output = args.operands[0];
  const DEMO_TARGET target{output + "/verdant", output + "/cd", args.quick};
  bool (*const writers[])(const DEMO_TARGET&) = {
      DemoWriteStartupFiles,
      DemoWriteSettings,
      DemoWriteGameText,
      DemoWritePalettes,
      DemoWriteLogo,
      DemoWriteCursors,
      DemoWriteFonts,
      DemoWriteToolkitArt,
      DemoWriteFrontEndPictures,
      DemoWriteRoundScreenPictures,
      DemoWriteGameScreenPictures,
      DemoWriteCourseEmblem,
      DemoWriteSetupScreenPictures,
      DemoWriteLessonPictures,
      DemoWriteCoursePictures,
      DemoWriteTypewriterText,
      DemoWriteLessonTexts,
      DemoWriteFeedbackTexts,
      DemoWritePracticeGround,
      DemoWriteSwingTestScene,
      DemoWriteBuiltCourse,
      DemoCheckCourseObjects,
      DemoWriteSounds,
      DemoWriteCommentary,
      DemoWriteStreams,
      DemoWriteSwingSets,
      DemoWritePlayerCreationPicture,
      DemoWriteClips,
      DemoWriteIntroPictures,
      DemoWriteGroundEffects,
      DemoWriteClouds,
      DemoWriteBallSprite,
      DemoWriteFlagPictures,
      DemoWriteCalibrationPictures,
      DemoWriteDivots,
      DemoWriteLessonCourse,
      DemoWriteClubDistances,
      DemoWriteSavedShots,
      DemoWriteSavedRound,
      DemoWriteSavedGame,
      // The register's checks, once every picture they read is written.
      DemoCheckFrontEnd,
      DemoCheckLessonTexts,
  };
  DemoReportFatalErrors();
  for (auto writer : writers) {
    if (!writer(target)) {
      *error = "could not write the installation in " + output;
      return;
    }
  }
  std::printf("Demo installation written to %s\n", output.c_str());
}

void DemoRunCourse(const DEMO_ARGS& args, std::vector<std::string>*, std::string* error) {
  const std::string output = args.operands[0];
  const DEMO_TARGET target{output + "/verdant", output + "/cd", args.quick};
  CB_COURSE course;
  if (!CbParseCourse(CbCourseOneText(), &course, error)) return;
  CB_BUILD build{args.design, args.quick ? "" : output, {}};
  DemoReportFatalErrors();
  if (CbWriteCourse(target, course, build, error))
    std::printf("Course 1 written to %s\n", output.c_str());
}

void DemoRunLesson(const DEMO_ARGS& args, std::vector<std::string>*, std::string* error) {
  const std::string output = args.operands[0];
  const DEMO_TARGET target{output + "/verdant", output + "/cd", args.quick};
  DemoReportFatalErrors();
  if (!DemoWriteSettings(target) || !DemoWriteDivots(target) || !DemoWriteLessonCourse(target))
    *error = "could not write the lesson course in " + output;
}

void DemoRunFeedback(const DEMO_ARGS& args, std::vector<std::string>*, std::string* error) {
  const std::string output = args.operands[0];
  const DEMO_TARGET target{output + "/verdant", output + "/cd", args.quick};
  DemoReportFatalErrors();
  if (!DemoWriteSettings(target) || !DemoWriteFonts(target) || !DemoWriteFeedbackTexts(target))
    *error = "could not write the feedback texts in " + output;
}

void DemoRunDistances(const DEMO_ARGS& args, std::vector<std::string>*, std::string* error) {
  const std::string output = args.operands[0];
  DemoReportFatalErrors();
  if (!DemoWriteClubDistances({output + "/verdant", output + "/cd", args.quick}))
    *error = "could not compute the club distances in " + output;
}

bool DemoCheckSwing(DEMO_ARGS* args) {
  DEMO_SWING_TAKE take;
  const std::vector<std::string>& o = args->operands;
  return DemoParseSwingTake(o[0], o[1], o[2], o[3], o[4], &take);
}

void DemoRunSwing(const DEMO_ARGS& args, std::vector<std::string>* outputs, std::string* error) {
  const std::vector<std::string>& o = args.operands;
  DEMO_SWING_TAKE take;
  DemoParseSwingTake(o[0], o[1], o[2], o[3], o[4], &take);
  const std::string scratch = o[5] + ".scratch";
  std::string record;
  DemoReportFatalErrors();
  if (DemoRecordSwing(scratch, take, &record, error)) *outputs = {o[5], record};
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}

// The commands: the options each takes, its count of other arguments (most 0: any above the
// least) and what it checks of them besides.
struct DEMO_COMMAND {
  const char* name;  // null: the installation (no command word)
  std::vector<std::string> options;
  size_t least, most;
  bool (*check)(DEMO_ARGS* args);
  DEMO_RUN run;
};
const DEMO_COMMAND demo_commands[] = {
    {"scramble", {}, 2, 2, nullptr, DemoRunScramble},
    {"concat", {"--numbered", "--digits", "--by-number"}, 3, 0, nullptr, DemoRunConcat},
    {"packed", {}, 1, 0, nullptr, DemoRunPacked},
    {"font", {}, 3, 3, DemoCheckFont, DemoRunFont},
    {"samples", {}, 1, 1, nullptr, DemoRunSamples},
    {"objects", {}, 4, 4, DemoCheckObjects, DemoRunObjects},
    {"course", {"--quick", "--design"}, 1, 1, nullptr, DemoRunCourse},
    {"distances", {"--quick"}, 1, 1, nullptr, DemoRunDistances},
    {"lesson", {"--quick"}, 1, 1, nullptr, DemoRunLesson},
    {"feedback", {"--quick"}, 1, 1, nullptr, DemoRunFeedback},
    {"swing", {}, 6, 6, DemoCheckSwing, DemoRunSwing},
    {nullptr, {"--quick"}, 1, 1, nullptr, DemoRunInstallation},
};

int DemoUsage(int status) {
  std::fputs(DEMO_USAGE, status == 0 ? stdout : stderr);
  return status;
}

// Takes apart the arguments after the command word: false for an option the command does not
// take, a wrong count of other arguments or a value out of its range.
bool DemoParse(const DEMO_COMMAND& command, int argc, char** argv, DEMO_ARGS* args) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options start with '-'; a negative number is an operand.
    if (arg.size() < 2 || arg[0] != '-' || std::isdigit(static_cast<unsigned char>(arg[1]))) {
      args->operands.push_back(arg);
      continue;
    }
    bool known = false;
    for (const std::string& option : command.options) known = known || option == arg;
    if (!known) return false;
    if (arg == "--quick") args->quick = true;
    if (arg == "--numbered") args->numbered = true;
    if (arg == "--by-number") args->by_number = true;
    if (arg == "--digits" && (++i == argc || !DemoNumber(argv[i], 1, 9, &args->digits)))
      return false;
    if (arg == "--design") {
      if (++i == argc) return false;
      args->design = argv[i];
    }
  }
  const size_t n = args->operands.size();
  if (n < command.least || (command.most && n > command.most)) return false;
  if ((args->digits || args->by_number) && !args->numbered) return false;
  return !command.check || command.check(args);
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return DemoUsage(0);
  if (argc < 2) return DemoUsage(2);
  const DEMO_COMMAND* command = &demo_commands[std::size(demo_commands) - 1];
  for (const DEMO_COMMAND& c : demo_commands)
    if (c.name && std::strcmp(argv[1], c.name) == 0) command = &c;
  const int first = command->name ? 2 : 1;
  DEMO_ARGS args;
  if (!DemoParse(*command, argc - first, argv + first, &args)) return DemoUsage(2);

  std::vector<std::string> outputs;
  std::string error;
  command->run(args, &outputs, &error);
  for (size_t i = 0; error.empty() && i < outputs.size(); i += 2)
    if (!DemoWriteFile(outputs[i], outputs[i + 1])) error = "cannot write " + outputs[i];
  if (!error.empty()) {
    std::fprintf(stderr, "verdant-data%s%s: %s\n", command->name ? " " : "",
                 command->name ? command->name : "", error.c_str());
    return 1;
  }
  return 0;
}
