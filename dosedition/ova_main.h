// The DOS edition's entry point: the command line of OVA, its report or chart, its exit code.
#pragma once

int OvaMain(int argc, char** argv);
