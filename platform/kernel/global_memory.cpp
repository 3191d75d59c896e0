// Global memory blocks, each a handle to its bytes; every block is zeroed when made, as the print
// dialog's records need.
#include <cstring>
#include <memory>

#include "platform/kernel/kernel.h"

struct GlobalBlock {
  std::unique_ptr<unsigned char[]> bytes;
  DWORD size = 0;
  GlobalBlock* next = nullptr;  // the live blocks, to tell a live handle from a stale one
};

namespace {

GlobalBlock* liveBlocks = nullptr;

bool IsLive(HGLOBAL block) {
  for (GlobalBlock* b = liveBlocks; b != nullptr; b = b->next)
    if (b == block)
      return true;
  return false;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
  auto* block = new GlobalBlock;
  block->size = bytes;
  block->bytes = std::make_unique<unsigned char[]>(bytes > 0 ? bytes : 1);
  std::memset(block->bytes.get(), 0, bytes > 0 ? bytes : 1);
  block->next = liveBlocks;
  liveBlocks = block;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  return IsLive(block) ? block->bytes.get() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block) {
  return IsLive(block) ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL block) {
  return IsLive(block) ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  for (GlobalBlock** link = &liveBlocks; *link != nullptr; link = &(*link)->next) {
    if (*link == block) {
      *link = block->next;
      delete block;
      return nullptr;
    }
  }
  return block;
}

int LiveGlobalBlocks() {
  int count = 0;
  for (GlobalBlock* b = liveBlocks; b != nullptr; b = b->next) ++count;
  return count;
}
