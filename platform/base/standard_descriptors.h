// Standard input, output and error as a program started without some of them finds them.
#pragma once

namespace platform {

// Puts /dev/null onto each of descriptors 0, 1 and 2 that is closed, so that no file the program
// opens later (a worker's socket, a machine file) takes its number and receives what was meant
// for the missing stream. Standard input reads as an empty stream; standard output and error are
// opened for reading only, so that a write to them still fails as a write to a closed descriptor
// does (EBADF) and a report that reaches nobody is no success. Call it first, before anything
// opens a file.
void ClaimStandardDescriptors();

}  // namespace platform
