// The Windows edition's entry point.
#pragma once

int KovaMain(int argc, char** argv);
// Whether a display for the Windows edition's window can be had.
bool KovaDisplayAvailable();
