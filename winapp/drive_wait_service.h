// The window while the survey waits for a drive that is slow to answer: it is kept painted
// (uncovered, moved or resized meanwhile), and what the display reports waits in the queue.
#pragma once

// Serves the paints the window is owed. Input, commands and timer ticks stay queued until the
// scan is over and are served then in order: any of them could start a second scan inside it.
void ServeWindowWhileDrivesWait();
