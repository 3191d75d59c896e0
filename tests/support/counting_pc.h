// A machine that answers through another one and counts every call made to it, so that a test
// or a benchmark can see how often the logic touches the machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/machine/pc.h"

namespace platform {

// Each counted override adds one to its field in counts_ before it passes the call on to inner_
// with the same arguments, so a call that fails or throws is counted too. Answers come back
// unchanged, as the return value or through the reference and pointer arguments. The counts grow
// from construction until ResetCounts, so a measurement resets them, runs the logic and then reads
// Calls(). The counters are plain integers without a lock, so calls from several threads at once
// need a lock outside this class.
class CountingPc : public Pc {
 public:
  struct Counts {
    uint64_t blockDeviceAttributes = 0;
    uint64_t freeSpace = 0;
    uint64_t findFirst = 0;
    uint64_t findNext = 0;
    uint64_t cdromDriveCheck = 0;
    uint64_t driveType = 0;
    uint64_t cdAudioLength = 0;
    uint64_t other = 0;  // every call not named above
    // A counter added to the struct must be added to this sum too, or its calls go missing from
    // the total. With freeSpace 7, findFirst 2 and other 3 it gives 12.
    uint64_t Total() const {
      return blockDeviceAttributes + freeSpace + findFirst + findNext + cdromDriveCheck +
             driveType + cdAudioLength + other;
    }
  };

  // Takes ownership of `inner`, which must not be null: the overrides dereference it without a
  // check.
  explicit CountingPc(std::unique_ptr<Pc> inner) : inner_(std::move(inner)) {}

  // Calls made through this reference go past the counters. It is valid only as long as this
  // object lives.
  Pc& Inner() { return *inner_; }
  // A live view, not a snapshot: later calls and ResetCounts change what it shows, so copy it to
  // compare two moments.
  const Counts& Calls() const { return counts_; }
  void ResetCounts() { counts_ = Counts{}; }

  int DosMajorVersion() override {
    ++counts_.other;
    return inner_->DosMajorVersion();
  }
  int DosMinorVersion() override {
    ++counts_.other;
    return inner_->DosMinorVersion();
  }
  bool BlockDeviceAttributes(int drive, uint16_t& attributes) override {
    ++counts_.blockDeviceAttributes;
    return inner_->BlockDeviceAttributes(drive, attributes);
  }
  DriveCall FreeSpace(int drive, FreeSpaceAnswer& answer) override {
    ++counts_.freeSpace;
    return inner_->FreeSpace(drive, answer);
  }
  DriveCall FindFirst(const char* pattern, uint16_t attributes, FindRecord& record) override {
    ++counts_.findFirst;
    return inner_->FindFirst(pattern, attributes, record);
  }
  // Counted apart from FindFirst: a search of one FindFirst and three FindNext calls adds 4 to the
  // total.
  DriveCall FindNext(FindRecord& record) override {
    ++counts_.findNext;
    return inner_->FindNext(record);
  }
  bool ListOfLists(FarPointer& list) override {
    ++counts_.other;
    return inner_->ListOfLists(list);
  }
  uint8_t PeekByte(uint32_t linearAddress) override {
    ++counts_.other;
    return inner_->PeekByte(linearAddress);
  }
  bool DeviceParameters(int drive, uint8_t (&block)[40]) override {
    ++counts_.other;
    return inner_->DeviceParameters(drive, block);
  }
  int CurrentDrive() override {
    ++counts_.other;
    return inner_->CurrentDrive();
  }
  int ReadKey() override {
    ++counts_.other;
    return inner_->ReadKey();
  }
  void CdromDriveCheck(uint16_t cx, uint16_t& ax, uint16_t& bx) override {
    ++counts_.cdromDriveCheck;
    inner_->CdromDriveCheck(cx, ax, bx);
  }
  void GetCursor(int& row, int& column) override {
    ++counts_.other;
    inner_->GetCursor(row, column);
  }
  void SetCursor(int row, int column) override {
    ++counts_.other;
    inner_->SetCursor(row, column);
  }
  uint16_t EquipmentWord() override {
    ++counts_.other;
    return inner_->EquipmentWord();
  }
  void ReadTextScreen(uint16_t segment, uint8_t* bytes, size_t count) override {
    ++counts_.other;
    inner_->ReadTextScreen(segment, bytes, count);
  }
  void WriteTextScreen(uint16_t segment, const uint8_t* bytes, size_t count) override {
    ++counts_.other;
    inner_->WriteTextScreen(segment, bytes, count);
  }
  bool GraphicsAvailable() override {
    ++counts_.other;
    return inner_->GraphicsAvailable();
  }
  unsigned DriveType(int drive) override {
    ++counts_.driveType;
    return inner_->DriveType(drive);
  }
  uint32_t CdAudioLengthMs() override {
    ++counts_.cdAudioLength;
    return inner_->CdAudioLengthMs();
  }
  std::string WindowsDirectory() override {
    ++counts_.other;
    return inner_->WindowsDirectory();
  }
  // This call and the two survey pass marks below are forwarded without touching counts_, so
  // Total() leaves them out.
  std::string TakeMachineFault() override { return inner_->TakeMachineFault(); }
  void BeginSurveyPass(const SurveyPlan& plan) override { inner_->BeginSurveyPass(plan); }
  void EndSurveyPass() override { inner_->EndSurveyPass(); }

 private:
  std::unique_ptr<Pc> inner_;
  Counts counts_;
};

}  // namespace platform
