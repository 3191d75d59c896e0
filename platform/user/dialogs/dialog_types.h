// The types and constants of dialogs and their controls: control styles, control messages and
// notifications, scroll codes, colour-request types, and the unpacking of packed parameters.
//
// Packed parameters keep the 16-bit layout. Where the 16-bit system packed a window handle into a
// word (the control of WM_COMMAND, WM_CTLCOLOR and WM_HSCROLL), the word holds the control's
// handle word; the GET_WM_* helpers below give the window back, so callers never unpack by hand.
#pragma once

#include "platform/user/user_types.h"

// A dialog procedure: TRUE for a message it handled, FALSE to leave it to the dialog manager; for
// WM_CTLCOLOR a brush (cast to the answer) or FALSE.
using DLGPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;

// Button styles (the low four bits are the kind).
inline constexpr DWORD BS_PUSHBUTTON = 0x00;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_KINDMASK = 0x0F;
inline constexpr DWORD BS_LEFTTEXT = 0x20;

// Edit styles.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;

// Static styles (the low four bits are the kind).
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr DWORD SS_KINDMASK = 0x0F;
inline constexpr DWORD SS_NOPREFIX = 0x80;

// List box styles.
inline constexpr DWORD LBS_NOTIFY = 0x0001;            // LBN_SELCHANGE and LBN_DBLCLK to the parent
inline constexpr DWORD LBS_SORT = 0x0002;              // LB_ADDSTRING keeps the items in order
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;  // else the height is whole items
inline constexpr DWORD LBS_WANTKEYBOARDINPUT =
    0x0400;  // WM_VKEYTOITEM, WM_CHARTOITEM to the parent
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// Scroll bar styles.
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;

// Messages of the dialog manager and of controls (the 16-bit numbers).
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr LRESULT DC_HASDEFID = 0x534B;  // high word of a DM_GETDEFID answer with an id

inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;
inline constexpr UINT BM_SETSTYLE = WM_USER + 4;

// EM_SETSEL: lParam = MAKELPARAM(start, end); an end of 0x7FFF, 0xFFFF or past the text selects
// to the end, a start of 0xFFFF removes the selection. EM_GETSEL answers MAKELONG(start, end).
inline constexpr UINT EM_GETSEL = WM_USER + 0;
inline constexpr UINT EM_SETSEL = WM_USER + 1;
inline constexpr UINT EM_GETMODIFY = WM_USER + 8;
inline constexpr UINT EM_SETMODIFY = WM_USER + 9;
inline constexpr UINT EM_REPLACESEL = WM_USER + 18;
// wParam: the most characters the user may type (0: 65535, the most it takes; 30000 until it is set).
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;

// List box messages. An index is 0 for the first item; LB_ERR answers a bad index or a failed
// search, LB_ERRSPACE a list that is full.
inline constexpr UINT LB_ADDSTRING = WM_USER + 1;     // lParam: the text; answers its index
inline constexpr UINT LB_INSERTSTRING = WM_USER + 2;  // wParam: the index (-1: at the end)
inline constexpr UINT LB_DELETESTRING = WM_USER + 3;  // answers the count left
inline constexpr UINT LB_RESETCONTENT = WM_USER + 5;
inline constexpr UINT LB_SETCURSEL = WM_USER + 7;  // wParam: the index (-1: none); no notification
inline constexpr UINT LB_GETCURSEL = WM_USER + 9;  // LB_ERR when nothing is selected
inline constexpr UINT LB_GETTEXT = WM_USER + 10;   // lParam: a buffer that takes the whole text
inline constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
inline constexpr UINT LB_GETCOUNT = WM_USER + 12;
// wParam: the item after which to search (-1: from the first), lParam: the text. The first item
// whose text starts with it, case ignored, wrapping round to the start.
inline constexpr UINT LB_SELECTSTRING = WM_USER + 13;
inline constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
inline constexpr UINT LB_FINDSTRING = WM_USER + 16;
inline constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
inline constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;
// Sent to a LBS_WANTKEYBOARDINPUT list box's parent for a key (WM_VKEYTOITEM, wParam the virtual
// key) or a typed character (WM_CHARTOITEM, wParam the character); lParam is MAKELONG(the list
// box's handle word, the focused item). The answer: -1 for the list box's own handling, -2 when
// the parent handled it, or the index of the item to select. A dialog procedure answers directly;
// its FALSE is the list box's own handling (to go to the first item it selects it itself and
// answers -2).
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;

// Notifications in the high word of WM_COMMAND's lParam.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;
inline constexpr WORD LBN_SELCHANGE = 1;  // the user moved the selection
inline constexpr WORD LBN_DBLCLK = 2;     // the user double-clicked an item

// Scroll bars: which bar, and the scroll codes of WM_HSCROLL.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_ENDSCROLL = 8;
inline constexpr WORD SB_LINEUP = SB_LINELEFT;  // the codes of WM_VSCROLL
inline constexpr WORD SB_LINEDOWN = SB_LINERIGHT;
inline constexpr WORD SB_PAGEUP = SB_PAGELEFT;
inline constexpr WORD SB_PAGEDOWN = SB_PAGERIGHT;

// The control types of WM_CTLCOLOR.
inline constexpr WORD CTLCOLOR_MSGBOX = 0;
inline constexpr WORD CTLCOLOR_EDIT = 1;
inline constexpr WORD CTLCOLOR_LISTBOX = 2;
inline constexpr WORD CTLCOLOR_BTN = 3;
inline constexpr WORD CTLCOLOR_DLG = 4;
inline constexpr WORD CTLCOLOR_SCROLLBAR = 5;
inline constexpr WORD CTLCOLOR_STATIC = 6;

// Answers of WM_GETDLGCODE.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// The handle word of a window (never 0 for a window) and the window of a handle word.
WORD HandleWordOf(HWND hwnd);
HWND WindowOfHandleWord(WORD word);

// Unpacking WM_COMMAND: wParam is the id; lParam is MAKELONG(control's handle word, notification),
// 0 for a menu command or an accelerator.
inline int GET_WM_COMMAND_ID(WPARAM wParam, LPARAM) {
  return static_cast<int>(LOWORD_P(wParam));
}
inline HWND GET_WM_COMMAND_HWND(WPARAM, LPARAM lParam) {
  return WindowOfHandleWord(LOWORD_P(static_cast<uintptr_t>(lParam)));
}
inline WORD GET_WM_COMMAND_CMD(WPARAM, LPARAM lParam) {
  return HIWORD_P(static_cast<uintptr_t>(lParam));
}
// Unpacking WM_CTLCOLOR: wParam is the context; lParam is MAKELONG(handle word, type).
inline HDC GET_WM_CTLCOLOR_HDC(WPARAM wParam, LPARAM, UINT) {
  return reinterpret_cast<HDC>(wParam);
}
inline HWND GET_WM_CTLCOLOR_HWND(WPARAM, LPARAM lParam, UINT) {
  return WindowOfHandleWord(LOWORD_P(static_cast<uintptr_t>(lParam)));
}
inline WORD GET_WM_CTLCOLOR_TYPE(WPARAM, LPARAM lParam, UINT) {
  return HIWORD_P(static_cast<uintptr_t>(lParam));
}
// Unpacking WM_HSCROLL: wParam is the scroll code; lParam is MAKELONG(thumb position, handle word).
inline WORD GET_WM_HSCROLL_CODE(WPARAM wParam, LPARAM) {
  return LOWORD_P(wParam);
}
inline int GET_WM_HSCROLL_POS(WPARAM, LPARAM lParam) {
  return static_cast<int16_t>(LOWORD_P(static_cast<uintptr_t>(lParam)));
}
inline HWND GET_WM_HSCROLL_HWND(WPARAM, LPARAM lParam) {
  return WindowOfHandleWord(HIWORD_P(static_cast<uintptr_t>(lParam)));
}
// WM_VSCROLL is packed as WM_HSCROLL (SB_LINEUP is SB_LINELEFT, and so on).
inline WORD GET_WM_VSCROLL_CODE(WPARAM wParam, LPARAM lParam) {
  return GET_WM_HSCROLL_CODE(wParam, lParam);
}
inline int GET_WM_VSCROLL_POS(WPARAM wParam, LPARAM lParam) {
  return GET_WM_HSCROLL_POS(wParam, lParam);
}
inline HWND GET_WM_VSCROLL_HWND(WPARAM wParam, LPARAM lParam) {
  return GET_WM_HSCROLL_HWND(wParam, lParam);
}
// Unpacking WM_VKEYTOITEM and WM_CHARTOITEM.
inline WORD GET_WM_VKEYTOITEM_CODE(WPARAM wParam, LPARAM) {
  return LOWORD_P(wParam);
}
inline int GET_WM_VKEYTOITEM_ITEM(WPARAM, LPARAM lParam) {
  return static_cast<int16_t>(HIWORD_P(static_cast<uintptr_t>(lParam)));
}
inline HWND GET_WM_VKEYTOITEM_HWND(WPARAM, LPARAM lParam) {
  return WindowOfHandleWord(LOWORD_P(static_cast<uintptr_t>(lParam)));
}
