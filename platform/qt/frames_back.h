// Hiding or destroying a window on Wayland only once its last frame has
// had time to come back.
//
// Qt 6.4's Wayland client hears that a frame was shown (the surface's
// frame callback) on a thread of its own, which destroys the callback
// before it takes the window's lock, with nothing keeping the window
// alive.  A window hidden or destroyed on the main thread in that moment
// destroys the callback a second time (libwayland-client aborts in
// wl_proxy_unref) or leaves that thread a freed window ("QWaitCondition::
// wakeAll(): mutex lock failure", or a crash).  That thread needs no help
// from the main thread, so a window that has just drawn waits a little,
// processing nothing, before it goes: the compositor answers a frame
// within a refresh or two, and the callback is done with by then.
#pragma once

class QWindow;

// A frame was just presented (a panel's swap) or a window's contents are
// about to be (its update request or exposure): `window` is watched for
// the latter from now on when given.
void NoteFrame();
void NoteFramesOf(QWindow* window);

// On Wayland, before one of the program's windows that is on the screen is
// hidden or destroyed: waits until 120 ms have passed since the last frame
// noted, without processing any event, so that no handler of the program
// runs in between.  Does nothing elsewhere.
void LetFramesComeBack(const QWindow* window);
