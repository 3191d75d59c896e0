#include "platform/host/pass_looks.h"

#include <cstdio>
#include <cstring>

#include "platform/console/break_signal.h"

namespace platform::host {

PassLooks::PassLooks(MountWorkers& workers, const LiveMountTable& table, DriveStates& drives,
                     LabelLinks& labelLinks)
    : workers_(workers), table_(table), drives_(drives), labelLinks_(labelLinks) {}

void PassLooks::Forget() {
  for (DriveState& drive : drives_) {
    drive.look = DriveLook{};
    drive.measured = false;
  }
}

bool PassLooks::NewPass(Asked call, int drive) {
  const bool begins = !planned_ && drive <= lastAsked_[call];
  if (begins) {
    // The other calls of the new pass are yet to come: asked next, they do not begin another.
    lastAsked_.fill(0);
    Forget();
  }
  lastAsked_[call] = drive;
  return begins;
}

void PassLooks::BeginPlanned(const SurveyPlan& plan) {
  // A look asked ahead in the pass before that nobody waited for holds its worker until it is
  // done; it is waited for here (a live mount has answered long since, and the time limit counts
  // from its last progress), so that its mount is not taken for stuck.
  planned_ = false;
  for (int d = 1; d <= 26; ++d) FinishLook(d);
  planned_ = true;
  plan_ = plan;
  askedAhead_ = false;
  lastAsked_.fill(0);
  Forget();
}

void PassLooks::EndPlanned() {
  planned_ = false;
  // The next call made outside a pass begins a new one, with the mount table read again.
  lastAsked_.fill(27);
}

void PassLooks::AskAhead(int drive) {
  if (!planned_ || askedAhead_)
    return;
  askedAhead_ = true;
  const Question first =
      plan_.searchFirst ? Question{Question::kSearch, "*.*", 0} : Question{Question::kProbe};
  for (int d = drive + 1; d <= 26; ++d) {
    // A mount that is stuck is asked nothing: its own question finds it so.
    if (plan_.drives[d] && table_.Present(d) != nullptr && !Holds(drives_[d].look))
      BeginLook(d, first, 0);
  }
}

void PassLooks::LookAtNext(int drive) {
  if (!planned_ || askedAhead_)
    return;
  const Question first =
      plan_.searchFirst ? Question{Question::kSearch, "*.*", 0} : Question{Question::kProbe};
  for (int d = drive + 1; d <= 26; ++d) {
    if (!plan_.drives[d] || table_.Present(d) == nullptr)
      continue;
    if (!Holds(drives_[d].look))
      BeginLook(d, first, 0);
    return;
  }
}

bool PassLooks::AwaitLook(int drive, MountWorker& worker, uint32_t parts) {
  if (planned_ && !askedAhead_ && !workers_.AnsweredWithin(worker, parts, kPatienceNs) &&
      !BreakRequested()) {
    AskAhead(drive);
  }
  return workers_.Await(worker, parts);
}

bool PassLooks::Holds(const DriveLook& look) {
  return look.worker != nullptr && look.worker->pid > 0 &&
         look.worker->looks[look.slot].serial == look.serial;
}

bool PassLooks::AskedBefore(DriveLook& look, const Question& question) {
  bool before = false;
  switch (question.kind) {
    case Question::kProbe:
      before = look.probed;
      look.probed = true;
      break;
    case Question::kFreeSpace:
      before = look.measured;
      look.measured = true;
      break;
    case Question::kSearch:
      for (int i = 0; i < look.searchCount && !before; ++i) {
        before = look.searchAttributes[i] == question.attributes &&
                 std::strcmp(look.searchNames[i], question.name) == 0;
      }
      if (!before && look.searchCount == DriveLook::kSearches)
        before = true;  // no room to note it: taken for a question asked before
      if (!before) {
        std::snprintf(look.searchNames[look.searchCount], sizeof look.searchNames[0], "%s",
                      question.name);
        look.searchAttributes[look.searchCount++] = question.attributes;
      }
      break;
  }
  return before;
}

// The parts of a new look: those the question needs first, then those the survey asks next of
// a drive it found answering. A search comes first from the DOS edition, which then asks the
// free space and the label; the window's survey asks the label first, then the free space.
bool PassLooks::BeginLook(int drive, const Question& question, uint8_t parts) {
  const MountEntry& entry = table_.EntryOf(drive);
  MountWorker* worker = workers_.Claim(entry.mountId);
  if (worker == nullptr)
    return false;
  const bool device =
      (parts & MountLook::kDevice) != 0 || drives_[drive].ProbesDevice(entry, labelLinks_);
  uint8_t order[4] = {};
  int count = 0;
  switch (question.kind) {
    case Question::kSearch:
      order[count++] = MountLook::kRoot;
      order[count++] = MountLook::kListing;
      order[count++] = MountLook::kFreeSpace;
      if (device)
        order[count++] = MountLook::kDevice;
      break;
    case Question::kProbe:
      order[count++] = MountLook::kRoot;
      if (device)
        order[count++] = MountLook::kDevice;
      // The window measures a drive after its first label look; a second one, when it reads
      // what it knows of a drive that came, is followed by the searches for volume files.
      order[count++] = drives_[drive].measured ? MountLook::kListing : MountLook::kFreeSpace;
      break;
    case Question::kFreeSpace:
      order[count++] = MountLook::kFreeSpace;
      break;
  }
  DriveLook look;
  look.worker = worker;
  look.slot = nextLook_;
  nextLook_ = (nextLook_ + 1) % kLooksPerWorker;
  look.serial = nextLookSerial_++;
  for (int i = 0; i < count; ++i) look.posted |= order[i];
  MountRequest& request = *worker->request;
  request.op = MountRequest::kLook;
  request.look = look.slot;
  std::memcpy(request.parts, order, sizeof request.parts);
  table_.NameMount(request, drive);
  if (device)
    std::snprintf(request.device, sizeof request.device, "%s", entry.source.c_str());
  worker->looks[look.slot].serial = look.serial;
  workers_.Post(*worker);
  drives_[drive].look = look;
  return true;
}

bool PassLooks::FinishLook(int drive) {
  DriveLook& look = drives_[drive].look;
  // A worker that has gone on to another drive's look is done with this one.
  if (!Holds(look) || !look.worker->busy || look.worker->key != table_.EntryOf(drive).mountId)
    return true;
  if (AwaitLook(drive, *look.worker, MountWorkers::kWholeRequest))
    return true;
  drives_[drive].look = DriveLook{};
  return false;
}

const MountLook* PassLooks::Ask(int drive, const Question& question, uint8_t parts) {
  DriveLook* look = &drives_[drive].look;
  if (!Holds(*look) || AskedBefore(*look, question)) {
    // The look before it may still be taking parts nobody asked for yet; its worker is the
    // mount's until it is done.
    if (!FinishLook(drive) || !BeginLook(drive, question, parts))
      return nullptr;
    look = &drives_[drive].look;
    AskedBefore(*look, question);
  } else if ((look->posted & parts) != parts) {
    // Parts not asked of the look yet: asked of the same worker, once it is done with the others.
    const uint8_t missing = parts & ~look->posted;
    if (!FinishLook(drive))
      return nullptr;
    const int key = table_.EntryOf(drive).mountId;
    MountWorker* worker = workers_.ClaimWorker(workers_.IndexOf(*look->worker), key);
    if (worker == nullptr) {
      // The look's worker has gone on to the next drive: a new look, in another.
      if (workers_.Stuck(key) || !BeginLook(drive, question, parts))
        return nullptr;
      look = &drives_[drive].look;
      AskedBefore(*look, question);
      return AwaitLook(drive, *look->worker, parts) ? &look->worker->looks[look->slot]
                                                    : (drives_[drive].look = DriveLook{}, nullptr);
    }
    MountRequest& request = *worker->request;
    request.op = MountRequest::kLook;
    request.look = look->slot;
    int count = 0;
    std::memset(request.parts, 0, sizeof request.parts);
    for (const uint8_t part :
         {MountLook::kRoot, MountLook::kListing, MountLook::kDevice, MountLook::kFreeSpace}) {
      if (missing & part)
        request.parts[count++] = part;
    }
    table_.NameMount(request, drive);
    if (missing & MountLook::kDevice)
      std::snprintf(request.device, sizeof request.device, "%s",
                    table_.EntryOf(drive).source.c_str());
    look->posted |= missing;
    workers_.Post(*worker);
  }
  MountWorker& worker = *look->worker;
  // A worker that has gone on to another drive's look took every part of this one first.
  const bool current = worker.key == table_.EntryOf(drive).mountId;
  if (current && !AwaitLook(drive, worker, parts)) {
    drives_[drive].look = DriveLook{};
    return nullptr;
  }
  const MountLook* taken = &worker.looks[look->slot];
  if (current && !worker.busy)
    LookAtNext(drive);
  return taken;
}

}  // namespace platform::host
