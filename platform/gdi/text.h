// Fonts and text output.
//
// Fonts are bitmap strikes built into the program (rendered at build time from bitmap font
// packages; no font file is read at run time), drawn without anti-aliasing; a strike may be drawn
// at a whole multiple of its size (a printer page draws the screen's strikes three times as large).
// Faces: "System" (the window font, bold sans-serif, 16 pixels high on the screen), "Helv" (the
// dialog font, also "MS Sans Serif" and "Helvetica") and "Terminal" (a fixed face of 8 x 16 cells
// for the DOS graphics screen, also "Fixedsys" and "Courier"; its bytes are code page 437). Other
// faces fall back to "Helv". Bytes of the other faces are Latin-1.
#pragma once

#include "platform/gdi/gdi_types.h"

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

// Colours, background mode and alignment answer the previous setting.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// Draws `count` bytes of `text` with its reference point at (x, y), placed by the alignment. In
// the opaque background mode the text's cell box is filled with the background colour first.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// As TextOut; with ETO_OPAQUE the rectangle is first filled with the background colour (with no
// text at all that is a plain fill), with ETO_CLIPPED the text is clipped to it. `dx`, when
// given, holds the advance of every character in logical units.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx);

// Metrics and extents in logical units of the context's current mapping.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// MAKELONG(width, height) of the text.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
int GetTextFace(HDC hdc, int size, LPSTR face);

namespace platform::gdi {
// Unpacks the strikes of every face now (they are unpacked at first use otherwise), so that the
// first paint does none of it. False when a face has no strikes (the build makes them all).
bool PreloadFonts();
// The font file a face's strike was rendered from, for diagnostics ("" when there is none).
const char* FontFileOf(HFONT font);
}  // namespace platform::gdi
