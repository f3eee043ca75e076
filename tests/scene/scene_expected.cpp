#include "scene_expected.h"

std::vector<ExpectedLine> AxisLinesDrawn(double alpha) {
  return {{{1, 0, 0}, {0, 0, 0}, {1, 0, 0, alpha}},
          {{0, 0, 1}, {0, 0, 0}, {1, 1, 0, alpha}},
          {{0, 1, 0}, {0, 0, 0}, {0, 0, 1, alpha}}};
}

std::vector<ExpectedLine> LettersDrawn(double alpha) {
  const Rgba m{1, 0, 1, alpha};
  return {
      {{1.01, 0.01, 0.1}, {0.81, 0.01, 0.4}, m},  // X
      {{1.01, 0.01, 0.4}, {0.81, 0.01, 0.1}, m},  // X
      {{0.31, 0.01, 0.9}, {0.11, 0.01, 0.9}, m},  // Z, top
      {{0.31, 0.01, 0.6}, {0.11, 0.01, 0.6}, m},  // Z, bottom
      {{0.11, 0.01, 0.9}, {0.31, 0.01, 0.6}, m},  // Z, diagonal
      {{0.01, 0.7, 0.4}, {0.01, 0.8, 0.25}, m},   // Y, arm
      {{0.01, 0.9, 0.4}, {0.01, 0.8, 0.25}, m},   // Y, arm
      {{0.01, 0.8, 0.1}, {0.01, 0.8, 0.27}, m},   // Y, stem
  };
}

std::vector<ExpectedLine> GridDrawn(double alpha) {
  const Rgba m{1, 0, 1, alpha};
  // Lines across X stand at x = 0.21 .. 1.01; the others at 0.20 .. 1.00,
  // all a hundredth off their plane.
  const double across_x[] = {0.21, 0.41, 0.61, 0.81, 1.01};
  const double others[] = {0.20, 0.40, 0.60, 0.80, 1.00};
  std::vector<ExpectedLine> lines;
  for (int k = 0; k < 5; ++k) {
    const double a = across_x[k], b = others[k];
    lines.push_back({{a, 0.01, 0.01}, {a, 1.0, 0.01}, m});   // XY, along Y
    lines.push_back({{0.01, b, 0.01}, {1.01, b, 0.01}, m});  // XY, along X
    lines.push_back({{a, 0.01, 1.0}, {a, 0.01, 0.01}, m});   // XZ, along Z
    lines.push_back({{0.01, 0.01, b}, {1.01, 0.01, b}, m});  // XZ, along X
    lines.push_back({{0.01, a, 1.0}, {0.01, a, 0.01}, m});   // YZ, along Z
    lines.push_back({{0.01, 0.01, b}, {0.01, 1.0, b}, m});   // YZ, along Y
  }
  return lines;
}
