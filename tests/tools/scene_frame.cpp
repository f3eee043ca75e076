// Draws one frame of the scene off screen, with no window toolkit, and
// writes it as a binary PPM: what the view must show at these angles.
//
//   scene_frame WIDTH HEIGHT ROTX ROTY OUT.ppm [GRID]
//
// The point as at start-up; the grid on unless GRID is 0.  Needs DISPLAY.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "offscreen_gl.h"
#include "scene.h"
#include "view_state.h"

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT ROTX ROTY OUT.ppm [GRID]\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  if (w <= 0 || h <= 0) return 2;
  OffscreenGL gl;
  if (!gl.Create(w, h)) {
    std::fprintf(stderr, "no off-screen context: %s\n", gl.Error().c_str());
    return 1;
  }
  viewState.rotX = static_cast<float>(std::atof(argv[3]));
  viewState.rotY = static_cast<float>(std::atof(argv[4]));
  InitView(w, h);
  PaintScene(argc == 6 || std::atoi(argv[6]) != 0);
  glFinish();
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::FILE* out = std::fopen(argv[5], "wb");
  if (!out) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", w, h);
  // OpenGL's rows run bottom up.
  for (int y = h - 1; y >= 0; --y) std::fwrite(&rgb[static_cast<size_t>(y) * w * 3], 1, w * 3, out);
  return std::fclose(out) == 0 ? 0 : 1;
}
