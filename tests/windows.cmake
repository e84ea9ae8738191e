# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of the Windows build. The core's tests that are not about POSIX behaviour run
# unchanged; Windows' own behaviour (no-replace renames, read-only refusal, hidden temporaries,
# wide names, the console program, DDE) has tests of its own under windows/. ctest runs them
# through CMAKE_CROSSCOMPILING_EMULATOR (Wine) when cross-building.

# Every test starts in the zone that the tests of local file times ask for: Windows takes its
# zone from the system, which a test cannot switch (under Wine: the TZ the process started with).
set(KADORO_WINDOWS_TEST_ENVIRONMENT TZ=JST-9)

add_library(kadoro_test_support STATIC
  support/fixture_files_windows.cpp
  support/j6i_fixture.cpp
  support/jpeg_fixture.cpp
  support/rel_fixture.cpp
  support/sample_files.cpp
  support/small_disk_windows.cpp
  support/temp_folder_windows.cpp
)
target_include_directories(kadoro_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kadoro_test_support PUBLIC kadoro_core GTest::gtest PRIVATE kadoro_warnings)
set(KADORO_SAMPLES_DIR "${CMAKE_SOURCE_DIR}/../shared/samples" CACHE PATH
    "Folder of real camera files for the sample tests")
set_property(SOURCE support/sample_files.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             KADORO_SAMPLES_DIR="${KADORO_SAMPLES_DIR}")

# The core's test files of the Linux build (test_sources.cmake), but for those that cannot run
# here:
# - convert/run_driver_descriptor_limit_test.cpp lowers the open file limit (setrlimit), which
#   Windows does not have;
# - convert/run_preview_test.cpp checks that a preview leaves a folder alone by its entries'
#   inode numbers and change times (lstat), reaches a folder through a symbolic link and makes
#   an ended process with fork; on Windows the preview is compared with the Linux build's by
#   KadoroCliMatchesLinuxBuild below;
# - platform/*_test.cpp test the POSIX platform layer: paths under "/", staging through unnamed
#   temporaries, renameat2 and link, permission bits, dot-files as the hidden ones, folders
#   made unreadable with chmod, FIFOs, flock and fork, read-ahead through fadvise and io_uring.
#   windows/*_test.cpp test the Windows platform layer's own ways;
# - convert/jpeg_exif_naming_test.cpp, readers/exif_facts_test.cpp and report/exif_report_test.cpp
#   read Exif blocks, and convert/export_preparer_test.cpp builds JPEG exports, which carry one:
#   this build has no Exif library (Debian has no exiv2 for mingw-w64), and its test support no
#   Exif fixtures;
# - common/display_text_test.cpp came after this list was made and has never run under Wine:
#   whether Windows' code page 932 decoding (common/cp932_decoding_windows.cpp) gives the same
#   replacement characters is untried.
set(kadoro_windows_core_test_sources ${kadoro_core_test_sources})
list(FILTER kadoro_windows_core_test_sources EXCLUDE REGEX "^platform/")
list(REMOVE_ITEM kadoro_windows_core_test_sources
  common/display_text_test.cpp
  convert/export_preparer_test.cpp
  convert/jpeg_exif_naming_test.cpp
  convert/run_driver_descriptor_limit_test.cpp
  convert/run_preview_test.cpp
  readers/exif_facts_test.cpp
  report/exif_report_test.cpp
)
add_executable(kadoro_core_tests
  ${kadoro_windows_core_test_sources}
  windows/file_operations_windows_test.cpp
  windows/folder_listing_windows_test.cpp
  windows/group_commit_windows_test.cpp
  windows/path_text_windows_test.cpp
  windows/staged_copy_windows_test.cpp
)
target_link_libraries(kadoro_core_tests PRIVATE kadoro_test_support GTest::gtest_main
                      kadoro_warnings)
# Cases of the files above that cannot hold on Windows, each with the reason; they run on Linux.
set(kadoro_posix_only_tests
  # Names that differ only in letter case: Windows' file systems take them for one name, so the
  # source folders these cases need (ABC.J6I beside abc.j6i, a folder ABC.j6i beside a file
  # abc.J6I) cannot be made.
  Cases/RelConverterLookupTest.FindsTheImageWithoutRegardToCase/ExactSpellingIsPreferred
  Cases/RelConverterLookupTest.FindsTheImageWithoutRegardToCase/FirstInByteOrderWithoutAnExactSpelling
  Cases/RelConverterLookupTest.FindsTheImageWithoutRegardToCase/SubFolderOfThatNameIsNoImage
  # A source written to in the middle of its copy: on Windows the copy holds the source open
  # without sharing write access, so the writer is refused and the source cannot change
  # (windows/staged_copy_windows_test.cpp: NoOtherProgramCanWriteTheSourceWhileItIsCopied).
  RunDriverTest.ASourceThatChangesWhileCopiedIsNeitherCopiedNorDeleted
  # The decoy file of this case has the byte 0x01 in its name; Windows file names cannot hold
  # the bytes 1 to 31.
  Names/RelConverterUnsafeNameTest.NeverReachesTheFileSystem/ControlByte
  # These fail or count the flush of a whole file system (syncfs), which POSIX group commit
  # shares between one group's names and the next group's data. Windows lets only administrators
  # flush a volume, so there each copy and its folder are flushed on their own: the same
  # promises are tested with those flushes in windows/group_commit_windows_test.cpp.
  GroupCommitTest.AFailedFlushFailsEveryCopyItCoversAndKeepsEverySource
  GroupCommitTest.EachGroupsNamesAreFlushedWithTheNextGroupsDataBeforeItsSourcesGo
  GroupCommitTest.AFailedSharedFlushFailsThePlacedGroupAndTheNextOne
  GroupCommitTest.AGroupOfOneKeepsItsFileForItsOwnFlushOrSharesTheNext
  GroupCommitTest.NamesPlacedInAnotherFolderAreFlushedOnTheirOwnFirst
  # The POSIX order where the file system's own flush is not trusted (FUSE, network): unnamed
  # temporaries, each placed file flushed and closed before its folder. Windows keeps its own
  # order (windows/group_commit_windows_test.cpp).
  EachFileGroupCommitTest.EveryCopyAndThenTheFolderAreFlushedBeforeItsSourceGoes
  EachFileGroupCommitTest.AFailedFlushFailsTheCopiesItCoversAndKeepsTheirSources
)
list(JOIN kadoro_posix_only_tests ":" kadoro_posix_only_filter)
gtest_discover_tests(kadoro_core_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     TEST_FILTER "-${kadoro_posix_only_filter}"
                     PROPERTIES TIMEOUT 60 ENVIRONMENT "${KADORO_WINDOWS_TEST_ENVIRONMENT}")

# kadoro-cli.exe run as a user runs it: Japanese folder names, drive letters and backslashes,
# the exit statuses.
add_executable(kadoro_cli_windows_tests windows/cli_windows_test.cpp windows/child_process.cpp)
target_link_libraries(kadoro_cli_windows_tests PRIVATE kadoro_test_support GTest::gtest_main
                      kadoro_warnings)
target_compile_definitions(kadoro_cli_windows_tests PRIVATE
                           KADORO_CLI_NAME="$<TARGET_FILE_NAME:kadoro-cli>")
add_dependencies(kadoro_cli_windows_tests kadoro-cli)
gtest_discover_tests(kadoro_cli_windows_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 60 ENVIRONMENT "${KADORO_WINDOWS_TEST_ENVIRONMENT}")

# The DDE viewer channel against lumo-dde.exe, the real peer, in a real DDE conversation.
add_executable(kadoro_dde_channel_tests windows/dde_channel_test.cpp windows/child_process.cpp)
target_link_libraries(kadoro_dde_channel_tests PRIVATE kadoro_dde_viewer_channel
                      kadoro_test_support GTest::gtest_main kadoro_warnings)
target_compile_definitions(kadoro_dde_channel_tests PRIVATE
                           KADORO_LUMO_DDE_NAME="$<TARGET_FILE_NAME:lumo-dde>")
add_dependencies(kadoro_dde_channel_tests lumo-dde)
# One at a time: every lumo-dde serves the one service name and window class.
gtest_discover_tests(kadoro_dde_channel_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 60 RESOURCE_LOCK kadoro_dde_service)

# The same folder of camera files with Japanese names, converted by the Linux kadoro-cli and by
# kadoro-cli.exe under Wine, must give the same log and the same names.
if(KADORO_LINUX_CLI)
  add_executable(kadoro_write_cli_fixtures windows/write_cli_fixtures.cpp)
  target_link_libraries(kadoro_write_cli_fixtures PRIVATE kadoro_test_support kadoro_warnings)
  add_test(NAME KadoroCliMatchesLinuxBuild
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/cli_matches_linux.sh
                   ${KADORO_LINUX_CLI} ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:kadoro_write_cli_fixtures> $<TARGET_FILE:kadoro-cli>)
  set_tests_properties(KadoroCliMatchesLinuxBuild PROPERTIES TIMEOUT 120)
endif()
