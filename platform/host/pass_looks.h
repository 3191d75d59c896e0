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
  // Waits until the drive's look has taken every part asked of it (its worker may go on to the
  // looks after it in the same request); false when the drive's mount is stuck.
  bool FinishLook(int drive);
  // The drive's look of this pass.
  const DriveLook& Of(int drive) const { return drives_[drive].look; }
  // Whether `look` is in its worker's block still.
  static bool Holds(const DriveLook& look);

 private:
  // A new look at the drive's mount, begun with the parts the question needs and those the
  // survey asks for next.
  bool BeginLook(int drive, const Question& question, uint8_t parts);
  // New looks at `count` drives, taken one after the other in one request to one worker: the
  // first for `question` with `parts`, the others for the first question of the pass.
  bool BeginLooks(const int* drives, int count, const Question& question, uint8_t parts);
  // A new look at the drive, with looks at the drives after it in a planned pass in the same
  // request, as LookAtNext begins them.
  bool BeginLookAndNext(int drive, const Question& question, uint8_t parts);
  // The drives of a planned pass after `drive` that have no look yet and may be asked, at most
  // `room` of them, in letter order, into `next`; how many.
  int NextToLook(int drive, int* next, int room);
  // The parts, in order, of a new look at `drive` for `question` with `parts`; whether one of
  // them opens the drive's device.
  bool OrderOf(int drive, const Question& question, uint8_t parts, uint8_t (&order)[4]);
  // The question a planned pass asks first of every drive.
  Question FirstQuestion() const;
  // Whether `worker`, whose call about `drive` did not come back, is stuck at another drive's
  // look of the same request, so that this drive's look was never taken.
  bool StuckElsewhere(int drive, const MountWorker& worker) const;
  // Answers `question` from a new look at the drive, in another worker than the one that held
  // its last look.
  const MountLook* AskAnew(int drive, const Question& question, uint8_t parts);
  // Waits for the `parts` of the drive's look in `worker`, as MountWorkers::Await does; when
  // they take longer than kPatienceNs in a planned pass, the drives after it are asked ahead.
  bool AwaitLook(int drive, MountWorker& worker, uint32_t parts);
  // Begins the first look of the pass at each drive of the plan after `drive` that has none, or
  // whose look waits behind `drive`'s in the request of `slow`, its worker.
  void AskAhead(int drive, const MountWorker& slow);
  // In a planned pass, once a drive's look is done, begins the looks at the next drives of the plan
  // in the worker it leaves idle, as many as its other slots hold, in one request: the worker
  // takes them one after the other without a handoff between them.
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
