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

void PassLooks::AskAhead(int drive, const MountWorker& slow) {
  if (!planned_ || askedAhead_)
    return;
  askedAhead_ = true;
  const Question first = FirstQuestion();
  for (int d = drive + 1; d <= 26; ++d) {
    if (!plan_.drives[d] || table_.Present(d) == nullptr)
      continue;
    // A look that waits behind the slow one in its worker's request begins anew elsewhere. A
    // mount that is stuck is asked nothing: its own question finds it so.
    const DriveLook& look = drives_[d].look;
    const bool behind = Holds(look) && look.worker == &slow && slow.Holds(look.slot);
    if (!Holds(look) || behind)
      BeginLook(d, first, 0);
  }
}

int PassLooks::NextToLook(int drive, int* next, int room) {
  int count = 0;
  if (!planned_ || askedAhead_)
    return count;
  for (int d = drive + 1; d <= 26 && count < room; ++d) {
    if (!plan_.drives[d] || table_.Present(d) == nullptr)
      continue;
    // A drive with a look already, or whose mount may not be asked now, ends the run: its own
    // question finds it so.
    if (Holds(drives_[d].look) || !workers_.MayStart(table_.EntryOf(d).mountId))
      break;
    next[count++] = d;
  }
  return count;
}

void PassLooks::LookAtNext(int drive) {
  // The worker's other slots hold that many looks; the slot of `drive`'s look is still read.
  std::array<int, kLooksPerWorker - 1> next{};
  const int count = NextToLook(drive, next.data(), static_cast<int>(next.size()));
  if (count > 0)
    BeginLooks(next.data(), count, FirstQuestion(), 0);
}

bool PassLooks::BeginLookAndNext(int drive, const Question& question, uint8_t parts) {
  std::array<int, kLooksPerWorker - 1> drives{drive};
  const int count = 1 + NextToLook(drive, drives.data() + 1, static_cast<int>(drives.size()) - 1);
  return BeginLooks(drives.data(), count, question, parts);
}

PassLooks::Question PassLooks::FirstQuestion() const {
  return plan_.searchFirst ? Question{Question::kSearch, "*.*", 0} : Question{Question::kProbe};
}

bool PassLooks::AwaitLook(int drive, MountWorker& worker, uint32_t parts) {
  const uint32_t bits =
      parts == MountWorkers::kWholeRequest ? parts : LookBits(drives_[drive].look.slot, parts);
  if (planned_ && !askedAhead_ && !workers_.AnsweredWithin(worker, bits, kPatienceNs) &&
      !BreakRequested()) {
    AskAhead(drive, worker);
  }
  return workers_.Await(worker, bits);
}

bool PassLooks::StuckElsewhere(int drive, const MountWorker& worker) const {
  return worker.pid > 0 && worker.key != table_.EntryOf(drive).mountId;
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
// Answers whether one of them opens the device.
bool PassLooks::OrderOf(int drive, const Question& question, uint8_t parts, uint8_t (&order)[4]) {
  const MountEntry& entry = table_.EntryOf(drive);
  const bool device =
      (parts & MountLook::kDevice) != 0 || drives_[drive].ProbesDevice(entry, labelLinks_);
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
  return device;
}

bool PassLooks::BeginLook(int drive, const Question& question, uint8_t parts) {
  return BeginLooks(&drive, 1, question, parts);
}

// The first look is named in the request's own fields, those after it in their slots; the
// worker takes them in order and marks each look's parts in bits of its own.
bool PassLooks::BeginLooks(const int* drives, int count, const Question& question, uint8_t parts) {
  MountWorker* worker = workers_.Claim(table_.EntryOf(drives[0]).mountId);
  if (worker == nullptr)
    return false;
  MountRequest& request = *worker->request;
  request.op = MountRequest::kLook;
  request.thenCount = 0;
  for (int i = 0; i < count; ++i) {
    const int drive = drives[i];
    uint8_t order[4] = {};
    const bool device =
        i == 0 ? OrderOf(drive, question, parts, order) : OrderOf(drive, FirstQuestion(), 0, order);
    DriveLook look;
    look.worker = worker;
    look.slot = nextLook_;
    nextLook_ = (nextLook_ + 1) % kLooksPerWorker;
    look.serial = nextLookSerial_++;
    for (const uint8_t part : order) look.posted |= part;
    MountLook& slot = worker->looks[look.slot];
    slot.serial = look.serial;
    const std::string& source = table_.EntryOf(drive).source;
    if (i == 0) {
      request.look = look.slot;
      std::memcpy(request.parts, order, sizeof request.parts);
      table_.NameMount(request, drive);
      if (device)
        std::snprintf(request.device, sizeof request.device, "%s", source.c_str());
    } else {
      std::memcpy(slot.asked.parts, order, sizeof slot.asked.parts);
      table_.NameMount(slot.asked.path, slot.asked.mount, drive);
      slot.asked.device[0] = '\0';
      if (device)
        std::snprintf(slot.asked.device, sizeof slot.asked.device, "%s", source.c_str());
      request.then[request.thenCount++] = static_cast<uint8_t>(look.slot);
      worker->lookKeys[i] = table_.EntryOf(drive).mountId;
    }
    drives_[drive].look = look;
  }
  workers_.Post(*worker);
  return true;
}

bool PassLooks::FinishLook(int drive) {
  DriveLook& look = drives_[drive].look;
  // A look whose request its worker has answered whole is done with.
  if (!Holds(look) || !look.worker->Holds(look.slot))
    return true;
  MountWorker& worker = *look.worker;
  // Only the look's own parts are waited for: the worker may go on to the looks after it.
  if (AwaitLook(drive, worker, look.posted))
    return true;
  // A worker stuck at another drive's look of the same request holds nothing of this drive's
  // mount: its next look begins anew.
  const bool elsewhere = StuckElsewhere(drive, worker);
  drives_[drive].look = DriveLook{};
  return elsewhere;
}

const MountLook* PassLooks::AskAnew(int drive, const Question& question, uint8_t parts) {
  if (workers_.Stuck(table_.EntryOf(drive).mountId) || !BeginLook(drive, question, parts))
    return nullptr;
  DriveLook& look = drives_[drive].look;
  AskedBefore(look, question);
  if (!AwaitLook(drive, *look.worker, parts)) {
    drives_[drive].look = DriveLook{};
    return nullptr;
  }
  return &look.worker->looks[look.slot];
}

const MountLook* PassLooks::Ask(int drive, const Question& question, uint8_t parts) {
  DriveLook* look = &drives_[drive].look;
  if (!Holds(*look) || AskedBefore(*look, question)) {
    // The look before it may still be taking parts nobody asked for yet; its worker is the
    // mount's until it is done.
    if (!FinishLook(drive) || !BeginLookAndNext(drive, question, parts))
      return nullptr;
    look = &drives_[drive].look;
    AskedBefore(*look, question);
  } else if ((look->posted & parts) != parts) {
    // Parts not asked of the look yet: asked of the same worker, once it is done with the others.
    const uint8_t missing = parts & ~look->posted;
    if (!FinishLook(drive))
      return nullptr;
    if (!Holds(*look))
      return AskAnew(drive, question, parts);  // its worker was stuck at another drive's look
    // The worker may still be taking the looks after this one in its request: they are given a
    // moment, so that the same worker takes the missing parts.
    if (look->worker->busy)
      workers_.AnsweredWithin(*look->worker, MountWorkers::kWholeRequest, kPatienceNs);
    const int key = table_.EntryOf(drive).mountId;
    MountWorker* worker = workers_.ClaimWorker(workers_.IndexOf(*look->worker), key);
    if (worker == nullptr)
      return AskAnew(drive, question, parts);  // the look's worker has gone on to another drive
    MountRequest& request = *worker->request;
    request.op = MountRequest::kLook;
    request.look = look->slot;
    request.thenCount = 0;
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
  // While the worker's request holds the look, its parts may still be coming; else they came.
  if (worker.Holds(look->slot) && !AwaitLook(drive, worker, parts)) {
    // Stuck at another drive's look of the same request, the worker never took this one.
    if (StuckElsewhere(drive, worker))
      return AskAnew(drive, question, parts);
    drives_[drive].look = DriveLook{};
    return nullptr;
  }
  const MountLook* taken = &worker.looks[look->slot];
  if (!worker.busy)
    LookAtNext(drive);
  return taken;
}

}  // namespace platform::host
