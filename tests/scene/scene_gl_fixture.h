// A fresh off-screen OpenGL context for each test, and the view state put
// back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "offscreen_gl.h"
#include "scene_capture.h"
#include "scene_expected.h"
#include "view_state.h"

// The side of the square drawable, in pixels.
inline constexpr int kViewSize = 300;

// Loads a projection and a modelview of the test's own, with the viewport
// over the whole drawable, and returns them as a View.
View LoadView(const Mat4& projection, const Mat4& modelview);

// Runs draw and expects it to leave no OpenGL error, the modelview matrix
// selected, and the modelview stack as deep, and its top as it was, as it
// found them.
void ExpectModelviewKept(const std::function<void()>& draw);

// The alphas SceneGL::DistinctAlphas gives.
inline constexpr float kAlphaOrigin = 0.11f;
inline constexpr float kAlphaAxes = 0.22f;
inline constexpr float kAlphaPlanes = 0.33f;
inline constexpr float kAlphaGrid = 0.44f;
inline constexpr float kAlphaLetters = 0.55f;

class SceneGL : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = viewState;
    ASSERT_TRUE(gl_.Create(kViewSize, kViewSize)) << gl_.Error();
  }
  void TearDown() override { viewState = saved_; }

  // Alphas unlike each other and unlike the start-up ones, so that each
  // routine shows which one it used.
  static void DistinctAlphas() {
    viewState.alphaOrigin = kAlphaOrigin;
    viewState.alphaAxes = kAlphaAxes;
    viewState.alphaPlanes = kAlphaPlanes;
    viewState.alphaGrid = kAlphaGrid;
    viewState.alphaLetters = kAlphaLetters;
  }

 private:
  OffscreenGL gl_;
  ViewState saved_;
};
