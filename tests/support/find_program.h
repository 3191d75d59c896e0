// The path of a program found on PATH, for tests that use a tool of the system when it is there.
#pragma once

#include <string>

namespace test_support {

// Empty when no folder on PATH holds an executable `name`.
std::string FindProgram(const std::string& name);

}  // namespace test_support
