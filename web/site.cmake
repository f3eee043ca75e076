# Writes the static site: the program's .js and .wasm, its styles, the
# fonts and the icon under names that carry the first 12 hex digits of their
# content's SHA-256, the font's licence, and index.html naming them.  The
# files of an earlier build are removed, so the folder holds one page.
#
#   cmake -DJS=korvex.js -DICON=korvex.svg -DCSS=controls.css -DFONT_REGULAR=... \
#     -DFONT_BOLD=... -DFONT_LICENCE=... -DTEMPLATE=index.html -DOUT=dir -P site.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir ${JS} DIRECTORY)
get_filename_component(stem ${JS} NAME_WE)
set(WASM ${dir}/${stem}.wasm)

file(MAKE_DIRECTORY ${OUT})
file(GLOB old ${OUT}/korvex.*.js ${OUT}/korvex.*.wasm ${OUT}/korvex.*.svg ${OUT}/korvex.*.css
  ${OUT}/korvex.*.ttf ${OUT}/korvex.*.woff2)
if(old)
  file(REMOVE ${old})
endif()

function(place source ext var)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 12 hash)
  set(name korvex.${hash}.${ext})
  file(COPY_FILE ${source} ${OUT}/${name})
  set(${var} ${name} PARENT_SCOPE)
endfunction()
place(${JS} js KORVEX_JS)
place(${WASM} wasm KORVEX_WASM)
place(${ICON} svg KORVEX_ICON)
place(${FONT_REGULAR} woff2 KORVEX_FONT_REGULAR)
place(${FONT_BOLD} woff2 KORVEX_FONT_BOLD)
# The styles name the fonts' files.
get_filename_component(work ${JS} DIRECTORY)
configure_file(${CSS} ${work}/controls.css @ONLY)
place(${work}/controls.css css KORVEX_CSS)
file(COPY_FILE ${FONT_LICENCE} ${OUT}/LICENSE.fonts.txt)
configure_file(${TEMPLATE} ${OUT}/index.html @ONLY)
