// "Warning Bell Thresholds" (dialog 200): the free-space and percent-free limits of every letter
// from C: to Z:, edited on private copies. Enter commits the edits to the copies of the selected
// letter and steps on (free space, percentage, next letter); OK commits, stores every letter and
// re-evaluates the flags at once; Cancel drops everything the dialog holds.
#include <cstring>

#include "dialogs/center_dialog.h"
#include "dialogs/dialog_commands.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_procedures.h"
#include "dialogs/modal_dialog.h"
#include "resources/resource_ids.h"
#include "survey/decimal_text.h"
#include "survey/drive_table.h"
#include "survey/evaluate_thresholds.h"

namespace {

constexpr int kThresholdsDialog = IDD_WARN_BELL;
constexpr int kFrameBottomInset = 50;

constexpr int kFreeEdit = IDC_BELL_FREE_EDIT;
constexpr int kPercentEdit = IDC_BELL_PERCENT_EDIT;
constexpr int kFreeEditChars = 4;
constexpr int kPercentEditChars = 2;
// Radio button id = 99 + drive letter index: 102 is C:, 125 is Z:.
constexpr int kRadioOffset = IDC_BELL_DRIVE_BASE;
constexpr int kFirstRadio = kRadioOffset + kFirstSurveyedDrive;
constexpr int kLastRadio = kRadioOffset + kLastDrive;

// The dialog's private copies of the limit columns, from dialog start to dialog end.
char WorkingFreeLimit[kDriveEntries][kLimitBytes];
char WorkingPercentLimit[kDriveEntries][kLimitBytes];

void SelectWholeText(HWND dialog, int edit) {
  SendDlgItemMessage(dialog, edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// Both edits show the working limits of drive `d`.
void ShowWorkingLimits(HWND dialog, int d) {
  SetDlgItemText(dialog, kPercentEdit, WorkingPercentLimit[d]);
  SetDlgItemText(dialog, kFreeEdit, WorkingFreeLimit[d]);
}

void FocusFreeEdit(HWND dialog) {
  SetFocus(GetDlgItem(dialog, kFreeEdit));
  SelectWholeText(dialog, kFreeEdit);
}

// The letter of the checked radio button; C: should none be checked.
int SelectedDrive(HWND dialog) {
  for (int id = kFirstRadio; id <= kLastRadio; ++id)
    if (IsDlgButtonChecked(dialog, id))
      return id - kRadioOffset;
  return kFirstSurveyedDrive;
}

// Stores the edit's text in `limit` in normalised form. The whole text a limit can hold is read,
// not only what the edit lets a person type: a longer value from the configuration file, shown
// as it is, is kept as it is when the dialog is accepted untouched.
void CommitEdit(HWND dialog, int edit, char* limit) {
  char typed[kLimitBytes] = {};
  GetDlgItemText(dialog, edit, typed, kLimitBytes);
  IntToDecimalText(DecimalTextToInt(typed), limit, kLimitBytes);
}

void Start(HWND dialog) {
  CenterDialog(dialog);
  std::memcpy(WorkingFreeLimit, DriveTable.FreeLimit, sizeof WorkingFreeLimit);
  std::memcpy(WorkingPercentLimit, DriveTable.PercentLimit, sizeof WorkingPercentLimit);
  CheckRadioButton(dialog, kFirstRadio, kLastRadio, kFirstRadio);
  SendDlgItemMessage(dialog, kFreeEdit, EM_LIMITTEXT, kFreeEditChars, 0);
  SetDlgItemText(dialog, kFreeEdit, WorkingFreeLimit[kFirstSurveyedDrive]);
  SendDlgItemMessage(dialog, kPercentEdit, EM_LIMITTEXT, kPercentEditChars, 0);
  SetDlgItemText(dialog, kPercentEdit, WorkingPercentLimit[kFirstSurveyedDrive]);
  FocusFreeEdit(dialog);
}

// Command 1, from Enter in an edit or from the OK button.
void CommitAndStep(HWND dialog) {
  int d = SelectedDrive(dialog);
  CommitEdit(dialog, kPercentEdit, WorkingPercentLimit[d]);
  CommitEdit(dialog, kFreeEdit, WorkingFreeLimit[d]);

  HWND focus = GetFocus();
  if (focus == GetDlgItem(dialog, IDOK)) {
    std::memcpy(DriveTable.FreeLimit, WorkingFreeLimit, sizeof WorkingFreeLimit);
    std::memcpy(DriveTable.PercentLimit, WorkingPercentLimit, sizeof WorkingPercentLimit);
    EvaluateThresholds();
    EndDialog(dialog, 1);
    return;
  }

  // Enter: a step through the fields.
  int focusedEdit = 0;
  if (focus == GetDlgItem(dialog, kFreeEdit)) {
    focusedEdit = kPercentEdit;
  } else if (focus == GetDlgItem(dialog, kPercentEdit)) {
    d = d == kLastDrive ? kFirstSurveyedDrive : d + 1;
    CheckRadioButton(dialog, kFirstRadio, kLastRadio, kRadioOffset + d);
    focusedEdit = kFreeEdit;
  }
  if (focusedEdit != 0)
    SetFocus(GetDlgItem(dialog, focusedEdit));
  // A committed value reappears in its normalised form.
  ShowWorkingLimits(dialog, d);
  if (focusedEdit != 0)
    SelectWholeText(dialog, focusedEdit);
}

}  // namespace

LRESULT WARNBELLMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Start(dialog);
      return TRUE;
    case WM_PAINT:
      return PaintDialogFrame(dialog, kFrameBottomInset);
    case WM_CTLCOLOR:
      return AnswerControlColor(
          wParam, lParam, FaceFor(CTLCOLOR_BTN) | FaceFor(CTLCOLOR_DLG) | FaceFor(CTLCOLOR_STATIC));
    case WM_CLOSE:
      return CloseAsCancel(dialog);
    case WM_DESTROY:
      return TRUE;
    case WM_COMMAND: {
      const int id = GET_WM_COMMAND_ID(wParam, lParam);
      if (id == IDOK) {
        CommitAndStep(dialog);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      } else if (id >= kFirstRadio && id <= kLastRadio) {
        // A drive is chosen: what was typed and not committed is dropped.
        ShowWorkingLimits(dialog, id - kRadioOffset);
        FocusFreeEdit(dialog);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void RunWarningLimitsDialog(HWND owner) {
  RunModalDialog(kThresholdsDialog, WARNBELLMSGPROC, owner);
}
