# Installation: the programs into bin/, one .desktop file per window program
# (started in the user's Kestrel work directory) and their icons in the
# hicolor theme.
#
# This file is read twice. The root CMakeLists includes it at configure time,
# where it adds the install rules. `cmake --install` then runs it again as an
# install script (KESTREL_DESKTOP_STAGE set), where it writes the .desktop
# files for the prefix in force at that moment, so an install with
# `--prefix` or DESTDIR points its Exec lines at the programs where they land.

if(NOT DEFINED KESTREL_DESKTOP_STAGE)
  include(GNUInstallDirs)

  # kestrel_program() installs every program into bin/ as it is defined, so
  # only programs that exist in this build are installed. The window
  # programs get a desktop entry and icons as well; the converters are
  # text-mode programs and get neither.
  set(kestrel_window_programs kestrel ksadder kscards ksledger kssundry ksadapt)
  set(kestrel_desktop_source ${CMAKE_SOURCE_DIR}/resources/desktop)
  set(kestrel_icon_sizes 16 32 48 64)

  set(kestrel_desktop_entries)
  foreach(program ${kestrel_window_programs})
    if(NOT TARGET ${program})
      continue()
    endif()
    list(APPEND kestrel_desktop_entries ${program})
    set(icons ${kestrel_desktop_source}/icons)
    if(EXISTS ${icons}/${program}.svg)
      install(FILES ${icons}/${program}.svg
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()
    foreach(size ${kestrel_icon_sizes})
      if(EXISTS ${icons}/${size}/${program}.png)
        install(FILES ${icons}/${size}/${program}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
      endif()
    endforeach()
  endforeach()

  # A manual page for every program this build installs, and the AppStream
  # description of the suite.
  foreach(program ${kestrel_window_programs} kslift ksshift ksexport kssync)
    if(TARGET ${program} AND EXISTS ${CMAKE_SOURCE_DIR}/man/${program}.1)
      install(FILES ${CMAKE_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()
  if(TARGET kestrel)
    install(FILES ${kestrel_desktop_source}/metainfo/io.github.kestrel.Kestrel.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()

  if(kestrel_desktop_entries)
    install(CODE "set(KESTREL_DESKTOP_STAGE \"${CMAKE_BINARY_DIR}/desktop\")
set(KESTREL_DESKTOP_SOURCE \"${kestrel_desktop_source}\")
set(KESTREL_DESKTOP_ENTRIES \"${kestrel_desktop_entries}\")
set(KESTREL_DESKTOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
    install(SCRIPT ${CMAKE_CURRENT_LIST_FILE})
  endif()

  # A Debian package of what `cmake --install` puts in place, under /usr:
  #   cpack --config build/CPackConfig.cmake -G DEB
  set(CPACK_PACKAGE_NAME kestrel)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_CONTACT "Kestrel developers <kestrel@localhost>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal organiser suite: clock with alarms, diary, to-do list, card file")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "A personal organiser suite for one user on a Linux desktop: a desktop\n clock with alarms, calendar and diary, monthly summary, to-do list and\n note-pad (kestrel), an adding machine (ksadder), a card file that dials\n through a modem (kscards), a mini-spreadsheet (ksledger), file utilities\n and archive viewers (kssundry), a customiser (ksadapt), converters of older\n files (kslift, ksshift) and exchange with iCalendar, vCard and CSV (ksexport).")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR DEB)
  include(CPack)
  return()
endif()

# --- install time ----------------------------------------------------------
#
# A desktop entry's Exec value is unescaped twice by its reader: first as a
# string value (backslash escapes), then as a command line (double quotes,
# in which ", `, $ and \ are escaped with a backslash; %% is a percent
# sign). Path= cannot expand variables, so the work directory is made by a
# small command run through "sh -c" (resources/desktop/work_directory.sh),
# with the program's path as its $0.

# One argument of a command line, quoted for an Exec value.
function(kestrel_exec_argument out text)
  string(REPLACE [[\]] [[\\]] text "${text}")
  string(REPLACE [["]] [[\"]] text "${text}")
  string(REPLACE [[`]] [[\`]] text "${text}")
  string(REPLACE [[$]] [[\$]] text "${text}")
  string(REPLACE [[%]] [[%%]] text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A text as a desktop entry string value.
function(kestrel_desktop_string out text)
  if(text MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot hold the path ${text}")
  endif()
  string(REPLACE [[\]] [[\\]] text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${KESTREL_DESKTOP_SOURCE}/work_directory.sh" kestrel_work_command)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" kestrel_work_command "${kestrel_work_command}")
string(STRIP "${kestrel_work_command}" kestrel_work_command)
if(kestrel_work_command STREQUAL "" OR kestrel_work_command MATCHES "\n")
  message(FATAL_ERROR "work_directory.sh must hold one command line")
endif()
kestrel_exec_argument(kestrel_work_argument "${kestrel_work_command}")

set(kestrel_bindir "${CMAKE_INSTALL_PREFIX}/bin")
# Installs into different prefixes may run at the same time (the smoke
# tests do): each prefix has its own staging folder.
string(MD5 kestrel_stage_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(kestrel_stage "${KESTREL_DESKTOP_STAGE}/${kestrel_stage_key}")
file(MAKE_DIRECTORY "${kestrel_stage}")
foreach(program ${KESTREL_DESKTOP_ENTRIES})
  kestrel_exec_argument(kestrel_program_argument "${kestrel_bindir}/${program}")
  kestrel_desktop_string(KESTREL_EXEC "sh -c ${kestrel_work_argument} ${kestrel_program_argument}")
  kestrel_desktop_string(KESTREL_TRYEXEC "${kestrel_bindir}/${program}")
  configure_file("${KESTREL_DESKTOP_SOURCE}/applications/${program}.desktop.in"
                 "${kestrel_stage}/${program}.desktop" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KESTREL_DESKTOP_DATADIR}/applications"
       TYPE FILE FILES "${kestrel_stage}/${program}.desktop")
endforeach()
