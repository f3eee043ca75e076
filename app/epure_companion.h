// The épure's window as the rest of the program sees it, whichever window
// shows it: the desktop's own (epure_window.h), or the page's picture
// window (epure_page.cpp).
#pragma once

class TForm;

// Opens the épure window beside the main window, or, when it is open,
// raises it and gives it the focus.  It goes with the main window.
void ShowEpureWindow(TForm* main);
// Takes the point and the view's angles from the view state into the
// window, when there is one.
void EpureFollowPoint();
