# The Debian package of the Linux programs, made by CPack from the install() rules of app/qt and cli
# (scripts/package runs it). The files only a Debian package carries, its documentation and the compressed
# manual page, are added in the staging folder by deb_staging.cmake, so that `cmake --install` stays as it is.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tq73set)
# CPack would otherwise say 1.0.0 whatever project() says.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TQ-73set maintainers <maintainers@users.noreply.c-seed-572dba42.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for the TQ-73 serial interface device")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/res/debian/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a Japanese font the window's texts are boxes; F1 opens the manual through xdg-utils' xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, xdg-utils")

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_staging.cmake)
set(CPACK_TQ73_DEBIAN_DOCS ${PROJECT_SOURCE_DIR}/res/debian)

include(CPack)
