// Which report row shows a drive. The scan writes a line for each drive that is present and not
// skipped, in letter order from row 1 on; every reader of those lines finds a drive's row here.
#pragma once

// A drive the report shows: present in the last scan and not hidden by the user.
bool IsShownDrive(int d);

// The report row of drive d's line (1 for the first shown drive), or 0 when the drive is not
// shown or its line would fall behind the last report row.
int ShownRowOf(int d);
