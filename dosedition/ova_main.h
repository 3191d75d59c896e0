// The DOS edition's entry point: the command line of OVA, its report or chart, its exit code.
#pragma once

// Picks the machine (OVAMETRIC_PC), then runs OVA on it.
int OvaMain(int argc, char** argv);
// One run of OVA on the current machine, from a fresh option and survey state; returns the
// exit code.
int RunOva(int argc, char** argv);
