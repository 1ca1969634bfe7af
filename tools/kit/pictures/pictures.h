// The pictures of the demo installation: the picture formats the program reads and the
// pictures they are written from, the screen layer's palettes, the fonts, photos, and the
// writers of the start-up's, the screen layer's and the toolkit's pictures.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"

// Each writes one part of the installation; false on failure.
bool DemoWritePalettes(const DEMO_TARGET& target);
bool DemoWriteLogo(const DEMO_TARGET& target);
// The intro's pictures in the data folder: "BLANK.TGA", "PRESENTS.TGA" and "INTRO.TGA" (the
// size of the sting clip's frames, read from the clip the kit wrote).
bool DemoWriteIntroPictures(const DEMO_TARGET& target);
bool DemoWriteCursors(const DEMO_TARGET& target);
bool DemoWriteFonts(const DEMO_TARGET& target);
bool DemoWriteToolkitArt(const DEMO_TARGET& target);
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
// The maker's mark: its scene's colour at (x, y) of the 640 x 480 start-up logo (a dusk sky, a
// rolling green, the flag on its pole).
void DemoMarkScene(f64 x, f64 y, u8* rgb);
// The intro's ground, and the title lettered over a picture of 640 x 480 inside the rectangle
// the title dissolve walks (DEMO_TITLE_*): "The Verdant" in gold with a soft shadow.
extern const u8 demo_intro_ground[3];
enum : i32 { DEMO_TITLE_X = 65, DEMO_TITLE_Y = 172, DEMO_TITLE_W = 512, DEMO_TITLE_H = 256 };
bool DemoLetterTitle(DEMO_PICTURE* picture, std::string* error);
// "TITLEBG.TGA", the background given, and "TITLESCN.TGA", the same with the title lettered
// (DemoLetterTitle); false with the reason.
bool DemoWriteTitlePictures(const DEMO_TARGET& target, const DEMO_PICTURE& background,
                            std::string* error);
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

// A line of text (code page 850) in a scalable font at that many pixels an em: its coverage
// (0 to 255), cropped to the ink. False (with the reason) when the face cannot be read or
// nothing is drawn.
struct DEMO_COVERAGE {
  u32 width = 0, height = 0;
  std::vector<u8> levels;
};
bool DemoRenderTextLine(const char* face_file, u32 pixels, const std::string& text,
                        DEMO_COVERAGE* out, std::string* error);

// Photos: a made-up scene with the grain of a photograph, encoded as a baseline JPEG of 4:2:0
// sampling, and libjpeg-turbo's own decoding of a JPEG into rows of blue, green, red.
DEMO_PICTURE DemoMakePhoto(u16 width, u16 height, u32 seed);
bool DemoEncodeJpeg(const DEMO_PICTURE& picture, int quality, std::string* out);
bool DemoDecodeJpeg(const std::string& jpeg, u32* width, u32* height, std::vector<u8>* bgr);
