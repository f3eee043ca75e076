// The program's start-up: the main window made, and its parts wired to one
// another.  The one place that says what is wired to what.
#pragma once

#include "types.h"

class ViewHand;

// The application's title: the name of the program's button on the task
// bar, the name a screen reader gives the application, the caption of its
// boxes.
String ApplicationTitle();

// Start-up as the program runs it, up to showing the window: the process's
// own set-up (PrepareStartUp), the title set, the main window made (Form1,
// its OnCreate run), then its additions bound through the controls' events:
// the view in the hand, the épure following the coordinates, and F3.
// Needs the toolkit started (Application->Initialize()).
void CreateMainWindow();

// The view's hand of the main window made last; null before, and again
// once that window is gone.
ViewHand* TheViewHand();
