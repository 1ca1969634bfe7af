// Picture files and picture operations: TGA and P24 (uncompressed or run-length, 24 or 32
// bits), the program's own QGB stills and animation strips, PCX with its palette, ANM RGB
// strips, and JPEG through the decoder; conversion of 24-bit pixels into the screen layout,
// scaling, mirroring, keyed compositing and freeing.
//
// Every reader reads the whole file first and checks each size the file gives against the
// bytes it holds. A file that ends too soon, or whose sizes do not fit its data, gives
// EC_READ_FILE_NAMED ("Error reading file (%s)"); a PCX row that does not come out at its
// width gives EC_SCREEN_WIDTH; a picture too large to hold gives EC_HEAP_ALLOC. Callers make
// these fatal, passing the file name. A missing file is fatal in the file layer. A picture (or
// a strip's frame) larger than IMG_MAX_SIDE either way is fatal, naming the file, before
// anything is allocated for its pixels.
#pragma once

#include "core/types.h"

// A picture held by a window. Format: the pixel layout in the low three bits (1 8-bit palette
// indices, 6 (or 5) 16-bit pixels, 7 24-bit ones); 0x20 the picture is blended at the
// constant level in `alpha` over a copy of the background, 0x40 `alpha` is the handle of an
// alpha map (a byte a pixel), 0x80 keyed drawing. With a frame size, a keyed picture is an
// animation strip of frames stacked top to bottom (the frame shown starts at row source y);
// one that is not keyed shows the screen rectangle (source x, source y, frame width, frame
// height) of the picture placed at the window's position.
struct BITMAP_INFO {
  u16 directory;  // data path the picture was loaded from
  char name[32];
  u8 format;
  u16 width;
  u16 height;  // of a strip: frame height x frames
  MEMHANDLE pixels;
  i16 source_x;
  i16 source_y;
  u16 frame_width;  // 0: the whole picture
  u16 frame_height;
  MEMHANDLE copy;  // the picture as loaded, before any blending, or 0
  u16 alpha;       // the alpha map's handle (format 0x40) or a constant level
};

// IMAGE_DESC flags.
enum : u16 { IMG_CONSTALPHA = 0x20, IMG_ALPHA = 0x40 };
// The format byte's bits 3-5: bytes per pixel of the pixel block.
enum : u8 { IMG_FORMAT_BYTES_SHIFT = 3, IMG_FORMAT_BYTES_MASK = 0x38 };

struct IMAGE_DESC {
  u16 directory;  // data path used when the loader is given no file name
  char name[32];  // file name within that folder
  u8 format;
  u16 flags;
  u16 width;
  u16 height;
  MEMHANDLE pixels;  // rows of width pixels in the screen layout, top row first
  // With IMG_ALPHA the alpha plane's block (width x height bytes, 0 transparent .. 255
  // opaque); with IMG_CONSTALPHA one alpha value for the whole picture.
  MEMHANDLE mask;
};

// QGB files: a 24-byte header, then the pixel data at 24 + data offset.
enum : u16 { QGB_ALPHA = 0x04, QGB_REFUSED_IN_STRIPS = 0x08, QGB_CONSTALPHA = 0x10 };
enum : u32 { QGB_HEADER_SIZE = 24 };
struct QGB_HEADER {
  u8 tag[3];       // not read
  u8 stored_size;  // bytes a stored pixel: 3 or 4 in stills, 2 or 3 in strips
  u16 reserved1;
  u16 flags;
  u16 width;
  u16 height;  // of one frame in a strip
  u16 frames;  // strips only
  u16 reserved2;
  u32 data_offset;  // from the end of the header
  u32 data_end;     // from the same place
};
void ImgParseQgbHeader(const u8* bytes, QGB_HEADER* header);
void ImgStoreQgbHeader(const QGB_HEADER& header, u8* bytes);

// An animation strip as loaded: format 6 16-bit pixels in the screen layout, 7 24-bit.
struct ANIM_HEADER {
  u16 width;
  u16 height;
  u16 frames;
  u8 format;
};
enum : u8 { ANM_FORMAT_16BIT = 6, ANM_FORMAT_24BIT = 7 };

// Sizes of the headers as stored.
enum : u32 {
  TGA_HEADER_SIZE = 18,
  PCX_HEADER_SIZE = 128,
  PCX_PALETTE_SIZE = 768,
  ANM_HEADER_SIZE = 8
};

// The largest picture any reader takes, in pixels each way (the photos are 640 x 480): a
// header that claims more would have memory allocated that no data fills.
enum : u32 { IMG_MAX_SIDE = 4096 };
bool ImgFitsCeiling(u32 width, u32 height);
// The fatal error that refuses a picture beyond the ceiling.
void ImgRefuseOversize(const char* path, u32 width, u32 height);

// A 24-bit pixel (blue, green, red) in the screen layout.
u16 ImgConvertPixel(u8 blue, u8 green, u8 red);

// By extension (".P24", ".TGA", ".QGB", ".JPG", in capitals); without a file name the
// descriptor's own name (".P24", ".TGA", ".QGB" only) within its data path. Any other name
// is fatal.
i16 ImgLoadImage(const char* name, IMAGE_DESC* desc);
i16 ImgReadTga(const char* name, IMAGE_DESC* desc);
i16 ImgReadQgb(const char* name, IMAGE_DESC* desc);
i16 ImgReadJpeg(const char* name, IMAGE_DESC* desc);

// TGA/P24 (as ImgLoadTga24) or PCX into a block; header words 4 and 5 are the width and
// height (for PCX the words hold the file's first 16 bytes besides); the PCX palette comes
// back as 768 bytes red, green, blue of 0..63.
i16 ImgLoadPicture(const char* name, MEMHANDLE* pixels, u16* header);
i16 ImgLoadPictureEx(const char* name, MEMHANDLE* pixels, u16* header, u8* palette);
// An uncompressed 24-bit TGA/P24 stored bottom row first (the descriptor is not read).
i16 ImgLoadTga24(const char* name, MEMHANDLE* pixels, u16* header);

// A QGB strip (".QGB" in the name) or an ANM RGB strip.
i16 ImgLoadAnim(const char* name, MEMHANDLE* pixels, ANIM_HEADER* header);
// The file's header is read over the caller's.
i16 ImgReadQgbAnim(const char* name, MEMHANDLE* pixels, QGB_HEADER* header);

// Nearest-below scaling of src's pixels to dst's width and height (dst's block is replaced).
i16 ImgScaleBitmap(const BITMAP_INFO* src, BITMAP_INFO* dst);
// Reverses count pixels, into dst or (dst null) in place.
void ImgMirrorPixels(u8* src, u8* dst, u32 count);
// Copies src into dst's picture at (x, y), skipping the colour key; what lies outside dst
// is left out.
i16 ScrCompositeImages(BITMAP_INFO* dst, const BITMAP_INFO* src, i16 x, i16 y);
// Frees the pixel block and, with IMG_ALPHA, the alpha plane.
void ScrFreeImage(IMAGE_DESC* desc);
