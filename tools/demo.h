// The demo installation: a program folder and a course-disc folder under one output folder.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

struct DEMO_TARGET {
  std::string program;  // the installation folder, where the game is started
  std::string disc;     // the course disc
  bool quick;           // smaller data, for tests
};

// Writes bytes to a host file, creating its folders; false on failure.
bool DemoWriteFile(const std::string& path, const std::string& bytes);
// Writes bytes to a unique file beside path and renames it into place, so that runs in
// parallel never read half a file; false on failure.
bool DemoReplaceFile(const std::string& path, const std::string& bytes);
// A file name in folder that no other run or thread takes at the same time.
std::string DemoUniqueName(const std::string& folder, const std::string& stem);
bool DemoReadFile(const std::string& path, std::string* out);  // false when it cannot be read
bool DemoMakeFolder(const std::string& path);
// Appends a little-endian number (a float as its bit pattern).
void DemoPut16(std::string* out, u32 value);
void DemoPut32(std::string* out, u32 value);
void DemoPutF32(std::string* out, f32 value);
// Maps the drives as the game sees the installation: C: the program folder (current, at its
// root), D: the disc as a CD-ROM drive; false when the folders cannot be made.
bool DemoMapDrives(const DEMO_TARGET& target);
// UTF-8 text in code page 850; false (with the reason) for a character that code page lacks.
bool DemoToCodePage850(const char* utf8, std::string* out, std::string* error);
// The Unicode character of a byte of code page 850.
u32 DemoCodePage850ToUnicode(u8 byte);
// Text in code page 850 as UTF-8.
std::string DemoCodePage850ToUtf8(const std::string& text);

// Each writes one part of the installation; false on failure.
bool DemoWriteStartupFiles(const DEMO_TARGET& target);
bool DemoWriteSettings(const DEMO_TARGET& target);
bool DemoWriteGameText(const DEMO_TARGET& target);
bool DemoWritePalettes(const DEMO_TARGET& target);
bool DemoWriteLogo(const DEMO_TARGET& target);
bool DemoWriteCursors(const DEMO_TARGET& target);
bool DemoWriteFonts(const DEMO_TARGET& target);
bool DemoWriteToolkitArt(const DEMO_TARGET& target);
// The typewriter texts with their spoken samples (English only when quick).
bool DemoWriteTypewriterText(const DEMO_TARGET& target);
// "golfers.ini" and the swing sets 1, 2 and 129 (set 1 alone when quick), marked installed in
// the settings and checked through the program; without quick also a contact sheet of each
// set, "swings_<folder>.png", beside the installation.
bool DemoWriteSwingSets(const DEMO_TARGET& target);
// The intro's sting "STING.QVF" and, in a full installation, "clips.png" beside it: a contact
// sheet of its frames as the program decodes them.
bool DemoWriteClips(const DEMO_TARGET& target);
// The pin flag's pictures in "DATA": "FLAGPOLE.TGA" (its height the pin's 2.3 m), the waving
// strip "FLAGTOP.QGB" of DEMO_FLAG_FRAMES frames with its first frame as "FLAGTOP.P24", and
// the edge arrows "FLAGLEFT.P24" and "FLAGRGHT.P24".
enum : u16 { DEMO_FLAG_FRAMES = 10 };
bool DemoWriteFlagPictures(const DEMO_TARGET& target);

// Pictures for the picture writers: red, green, blue and alpha (0 transparent, 255 opaque)
// of each pixel, top row first.
struct DEMO_PICTURE {
  u16 width, height;
  std::vector<u8> rgba;
};
DEMO_PICTURE DemoMakePicture(u16 width, u16 height, u8 r, u8 g, u8 b, u8 a = 255);
// The flag's pole and the frames of its flag top (the hoist at each frame's left edge).
DEMO_PICTURE DemoFlagPole();
std::vector<DEMO_PICTURE> DemoFlagTopFrames();
void DemoSetPixel(DEMO_PICTURE* picture, i32 x, i32 y, u8 r, u8 g, u8 b, u8 a = 255);
// Draws text art: each character of a row that the key names is a pixel of that colour; any
// other character leaves the pixel as it is.
struct DEMO_ART_COLOUR {
  char key;
  u8 r, g, b, a;
};
void DemoDrawArt(DEMO_PICTURE* picture, i32 x, i32 y, const std::vector<std::string>& rows,
                 const std::vector<DEMO_ART_COLOUR>& colours);
// The stored colour of a pixel (blue, green, red): a transparent pixel is pure magenta, the
// colour key; an opaque one that either pixel layout would turn into the key is moved off it.
void DemoStoredColour(const u8* rgba, u8* bgr);

// The picture formats the program reads. TGA and P24: no id, no colour map, 24 bits (32 with
// the alpha plane), bottom row first unless top_down, uncompressed unless run_length.
struct DEMO_TGA_OPTIONS {
  bool alpha, top_down, run_length;
};
std::string DemoEncodeTga(const DEMO_PICTURE& picture, const DEMO_TGA_OPTIONS& options);
// A QGB still of 3-byte pixels: flags 0, QGB_ALPHA (the alpha plane follows the pixels) or
// QGB_CONSTALPHA (one alpha, the level given, for the whole picture).
std::string DemoEncodeQgb(const DEMO_PICTURE& picture, u16 flags, u8 level);
// A QGB animation strip of 3-byte pixels; every frame of the first frame's size.
bool DemoEncodeQgbStrip(const std::vector<DEMO_PICTURE>& frames, std::string* out);
// An ANM RGB strip of 24-bit pixels (format 7); every frame of the first frame's size.
bool DemoEncodeAnm(const std::vector<DEMO_PICTURE>& frames, std::string* out);
// A PCX of palette indices (an even width, width x height bytes, top row first) and its
// palette of 768 bytes, red, green, blue. Runs never cross a row's end and every value of
// 0xC0 and above is written as a run, so the file reads the same whether a run byte is one
// above 0xC0 or 0xC0 and above. False for an odd width or indices of the wrong size.
bool DemoEncodePcx(u16 width, u16 height, const std::vector<u8>& indices, const u8* palette,
                   std::string* out);

// The two palettes of the screen layer (768 bytes, red, green, blue).
void DemoMainPalette(u8* rgb);
void DemoShirtPalette(u8* rgb);

// Game text: the five languages in file order, and the number of lines every file has at least.
enum : u32 { DEMO_LANGUAGES = 5, DEMO_GAME_TEXT_LINES = 478 };
extern const char* const demo_language_codes[DEMO_LANGUAGES];
// One text as it is stored: code page 850, at most 119 bytes, a line break ('\n' in the table)
// as the byte 0xBE, at most one of them, no other control character.
bool DemoEncodeGameText(const char* utf8, std::string* out, std::string* error);
// The whole "GOLFTXT" file of a language: one CR LF line per text id.
bool DemoBuildGameText(u32 language, std::string* bytes, std::string* error);

// The typewriter text of a language: sections "[NAME] SAMPLE" of CR LF lines, code page 850, a
// sentence a line, each after the first due ("#ms#") when it is spoken. The speech of each
// section: the sample its header names and where its sentences start (ms); without it every
// header names the silent "TYPEDEMO.RAW" and the starts are estimated.
enum : u32 { DEMO_TYPE_SECTIONS = 2 };
struct DEMO_TYPE_SPEECH {
  std::string sample;
  std::vector<u32> starts_ms;
};
bool DemoBuildTypewriterText(u32 language, std::string* bytes, std::string* error,
                             const DEMO_TYPE_SPEECH* spoken = nullptr);

// Fonts: glyphs of 16 intensity levels (0 to 15), a row of width levels after another.
struct DEMO_GLYPH {
  u8 code;  // code page 850, 32 to 255
  u8 lead, top, width, height;
  std::vector<u8> levels;
};
// An ".ADF" font of these glyphs in this order; false when a glyph's levels do not fit its size.
bool DemoEncodeAdf(const std::vector<DEMO_GLYPH>& glyphs, std::string* out);
// How a font is made from a scalable font file: its size in pixels per em, its width as a
// percentage of that (below 100 condensed), a slant for italics, and an outline grown by
// embolden sixty-fourths of a pixel for a heavier weight.
struct DEMO_FONT_STYLE {
  const char* name;  // the ".ADF" file
  const char* face;  // the font file
  u32 pixels, width_percent;
  bool oblique;
  u32 embolden;
};
// The sixteen fonts of the installation, by font index.
extern const DEMO_FONT_STYLE demo_fonts[16];
// Renders code page 850's characters 32 to 255 (those the face has) with FreeType: each glyph
// placed under a common top line, padded on the right to its advance, coverage reduced to 16
// levels. False (with the reason) when the face cannot be read or a glyph is too large.
bool DemoRenderFont(const DEMO_FONT_STYLE& style, std::vector<DEMO_GLYPH>* glyphs,
                    std::string* error);

// Photos: a made-up scene with the grain of a photograph, encoded as a baseline JPEG of 4:2:0
// sampling, and libjpeg-turbo's own decoding of a JPEG into rows of blue, green, red.
DEMO_PICTURE DemoMakePhoto(u16 width, u16 height, u32 seed);
bool DemoEncodeJpeg(const DEMO_PICTURE& picture, int quality, std::string* out);
bool DemoDecodeJpeg(const std::string& jpeg, u32* width, u32* height, std::vector<u8>* bgr);
