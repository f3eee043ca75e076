// The calls into the page's side of the layer, each defined in the
// dom_*.js library its job is in, and the kinds of what the user did that
// come back through kx_event.
#pragma once

extern "C" {
// dom_base.js: the program started, or could not.
void kx_started();
void kx_start_failed(const char* text);

// dom_controls.js: the controls' elements and their properties, and the
// browser's decimal separator.
int kx_create(const char* kind, int parent);
void kx_set_bounds(int id, int left, int top, int width, int height);
void kx_set_visible(int id, int visible);
int kx_showing(int id);
void kx_set_focusable(int id, int order);
void kx_focus(int id);
int kx_focused(int id);
void kx_set_title(int id, const char* text);
void kx_set_font(int id, const char* family, int px, int style, int colour);
void kx_set_color(int id, int colour);
void kx_set_name(int id, const char* name);
void kx_set_description(int id, const char* text);
void kx_set_text(int id, const char* text);
char* kx_text(int id);
int kx_text_size(int id);
void kx_set_range(int id, int min, int max);
void kx_set_ticks(int id, int every);
int kx_value(int id);
void kx_set_value(int id, int value);
void kx_set_spin_range(int id, int min, int max);
int kx_checked(int id);
void kx_set_checked(int id, int checked);
void kx_make_ok_button(int id);
void kx_click(int id);
void kx_set_caption(int id, const char* text);
void kx_set_readonly(int id, int read_only);
void kx_select_all(int id);
void kx_set_live(int id, int live);
void kx_picture_box_set(int id, const char* svg);
char* kx_decimal_separator();

// dom_canvas.js: the OpenGL panel's context.
int kx_make_context(int id);
int kx_device_size(int id);
void kx_set_cursor(int id, int grabbing);

// dom_boxes.js: the message box.
void kx_show_box(const char* caption, const char* text, int token);

// dom_menu.js: the popup menu.
int kx_menu_open(int control, double x, double y, const char* items, int token);

// dom_frames.js: frames read back, copied and saved; a text copied.
void kx_read_frame(int id, unsigned char* pixels, int width, int height);
void kx_copy_frame(const unsigned char* pixels, int width, int height);
void kx_save_frame(const unsigned char* pixels, int width, int height, const char* name);
void kx_copy_text(const char* text);
}

namespace korvex_web {
enum EventKind {
  kEdited = 1,
  kStep = 2,
  kFocusLeft = 3,
  kMoved = 4,
  kToggled = 5,
  kClicked = 6,
  kClose = 7,
  kKey = 8,
  kMouseDown = 9,
  kMouseMove = 10,
  kMouseUp = 11,
  kMenuItem = 12,
  kResized = 13,
  kBoxClosed = 14,
};
}  // namespace korvex_web

// dom_picture.js: the picture window.
extern "C" {
int kx_picture_window(int width, int height);
void kx_picture_caption(int id, const char* caption, const char* name);
void kx_picture_set(int id, const char* svg, const char* description);
void kx_picture_show(int id);
int kx_picture_visible(int id);
int kx_picture_size(int id);
void kx_picture_export(int id, int mode, const char* name);
void kx_picture_slider_row(int id, const char* name, int min, int max);
void kx_picture_slider_value(int id, int value, const char* text);
void kx_picture_button(int id, const char* caption);
void kx_picture_ticking(int id, int on);
}

namespace korvex_web {
inline constexpr int kMenuRequest = 15;
// The view's WebGL context was lost; given back and set up again.
inline constexpr int kContextLost = 16;
inline constexpr int kContextRestored = 17;
// A picture window's: the seconds since the last frame, while it ticks.
inline constexpr int kPictureTick = 20;
}  // namespace korvex_web
