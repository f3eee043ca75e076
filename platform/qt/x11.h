// What the layer asks of the X window system directly, where Qt offers no
// call of its own.  Each function does nothing off X11.
#pragma once

#include <QString>

class QWindow;

// Sets the window's ICCCM icon name (WM_ICON_NAME), next to the
// _NET_WM_ICON_NAME that Qt sets.
void SetX11IconName(QWindow* window, const QString& name);

// Whether the X display (DISPLAY) answers.
bool X11DisplayAnswers();

// X11DisplayAnswers keeps its connection open until the toolkit has its
// own, since closing the last connection makes an X server reset and the
// next one then waits for it; this closes it.
void ReleaseX11Connection();
