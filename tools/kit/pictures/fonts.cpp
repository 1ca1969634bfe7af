// The font maker: the sixteen ".ADF" fonts of the installation's data folder, rendered with
// FreeType from Debian's DejaVu faces in code page 850, with an infinity sign at 0xEC; a line is
// as high as its letters, figures and signs (the box-drawing characters cut to it).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "gfx/font.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
#define DEMO_FACE(file) "/usr/share/fonts/truetype/dejavu/" file
const char* const DEMO_SANS = DEMO_FACE("DejaVuSans.ttf");
const char* const DEMO_SANS_BOLD = DEMO_FACE("DejaVuSans-Bold.ttf");
const char* const DEMO_SERIF = DEMO_FACE("DejaVuSerif.ttf");
#undef DEMO_FACE

// The slant of the oblique fonts: x moves by 0.15 of y.
const FT_Fixed DEMO_SLANT = 0x2666;
const u32 DEMO_LEVELS = 16;

struct DEMO_FT_LIBRARY_CLOSER {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct DEMO_FT_FACE_CLOSER {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// A rendered glyph before it is placed in the line.
struct DEMO_RAW_GLYPH {
  u8 code;
  i32 left, top;  // of the bitmap, from the pen and the baseline (up)
  u32 width, rows;
  i32 advance;
  std::vector<u8> coverage;  // width x rows, 0 to 255
};

// The box-drawing and block characters of code page 850, which no text uses.
bool DemoIsDrawingCharacter(u8 code) {
  const u32 character = DemoCodePage850ToUnicode(code);
  return character >= 0x2500 && character < 0x25A0;
}

// The glyph's rows above the line's ascent and below its descent taken off.
void DemoCutToLine(DEMO_RAW_GLYPH* g, i32 ascent, i32 descent) {
  const i32 first = std::max(0, g->top - ascent);
  const i32 last = std::min(static_cast<i32>(g->rows), g->top + descent);
  if (last <= first) {
    g->rows = 0;
    g->coverage.clear();
    return;
  }
  g->coverage.erase(g->coverage.begin() + static_cast<size_t>(last) * g->width, g->coverage.end());
  g->coverage.erase(g->coverage.begin(),
                    g->coverage.begin() + static_cast<size_t>(first) * g->width);
  g->rows = static_cast<u32>(last - first);
  g->top -= first;
}
}  // namespace

// Sizes for the texts each font carries: 0 the start-up line; 6 to 9 the bold condensed
// captions, buttons and rows of 14 to 19 pixels; 10 and 11 headings and the hole number in
// 18 pixels; 12 the typewriter's lines 13 pixels apart and the club distances; 15 the
// feedback bar's labels in the last 10 rows of the screen.
const DEMO_FONT_STYLE demo_fonts[16] = {
    {"SMALLFNT.ADF", DEMO_SANS, 10, 100, false, 0},
    {"ARIAL14.ADF", DEMO_SANS, 13, 100, false, 0},
    {"ARIAL16.ADF", DEMO_SANS, 15, 100, false, 0},
    {"ARIALITA.ADF", DEMO_SANS, 13, 100, true, 0},
    {"LUCIDA14.ADF", DEMO_SERIF, 13, 100, false, 0},
    {"FUT_BCN.ADF", DEMO_SANS_BOLD, 17, 80, false, 0},
    {"FUTBCN10.ADF", DEMO_SANS_BOLD, 11, 85, false, 0},
    {"FUTBCN11.ADF", DEMO_SANS_BOLD, 12, 85, false, 0},
    {"FUTBCN12.ADF", DEMO_SANS_BOLD, 13, 85, false, 0},
    {"FUTBCN14.ADF", DEMO_SANS_BOLD, 15, 85, false, 0},
    {"FUTXB14.ADF", DEMO_SANS_BOLD, 14, 80, false, 32},
    {"FUTXB14I.ADF", DEMO_SANS_BOLD, 14, 80, true, 32},
    {"FUTL10.ADF", DEMO_SANS, 9, 100, false, 0},
    {"FUTBC10A.ADF", DEMO_SANS_BOLD, 10, 90, false, 0},
    {"FUTBC10.ADF", DEMO_SANS_BOLD, 11, 80, false, 0},
    {"FUT05.ADF", DEMO_SANS, 8, 100, false, 0},
};

bool DemoEncodeAdf(const std::vector<DEMO_GLYPH>& glyphs, std::string* out) {
  if (glyphs.size() > FNT_MAX_GLYPHS) return false;
  std::string levels, table;
  for (const DEMO_GLYPH& g : glyphs) {
    if (g.levels.size() != static_cast<size_t>(g.width) * g.height || g.code < FNT_FIRST_CHAR)
      return false;
    u8 entry[FNT_GLYPH_SIZE];
    FntStoreGlyph(
        FNT_GLYPH{static_cast<u32>(levels.size()), g.lead, g.top, g.width, g.height, g.code},
        entry);
    table.append(reinterpret_cast<const char*>(entry), sizeof entry);
    levels.append(g.levels.begin(), g.levels.end());
  }
  u8 header[FNT_HEADER_SIZE] = {};
  const u32 offset = FNT_HEADER_SIZE + static_cast<u32>(levels.size());
  header[6] = static_cast<u8>(glyphs.size());
  header[7] = static_cast<u8>(glyphs.size() >> 8);
  for (int i = 0; i < 4; ++i) header[8 + i] = static_cast<u8>(offset >> (8 * i));
  *out = std::string(reinterpret_cast<const char*>(header), sizeof header) + levels + table;
  return true;
}

bool DemoRenderFont(const DEMO_FONT_STYLE& style, std::vector<DEMO_GLYPH>* glyphs,
                    std::string* error) {
  glyphs->clear();
  FT_Library raw_library;
  if (FT_Init_FreeType(&raw_library)) {
    *error = "FreeType does not start";
    return false;
  }
  std::unique_ptr<FT_LibraryRec_, DEMO_FT_LIBRARY_CLOSER> library(raw_library);
  FT_Face raw_face;
  if (FT_New_Face(raw_library, style.face, 0, &raw_face)) {
    *error = std::string("cannot read the font ") + style.face + " (Debian's fonts-dejavu-core)";
    return false;
  }
  std::unique_ptr<FT_FaceRec_, DEMO_FT_FACE_CLOSER> face(raw_face);
  // At 72 dots an inch a point is a pixel.
  if (FT_Set_Char_Size(raw_face,
                       static_cast<FT_F26Dot6>(style.pixels * style.width_percent * 64 / 100),
                       static_cast<FT_F26Dot6>(style.pixels * 64), 72, 72)) {
    *error = "the font cannot take that size";
    return false;
  }
  FT_Matrix slant = {0x10000, style.oblique ? DEMO_SLANT : 0, 0, 0x10000};
  FT_Set_Transform(raw_face, &slant, nullptr);

  std::vector<DEMO_RAW_GLYPH> raw;
  for (u32 code = FNT_FIRST_CHAR; code < 256; ++code) {
    const u32 character =
        code == DEMO_INFINITY_CODE ? 0x221E : DemoCodePage850ToUnicode(static_cast<u8>(code));
    FT_UInt index = FT_Get_Char_Index(raw_face, character);
    if (!index || FT_Load_Glyph(raw_face, index, FT_LOAD_DEFAULT)) continue;
    FT_GlyphSlot slot = raw_face->glyph;
    FT_Pos advance = slot->advance.x;
    if (style.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_EmboldenXY(&slot->outline, static_cast<FT_Pos>(style.embolden), 0);
      advance += static_cast<FT_Pos>(style.embolden);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) continue;
    const FT_Bitmap& b = slot->bitmap;
    DEMO_RAW_GLYPH g{static_cast<u8>(code),
                     slot->bitmap_left,
                     slot->bitmap_top,
                     b.width,
                     b.rows,
                     static_cast<i32>((advance + 32) >> 6),
                     {}};
    g.coverage.resize(static_cast<size_t>(b.width) * b.rows);
    for (u32 y = 0; y < b.rows; ++y)
      for (u32 x = 0; x < b.width; ++x)
        g.coverage[y * b.width + x] = b.buffer[static_cast<i64>(y) * b.pitch + x];
    raw.push_back(std::move(g));
  }
  // Every glyph hangs from the highest point of any letter, figure or sign: the line's top; the
  // line ends at the lowest. The code page's box-drawing and block characters, taller than any
  // text's, are cut to the line.
  i32 ascent = 0, descent = 0;
  for (const DEMO_RAW_GLYPH& g : raw) {
    if (!g.rows || DemoIsDrawingCharacter(g.code)) continue;
    ascent = std::max(ascent, g.top);
    descent = std::max(descent, static_cast<i32>(g.rows) - g.top);
  }
  for (DEMO_RAW_GLYPH& g : raw)
    if (g.rows && DemoIsDrawingCharacter(g.code)) DemoCutToLine(&g, ascent, descent);
  for (const DEMO_RAW_GLYPH& g : raw) {
    // A blank (no pixels) is a box of the whole line, so a line of blanks has its height.
    const bool blank = g.rows == 0 || g.width == 0;
    const i32 lead = blank ? 0 : std::max(g.left, 0);
    const i32 width = std::max(blank ? 0 : static_cast<i32>(g.width), g.advance - lead);
    const i32 height = blank ? ascent + descent : static_cast<i32>(g.rows);
    const i32 top = blank ? 0 : ascent - g.top;
    if (lead > 255 || width > 255 || height > 255 || top > 255) {
      *error = "a glyph too large for the font format";
      return false;
    }
    DEMO_GLYPH out{g.code,
                   static_cast<u8>(lead),
                   static_cast<u8>(top),
                   static_cast<u8>(width),
                   static_cast<u8>(height),
                   {}};
    out.levels.assign(static_cast<size_t>(width) * height, 0);
    if (!blank)
      for (u32 y = 0; y < g.rows; ++y)
        for (u32 x = 0; x < g.width; ++x)
          out.levels[y * width + x] =
              static_cast<u8>((g.coverage[y * g.width + x] * (DEMO_LEVELS - 1) + 127) / 255);
    glyphs->push_back(std::move(out));
  }
  return true;
}

bool DemoRenderTextLine(const char* face_file, u32 pixels, const std::string& text,
                        DEMO_COVERAGE* out, std::string* error) {
  FT_Library raw_library;
  if (FT_Init_FreeType(&raw_library)) {
    *error = "FreeType does not start";
    return false;
  }
  std::unique_ptr<FT_LibraryRec_, DEMO_FT_LIBRARY_CLOSER> library(raw_library);
  FT_Face raw_face;
  if (FT_New_Face(raw_library, face_file, 0, &raw_face)) {
    *error = std::string("cannot read the font ") + face_file + " (Debian's fonts-dejavu-core)";
    return false;
  }
  std::unique_ptr<FT_FaceRec_, DEMO_FT_FACE_CLOSER> face(raw_face);
  if (FT_Set_Pixel_Sizes(raw_face, 0, pixels)) {
    *error = "the font cannot take that size";
    return false;
  }
  // The glyphs placed along the baseline, with the face's kerning, then cropped to their ink.
  struct PLACED {
    i32 x, y;
    DEMO_RAW_GLYPH glyph;
  };
  std::vector<PLACED> placed;
  i32 pen = 0;
  FT_UInt previous = 0;
  for (unsigned char c : text) {
    const FT_UInt index = FT_Get_Char_Index(raw_face, DemoCodePage850ToUnicode(c));
    if (previous && index && FT_HAS_KERNING(raw_face)) {
      FT_Vector kern;
      if (!FT_Get_Kerning(raw_face, previous, index, FT_KERNING_DEFAULT, &kern)) pen += kern.x >> 6;
    }
    previous = index;
    if (!index || FT_Load_Glyph(raw_face, index, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = raw_face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    PLACED p{pen + slot->bitmap_left, -slot->bitmap_top,
             {c, slot->bitmap_left, slot->bitmap_top, b.width, b.rows, 0, {}}};
    p.glyph.coverage.resize(static_cast<size_t>(b.width) * b.rows);
    for (u32 y = 0; y < b.rows; ++y)
      for (u32 x = 0; x < b.width; ++x)
        p.glyph.coverage[y * b.width + x] = b.buffer[static_cast<i64>(y) * b.pitch + x];
    placed.push_back(std::move(p));
    pen += static_cast<i32>((slot->advance.x + 32) >> 6);
  }
  i32 left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const PLACED& p : placed) {
    if (!p.glyph.width || !p.glyph.rows) continue;
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x + static_cast<i32>(p.glyph.width));
    bottom = std::max(bottom, p.y + static_cast<i32>(p.glyph.rows));
  }
  if (left > right) {
    *error = "the text has no ink";
    return false;
  }
  out->width = static_cast<u32>(right - left);
  out->height = static_cast<u32>(bottom - top);
  out->levels.assign(static_cast<size_t>(out->width) * out->height, 0);
  for (const PLACED& p : placed)
    for (u32 y = 0; y < p.glyph.rows; ++y)
      for (u32 x = 0; x < p.glyph.width; ++x) {
        u8& level = out->levels[static_cast<size_t>(p.y - top + static_cast<i32>(y)) * out->width +
                                static_cast<size_t>(p.x - left + static_cast<i32>(x))];
        level = std::max(level, p.glyph.coverage[y * p.glyph.width + x]);
      }
  return true;
}

bool DemoWriteFonts(const DEMO_TARGET& target) {
  for (const DEMO_FONT_STYLE& style : demo_fonts) {
    std::vector<DEMO_GLYPH> glyphs;
    std::string error, bytes;
    if (!DemoRenderFont(style, &glyphs, &error) || !DemoEncodeAdf(glyphs, &bytes)) {
      std::fprintf(stderr, "verdant-data: font %s: %s\n", style.name, error.c_str());
      return false;
    }
    if (!DemoWriteFile(target.program + "/DATA/" + style.name, bytes)) return false;
  }
  return true;
}
