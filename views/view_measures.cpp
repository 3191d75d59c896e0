#include "views/view_measures.h"

#include "survey/classify_drive.h"
#include "winstate/window_state.h"

HBITMAP TypeBitmapOf(char symbol) {
  // The symbols in the order of TypeBitmaps: HARDDSK, CDROM, REMOTE, FLOPPY, DRIVER, RAM,
  // JOINED, SUBST, STACKER.
  static constexpr uint16_t kSymbols[kTypeBitmapCount] = {
      kSymbolLocal, kSymbolCdrom,  kSymbolNetwork, kSymbolRemovable, kSymbolDriver,
      kSymbolRam,   kSymbolJoined, kSymbolSubst,   kSymbolPacked};
  for (int i = 0; i < kTypeBitmapCount; ++i)
    if (kSymbols[i] == static_cast<unsigned char>(symbol))
      return WindowState.TypeBitmaps[i];
  return nullptr;
}
