# Install rules: the static libraries, their public headers and a CMake package, so that
# a program outside this tree writes find_package(kvt) and links kvt::kvt (headless:
# platform layer and components), kvt::vector (SVG and PDF export, with cairo) or
# kvt::qt (the Qt host); and pkg-config files for the headless library and the export.
include(CMakePackageConfigHelpers)

set(kvt_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/kvt)
set(kvt_headless_libraries kvt_platform kvt_base kvt_palette kvt_scale kvt_colors kvt_indicators
                           kvt_chart)

# Exported as kvt::platform, kvt::base, kvt::palette, ... and kvt::kvt for all of them.
foreach(lib ${kvt_headless_libraries})
    string(REGEX REPLACE "^kvt_" "" export_name ${lib})
    set_target_properties(${lib} PROPERTIES EXPORT_NAME ${export_name})
endforeach()
install(TARGETS ${kvt_headless_libraries} kvt EXPORT kvt-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT kvt-targets NAMESPACE kvt:: FILE kvtTargets.cmake DESTINATION ${kvt_package_dir})

# Public headers: every header of the library folders outside detail/, and every header
# they include in turn. The closure is taken when installing, so it always follows the
# includes as they are; a public header that includes an internal one would ship it as
# API, which the install test refuses.
set(kvt_header_roots platform "components/*")
if(TARGET kvt_qt)
    # The include root of every library: the tree here, include/kvt once installed.
    set_target_properties(kvt_qt PROPERTIES EXPORT_NAME qt INTERFACE_INCLUDE_DIRECTORIES
        "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>;$<INSTALL_INTERFACE:${KVT_INSTALL_INCLUDEDIR}>")
    install(TARGETS kvt_qt EXPORT kvt-qt-targets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(EXPORT kvt-qt-targets NAMESPACE kvt:: FILE kvtQtTargets.cmake
            DESTINATION ${kvt_package_dir})
    list(APPEND kvt_header_roots platform/qt)
endif()
# The vector export, with cairo, in a package part of its own: kvt::kvt needs no cairo.
set_target_properties(kvt_vector PROPERTIES EXPORT_NAME vector)
install(TARGETS kvt_vector EXPORT kvt-vector-targets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT kvt-vector-targets NAMESPACE kvt:: FILE kvtVectorTargets.cmake
        DESTINATION ${kvt_package_dir})
list(APPEND kvt_header_roots platform/vector)
install(CODE "
    set(KVT_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(KVT_HEADER_ROOTS \"${kvt_header_roots}\")
    set(KVT_HEADER_DESTINATION \"${KVT_INSTALL_INCLUDEDIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/KvtInstallHeaders.cmake\")
")

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kvtConfig.cmake.in
    ${PROJECT_BINARY_DIR}/kvtConfig.cmake INSTALL_DESTINATION ${kvt_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kvtConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kvtConfig.cmake ${PROJECT_BINARY_DIR}/kvtConfigVersion.cmake
        DESTINATION ${kvt_package_dir})

# pkg-config: relative to the file's own place, so that any install prefix works.
set(kvt_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH kvt_pc_prefix /root/${kvt_pc_dir} /root)
string(REGEX REPLACE "/$" "" kvt_pc_prefix "\${pcfiledir}/${kvt_pc_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/kvt.pc.in ${PROJECT_BINARY_DIR}/kvt.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kvt-vector.pc.in ${PROJECT_BINARY_DIR}/kvt-vector.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kvt.pc ${PROJECT_BINARY_DIR}/kvt-vector.pc
        DESTINATION ${kvt_pc_dir})
