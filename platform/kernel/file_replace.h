// Replacing a file's contents so that it is at every moment either the old file or the new one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `text` to a temporary file in the same folder, flushes it to the disk and renames it
// over `path`; an existing file's permissions (and, where allowed, its owner) are kept. On any
// failure the temporary file is removed, the old file stays as it was, and false is returned.
bool ReplaceFileContents(const std::string& path, std::string_view text);

}  // namespace platform
