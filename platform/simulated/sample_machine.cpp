// The sample PC built into the program: one of each kind of drive that both editions tell apart,
// with sizes on both sides of 4 GiB. docs/sample.pc describes the same machine as a machine file.
#include "platform/simulated/simulated_pc.h"

namespace platform {

SimMachine SampleMachine() {
  SimMachine m;
  m.dosMajor = 6;
  m.dosMinor = 22;
  m.currentDrive = 3;
  m.cdromExtension = true;
  m.cdAudioLengthMs = 4'440'000;  // a 74-minute audio disc

  // C: the system disk, 8.6 GB in 32 KiB clusters.
  SimDrive& c = m.Drive('C');
  c.label = "SYSTEM";
  c.sectorsPerCluster = 64;
  c.totalClusters = 262'000;
  c.freeClusters = 83'417;
  c.files = {{"COMMAND.COM", 54'645}, {"CONFIG.SYS", 310}, {"AUTOEXEC.BAT", 412}};

  // D: a data disk under 4 GiB that holds the volume file of the compressed drive F:.
  SimDrive& d = m.Drive('D');
  d.label = "DATA";
  d.sectorsPerCluster = 32;
  d.totalClusters = 130'000;
  d.freeClusters = 41'230;
  d.files = {{"STACVOL.DSK", 409'600'000}, {"README.TXT", 2'048}};

  // E: a scratch disk of 41 GB whose free space moves by about 50 MB at every survey.
  SimDrive& e = m.Drive('E');
  e.label = "SCRATCH";
  e.sectorsPerCluster = 64;
  e.totalClusters = 1'250'000;
  e.freeClusters = 612'345;
  e.freeStep = 1'525;

  // F: the compressed volume, served by its device driver: twice the size of its volume file.
  SimDrive& f = m.Drive('F');
  f.label = "PACKED";
  f.attributes = 0x4842;  // bit 14: a driver's drive
  f.deviceParams = 0x0000;
  f.sectorsPerCluster = 16;
  f.totalClusters = 100'000;
  f.freeClusters = 37'811;

  // G: a 4 MiB RAM disk without a label; it does not answer the device-parameter call.
  SimDrive& g = m.Drive('G');
  g.attributes = 0x0800;
  g.deviceParams.reset();
  g.sectorsPerCluster = 1;
  g.totalClusters = 8'192;
  g.freeClusters = 7'936;

  // H: the CD-ROM drive, a redirected drive claimed by the CD-ROM extension, with a mixed disc.
  SimDrive& h = m.Drive('H');
  h.label = "CONCERT";
  h.attributes = 0x1000;
  h.cdsFlags = 0xC000;
  h.deviceParams.reset();
  h.cdrom = true;
  h.bytesPerSector = 2'048;
  h.sectorsPerCluster = 1;
  h.totalClusters = 332'800;
  h.freeClusters = 0;

  // N: a 262 GB network share in 64 KiB clusters.
  SimDrive& n = m.Drive('N');
  n.label = "SERVER";
  n.attributes = 0x1000;
  n.cdsFlags = 0xC000;
  n.deviceParams.reset();
  n.sectorsPerCluster = 128;
  n.totalClusters = 4'000'000;
  n.freeClusters = 1'234'567;
  return m;
}

}  // namespace platform
