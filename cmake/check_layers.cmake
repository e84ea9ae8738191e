# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file under SOURCE_DIR includes only headers of its own folder and of
# the folders below it. Each folder is a layer; the lists say which layers each may include. Run
# by the build (cmake -P), so that an include that points up a layer fails the build.
#   cmake -DSOURCE_DIR=<src> -DSTAMP=<file> -P check_layers.cmake

set(layers common platform readers report convert cli forms folders channel jobs viewer app)
set(common "")
set(platform common)
set(readers common platform)
set(report common platform readers)
set(convert common platform readers report)
set(cli common platform readers report convert)
set(core common platform readers report convert)
# The window, from the bottom: the forms know no part that uses them; the folder panel, the
# viewer channel and the background jobs sit on the forms; the viewer controllers on those; the
# composition on everything.
set(forms ${core})
set(folders ${core} forms)
set(channel ${core})
set(jobs ${core} forms folders)
set(viewer ${core} forms folders channel)
set(app ${core} forms folders channel jobs viewer)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(errors "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" layer "${source}")
  list(FIND layers "${layer}" known)
  if(known EQUAL -1)
    string(APPEND errors "\n  ${source}: the folder ${layer} is no known layer")
    continue()
  endif()
  set(allowed ${${layer}} ${layer})
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"/]+)/.*" "\\1" target "${line}")
    if(target STREQUAL line)
      continue()  # an include without a folder: a file of the same folder
    endif()
    list(FIND allowed "${target}" found)
    if(found EQUAL -1)
      string(APPEND errors "\n  ${source}: ${line} (${layer} may include: ${allowed})")
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Includes that point up a layer:${errors}")
endif()
file(TOUCH "${STAMP}")
