// Photos: the JPEG writer (libjpeg-turbo), a made-up scene for the checks of the program's
// decoder, and libjpeg-turbo's own decoding, which those checks compare with.
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// The manager has to stay the first member: libjpeg hands back only a pointer to it, and the error
// handler casts that to the whole struct to find the jump buffer.
struct DEMO_JPEG_ERRORS {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. Control lands at the setjmp of the
// running encoder or decoder, which then returns false.
[[noreturn]] void DemoJpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<DEMO_JPEG_ERRORS*>(cinfo->err)->jump, 1);
}
void DemoJpegSilent(j_common_ptr cinfo) { (void)cinfo; }

jpeg_error_mgr* DemoJpegErrors(DEMO_JPEG_ERRORS* errors) {
  // The standard handlers are filled in first, since this call would overwrite the two set below.
  // The struct must outlive the codec object that points to it.
  jpeg_error_mgr* m = jpeg_std_error(&errors->manager);
  m->error_exit = DemoJpegErrorExit;
  m->output_message = DemoJpegSilent;
  return m;
}

// A small repeatable noise in -1 .. 1.
f64 DemoGrain(u32 x, u32 y, u32 seed) {
  // Unsigned arithmetic wraps by definition, so the same position and seed give the same grain
  // everywhere.
  u32 h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits, 0 to 65535, map to -1 to 1.
  return ((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1.0;
}

// Clamps, then drops the fraction: 254.9 becomes 254.
u8 DemoChannel(f64 v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Encodes under a setjmp of its own: nothing with a destructor lives in it.
bool DemoEncodeRows(const std::vector<u8>& rgb, u16 width, u16 height, int quality,
                    unsigned char** data, unsigned long* size) {
  jpeg_compress_struct cinfo;
  DEMO_JPEG_ERRORS errors;
  cinfo.err = DemoJpegErrors(&errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // Given a null pointer and size 0, libjpeg allocates the buffer itself and enlarges it as
  // needed; the caller releases it with free.
  jpeg_mem_dest(&cinfo, data, size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; the quality comes after,
  // or the defaults would replace its tables.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg advances next_scanline itself, so the row's address is worked out afresh on each
    // turn. The cast only satisfies its non-const row type.
    JSAMPROW row =
        const_cast<u8*>(rgb.data()) + static_cast<size_t>(cinfo.next_scanline) * width * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

// Gives tightly packed rows, top first, three bytes a pixel. After a failure partway, the size and
// the pixels may already have been changed, so they count only when the result is true.
bool DemoDecodeJpeg(const std::string& jpeg, u32* width, u32* height, std::vector<u8>* bgr) {
  jpeg_decompress_struct cinfo;
  DEMO_JPEG_ERRORS errors;
  cinfo.err = DemoJpegErrors(&errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header picks a default output format, so this choice must follow it and come
  // before decompression starts.
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  *width = cinfo.output_width;
  *height = cinfo.output_height;
  // The vector belongs to the caller, so an error jump out of the loop below skips no destructor.
  bgr->resize(static_cast<size_t>(*width) * *height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = bgr->data() + static_cast<size_t>(cinfo.output_scanline) * *width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Each pixel depends only on its position, the size and the seed, so equal arguments give an equal
// picture.
DEMO_PICTURE DemoMakePhoto(u16 width, u16 height, u32 seed) {
  DEMO_PICTURE p = DemoMakePicture(width, height, 0, 0, 0);
  const f64 w = width, h = height;
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < width; ++x) {
      const f64 fx = x / w, fy = y / h;
      const f64 grain = DemoGrain(x, y, seed);
      // Wavers between 0.39 and 0.51 of the height.
      const f64 horizon = 0.45 + 0.04 * std::sin(fx * 7 + seed) + 0.02 * std::sin(fx * 23);
      f64 r, g, b;
      if (fy < horizon) {
        // Sky with clouds, a tree line along the horizon.
        const f64 cloud =
            std::max(0.0, std::sin(fx * 9 + fy * 4 + seed) * std::sin(fx * 3 - fy * 11) - 0.3);
        r = 110 + 90 * fy + 140 * cloud;
        g = 150 + 70 * fy + 110 * cloud;
        b = 230 - 20 * fy + 25 * cloud;
        // The tree tops stand 0.03 to 0.09 of the height above the horizon.
        const f64 trees = horizon - 0.06 - 0.03 * std::sin(fx * 61) * std::sin(fx * 17 + 2);
        if (fy > trees) {
          r = 35 + 15 * grain;
          g = 70 + 25 * grain;
          b = 35 + 10 * grain;
        }
      } else {
        // Mown stripes of grass toward the viewer, a bunker.
        const f64 depth = (fy - horizon) / (1 - horizon);
        // The divisor grows from 0.2 at the horizon to 1.2 at the bottom, so the stripes are six
        // times as wide near the viewer.
        const f64 stripe = std::sin((fx - 0.5) / (0.2 + depth) * 9) > 0 ? 12 : -12;
        r = 60 + 30 * depth + stripe * 0.5 + 18 * grain;
        g = 130 + 40 * depth + stripe + 24 * grain;
        b = 45 + 10 * depth + 12 * grain;
        // An ellipse painted over the grass: in a 640 x 480 photo its centre is (448, 345.6) and
        // its half axes are 76.8 and 28.8.
        const f64 dx = (fx - 0.7) / 0.12, dy = (fy - 0.72) / 0.06;
        if (dx * dx + dy * dy < 1) {
          r = 220 + 20 * grain;
          g = 200 + 20 * grain;
          b = 150 + 20 * grain;
        }
      }
      DemoSetPixel(&p, static_cast<i32>(x), static_cast<i32>(y), DemoChannel(r), DemoChannel(g),
                   DemoChannel(b));
    }
  }
  return p;
}

bool DemoEncodeJpeg(const DEMO_PICTURE& picture, int quality, std::string* out) {
  std::vector<u8> rgb;
  rgb.reserve(static_cast<size_t>(picture.width) * picture.height * 3);
  // Copies three bytes of every four, dropping the alpha. The vector lives here, outside the
  // function that may be left by a jump.
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
               picture.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  const bool ok = DemoEncodeRows(rgb, picture.width, picture.height, quality, &data, &size);
  // On failure the caller's string keeps its old contents.
  if (ok) out->assign(reinterpret_cast<const char*>(data), size);
  std::free(data);
  return ok;
}
