# The one place that picks the host's operating-system code: linux/ (X11, Wayland's data control, Qt, the desktop portal
# over D-Bus) or fake/ (in memory, no hotkey), both behind the interfaces in this folder and platform.h. FW_PLATFORM
# chooses; by default Linux builds linux/ and every other system fake/.
set(FW_PLATFORM "" CACHE STRING "Host platform sources: linux or fake (empty: by the system)")
if(NOT FW_PLATFORM)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(FW_PLATFORM linux)
  else()
    set(FW_PLATFORM fake)
  endif()
endif()
set(FW_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})

# The fake platform is always built: its parts are the test doubles and the fallback.
add_library(fw_platform_fake STATIC
  ${FW_PLATFORM_DIR}/clipboard_way.cpp
  ${FW_PLATFORM_DIR}/environment.cpp
  ${FW_PLATFORM_DIR}/platform_choice.cpp
  ${FW_PLATFORM_DIR}/fake/fake_platform.cpp)
target_include_directories(fw_platform_fake PUBLIC ${FW_HOST_SRC})

if(FW_PLATFORM STREQUAL "linux")
  find_package(X11 REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FW_XCB REQUIRED IMPORTED_TARGET xcb xcb-xfixes x11-xcb)
  # XTest types the paste keystroke into the window the picker was called from.
  pkg_check_modules(FW_XTEST REQUIRED IMPORTED_TARGET xtst)
  include(${FW_PLATFORM_DIR}/linux/wayland.cmake)
  add_library(fw_platform STATIC
    ${FW_PLATFORM_DIR}/clipboard_way.cpp
    ${FW_PLATFORM_DIR}/environment.cpp
    ${FW_PLATFORM_DIR}/platform_choice.cpp
    ${FW_PLATFORM_DIR}/linux/clipboard_qt.cpp
    ${FW_PLATFORM_DIR}/linux/clipboard_x11_source.cpp
    ${FW_PLATFORM_DIR}/linux/clipboard_x11_source_owner.cpp
    ${FW_PLATFORM_DIR}/linux/clipboard_x11_source_transfer.cpp
    ${FW_PLATFORM_DIR}/linux/linux_platform.cpp
    ${FW_PLATFORM_DIR}/linux/portal_global_shortcut.cpp
    ${FW_PLATFORM_DIR}/linux/x11_focus_loss.cpp
    ${FW_PLATFORM_DIR}/linux/x11_global_hotkey.cpp
    ${FW_PLATFORM_DIR}/linux/x11_input_focus.cpp
    ${FW_PLATFORM_DIR}/linux/x11_paste_keystroke.cpp)
  target_include_directories(fw_platform PUBLIC ${FW_HOST_SRC})
  # The portal shortcut's slots receive D-Bus signals by name.
  set_target_properties(fw_platform PROPERTIES AUTOMOC ON)
  target_link_libraries(fw_platform PRIVATE fw_common fw_hotkey fw_clipboard_formats
    fw_wayland_clipboard Qt6::Gui Qt6::DBus X11::X11 PkgConfig::FW_XCB PkgConfig::FW_XTEST)
elseif(FW_PLATFORM STREQUAL "fake")
  add_library(fw_platform ALIAS fw_platform_fake)
else()
  message(FATAL_ERROR "FW_PLATFORM must be linux or fake, not ${FW_PLATFORM}")
endif()

# Who owns the peer of a loopback connection, for the sign-in listener: plain C++, no Qt. The
# fake tells nobody apart, so a listener on it turns every peer away.
if(FW_PLATFORM STREQUAL "linux")
  add_library(fw_peer_owner STATIC
    ${FW_PLATFORM_DIR}/linux/tcp_socket_table.cpp
    ${FW_PLATFORM_DIR}/linux/loopback_peer_owner.cpp)
  add_subdirectory(${FW_PLATFORM_DIR}/linux/tests)
else()
  add_library(fw_peer_owner STATIC ${FW_PLATFORM_DIR}/fake/fake_peer_owner.cpp)
endif()
target_include_directories(fw_peer_owner PUBLIC ${FW_HOST_SRC})
