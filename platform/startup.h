// What the process sets up once, after the toolkit has started and before
// its first form is made.
#pragma once

// Starts making the view's rendering context on a thread of its own, so
// that it is ready when the first panel's window is made, and installs the
// controls' roles and names for screen readers.
void PrepareStartUp();
