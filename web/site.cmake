# Writes the static site: the program's .js and .wasm, its styles, the
# fonts, the icons and the web app manifest under names that carry the
# first 12 hex digits of their content's SHA-256, the fonts' licence,
# index.html naming them and the service worker (sw.js) that keeps them.
# The files of an earlier build are removed, so the folder holds one page.
#
#   cmake -DJS=korvex.js -DICON=korvex.svg -DICON_192=... -DICON_512=... -DTOUCH_ICON=... \
#     -DCSS=controls.css -DFONT_REGULAR=... -DFONT_BOLD=... -DFONT_LICENCE=... \
#     -DMANIFEST=korvex.webmanifest -DWORKER=sw.js -DTEMPLATE=index.html \
#     -DPYTHON=python3 -DSHRINK=shrink.py -DOUT=dir -P site.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir ${JS} DIRECTORY)
get_filename_component(stem ${JS} NAME_WE)
set(WASM ${dir}/${stem}.wasm)

file(MAKE_DIRECTORY ${OUT})
file(GLOB old ${OUT}/korvex.*.js ${OUT}/korvex.*.wasm ${OUT}/korvex.*.svg ${OUT}/korvex.*.css
  ${OUT}/korvex.*.ttf ${OUT}/korvex.*.woff2 ${OUT}/korvex.*.png ${OUT}/korvex.*.webmanifest)
if(old)
  file(REMOVE ${old})
endif()

# The files the service worker keeps: every one placed.
set(placed)
function(place source ext var)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 12 hash)
  set(name korvex.${hash}.${ext})
  file(COPY_FILE ${source} ${OUT}/${name})
  set(${var} ${name} PARENT_SCOPE)
  set(placed ${placed} ${name} PARENT_SCOPE)
endfunction()
place(${JS} js KORVEX_JS)
place(${WASM} wasm KORVEX_WASM)
place(${ICON} svg KORVEX_ICON)
place(${ICON_192} png KORVEX_ICON_192)
place(${ICON_512} png KORVEX_ICON_512)
place(${TOUCH_ICON} png KORVEX_TOUCH_ICON)
place(${FONT_REGULAR} woff2 KORVEX_FONT_REGULAR)
place(${FONT_BOLD} woff2 KORVEX_FONT_BOLD)
# The page's own text files without their comments and indentation
# (shrink.py).
function(shrink)
  execute_process(COMMAND ${PYTHON} ${SHRINK} ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
# The styles name the fonts' files, the manifest the icons'.
get_filename_component(work ${JS} DIRECTORY)
configure_file(${CSS} ${work}/controls.css @ONLY)
configure_file(${MANIFEST} ${work}/korvex.webmanifest @ONLY)
shrink(${work}/controls.css ${work}/korvex.webmanifest)
place(${work}/controls.css css KORVEX_CSS)
place(${work}/korvex.webmanifest webmanifest KORVEX_MANIFEST)
# The fonts' licence: what Debian's copyright file says of the fonts (not
# of its own packaging), after a word on what was made of them.
file(READ ${FONT_LICENCE} licence)
string(FIND "${licence}" "\nFiles: debian/" packaging)
if(packaging GREATER -1)
  string(SUBSTRING "${licence}" 0 ${packaging} licence)
endif()
string(REGEX REPLACE "\n \\.[\n]*$" "" licence "${licence}")
file(WRITE ${OUT}/LICENSE.fonts.txt
  "The page's fonts (korvex.*.woff2) are Liberation Sans, regular and bold, from Debian's\n"
  "fonts-liberation2, cut to the characters of the program's texts and named Korvex Sans:\n"
  "a Modified Version under the SIL Open Font License below.\n\n" "${licence}\n")

# The build's name: its files' names (each its content's) and what
# index.html and the worker are made from.
file(SHA256 ${TEMPLATE} page)
file(SHA256 ${WORKER} worker)
list(SORT placed)
string(SHA256 KORVEX_BUILD "${placed};${page};${worker}")
string(SUBSTRING ${KORVEX_BUILD} 0 12 KORVEX_BUILD)
list(TRANSFORM placed PREPEND "\"")
list(TRANSFORM placed APPEND "\"")
list(JOIN placed ", " KORVEX_FILES)
configure_file(${TEMPLATE} ${OUT}/index.html @ONLY)
configure_file(${WORKER} ${OUT}/sw.js @ONLY)
shrink(${OUT}/index.html ${OUT}/sw.js)
