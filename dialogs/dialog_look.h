// The look and the closing that the program's dialogs share: the sunken frame around the upper
// area, the button-face colour behind the dialog and the controls that ask for it, and closing
// from the system menu taken as Cancel.
#pragma once

#include "platform/user/user.h"

// Control types of WM_CTLCOLOR that a dialog answers with the button face, as a bit set.
inline constexpr unsigned FaceFor(WORD type) {
  return 1u << type;
}

// WM_PAINT: the sunken frame, 2 wide, on the client rectangle inset 15 pixels from the left, the
// top and the right and `bottomInset` from the bottom, where the push buttons lie below it.
LRESULT PaintDialogFrame(HWND dialog, int bottomInset);

// WM_CTLCOLOR: for the types in `faceTypes` the context's background becomes the button face and
// the answer is the face brush of the main window; any other type is answered FALSE, so the
// system colours apply.
LRESULT AnswerControlColor(WPARAM wParam, LPARAM lParam, unsigned faceTypes);

// WM_CLOSE: posts command 2 (Cancel) to the dialog, which then ends through its Cancel path.
LRESULT CloseAsCancel(HWND dialog);
