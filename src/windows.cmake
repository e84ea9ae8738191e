# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows-only parts: kadoro-cli's console and manifest, and the viewer channel over DDE with
# lumo-dde, the small DDE server that its tests talk to.
enable_language(RC)

target_sources(kadoro-cli PRIVATE cli/console_windows.cpp cli/kadoro-cli.rc)

# The viewer channel over DDE: what a Windows build of the window links instead of the local
# socket channel. Free of Qt.
add_library(kadoro_dde_viewer_channel STATIC
  channel/dde_viewer_channel.cpp
  channel/viewer_macros.cpp
)
target_include_directories(kadoro_dde_viewer_channel PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kadoro_dde_viewer_channel PUBLIC user32 PRIVATE kadoro_core kadoro_warnings)
add_dependencies(kadoro_dde_viewer_channel kadoro_layers)

# The stand-in viewer that the channel's tests talk to. A window program, as the viewer is: no
# console of its own, and WaitForInputIdle waits for its message loop (for a console program it
# returns at once).
add_executable(lumo-dde WIN32 ${CMAKE_SOURCE_DIR}/tools/lumo-dde/main.cpp)
target_link_libraries(lumo-dde PRIVATE user32 kadoro_warnings)
