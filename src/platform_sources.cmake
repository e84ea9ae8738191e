# SPDX-License-Identifier: GPL-3.0-or-later
# The files of the platform layer, of the CP932 decoder, of the Exif library's wrapper and of
# kadoro-cli that differ between POSIX and Windows; the rest of the core is the same on both.
if(WIN32)
  set(KADORO_PLATFORM_SOURCES
    platform/atomic_file_windows.cpp
    platform/durable_flush_windows.cpp
    platform/existing_file_flush_windows.cpp
    platform/file_facts_windows.cpp
    platform/file_opening_windows.cpp
    platform/file_operations_windows.cpp
    platform/folder_entry_names_windows.cpp
    platform/folder_listing_windows.cpp
    platform/folder_search_windows.cpp
    platform/memory_reuse_windows.cpp
    platform/open_file_limit_windows.cpp
    platform/process_id_windows.cpp
    platform/read_ahead_windows.cpp
    platform/read_only_file_windows.cpp
    platform/staged_copy_windows.cpp
    platform/staging_temporaries_windows.cpp
    platform/unique_handle_windows.cpp
    platform/utc_time_windows.cpp
    platform/wide_text_windows.cpp
  )
  set(KADORO_CP932_DECODER_SOURCE common/cp932_decoding_windows.cpp)
  # Debian packages no exiv2 for mingw-w64: the Windows build reads and writes no Exif.
  set(KADORO_EXIF_LIBRARY_SOURCE readers/exif_library_none.cpp)
  set(KADORO_CRC32_SOURCE readers/crc32_portable.cpp)
  set(KADORO_CLI_PLATFORM_SOURCES cli/folder_argument_windows.cpp cli/interrupt_watch_windows.cpp
                                   cli/terminal_windows.cpp)
else()
  set(KADORO_PLATFORM_SOURCES
    platform/atomic_file_posix.cpp
    platform/durable_flush_posix.cpp
    platform/existing_file_flush_posix.cpp
    platform/file_facts_posix.cpp
    platform/file_opening_posix.cpp
    platform/file_operations_posix.cpp
    platform/folder_entry_names_posix.cpp
    platform/folder_listing_posix.cpp
    platform/memory_reuse_posix.cpp
    platform/open_file_limit_posix.cpp
    platform/process_id_posix.cpp
    platform/read_ahead_posix.cpp
    platform/read_only_file_posix.cpp
    platform/read_ring.cpp
    platform/staged_copy_posix.cpp
    platform/staging_temporaries_posix.cpp
    platform/utc_time_posix.cpp
  )
  set(KADORO_CP932_DECODER_SOURCE common/cp932_decoding_iconv.cpp)
  set(KADORO_EXIF_LIBRARY_SOURCE readers/exif_library_exiv2.cpp)
  set(KADORO_CRC32_SOURCE readers/crc32_zlib.cpp)
  set(KADORO_CLI_PLATFORM_SOURCES cli/folder_argument.cpp cli/interrupt_watch.cpp cli/terminal.cpp)
endif()
