# The Wayland clipboard: client code that wayland-scanner generates from the data-control protocols
# in protocols/, the connection and its reader and writer (their tests: linux/tests).
pkg_check_modules(FW_WAYLAND REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(FW_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT FW_WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-scanner was not found (Debian: libwayland-bin, libwayland-dev)")
endif()

set(FW_WAYLAND_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FW_WAYLAND_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${FW_WAYLAND_GENERATED})
set(FW_WAYLAND_PROTOCOL_SOURCES "")
foreach(protocol ext-data-control-v1 wlr-data-control-unstable-v1)
  set(xml ${FW_WAYLAND_DIR}/protocols/${protocol}.xml)
  add_custom_command(
    OUTPUT ${FW_WAYLAND_GENERATED}/${protocol}-client.h ${FW_WAYLAND_GENERATED}/${protocol}.c
    COMMAND ${FW_WAYLAND_SCANNER} client-header ${xml} ${FW_WAYLAND_GENERATED}/${protocol}-client.h
    COMMAND ${FW_WAYLAND_SCANNER} private-code ${xml} ${FW_WAYLAND_GENERATED}/${protocol}.c
    DEPENDS ${xml}
    COMMENT "Generating the Wayland client code of ${protocol}")
  list(APPEND FW_WAYLAND_PROTOCOL_SOURCES ${FW_WAYLAND_GENERATED}/${protocol}-client.h
    ${FW_WAYLAND_GENERATED}/${protocol}.c)
endforeach()
add_library(fw_wayland_protocols STATIC ${FW_WAYLAND_PROTOCOL_SOURCES})
# Included as system headers: the generated C is not held to the C++ warnings.
target_include_directories(fw_wayland_protocols SYSTEM PUBLIC ${FW_WAYLAND_GENERATED})
target_link_libraries(fw_wayland_protocols PUBLIC PkgConfig::FW_WAYLAND)

# The parts that need no compositor: MIME type choices and pipe transfers.
add_library(fw_wayland_offers STATIC
  ${FW_WAYLAND_DIR}/offer_types.cpp
  ${FW_WAYLAND_DIR}/pipe_transfer.cpp)
target_include_directories(fw_wayland_offers PUBLIC ${FW_HOST_SRC})
target_link_libraries(fw_wayland_offers PUBLIC fw_common fw_clipboard_formats)

add_library(fw_wayland_clipboard STATIC
  ${FW_WAYLAND_DIR}/wayland_clipboard_source.cpp
  ${FW_WAYLAND_DIR}/wayland_clipboard_writer.cpp
  ${FW_WAYLAND_DIR}/wayland_data_control.cpp
  ${FW_WAYLAND_DIR}/wayland_dispatch.cpp)
# The writer encodes images with the watcher's own PNG encoder.
target_link_libraries(fw_wayland_clipboard PUBLIC fw_wayland_offers
  PRIVATE fw_wayland_protocols fw_clipboard_core)

