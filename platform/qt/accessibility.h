// How the layer's controls present themselves to screen readers.
//
// Qt describes a widget by the widget class it derives from, which for some
// of our controls says the wrong thing: a form is a window, a panel groups
// controls, a spin edit is a spin button with a value and a range (its two
// arrows are part of it, as in Qt's own spin box), a memo is one text with
// no inner parts, and the OpenGL view is a picture with a description of
// what it shows.
#pragma once

// Registers the descriptions above with the toolkit; PrepareStartUp
// (peers.h) calls it once at start-up.  No other unit of the layer
// includes this one, which knows them all.
void InstallControlAccessibility();
