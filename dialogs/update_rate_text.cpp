/*
 * Holds the single definition behind the header's extern array, initialised before any code runs.
 */
#include "dialogs/update_rate_text.h"

char UpdateRate[kUpdateRateBytes] = "10";
