// Which way a report row went between two refreshes.
#pragma once

// Compares a row with the same row of the refresh before over its leading part: type symbol,
// letter, label, total and free megabytes. Answers a negative number when the new row is smaller
// (the total, or with an equal total the free space, went down), else 0 or more.
int CompareRowFigures(const char* before, const char* now);
