# SPDX-License-Identifier: MIT
# The Debian package: cpack -G DEB in the build folder.
# Everything goes under /usr but the territory file: the program in
# /usr/libexec/osago2006 with a link to it in /usr/bin, the desktop entry,
# AppStream metadata and icons where the desktop finds them, the manual pages,
# and the copyright and changelog that Debian asks for (doc/). The territory
# file is /etc/osago2006/Towns/city.dat, a conffile, so that an upgrade keeps
# the administrator's own file (or asks); /usr/libexec/osago2006/Towns, where
# the program looks, is a link to its folder (data/). The maintainer is the
# cache variable OSAGO_PACKAGE_CONTACT (doc/CMakeLists.txt), also named in the
# changelog.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME osago2006)
set(CPACK_PACKAGE_VENDOR "osago2006")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculator of the Russian OSAGO motor insurance premium, 2006 tariffs")
set(CPACK_PACKAGE_DESCRIPTION "Расчет тарифа по ОСАГО 2006: a desktop calculator of the premium of the\n Russian compulsory motor liability insurance under the 2006 tariff rules.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package is for the machine the build is for: dpkg's own architecture on a
# native build, the toolchain file's OSAGO_DEBIAN_ARCH on a cross build.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${OSAGO_DEBIAN_ARCH})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSAGO_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from dpkg-shlibdeps; the platform plugins are loaded at run
# time. The windows are laid out for the widths of Liberation Sans: another face
# is narrowed to fit, so it is needed, not only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# Qt's Wayland plugin, so that a Wayland session runs the program natively, not
# through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Files under /etc are not marked conffiles by cpack (debhelper would): the
# package's conffiles list says so. The preinst moves the file of a package
# that kept it beside the program to /etc on an upgrade.
file(WRITE ${CMAKE_BINARY_DIR}/debian-control/conffiles "${OSAGO_TOWNS_CONFFILE}\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian-control/conffiles
  ${CMAKE_CURRENT_LIST_DIR}/debian/preinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
