// Setting up and painting the three-dimensional view.  Every function needs
// a current OpenGL context; none knows anything of the window toolkit.
#pragma once

#include <cstdint>

// The viewport over the whole drawable (device pixels) and the fixed
// orthographic projection, ±1.5 both ways, depth -10..10; leaves the
// modelview matrix selected, holding the identity.
void SetupView(int width, int height);

// SetupView, then the depth test and the background colour.
void InitView(int width, int height);

// One complete frame from viewState; the grid only when gridChecked.
void PaintScene(bool gridChecked);

// The markers' colours, 0xRRGGBB: A red, its projections A1, A2 and A3
// blues so dark they read as black.  The épure draws the projections in
// the same colours.
inline constexpr std::int32_t kColourA = 0xFF0000;
inline constexpr std::int32_t kColourA1 = 31;
inline constexpr std::int32_t kColourA2 = 10;
inline constexpr std::int32_t kColourA3 = 5;

// The drawing routines.  Positions of Point and Segment are in coordinate
// units (100 to the world unit); colour is 0xRRGGBB.
void Point(std::int32_t x, std::int32_t y, std::int32_t z, float radius, std::int32_t colour,
           float alpha);
void Segment(std::int32_t x1, std::int32_t y1, std::int32_t z1, std::int32_t x2, std::int32_t y2,
             std::int32_t z2, float width, std::int32_t colour, float alpha);
void OriginMarker();
void AxisLines();
void Planes();
void Grid();
void AxisLetters();
