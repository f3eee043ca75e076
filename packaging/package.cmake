# What `cmake --install` puts in place besides the programs, and the Debian
# package made of it all (`cpack -G DEB`, see scripts/package.sh).
#
# One package, korvex, holds both programs: they are built from the same
# sources, share the icon, the metainfo and every run-time need, and
# korvexfx is korvex with an animation; two packages would duplicate all
# of that for one file each.

set(KORVEX_RES ${PROJECT_SOURCE_DIR}/app/resources)
set(KORVEX_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/korvex)

install(FILES ${KORVEX_RES}/korvex.desktop ${KORVEX_RES}/korvexfx.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVEX_RES}/io.github.korvex.Korvex.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KORVEX_RES}/korvex.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${KORVEX_RES}/icons/korvex-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME korvex.png)
endforeach()

# Manual pages and the changelog compressed as Debian keeps them, with no
# name or time stamp in the archive.
set(compressed)
foreach(source IN ITEMS app/resources/korvex.1 app/resources/korvexfx.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed ${out})
endforeach()
add_custom_target(korvex_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/korvex.1.gz
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/korvexfx.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${KORVEX_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${KORVEX_DOCDIR})

set(CPACK_PACKAGE_NAME korvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "korvex developers <korvex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "descriptive geometry tutor: a point and its projections in 3D")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description under the summary; CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A teaching program for a course in descriptive geometry: one window with
a view that turns, in OpenGL, of a point A, its three projections on the
coordinate planes, the translucent planes, the axes and a grid, and the
controls that turn the view and move the point.

Two programs: korvex, and korvexfx, which also plays an outline animation
on an X11 screen when its window is shown and hidden.")
# The libraries the programs link, from the shared-library scan; and what
# they need at run time that no link shows: the toolkit's X11 platform
# plugin, Mesa's OpenGL drivers, and a font with Cyrillic letters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libgl1-mesa-dri, fonts-dejavu-core | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_GENERATOR DEB)
include(CPack)
