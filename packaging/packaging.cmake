# Install layout of the two Debian packages, ferrowyn-desktop and ferrowyn-service, and their
# CPack settings. `tools/package` builds the targets and runs `cpack --preset release`.
if(FW_FUZZ OR NOT TARGET ferrowyn-desktop OR NOT TARGET ferrowyn-service)
  return()
endif()

include(GNUInstallDirs)
set(FW_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FW_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# The packaged version is the changelog's newest entry, and it must be the one the host reports.
file(STRINGS ${FW_PACKAGING_DIR}/debian/changelog FW_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT FW_CHANGELOG_TOP MATCHES "^ferrowyn \\(([^-)]+)-([^)]+)\\)")
  message(FATAL_ERROR "packaging/debian/changelog: first line is not \"ferrowyn (VERSION-REVISION) ...\"")
endif()
set(FW_PACKAGE_VERSION ${CMAKE_MATCH_1})
set(FW_PACKAGE_REVISION ${CMAKE_MATCH_2})
get_target_property(FW_DESKTOP_DEFINITIONS ferrowyn-desktop COMPILE_DEFINITIONS)
if(NOT FW_DESKTOP_DEFINITIONS MATCHES "FW_VERSION=\"${FW_PACKAGE_VERSION}\"")
  message(FATAL_ERROR "ferrowyn-desktop is not version ${FW_PACKAGE_VERSION}: add an entry for "
                      "its version at the top of packaging/debian/changelog")
endif()

# Files made at build time: the hicolor PNGs drawn from the one SVG, and the gzipped changelog and
# manual pages. Built by the target fw_package_files, not by `all`.
find_program(FW_RSVG_CONVERT rsvg-convert)
if(NOT FW_RSVG_CONVERT)
  # Only the packages need it, so a build without it fails only when it makes them.
  message(STATUS "rsvg-convert not found (tools/setup installs librsvg2-bin): fw_package_files "
                 "cannot draw the icons")
endif()
find_program(FW_GZIP gzip REQUIRED)
set(FW_ICON_SVG ${FW_PACKAGING_DIR}/icons/ferrowyn-desktop.svg)
set(FW_ICON_SIZES 16 22 24 32 48 64 128 256)
set(FW_PACKAGE_FILES)
foreach(size IN LISTS FW_ICON_SIZES)
  set(png ${FW_PACKAGING_OUT}/icons/${size}x${size}/ferrowyn-desktop.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${FW_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${FW_ICON_SVG}
    DEPENDS ${FW_ICON_SVG}
    VERBATIM)
  list(APPEND FW_PACKAGE_FILES ${png})
endforeach()
foreach(source IN ITEMS debian/changelog man/ferrowyn-desktop.1 man/ferrowyn-service.8)
  get_filename_component(name ${source} NAME)
  set(gz ${FW_PACKAGING_OUT}/${name}.gz)
  # -n keeps the name and time out of the archive, so the package builds the same every time.
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${FW_GZIP} -9 -n -c ${FW_PACKAGING_DIR}/${source} > ${gz}
    DEPENDS ${FW_PACKAGING_DIR}/${source})
  list(APPEND FW_PACKAGE_FILES ${gz})
endforeach()
add_custom_target(fw_package_files DEPENDS ${FW_PACKAGE_FILES})
# Packaging installs what tools/package built, without building every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# --- ferrowyn-desktop ------------------------------------------------------------------------
install(TARGETS ferrowyn-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
install(FILES ${FW_PACKAGING_DIR}/desktop/app.ferrowyn.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
foreach(size IN LISTS FW_ICON_SIZES)
  install(FILES ${FW_PACKAGING_OUT}/icons/${size}x${size}/ferrowyn-desktop.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT desktop)
endforeach()
install(FILES ${FW_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT desktop)
install(FILES ${FW_PACKAGING_OUT}/ferrowyn-desktop.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT desktop)

# --- ferrowyn-service ------------------------------------------------------------------------
find_package(PkgConfig REQUIRED)
pkg_get_variable(FW_SYSTEMD_UNIT_DIR systemd systemdsystemunitdir)
pkg_get_variable(FW_SYSUSERS_DIR systemd sysusersdir)
if(NOT FW_SYSTEMD_UNIT_DIR OR NOT FW_SYSUSERS_DIR)
  message(FATAL_ERROR "systemd's pkg-config file (package systemd) names no unit or sysusers folder")
endif()
install(TARGETS ferrowyn-service RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT service)
install(FILES ${FW_PACKAGING_DIR}/service/ferrowyn-service.service
        DESTINATION ${FW_SYSTEMD_UNIT_DIR} COMPONENT service)
install(FILES ${FW_PACKAGING_DIR}/service/sysusers.conf DESTINATION ${FW_SYSUSERS_DIR}
        RENAME ferrowyn-service.conf COMPONENT service)
install(FILES ${FW_PACKAGING_DIR}/service/ferrowyn-service.conf DESTINATION /etc COMPONENT service)
install(FILES ${FW_PACKAGING_OUT}/ferrowyn-service.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
        COMPONENT service)

# --- both -------------------------------------------------------------------------------------
foreach(component IN ITEMS desktop service)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/ferrowyn-${component})
  install(FILES ${FW_PACKAGING_DIR}/debian/copyright DESTINATION ${doc} COMPONENT ${component})
  install(FILES ${FW_PACKAGING_OUT}/changelog.gz DESTINATION ${doc} RENAME changelog.Debian.gz
          COMPONENT ${component})
  install(FILES ${FW_PACKAGING_DIR}/debian/lintian-overrides/ferrowyn-${component}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
endforeach()

include(${FW_PACKAGING_DIR}/cpack.cmake)
