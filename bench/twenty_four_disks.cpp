/*
 * Builds the simulated PC in memory, one drive for each letter from C to Z.
 */
#include "bench/twenty_four_disks.h"

platform::SimMachine TwentyFourDisks(const std::string& windowsDir) {
  platform::SimMachine machine;
  machine.windowsDir = windowsDir;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    platform::SimDrive& drive = machine.Drive(letter);
    drive.label = "DATA";
    drive.sectorsPerCluster = 64;
    // C: gets 250000 clusters, D: 251000 and Z:, 23 steps on, 273000.
    drive.totalClusters = 250000 + 1000 * static_cast<uint32_t>(letter - 'C');
    drive.freeClusters = 100000;
  }
  return machine;
}
