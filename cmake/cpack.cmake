# The Debian package: `cpack -G DEB` in the build folder (or scripts/package.sh) makes
# packages/shapetown_<version>-1_<arch>.deb from what cmake/install.cmake installs, under /usr.
#
# The libraries it needs are worked out by dpkg-shlibdeps from the program itself; only what the
# program opens by name at run time is listed by hand: the font it draws its texts with, and the
# GL driver that Mesa's EGL loads (recommended, as the headless mode does without it).
set(ST_PACKAGE_MAINTAINER "Shape Town developers <shapetown@localhost>" CACHE STRING
    "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shapetown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Shape Town")
set(CPACK_PACKAGE_CONTACT "${ST_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # the build keeps its debugging symbols; the package does not

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ST_HOMEPAGE_URL}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# Debian's description: a summary line, then the long text (CPack indents it and marks the empty
# line between the paragraphs).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "3D geometry game for children, in English and Hebrew
Shape Town teaches the solid shapes of geometry. The player walks an avatar
through a small, living city, pushes flat figures that spin into spheres,
cylinders, cones and tori, lifts the faces of nets until pyramids, prisms and
cubes close, and plays mini-games between them: bowling, marbles, a boat lift,
a running race, building with cubes and finding hidden shapes.

Every text and voice line is in English and Hebrew. It is played with the
keyboard, a game controller, or the on-screen stick and buttons.")

include(CPack)
