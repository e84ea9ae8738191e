# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what `cmake --install` put in place, as listed in its install_manifest.txt, and then the
# folders of Kadoro's own that are left empty. The manifest's paths are below the prefix; give the
# same DESTDIR as to the install.
# usage: [DESTDIR=ROOT] cmake -DMANIFEST=BUILD_DIR/install_manifest.txt -P cmake/uninstall.cmake
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest '${MANIFEST}': nothing was installed from this build "
                      "folder (make install writes it)")
endif()
file(STRINGS "${MANIFEST}" installed_files)
set(own_folders)
foreach(listed IN LISTS installed_files)
  set(installed "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${installed}" OR EXISTS "${installed}")
    message(STATUS "Removing ${installed}")
    file(REMOVE "${installed}")
  else()
    message(STATUS "Already gone: ${installed}")
  endif()
  get_filename_component(folder "${installed}" DIRECTORY)
  get_filename_component(folder_name "${folder}" NAME)
  if(folder_name STREQUAL "kadoro")
    list(APPEND own_folders "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
