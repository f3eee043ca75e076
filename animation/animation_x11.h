// The screen's canvas of the window animation.
#pragma once

#include <memory>

#include "animation_figures.h"

// A canvas that draws on the screen over every window, with lines that
// invert the pixels they cross.  Nothing (nullptr) where the display gives
// no way to draw over other windows: anything but an X server (a Wayland
// session, the offscreen platform), or no display at all.
std::unique_ptr<TEffectCanvas> CreateScreenCanvas();
