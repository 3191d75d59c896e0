// COMMDLG: the common print dialog. It lists the printers of this computer's CUPS server and a
// printer that writes PDF files, and hands back a printer device context for the one chosen.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user_types.h"

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;

// The print-dialog record. lStructSize is sizeof(PRINTDLG); fields left zero take their defaults,
// and with hDevMode and hDevNames zero the dialog starts on the default printer and makes both
// blocks itself (the caller frees them with GlobalFree).
struct PRINTDLG {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  FARPROC lpfnPrintHook;
  FARPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};

// The device-names block: offsets from its start to three zero-terminated texts.
struct DEVNAMES {
  WORD wDriverOffset;  // "CUPS" or "PDF"
  WORD wDeviceOffset;  // the printer's name
  WORD wOutputOffset;  // the CUPS queue, or the PDF file's path
  WORD wDefault;       // DN_DEFAULTPRN when the printer is the default one
};
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PRINTQUALITY = 0x00000400;

// The device-mode block, the fields this printer driver fills.
struct DEVMODE {
  char dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;  // tenths of a millimetre
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;  // dots per inch
};

// Shows the dialog (or, with PD_RETURNDEFAULT, takes the default printer without one). TRUE when
// the user chose a printer: the blocks describe it and, with PD_RETURNDC, hDC is its printer
// context. FALSE when cancelled (CommDlgExtendedError answers 0) or on failure.
BOOL PrintDlg(PRINTDLG* record);

inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
// Why the last common dialog failed; 0 after a cancel or a success.
DWORD CommDlgExtendedError();
