# SPDX-License-Identifier: GPL-3.0-or-later
# The core's test files, one list for both builds: tests/CMakeLists.txt builds them all on Linux,
# tests/windows.cmake all but those that cannot run on Windows, each named there with its reason.
set(kadoro_core_test_sources
  common/display_text_test.cpp
  common/json_text_test.cpp
  convert/export_preparer_test.cpp
  convert/folder_at_source_name_test.cpp
  convert/group_commit_test.cpp
  convert/j6i_converter_test.cpp
  convert/jpeg_converter_test.cpp
  convert/jpeg_exif_naming_test.cpp
  convert/naming_test.cpp
  convert/rel_converter_test.cpp
  convert/run_driver_descriptor_limit_test.cpp
  convert/run_driver_test.cpp
  convert/run_preview_test.cpp
  convert/skip_identical_test.cpp
  platform/atomic_file_test.cpp
  platform/file_operations_test.cpp
  platform/file_reading_test.cpp
  platform/folder_listing_test.cpp
  platform/path_text_test.cpp
  platform/read_ahead_test.cpp
  platform/staged_copy_test.cpp
  platform/staging_temporaries_test.cpp
  readers/camera_file_kinds_test.cpp
  readers/exif_facts_test.cpp
  readers/j6i_export_format_test.cpp
  readers/j6i_header_test.cpp
  readers/jpeg_camera_info_test.cpp
  readers/rel_index_test.cpp
  report/camera_text_display_test.cpp
  report/exif_report_test.cpp
  report/file_info_report_test.cpp
  report/jpeg_report_test.cpp
  report/sample_files_test.cpp
)
