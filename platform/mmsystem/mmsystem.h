// MMSYSTEM's command-string interface, with the CD audio device of the current machine.
#pragma once

#include "platform/base/windows_types.h"

using MCIERROR = DWORD;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MCIERROR MCIERR_DEVICE_NOT_READY = 276;

// Runs one command string. The reply text, if the command has one, is copied into `returnString`
// cut to `returnLength` - 1 characters. Answers 0 on success, else an MCI error code.
// Understood for the device "cdaudio": open [shareable], set time format ms, status length,
// close, each with or without "wait".
MCIERROR mciSendString(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback);
