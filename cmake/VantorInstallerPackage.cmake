# The Windows installer, Vantor.msi, built with wixl (Debian package wixl, from msitools) from
# app/resources/installer/Vantor.wxs, so that a Windows package comes out of the Linux cross build
# without the WiX toolset.
#
#   vantor_add_installer_package(<exe target>)
#
# Adds the target VantorInstaller (part of ALL), which builds ${CMAKE_CURRENT_BINARY_DIR}/Vantor.msi
# around the file of <exe target>, versioned ${PROJECT_VERSION}. Windows builds only, after
# vantor_windows_program(<exe target>). Where the package lands, for tests:
#   get_property(msi GLOBAL PROPERTY VANTOR_INSTALLER_PACKAGE)
include_guard(GLOBAL)

set(_vantor_installer_source "${CMAKE_CURRENT_LIST_DIR}/../app/resources/installer/Vantor.wxs")
cmake_path(NORMAL_PATH _vantor_installer_source)

function(vantor_add_installer_package exe_target)
  # Windows Installer reads ProductVersion as major.minor.build, numbers only; the program's
  # version resource (vantor_windows_program) already insists on that form.
  find_program(VANTOR_WIXL wixl REQUIRED DOC "wixl, which builds Windows Installer packages (Debian package wixl)")

  set(msi "${CMAKE_CURRENT_BINARY_DIR}/Vantor.msi")
  # wixl (0.101) looks a File's Source up relative to its working directory only and rejects
  # absolute paths: run it beside the exe and hand it the bare file name.
  add_custom_command(
    OUTPUT "${msi}"
    COMMAND "${VANTOR_WIXL}" -a x64
            -D "Version=${PROJECT_VERSION}"
            -D "VantorExe=$<TARGET_FILE_NAME:${exe_target}>"
            -o "${msi}"
            "${_vantor_installer_source}"
    WORKING_DIRECTORY "$<TARGET_FILE_DIR:${exe_target}>"
    DEPENDS ${exe_target} "${_vantor_installer_source}"
    COMMENT "Packing the installer Vantor.msi (Vantor ${PROJECT_VERSION})"
    VERBATIM)
  add_custom_target(VantorInstaller ALL DEPENDS "${msi}")

  set_property(GLOBAL PROPERTY VANTOR_INSTALLER_PACKAGE "${msi}")
endfunction()
