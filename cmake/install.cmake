# What `cmake --install` adds to the libraries, programs and plug-ins that the
# helpers install: the public headers, the GUI's standard tile texture and the
# CMake package through which an application plug-in is built outside this
# tree:
#
#   find_package(quillomard REQUIRED)
#   add_library(my_application MODULE application.cpp)
#   set_target_properties(my_application PROPERTIES PREFIX "")
#   target_link_libraries(my_application PRIVATE quillomard::qm_common)
#
# The installed tree:
#   bin/                   qm_kernel, resource_converter, resource_copier, the
#                          plug-ins and gui_std_tiletexture_set0.tif
#   lib/                   libqm_common.so, libqm_opengl.so, libqm_direct3d8.so,
#                          libqm_gui_cs0.so, libqm_gui_ss0.so
#   include/quillomard/    the headers, under one include root
#   lib/cmake/quillomard/  the package: imported targets quillomard::<library>
#                          and quillomard::qm_kernel, and QUILLOMARD_PLUGIN_DIR
# One variant per install prefix: a debug tree's targets carry QM_DEBUG=1.
include(CMakePackageConfigHelpers)

set(QM_INSTALL_HEADERS ${CMAKE_INSTALL_INCLUDEDIR}/quillomard)
# Each library's headers under its include root, as the build includes them.
foreach(root qm_common/source qm_opengl/source qm_direct3d8/source qm_gui_cs0/source)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${root}/ DESTINATION ${QM_INSTALL_HEADERS}
            FILES_MATCHING PATTERN "*.h" PATTERN "*.inc")
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/qm_gui_ss0 DESTINATION ${QM_INSTALL_HEADERS}
        FILES_MATCHING PATTERN "*.h")
# The platform layer's headers that the libraries' headers include; its back
# ends (and the faces behind the fonts) are its own business and their headers
# name the system libraries, so they stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform DESTINATION ${QM_INSTALL_HEADERS}
        FILES_MATCHING PATTERN "*.h" PATTERN "*.inc"
        PATTERN "x11" EXCLUDE PATTERN "headless" EXCLUDE PATTERN "evdev" EXCLUDE
        PATTERN "software" EXCLUDE PATTERN "dxerr8" EXCLUDE PATTERN "fontface.h" EXCLUDE)

# The kernel loads it from the folder it is started in, like the plug-ins.
install(FILES ${PROJECT_SOURCE_DIR}/data/gui/gui_std_tiletexture_set0.tif
        DESTINATION ${CMAKE_INSTALL_BINDIR})

qm_installed_interface(qm_platform_interface)
install(TARGETS qm_platform_interface EXPORT quillomardTargets)

set(QM_INSTALL_PACKAGE ${CMAKE_INSTALL_LIBDIR}/cmake/quillomard)
install(EXPORT quillomardTargets NAMESPACE quillomard:: DESTINATION ${QM_INSTALL_PACKAGE})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quillomardConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/quillomardConfig.cmake INSTALL_DESTINATION ${QM_INSTALL_PACKAGE}
    PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/quillomardConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillomardConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/quillomardConfigVersion.cmake
        DESTINATION ${QM_INSTALL_PACKAGE})
