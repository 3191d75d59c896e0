/*
 * Lets tests run shell commands and turns what they check on disk into plain values: a folder tree
 * into sorted lines, a PNG into packed pixels, source files into a list of names. Commands reach
 * the shell as one string, so paths go through Quoted first.
 */
#include "tests/install/install_support.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace install_test {

ova_test::ProgramResult Shell(const std::string& command, int timeoutMs) {
  ova_test::ProgramRun run;
  run.arguments = {"-c", command};
  run.timeoutMs = timeoutMs;
  return ova_test::RunProgram("/bin/sh", run);
}

// Each single quote closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'. An empty word gives '', still one argument.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> TreeListing(const std::string& root) {
  std::vector<std::string> listing;
  std::error_code error;
  // An error, such as a missing root, ends the walk silently, leaving the listing empty or cut
  // short.
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::string entry = it->path().lexically_relative(root).string();
    // Tested before is_directory, which follows links and would list a link to a folder as a
    // folder.
    if (it->is_symlink())
      entry += " -> " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      entry += "/";
    listing.push_back(entry);
  }
  std::sort(listing.begin(), listing.end());
  return listing;
}

bool ReadRgbaPng(const std::string& path, RgbaPicture* picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    return false;
  // Set before PNG_IMAGE_SIZE, which depends on it: four bytes a pixel, in the order A, R, G, B.
  image.format = PNG_FORMAT_ARGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->pixels.resize(static_cast<size_t>(picture->width) * picture->height);
  for (size_t i = 0; i < picture->pixels.size(); ++i) {
    const png_byte* p = &bytes[i * 4];
    // Bytes FF 00 00 80 give 0xFF000080 whatever the machine's byte order.
    picture->pixels[i] =
        (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  return true;
}

std::vector<std::string> VariablesTheProgramReads() {
  std::set<std::string> names;
  // Only a literal name directly inside the call matches; one passed through a constant is not
  // found.
  const std::regex read(R"re(getenv\("(OVAMETRIC_[A-Z0-9_]+)"\))re");
  for (const char* layer : {"platform", "survey", "views", "dialogs", "winapp", "dosedition"}) {
    const fs::path folder = fs::path(kSource) / layer;
    if (!fs::exists(folder))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
        continue;
      std::ifstream in(entry.path());
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      for (auto m = std::sregex_iterator(text.begin(), text.end(), read);
           m != std::sregex_iterator(); ++m)
        names.insert((*m)[1]);
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace install_test
