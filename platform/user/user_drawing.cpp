// Small drawing helpers for the layer's own pictures: frames, buttons, menu texts.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/windows.h"

void FillSolid(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void HLine(HDC hdc, int x0, int x1, int y, COLORREF color) {
  FillSolid(hdc, RECT{x0, y, x1, y + 1}, color);
}

void VLine(HDC hdc, int x, int y0, int y1, COLORREF color) {
  FillSolid(hdc, RECT{x, y0, x + 1, y1}, color);
}

// A raised (or pressed) push-button face of Windows 3.1: white light at the top and left, a
// two-pixel shadow at the bottom and right; pressed, a one-pixel shadow at the top and left.
void Draw3dBox(HDC hdc, const RECT& r, bool pressed) {
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (pressed) {
    HLine(hdc, r.left, r.right, r.top, shadow);
    VLine(hdc, r.left, r.top, r.bottom, shadow);
    return;
  }
  HLine(hdc, r.left, r.right - 1, r.top, light);
  VLine(hdc, r.left, r.top, r.bottom - 1, light);
  HLine(hdc, r.left, r.right, r.bottom - 1, shadow);
  HLine(hdc, r.left + 1, r.right, r.bottom - 2, shadow);
  VLine(hdc, r.right - 1, r.top, r.bottom, shadow);
  VLine(hdc, r.right - 2, r.top + 1, r.bottom, shadow);
}

char MnemonicOf(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '&')
      continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    char c = p[1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return 0;
}

int TextWidthWithoutPrefix(HDC hdc, const char* text) {
  char plain[kWindowTextSize];
  int n = 0;
  for (const char* p = text; *p != '\0' && n < kWindowTextSize - 1; ++p) {
    if (*p == '&') {
      if (p[1] != '&')
        continue;
      ++p;
    }
    plain[n++] = *p;
  }
  SIZE size = {0, 0};
  GetTextExtentPoint(hdc, plain, n, &size);
  return size.cx;
}

// Draws text with its "&" prefixes taken out and the character after each one underlined.
void DrawTextWithPrefix(HDC hdc, int x, int y, const char* text, COLORREF color) {
  SetTextColor(hdc, color);
  SetBkMode(hdc, TRANSPARENT);
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const char* p = text;
  while (*p != '\0') {
    const char* run = p;
    while (*p != '\0' && *p != '&') ++p;
    if (p > run) {
      TextOut(hdc, x, y, run, static_cast<int>(p - run));
      SIZE size = {0, 0};
      GetTextExtentPoint(hdc, run, static_cast<int>(p - run), &size);
      x += size.cx;
    }
    if (*p == '&') {
      ++p;
      if (*p == '\0')
        break;
      SIZE size = {0, 0};
      GetTextExtentPoint(hdc, p, 1, &size);
      TextOut(hdc, x, y, p, 1);
      if (*p != '&')
        HLine(hdc, x, x + size.cx, y + tm.tmAscent + 1, color);
      x += size.cx;
      ++p;
    }
  }
}
