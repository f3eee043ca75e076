# The program's sources in one place, for every CMake project of the tree
# that builds them: the desktop (CMakeLists.txt and its folders), the page
# (web/), the page's benchmark reference (bench/web_reference/) and the fuzz
# targets (fuzz/), each of which includes this file.  Every list holds
# absolute paths.  docs/targets.md says which target builds which file.

get_filename_component(KORVEX_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# korvex_sources(VAR FOLDER FILES...): sets VAR to the files of FOLDER (a
# folder of the tree).
function(korvex_sources var folder)
  list(TRANSFORM ARGN PREPEND ${KORVEX_ROOT}/${folder}/)
  set(${var} ${ARGN} PARENT_SCOPE)
endfunction()

# The view: state, set-up, painting and drawing routines; OpenGL and GLU
# only, no window toolkit.
korvex_sources(KORVEX_SCENE_SOURCES scene view_state.h view_state.cpp scene.h scene_gl.h
  setup.cpp paint.cpp primitives.cpp)
# What WebGL lacks of that OpenGL (wide lines, GLU's quadrics, polygons):
# the page and its benchmark's reference only.
korvex_sources(KORVEX_SCENE_WEB_SOURCES scene gl_web.h gl_web.cpp)
# The épure's geometry and its SVG: plain C++.
korvex_sources(KORVEX_EPURE_SOURCES scene epure.h epure.cpp epure_fold.h epure_fold.cpp
  epure_svg.h epure_svg.cpp)

# The number readers, which the fuzz targets try as the layer builds them.
korvex_sources(KORVEX_NUMBER_READER_SOURCES platform sysutils.h sysutils.cpp)
# The component layer's neutral part, the same for every toolkit.
korvex_sources(KORVEX_LAYER_SOURCES platform
  types.h dispatch.h dispatch.cpp
  peers.h
  control.h control.cpp
  stdctrls.h stdctrls.cpp
  cspin.h cspin.cpp
  forms.h forms.cpp
  openglpanel.h openglpanel.cpp
  menus.h menus.cpp
  drawing.h
  picturebox.h picturebox.cpp
  picturewindow.h picturewindow.cpp
  courselink.h)
list(APPEND KORVEX_LAYER_SOURCES ${KORVEX_NUMBER_READER_SOURCES})
# The layer in the page: its side, over the page's elements.
korvex_sources(KORVEX_PAGE_LAYER_SOURCES platform/web
  dom.h peers_web.h
  controls_web.cpp form_web.cpp glpanel_web.cpp menu_web.cpp picturebox_web.cpp
  picturewindow_web.cpp application_web.cpp
  pictures_web.cpp startup_web.cpp courselink_web.cpp)
# The page's side in JavaScript: the libraries emcc links, each with
# --js-library.
korvex_sources(KORVEX_PAGE_JS_LIBRARIES platform/web
  dom_base.js dom_controls.js dom_boxes.js dom_canvas.js dom_menu.js dom_frames.js dom_picture.js
  courselink.js)

# The program written against the layer's neutral headers, which both the
# desktop and the page build (the entry point, main.cpp, aside).
korvex_sources(KORVEX_APP_NEUTRAL_SOURCES app
  main_window.h main_window.cpp view_hand.h view_hand.cpp wiring.h wiring.cpp
  epure_companion.h epure_companion.cpp app_texts.h selfcheck.h selfcheck.cpp
  selfcheck_window.h selfcheck_window.cpp course.h course.cpp moodle_xml.h moodle_xml.cpp)
