# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB` in the build tree; scripts/build.sh package does both).
#
#   bin/                      tovek, tovek_sample_data, tovek_fill
#   libexec/tovek/            the programs the program starts itself: dtl_3, dtl_4
#                             (found from the executable's folder, platform/installed.h)
#   share/applications/       the desktop entry <app id>.desktop
#   share/metainfo/           the AppStream metadata <app id>.metainfo.xml
#   share/icons/hicolor/      the icon, scalable and as PNG at the sizes desktops ask for
#
# The data folder is the user's (~/tovek): nothing here installs into it, and
# the package has no maintainer scripts, so removing it leaves every data
# folder alone. The program has no translation files of its own; the
# toolkit's dialogs take Qt's (the package depends on them).

set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

# tovek_fill fills a data folder from the exchanges' public data.
install(TARGETS tovek tovek_sample_data tovek_fill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS dtl_3 dtl_4 RUNTIME DESTINATION ${TOVEK_PROGRAMS_INSTALL_DIR})

install(FILES ${packaging_dir}/${TOVEK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${TOVEK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/${TOVEK_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG icons are drawn from the SVG at build time.
set(TOVEK_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pngs "")
  foreach(size IN LISTS TOVEK_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TOVEK_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging_dir}/${TOVEK_APP_ID}.svg
      DEPENDS ${packaging_dir}/${TOVEK_APP_ID}.svg
      COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tovek_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin, scripts/install-deps.sh) is missing: the tree builds without "
                  "its PNG icons, and installing it fails")
  install(CODE "message(FATAL_ERROR \"the PNG icons need rsvg-convert (librsvg2-bin, scripts/install-deps.sh)\")")
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tovek developers")
set(CPACK_PACKAGE_CONTACT "The Tovek developers <tovek@tovek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workstation for analysing and screening the Taiwan stock market")
set(CPACK_PACKAGE_DESCRIPTION
    "Candlestick charts with some thirty-five indicators and strategy signals,
a real-time strategy platform and a daily screening radar with their own
script languages, ranking and screening reports, back-testing, market,
broker-flow and fundamentals screens, and a personal trade book. Its windows
and texts are in Traditional Chinese; it keeps its data in SQLite databases
in a data folder in the user's home, which removing the package leaves alone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps (dpkg-dev); the
# Chinese glyphs and the toolkit's Chinese dialogs are files, not libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
# The SQL Server driver of the shared remote database, and the opener of web
# pages and files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, xdg-utils")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
