/*
 * Writes packed RGB rows to a PNG file and reads them back through libpng. Both functions open the
 * file, create libpng's two structures and set a setjmp point, to which libpng jumps back on an
 * error. Once the structures exist, each way out has to destroy them, while the file closes
 * itself.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {
struct PLT_FILE_CLOSER {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, PLT_FILE_CLOSER> PLT_FILE;
}  // namespace

bool PltWritePng(const char* path, i32 width, i32 height, const std::vector<u8>& rgb) {
  // The cast makes the product a size_t, so it is not cut to 32 bits: 640 x 480 needs exactly
  // 921600 bytes.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
    return false;
  PLT_FILE file(std::fopen(path, "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // The file holder is created before this point, so a jump back here still closes it on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (i32 y = 0; y < height; ++y)
    png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A full disk may show only when the last buffered bytes go out, and the closer ignores what
  // fclose returns.
  return std::fflush(file.get()) == 0;
}

bool PltReadPng(const char* path, i32* width, i32* height, std::vector<u8>* rgb) {
  PLT_FILE file(std::fopen(path, "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Any PNG becomes 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Makes the row size checked below count the conversions just asked for.
  png_read_update_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  // A row must now be three bytes a pixel, 300 for a width of 100. The size limits keep the buffer
  // to 805306368 bytes at most.
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || png_get_rowbytes(png, info) != w * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  rgb->assign(static_cast<size_t>(w) * h * 3, 0);
  for (png_uint_32 y = 0; y < h; ++y)
    png_read_row(png, rgb->data() + static_cast<size_t>(y) * w * 3, nullptr);
  png_read_end(png, nullptr);
  // Width and height are set only after the whole picture is read; rgb may already be resized when
  // a read fails.
  png_destroy_read_struct(&png, &info, nullptr);
  *width = static_cast<i32>(w);
  *height = static_cast<i32>(h);
  return true;
}
