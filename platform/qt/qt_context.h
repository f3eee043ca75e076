// The making of the OpenGL panel's rendering contexts: whether the display
// gives OpenGL at all, asked once; the first context made ahead on a
// thread of its own while the window is built, and kept for the first
// panel that needs one.
#pragma once

#include <QOpenGLContext>
#include <memory>

// Starts making the first panel's rendering context on a thread of its
// own, so that loading the OpenGL driver goes on while the rest of the
// window is built; the panel waits for it just before its form makes its
// windows.  Nothing once the display has been asked for a context, or
// while it is being asked.
void MakeContextAhead();
// Whether a context is being made ahead now.
bool ContextBeingMadeAhead();

// Whether this display gives an OpenGL context, asked once (waiting for
// the context made ahead, if one is being made).
bool OpenGLAvailable();
// From now on the display counts as giving no OpenGL: its context could
// not draw the frame.
void MarkOpenGLUnusable();

// The context kept from the question if it is still there, else a new one;
// null when the display gives none.
std::unique_ptr<QOpenGLContext> NewContext();

// Whether the current context can draw the view's frame, which needs the
// fixed-function pipeline of OpenGL 1.1.
bool CanDrawFixedFunction(QOpenGLContext& ctx);
