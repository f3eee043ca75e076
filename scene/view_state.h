// The values through which the controls steer the view.  One instance for
// the whole process; no logic, no notification.
#pragma once

struct ViewState {
  float rotX = 30.0f;
  float rotY = 20.0f;
  float xn = 20.0f;
  float yn = 40.0f;
  float zn = 60.0f;
  float alphaOrigin = 0.1f;
  float alphaAxes = 0.5f;
  float alphaPlanes = 0.1f;
  float alphaGrid = 0.2f;
  float alphaLetters = 1.0f;
};

extern ViewState viewState;
