// The looks of a survey pass. Each handoff to a worker costs a wake-up, so the questions a survey
// asks about one drive are answered from one look at its mount (MountLook), begun with the parts
// the first question needs and those the survey asks next. A survey asks the drives in letter
// order, so a call about a drive no later than the one asked last begins a new pass; a planned
// pass (BeginSurveyPass) says which drives it will ask, and the drives after one that keeps its
// answer waiting are asked ahead, each in a worker of its own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/drive_state.h"
#include "platform/host/live_mount_table.h"
#include "platform/host/mount_workers.h"
#include "platform/machine/pc.h"

namespace platform::host {

class PassLooks {
 public:
  // The drives' looks are kept in `drives`; udev's label links say whether a look opens a device.
  PassLooks(MountWorkers& workers, const LiveMountTable& table, DriveStates& drives,
            LabelLinks& labelLinks);

  // The calls that begin a drive's questions in a survey.
  enum Asked { kAskedAttributes, kAskedFreeSpace, kAskedDriveType, kAskedCalls };
  // Notes that `call` asked about `drive`. True when it begins a new pass, whose looks are
  // forgotten here; the caller then reads the mount table again (only then, not at every call).
  bool NewPass(Asked call, int drive);
  // A planned pass: its drives are asked in letter order, each in the worker of the last; as
  // soon as one keeps its answer waiting for more than kPatienceNs, a look is begun at every
  // drive of the plan after it, each in a worker of its own, so that a pass waits about one time
  // limit however many drives are slow or dead, and no more workers are started while the
  // drives answer at once. The caller then reads the mount table again.
  void BeginPlanned(const SurveyPlan& plan);
  void EndPlanned();

  // The questions of a survey pass about one drive. Each is answered from the pass's look at the
  // drive's mount; a question asked again is answered from a new look, so nothing older than
  // the question before it is ever given.
  struct Question {
    enum Kind { kProbe, kFreeSpace, kSearch };
    Kind kind;
    const char* name = nullptr;  // of a search: its pattern and attribute mask
    uint16_t attributes = 0;
  };
  // The look with `parts` taken, for `question` about the present drive; null when the mount
  // did not answer in time (or is stuck), a critical disk error.
  const MountLook* Ask(int drive, const Question& question, uint8_t parts);
  // Waits until the drive's look has taken every part asked of it, so that its worker is free.
  bool FinishLook(int drive);
  // The drive's look of this pass.
  const DriveLook& Of(int drive) const { return drives_[drive].look; }
  // Whether `look` is in its worker's block still.
  static bool Holds(const DriveLook& look);

 private:
  // A new look at the drive's mount, begun with the parts the question needs and those the
  // survey asks for next.
  bool BeginLook(int drive, const Question& question, uint8_t parts);
  // Waits for the `parts` of the drive's look in `worker`, as MountWorkers::Await does; when
  // they take longer than kPatienceNs in a planned pass, the drives after it are asked ahead.
  bool AwaitLook(int drive, MountWorker& worker, uint32_t parts);
  // Begins the first look of the pass at each drive of the plan after `drive` that has none.
  void AskAhead(int drive);
  // In a planned pass, once a drive's look is done, begins the look at the next drive of the plan
  // in the worker it leaves idle, so that the worker goes on without waiting to be woken.
  void LookAtNext(int drive);
  // Forgets every drive's look, and that its free space was asked.
  void Forget();
  // Whether the question was answered from `look` before; notes it if not.
  static bool AskedBefore(DriveLook& look, const Question& question);
  static constexpr long long kPatienceNs = 20'000'000;

  MountWorkers& workers_;
  const LiveMountTable& table_;
  DriveStates& drives_;
  LabelLinks& labelLinks_;
  int nextLook_ = 0;
  uint32_t nextLookSerial_ = 1;
  std::array<int, kAskedCalls> lastAsked_{};
  bool planned_ = false;  // a pass announced by BeginPlanned is under way
  SurveyPlan plan_;
  bool askedAhead_ = false;  // the drives of the plan have been asked ahead in this pass
};

}  // namespace platform::host
