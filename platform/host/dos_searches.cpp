/*
 * Answers DOS find-first and find-next on a drive's root. First asks for the pass's look and steps
 * through its listing when that can answer the attributes; otherwise FirstInRoot has a worker
 * search the live directory. Either way the record gets a handle and a serial, by which Next finds
 * the place again, so the caller must hand those back unchanged. Places are reused in turn, and a
 * record whose place was taken since fails on its serial.
 */
#include "platform/host/dos_searches.h"

#include <cstdio>
#include <cstring>

#include "platform/host/internal/drive_calls.h"
#include "platform/host/mount_errors.h"
#include "platform/host/root_listing.h"
#include "platform/host/root_search.h"

namespace platform::host {
namespace {

// The file a search in a worker found, into the caller's record.
void TakeFound(const MountRequest& request, FindRecord& record) {
  // Only what describes the file is copied: the handle, serial and nextIndex stay as the caller
  // has them, so Next can refill a record without losing its place.
  const FindRecord& found = request.record;
  record.attribute = found.attribute;
  SetDosDateAndTime(request.modified, record);
  record.size = found.size;
  record.spaceTaken = found.spaceTaken;
  std::memcpy(record.name, found.name, sizeof record.name);
}

}  // namespace

DosSearches::DosSearches(MountWorkers& workers, const LiveMountTable& table, PassLooks& looks)
    : workers_(workers), table_(table), looks_(looks) {}

DriveCall DosSearches::First(int drive, const char* name, uint16_t attributes, FindRecord& record) {
  const PassLooks::Question question{PassLooks::Question::kSearch, name, attributes};
  const MountLook* look = looks_.Ask(drive, question, MountLook::kListing);
  if (look == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  if (!ListingAnswers(look->listing, attributes)) {
    if (!looks_.FinishLook(drive))
      return DriveCall::Critical(kCriticalDiskNotReady);
    return FirstInRoot(drive, name, attributes, record);
  }
  ListedSearch& search = listed_[nextListed_];
  const int index = nextListed_;
  // The places go round: with eight of them, the ninth listed search takes the first one's,
  // finished or not.
  nextListed_ = (nextListed_ + 1) % kListedSearches;
  // Clearing sets the serial to 0, so if no match follows, the place holds no search and older
  // records of it are refused.
  search = ListedSearch{};
  search.look = looks_.Of(drive);
  std::snprintf(search.name, sizeof search.name, "%s", name);
  search.attributes = attributes;
  int64_t modified = 0;
  const int error =
      NextListedMatch(look->listing, search.name, attributes, search.position, record, modified);
  if (error != 0)
    return CallFailedWith(error);
  SetDosDateAndTime(modified, record);
  search.serial = nextSerial_++;
  // The high bit marks a listed search and the rest is the index plus one: index 0 gives
  // 80000001h.
  record.searchHandle = kListedHandle | static_cast<uint32_t>(index + 1);
  record.searchSerial = search.serial;
  record.nextIndex = static_cast<uint32_t>(drive);
  return DriveCall::Ok();
}

DriveCall DosSearches::FirstInRoot(int drive, const char* name, uint16_t attributes,
                                   FindRecord& record) {
  MountWorker* worker = PrepareDriveCall(workers_, table_, drive, MountRequest::kBeginSearch);
  if (worker == nullptr)
    return DriveCall::Critical(kCriticalDiskNotReady);
  const int slot = nextSearch_;
  nextSearch_ = (nextSearch_ + 1) % kSearchesPerWorker;
  std::snprintf(worker->request->name, sizeof worker->request->name, "%s", name);
  worker->request->attributes = attributes;
  worker->request->search = slot;
  // The slot's earlier search ends here, whatever this call comes to: a record of it must not go
  // on listing the root this search opens, even when the call runs out of time and answers later.
  worker->searchSerial[slot] = 0;
  const DriveCall call = RunDriveCall(workers_, *worker);
  if (call.status != DriveCall::kOk)
    return call;
  // A serial is given only after the worker succeeds; until then the slot's 0 makes Next refuse
  // it.
  const uint32_t serial = nextSerial_++;
  worker->searchSerial[slot] = serial;
  TakeFound(*worker->request, record);
  // The added one keeps handle 0 for no search; Next takes it off, then divides for the worker and
  // takes the remainder for the slot.
  record.searchHandle =
      static_cast<uint32_t>(workers_.IndexOf(*worker) * kSearchesPerWorker + slot + 1);
  record.searchSerial = serial;
  record.nextIndex = static_cast<uint32_t>(drive);
  return DriveCall::Ok();
}

DriveCall DosSearches::Next(FindRecord& record) {
  if (record.searchHandle == 0)
    return DriveCall::Failed();
  if (record.searchHandle & kListedHandle) {
    // Unsigned on purpose: a bare 80000000h wraps to FFFFFFFFh, which the size check below turns
    // away.
    const uint32_t index = (record.searchHandle & ~kListedHandle) - 1;
    if (index >= listed_.size())
      return DriveCall::Failed();
    ListedSearch& search = listed_[index];
    if (search.serial == 0 || search.serial != record.searchSerial ||
        !PassLooks::Holds(search.look))
      return DriveCall::Failed();
    int64_t modified = 0;
    const int error =
        NextListedMatch(search.look.worker->looks[search.look.slot].listing, search.name,
                        search.attributes, search.position, record, modified);
    if (error != 0) {
      // An ended search stays ended: another Next on this record fails at the serial check.
      search.serial = 0;
      return CallFailedWith(error);
    }
    SetDosDateAndTime(modified, record);
    return DriveCall::Ok();
  }
  const int index = static_cast<int>((record.searchHandle - 1) / kSearchesPerWorker);
  const int slot = static_cast<int>((record.searchHandle - 1) % kSearchesPerWorker);
  const int drive = static_cast<int>(record.nextIndex);
  if (table_.Present(drive) == nullptr)
    return DriveCall::Failed();
  const int key = table_.EntryOf(drive).mountId;
  if (workers_.Stuck(key))
    return DriveCall::Critical(kCriticalDiskNotReady);
  // The search lives in the worker that began it; one held by another mount's stuck call ends.
  MountWorker* worker = workers_.ClaimWorker(index, key);
  if (worker == nullptr || worker->searchSerial[slot] == 0 ||
      worker->searchSerial[slot] != record.searchSerial) {
    return DriveCall::Failed();
  }
  worker->request->op = MountRequest::kNextMatch;
  worker->request->search = slot;
  const DriveCall call = RunDriveCall(workers_, *worker);
  if (call.status != DriveCall::kOk) {
    // Only a plain failure ends the search; after a critical error the serial stays, so the same
    // record can be tried again.
    if (call.status == DriveCall::kFailed)
      worker->searchSerial[slot] = 0;
    return call;
  }
  TakeFound(*worker->request, record);
  return DriveCall::Ok();
}

}  // namespace platform::host
