// The front end's drawing kit: every front-end picture (screen backgrounds, panels, plaques,
// the toolkit's buttons and controls) is drawn from these pieces, so that they read as one set:
// soft vertical gradients, a faint mown-stripe texture, rounded shapes with a dark rim and a
// light bevel lit from the top left, soft shadows, thin gold rules. Nothing is lettered: the
// program writes every text.
//
// The rules the pictures keep for the texts drawn on them: under a text window that does not
// fill itself the picture is flat in the text's background colour (a palette entry, which the
// font smooths against); a skin's caption rows stay near its captions' background; a keyed
// picture's outside is the pure colour key with hard edges (DemoStoredColour keeps every
// opaque pixel off the key).
#pragma once

#include <functional>
#include <vector>

#include "core/types.h"
#include "tools/kit/pictures/pictures.h"

struct DEMO_RGB {
  f64 r, g, b;
};
struct DEMO_POINT {
  f64 x, y;
};
typedef std::vector<DEMO_POINT> DEMO_POLYGON;
// A shape as a signed distance in pixels (negative inside) of a point.
typedef std::function<f64(f64 x, f64 y)> DEMO_SHAPE;

enum DEMO_LOOK { DEMO_NORMAL, DEMO_PRESSED, DEMO_DISABLED };

extern const DEMO_RGB demo_rim, demo_rim_disabled, demo_glyph, demo_glyph_disabled, demo_gold;

DEMO_RGB DemoMix(const DEMO_RGB& a, const DEMO_RGB& b, f64 t);
DEMO_RGB DemoBrighter(const DEMO_RGB& c, f64 amount);
// A colour of the main palette.
DEMO_RGB DemoPaletteRgb(u8 index);
void DemoPut(DEMO_PICTURE* p, i32 x, i32 y, const DEMO_RGB& c, f64 alpha);
DEMO_RGB DemoAt(const DEMO_PICTURE& p, i32 x, i32 y);
DEMO_PICTURE DemoBlankPicture(u16 w, u16 h);

// Shapes centred on (cx, cy); DemoButtonShape is the whole picture, its edges at the rim.
DEMO_SHAPE DemoRoundRect(f64 cx, f64 cy, f64 half_w, f64 half_h, f64 radius);
DEMO_SHAPE DemoCircle(f64 cx, f64 cy, f64 radius);
DEMO_SHAPE DemoDiamond(f64 cx, f64 cy, f64 radius);
DEMO_SHAPE DemoButtonShape(const DEMO_PICTURE& p, f64 radius);

// A face: its colour at the top and the bottom of the shape's rows.
struct DEMO_FACE {
  DEMO_RGB top, bottom;
};
// The toolkit's faces by look: a green that the captions' background colour gives (its
// caption rows stay within a few steps of it), darker when pressed, grey when disabled.
DEMO_FACE DemoFaceOf(DEMO_LOOK look, u8 caption_background);
// Paints a bevelled shape over the picture: a one-pixel dark rim, a two-pixel bevel lit from
// the top left (from below when pressed) and the face's gradient; soft edges as alpha, or hard
// ones (a pixel is inside or not).
void DemoPaintShape(DEMO_PICTURE* p, const DEMO_SHAPE& shape, DEMO_LOOK look, bool soft,
                    const DEMO_FACE& face);

// A polygon's coverage of the pixel at (x, y), by 4 x 4 samples.
f64 DemoPolygonCoverage(const DEMO_POLYGON& points, i32 x, i32 y);
// A glyph blended over what is there, keeping the alpha; hard glyphs take whole pixels. A
// pressed glyph sits one pixel lower and further right.
void DemoPaintGlyph(DEMO_PICTURE* p, DEMO_POLYGON points, DEMO_LOOK look, bool soft);

// Screen pieces. A backdrop: a soft vertical gradient with faint mown stripes of the given
// width running down the picture.
void DemoPaintBackdrop(DEMO_PICTURE* p, const DEMO_RGB& top, const DEMO_RGB& bottom,
                       i32 stripe_width);
// A plaque: a rounded, flat face of a palette colour with a dark rim, a light bevel and a soft
// shadow below and to the right, over the rectangle x, y, w, h (the face flat from x + 3,
// y + 3 to x + w - 3, y + h - 3).
void DemoPaintPlaque(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 face);
// A thin gold rule from x0 to x1 on row y, fading out at its ends.
void DemoPaintRule(DEMO_PICTURE* p, i32 x0, i32 x1, i32 y);
// A flat rectangle of a palette colour.
void DemoFillRect(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 colour);
