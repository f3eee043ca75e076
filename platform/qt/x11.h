// What the layer asks of the X window system directly, where Qt offers no
// call of its own.  Each function does nothing off X11.
#pragma once

#include <QString>

class QWindow;

// Sets the window's ICCCM icon name (WM_ICON_NAME), next to the
// _NET_WM_ICON_NAME that Qt sets.
void SetX11IconName(QWindow* window, const QString& name);

// Sets the window's ICCCM name (WM_NAME) to the title, in the encoding X
// gives it, whatever the locale (Latin-1, or compound text where the title
// has other letters), over what Qt sets from the locale's encoding: under a
// locale that is not UTF-8 (LANG=C) that is the title's UTF-8 bytes taken
// as Latin-1.
void SetX11Name(QWindow* window, const QString& title);

// Whether the X display (DISPLAY) answers.
bool X11DisplayAnswers();

// X11DisplayAnswers keeps its connection open until the toolkit has its
// own, since closing the last connection makes an X server reset and the
// next one then waits for it; this closes it.
void ReleaseX11Connection();
