# How the page (web/) and its benchmark's reference (bench/web_reference/)
# are compiled and linked: the same for both, so that the benchmark weighs
# the page's own work against the least program on the same runtime.  Each
# project includes this file and calls korvex_emscripten_build(TARGET).
#
# The program's files as small as Debian's Emscripten and binaryen make
# them (docs/benchmarks.md has each step's figures):
# - compiled and linked for size (-Oz), across the units (-flto, with
#   Emscripten's own LTO builds of its libraries);
# - the runtime the page does not use left out: environments other than a
#   web page, the file system, errno, the long Module options list (the
#   page gives only these), the GL emulation's error tracking; the small
#   allocator, emmalloc (-sGL_FFP_ONLY, which lets the emulation assume
#   no shaders of the program's own, changed the frame drawn after a lost
#   context is given back, and a saved picture: not used);
# - after the link, binaryen's size passes run once more on the finished
#   .wasm (whose names emcc has shortened by then), and the .js's local
#   names shortened (mangle_locals.js).

get_filename_component(KORVEX_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
find_program(KORVEX_WASM_OPT wasm-opt HINTS /usr/bin REQUIRED)
find_program(KORVEX_NODE node HINTS /usr/bin REQUIRED)

set(KORVEX_EMSCRIPTEN_COMPILE_OPTIONS -Oz -flto)
set(KORVEX_EMSCRIPTEN_LINK_OPTIONS -Oz -flto
  -sENVIRONMENT=web -sFILESYSTEM=0 -sSUPPORT_ERRNO=0 -sTEXTDECODER=2 -sMALLOC=emmalloc
  "-sINCOMING_MODULE_JS_API=[instantiateWasm,onRuntimeInitialized,onAbort,printErr,canvas]"
  -sLEGACY_GL_EMULATION=1 -sGL_TRACK_ERRORS=0 -sALLOW_MEMORY_GROWTH=1)

# korvex_emscripten_build(TARGET): TARGET (an executable whose .js and
# .wasm emcc writes side by side) built as above.
function(korvex_emscripten_build target)
  target_compile_options(${target} PRIVATE ${KORVEX_EMSCRIPTEN_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE ${KORVEX_EMSCRIPTEN_LINK_OPTIONS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${KORVEX_CMAKE_DIR}/mangle_locals.js ${KORVEX_CMAKE_DIR}/emscripten.cmake)
  set(js $<TARGET_FILE:${target}>)
  set(wasm $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${KORVEX_WASM_OPT} -Oz --low-memory-unused --zero-filled-memory --mvp-features
      ${wasm} -o ${wasm}
    COMMAND ${KORVEX_NODE} ${KORVEX_CMAKE_DIR}/mangle_locals.js ${EMSCRIPTEN_ROOT_PATH} ${js}
    VERBATIM)
endfunction()
