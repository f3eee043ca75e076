// What the layer asks of a Wayland compositor directly, on connections of
// its own, where Qt offers no call: whether one answers, and whether it
// draws its clients' title bars.  The one unit that speaks Wayland; and
// whether the program's windows are there at all.
#pragma once

#include <QByteArray>

// Whether the program's windows are on Wayland: the toolkit's platform is
// one of its Wayland plugins ("wayland", "wayland-egl", ...).
bool OnWayland();

// Whether a compositor takes a connection on the display `name`
// (WAYLAND_DISPLAY's form: a name in XDG_RUNTIME_DIR or an absolute path),
// or one was handed down (WAYLAND_SOCKET).  The connection is closed at
// once: a Wayland compositor, unlike an X server, makes nothing of a client
// leaving.
bool WaylandDisplayAnswers(const QByteArray& name);

// Whether the compositor offers to draw the decorations of its clients'
// windows (the xdg-decoration protocol), which the toolkit then asks for.
// A compositor that cannot be reached offers nothing.
bool CompositorDrawsDecorations();
