// PNG files of surfaces, through libpng's simplified interface.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_target.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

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
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = opaque != nullptr ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Opened without waiting for a FIFO's reader, so that a snapshot named as a FIFO that nobody
  // reads fails instead of hanging the program.
  const int fd = OpenWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC);
  FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0)
      ::close(fd);
    return false;
  }
  const bool wrote = png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
  return std::fclose(file) == 0 && wrote;
}

bool ReadPng(const std::string& path, Surface* surface) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  surface->Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  size_t i = 0;
  for (Pixel& p : surface->pixels) {
    p = (static_cast<Pixel>(rgb[i]) << 16) | (static_cast<Pixel>(rgb[i + 1]) << 8) | rgb[i + 2];
    i += 3;
  }
  return true;
}

}  // namespace platform::gdi
