# Installs the public header, the shared library, the command-line tool, a CMake
# package (find_package(esslc) gives esslc::esslc) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(esslc PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  PUBLIC_HEADER ${PROJECT_SOURCE_DIR}/include/esslc.h)

install(TARGETS esslc EXPORT esslcTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(TARGET esslc_tool)
  set_target_properties(esslc_tool PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS esslc_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/esslc)
install(EXPORT esslcTargets NAMESPACE esslc:: DESTINATION ${package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/esslcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/esslcConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/esslcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/esslcConfig.cmake ${PROJECT_BINARY_DIR}/esslcConfigVersion.cmake
  DESTINATION ${package_dir})

# The pkg-config file finds its prefix from where it is installed, so it stays
# right for any --prefix given at install time.
file(RELATIVE_PATH PKGCONFIG_PREFIX_FROM_PCFILEDIR "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" PKGCONFIG_PREFIX_FROM_PCFILEDIR "${PKGCONFIG_PREFIX_FROM_PCFILEDIR}")
set(PKGCONFIG_LIBDIR "\${exec_prefix}/${CMAKE_INSTALL_LIBDIR}")
set(PKGCONFIG_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/esslc.pc.in ${PROJECT_BINARY_DIR}/esslc.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/esslc.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
