#include "main_window.h"

int main() {
  // The application object: the window, its controls and the view's
  // rendering context are destroyed with it.
  TApplication application;
  return KorvexMain();
}
