// Mapping modes: how logical coordinates become device pixels.
//
// device = (logical - window origin) * viewport extent / window extent + viewport origin, and back,
// each product divided with rounding to the nearest integer, halves away from zero (MulDiv).
// MM_TEXT is the identity (extents 1, 1); only MM_ANISOTROPIC lets the extents be set.
#pragma once

#include "platform/gdi/gdi_types.h"

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetWindowExtEx(HDC hdc, SIZE* extent);
BOOL GetViewportExtEx(HDC hdc, SIZE* extent);
BOOL GetWindowOrgEx(HDC hdc, POINT* origin);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);

// The 16-bit forms: each answers the previous (or current) pair as MAKELONG(x, y).
DWORD SetWindowExt(HDC hdc, int x, int y);
DWORD SetViewportExt(HDC hdc, int x, int y);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetWindowExt(HDC hdc);
DWORD GetViewportExt(HDC hdc);
DWORD GetWindowOrg(HDC hdc);
DWORD GetViewportOrg(HDC hdc);

BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);

// number * numerator / denominator, rounded to the nearest, halves away from zero; -1 when the
// denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);
