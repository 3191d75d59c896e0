// Real mounts made for a test, in a mount namespace of their own: a child process unshares its
// mount table, makes it private so that nothing propagates back, mounts what the test needs and
// reports what it saw. When the child ends, the kernel takes every one of its mounts away with the
// namespace, so a test leaves no mount behind even when it fails, and tests that run at the same
// time never see each other's mounts.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hosttest {

struct IsolatedRun {
  bool skipped = false;  // mounting is not allowed here; `output` says why
  bool exited = false;
  int exitCode = -1;
  std::string output;  // what the body returned
};

// Runs `body` in the child with a fresh folder `scratch` (removed afterwards). The body returns
// its report, or throws Skip to say that the test cannot run here.
struct Skip {
  std::string reason;
};
IsolatedRun RunWithPrivateMounts(
    const std::function<std::string(const std::string& scratch)>& body);

// mount(2); throws Skip with the reason when the kernel refuses.
void MountOrSkip(const std::string& source, const std::string& target, const std::string& type,
                 unsigned long flags, const std::string& data);

// Runs a program and waits for it; its standard output (and standard error when `withErrors`)
// are collected. Returns the exit code, or -1 when it could not be started or died by a signal.
// With `interruptAfterMs` of 0 or more, the program is sent SIGINT (Ctrl-C) that long after it
// started.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
               bool withErrors = false, int interruptAfterMs = -1);

// Attaches `image` to a free loop device that detaches itself when its last user goes (the mount
// made on it); returns the open device, whose path is in `device`. Throws Skip when loop devices
// cannot be had.
int AttachLoop(const std::string& image, std::string& device);

// Whether the kernel knows the file system type (listed in /proc/filesystems).
bool KernelKnows(const std::string& type);

// Creates a file of `size` bytes (sparse).
void MakeFile(const std::string& path, unsigned long long size);
// Creates a file of `size` bytes whose first `allocated` bytes are written (all of them by
// default): it takes that much of its drive.
void MakeWrittenFile(const std::string& path, unsigned long long size,
                     unsigned long long allocated = ~0ull);

}  // namespace hosttest
