// What the tests of the installed program share: shell commands, the built tree, an installed
// copy of it in a fresh prefix, and reading the files it holds.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/x_server.h"

namespace install_test {

inline const std::string kBuild = OVAMETRIC_BINARY_DIR;
inline const std::string kSource = OVAMETRIC_SOURCE_DIR;

// Runs `command` with /bin/sh, standard input from /dev/null.
ova_test::ProgramResult Shell(const std::string& command, int timeoutMs = 60000);
// The command word quoted for the shell.
std::string Quoted(const std::string& word);
// A program's path found on PATH, or empty.
inline std::string FindProgram(const std::string& name) {
  return test_support::FindProgram(name.c_str());
}

// The paths of every file, link and directory below `root`, relative to it and sorted; links end in
// " -> TARGET" and directories in "/".
std::vector<std::string> TreeListing(const std::string& root);

// An RGBA picture read from a PNG file: 0xAARRGGBB a pixel.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
bool ReadRgbaPng(const std::string& path, RgbaPicture* picture);

// The variables named OVAMETRIC_... that the program's sources read with getenv, sorted.
std::vector<std::string> VariablesTheProgramReads();

}  // namespace install_test
