// The Debian package of this source tree, made by cpack from a build configured as Debian builds
// its packages, for the tests that install it.
#pragma once

#include <string>

namespace install_test {

// The build folder of the package.
std::string PackageBuildFolder();
// Builds the package (a test that needs it at the same time waits for the other's build, then
// finds it made), copies it into `folder`, out of the way of the next build, and sets `deb` to
// the copy's path; a failed step fails the calling test.
void BuildDebianPackage(const std::string& folder, std::string* deb);

}  // namespace install_test
