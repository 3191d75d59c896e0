// The names and numbers the Windows edition's parts share: its class, caption and timers.
#pragma once

#include "platform/user/user_types.h"

// The class name is also the name of the menu and icon resources and the caption of the start-up
// message boxes.
inline constexpr char kClassName[] = "KOVA";
inline constexpr char kCaption[] = "Ovametric";

inline constexpr UINT kRefreshTimer = 1;
inline constexpr UINT kBlinkTimer = 2;
inline constexpr UINT kBlinkMs = 1000;
