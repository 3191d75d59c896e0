// PNG files of surfaces through libpng: written without the search for the best row filter,
// which cost far more than the rest of a snapshot (the flat colours of the program's pictures
// compress well unfiltered), and read through the simplified interface.
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/file_target.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {
namespace {

// Writes 8-bit RGB or RGBA rows to `path`; a failed write removes the file, when it is a file.
// Opened without waiting for a FIFO's reader, so that a snapshot named as a FIFO that nobody
// reads fails instead of hanging the program.
bool WriteRows(const std::string& path, int width, int height, bool alpha, const png_byte* rows) {
  const int fd = OpenWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0)
      ::close(fd);
    return false;
  }
  struct stat target {};
  const bool regular = ::fstat(fd, &target) == 0 && S_ISREG(target.st_mode);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  volatile bool written = false;  // read after a longjmp from libpng
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<size_t>(y) * stride);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  written = std::fclose(file) == 0 && written;
  if (!written && regular)
    std::remove(path.c_str());
  return written;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, const std::vector<uint8_t>* opaque) {
  if (surface.width <= 0 || surface.height <= 0)
    return false;
  if (opaque != nullptr && opaque->size() != surface.pixels.size())
    return false;
  const size_t channels = opaque != nullptr ? 4 : 3;
  std::vector<png_byte> bytes(surface.pixels.size() * channels);
  size_t i = 0;
  for (size_t at = 0; at < surface.pixels.size(); ++at) {
    const Pixel p = surface.pixels[at];
    bytes[i++] = static_cast<png_byte>((p >> 16) & 0xFF);
    bytes[i++] = static_cast<png_byte>((p >> 8) & 0xFF);
    bytes[i++] = static_cast<png_byte>(p & 0xFF);
    if (opaque != nullptr)
      bytes[i++] = (*opaque)[at] != 0 ? 0xFF : 0x00;
  }
  return WriteRows(path, surface.width, surface.height, opaque != nullptr, bytes.data());
}

bool ReadPng(const std::string& path, Surface* surface) {
  png_image image;
  // The simplified interface wants a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  // Resized only once decoding has succeeded, so a failed read leaves the caller's surface as it
  // was.
  surface->Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  size_t i = 0;
  for (Pixel& p : surface->pixels) {
    // Bytes 33 66 99 (hex) become 0x336699.
    p = (static_cast<Pixel>(rgb[i]) << 16) | (static_cast<Pixel>(rgb[i + 1]) << 8) | rgb[i + 2];
    i += 3;
  }
  return true;
}

}  // namespace platform::gdi
