// The refresh interval in seconds as the decimal text the configuration holds: up to two digits
// and the terminator, "10" until the configuration says otherwise.
#pragma once

inline constexpr int kUpdateRateBytes = 3;

extern char UpdateRate[kUpdateRateBytes];
