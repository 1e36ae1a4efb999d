# Where `cmake --install` puts the game, and what the program is told about it.
#
#   <prefix>/games/shapetown                     the program (Debian keeps games' programs there)
#   <prefix>/share/shapetown/                    scenes/, textures/ (authored), voice/, sound/ (rendered)
#   <prefix>/share/applications/<id>.desktop     the menu entry, English and Hebrew
#   <prefix>/share/metainfo/<id>.metainfo.xml    what software centres show
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/   the icon, drawn by packaging/make_app_icon.py
#   <prefix>/share/man/man6/shapetown.6.gz       the manual page
#
# The program finds share/shapetown from its own folder (src/platform/services/asset_folders.hpp),
# so an installed game runs from any prefix; run from the build folder it reads the source tree's
# assets and the build's rendered ones, as before.
include(GNUInstallDirs)

set(ST_INSTALL_BINDIR "games" CACHE STRING "Where the program is installed, under the prefix")
set(ST_INSTALL_ASSETDIR "${CMAKE_INSTALL_DATADIR}/shapetown" CACHE STRING
    "Where the assets are installed, under the prefix")
# One name for the desktop entry, the metainfo and the icon, in reverse-DNS form as AppStream asks.
set(ST_APP_ID "org.shapetown.shapetown")
set(ST_HOMEPAGE_URL "https://shapetown.org" CACHE STRING
    "Where the game is published; the metainfo's screenshots are under <url>/screenshots/")
set(ST_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The asset folder as the program sees it from its own folder: "../share/shapetown".
file(RELATIVE_PATH ST_INSTALLED_ASSET_DIR "/prefix/${ST_INSTALL_BINDIR}" "/prefix/${ST_INSTALL_ASSETDIR}")
target_compile_definitions(shapetown PRIVATE ST_VERSION="${PROJECT_VERSION}"
                                             ST_INSTALLED_ASSET_DIR="${ST_INSTALLED_ASSET_DIR}")

install(TARGETS shapetown RUNTIME DESTINATION ${ST_INSTALL_BINDIR})

# The authored assets the game reads: everything under assets/ but the generators' inputs (the
# on-screen texts are written into the scene; the voice lines' texts and lengths are build inputs).
install(DIRECTORY assets/ DESTINATION ${ST_INSTALL_ASSETDIR}
        PATTERN "texts" EXCLUDE
        REGEX "/voice/[^/]*\\.json$" EXCLUDE)
# What the build rendered (voice lines, sounds), but the lengths table, which only the scene
# generator reads.
install(DIRECTORY ${ST_GENERATED_ASSET_DIR}/ DESTINATION ${ST_INSTALL_ASSETDIR}
        PATTERN "clip_lengths.json" EXCLUDE)

# The desktop's files: menu entry, metainfo, manual page, icons.
set(ST_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/shapetown.desktop.in ${ST_PACKAGING_DIR}/${ST_APP_ID}.desktop @ONLY)
configure_file(packaging/shapetown.metainfo.xml.in ${ST_PACKAGING_DIR}/${ST_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/shapetown.6 ${ST_PACKAGING_DIR}/shapetown.6 @ONLY)

find_program(ST_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${ST_PACKAGING_DIR}/shapetown.6.gz
  COMMAND ${ST_GZIP} -9 -n -f -k ${ST_PACKAGING_DIR}/shapetown.6
  DEPENDS ${ST_PACKAGING_DIR}/shapetown.6
  COMMENT "Manual page -> shapetown.6.gz"
  VERBATIM)

set(ST_ICON_FILES)
foreach(size IN LISTS ST_ICON_SIZES)
  list(APPEND ST_ICON_FILES ${ST_PACKAGING_DIR}/icons/${size}x${size}/apps/${ST_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${ST_ICON_FILES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/make_app_icon.py
          ${ST_PACKAGING_DIR}/icons ${ST_APP_ID} ${ST_ICON_SIZES}
  DEPENDS packaging/make_app_icon.py
  COMMENT "Application icon, ${ST_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(st_desktop_files ALL DEPENDS ${ST_PACKAGING_DIR}/shapetown.6.gz ${ST_ICON_FILES})

install(FILES ${ST_PACKAGING_DIR}/${ST_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ST_PACKAGING_DIR}/${ST_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ST_PACKAGING_DIR}/shapetown.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(DIRECTORY ${ST_PACKAGING_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
