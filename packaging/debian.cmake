# cpack -G DEB in the build folder makes chompalot_VERSION-REVISION_ARCH.deb;
# scripts/package makes it as Debian wants it, from a build folder of its own.
set(CPACK_PACKAGE_NAME chompalot)
set(CPACK_PACKAGE_VENDOR "Nando Quillbeck")
set(CPACK_PACKAGE_CONTACT "${CHOMPALOT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simulator of a pocket LCD game with a built-in watch")
set(CPACK_PACKAGE_DESCRIPTION "A desktop simulator of the Chompalot, a pocket LCD game with a built-in
watch: two games against a monster that bites at three teeth, and a watch
between games.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.quillbeck.example/snapjoy/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CHOMPALOT_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened with dlopen only when sound starts, so dpkg-shlibdeps cannot see
# them; the launcher's and About box's texts are set in Liberation Sans; and
# the menu's documents and the links are opened through xdg-open, without
# which F2 and the links would do nothing visible.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-mixer-2.0-0 (>= 2.0.2), fonts-liberation2, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
