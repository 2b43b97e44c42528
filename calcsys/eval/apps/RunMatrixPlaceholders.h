// Stand-ins for the run-matrix application's screens that are not built yet.
#pragma once

// The two-dimensional calculation screen: sets "Input Mode" (setup item 83)
// to linear input, so that the application's loop goes on with the linear
// screen instead of coming back here without waiting for a key.
void MathScreenPlaceholder();
