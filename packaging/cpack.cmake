# CPack settings of the two .deb packages; their dependencies on Debian's libraries come from
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrowyn)
set(CPACK_PACKAGE_VENDOR "Ferrowyn")
set(CPACK_PACKAGE_VERSION ${FW_PACKAGE_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL desktop service)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(FW_PACKAGE_MAINTAINER "Ferrowyn Desktop developers <packages@ferrowyn.app>"
    CACHE STRING "Maintainer field of the .deb packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${FW_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FW_PACKAGE_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ferrowyn.app")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME ferrowyn-desktop)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION utils)
# Debian's Qt libraries bring what Qt loads at run time: the web engine's helper process
# (libqt6webenginecore6-bin, named by its library's shlibs) and the X11 platform plugin
# (libqt6gui6). The packaging test checks that both are there.
# Emoji in clips render as empty boxes on a system without a colour emoji font.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-color-emoji")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SUGGESTS "gnome-keyring")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "clipboard history with cloud sync behind a tray icon
Every text or image copy becomes a clip. Credentials are held back for the
end-to-end-encrypted Secret Vault, and Ctrl+Shift+V brings up an always-on-top
picker to search the clips and copy one back.

This build talks to the web service at ${FW_SERVER_URL}.")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME ferrowyn-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
# systemd-sysusers makes the service user when the package is configured.
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "systemd")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
    "${FW_PACKAGING_DIR}/service/postinst;${FW_PACKAGING_DIR}/service/prerm;${FW_PACKAGING_DIR}/service/postrm;${FW_PACKAGING_DIR}/service/conffiles")
set(CPACK_DEBIAN_SERVICE_DESCRIPTION "Ferrowyn web service: clip sync API and realtime channel
The HTTP API, realtime socket and sign-in pages that Ferrowyn Desktop syncs
with, for self-hosting, on SQLite, or on PostgreSQL for several instances
behind one address.

The systemd unit ferrowyn-service.service runs it as its own system user with
/var/lib/ferrowyn-service as its state folder; it is not started on install.
Its settings are in /etc/ferrowyn-service.conf.")

include(CPack)
