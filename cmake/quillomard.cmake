# Build conventions shared by every deliverable, and the three helpers that
# apply them: qm_add_library, qm_add_plugin and qm_add_program. Nothing here
# sets a compiler flag for the whole project; every target that one of the
# helpers makes takes its language level, definitions, warnings, sanitizers
# and visibility from the one options target, qm_options.
include(GNUInstallDirs)

option(QM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QM_TSAN "Build with ThreadSanitizer" OFF)
option(QM_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)
option(QM_WERROR "Treat compiler warnings in the project's own sources as errors" ON)
option(QM_UNITY "Compile the sources of each target in batches (see _qm_add_sources)" OFF)
set(QM_UNITY_BATCH_SIZE 8 CACHE STRING "Sources in one batch of a batched build")
# CMake's own unity build names sources by absolute paths, which the compiler
# cache cannot share between checkouts; a tree configured with it before gets
# QM_UNITY's batches alone.
set(CMAKE_UNITY_BUILD OFF)

if(QM_TSAN AND (QM_SANITIZE OR QM_FUZZ))
    message(FATAL_ERROR "QM_TSAN cannot be combined with QM_SANITIZE or QM_FUZZ")
endif()
if(QM_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QM_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

# Every target the helpers install: building it builds what `cmake --install`
# copies out of the build tree (scripts/run builds it with the examples).
add_custom_target(qm_deliverables)

# ---- The options target ---------------------------------------------------------
add_library(qm_options INTERFACE)
target_compile_features(qm_options INTERFACE cxx_std_20)
# The sanitized libraries are large; lld links them in a third of the time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QM_HAVE_LLD)
if(QM_HAVE_LLD)
    target_link_options(qm_options INTERFACE -fuse-ld=lld)
endif()
# The debug variant carries the assertions (QM_DEBUG), the release variant none.
target_compile_definitions(qm_options INTERFACE $<IF:$<CONFIG:Debug>,QM_DEBUG=1,NDEBUG>)
target_compile_options(qm_options INTERFACE -Wall -Wextra)
# The sources build without a warning in every configuration the scripts make,
# and stay so. A compiler newer than the scripts' may warn of more: build with
# -DQM_WERROR=OFF there.
if(QM_WERROR)
    target_compile_options(qm_options INTERFACE -Werror)
endif()
# A batch includes its sources, so g++ takes each for a header and warns of
# classes there that use a file-local type (a test fixture in an anonymous
# namespace, a handle's state): true of headers, not of sources.
if(QM_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(qm_options INTERFACE -Wno-subobject-linkage)
endif()
# Source names in debug information and __FILE__ are relative to the checkout,
# so objects do not depend on the folder it sits in (see the compiler cache in
# the top CMakeLists.txt).
target_compile_options(qm_options INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# A plug-in shows only its entry point, which framework/plugin.h declares with
# default visibility; libraries keep exporting their classes, which plug-ins
# and programs use.
target_compile_options(qm_options INTERFACE
    "$<$<BOOL:$<TARGET_PROPERTY:QM_HIDDEN_SYMBOLS>>:-fvisibility=hidden;-fvisibility-inlines-hidden>")

if(QM_SANITIZE)
    target_compile_options(qm_options INTERFACE
        -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(qm_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(QM_TSAN)
    target_compile_options(qm_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(qm_options INTERFACE -fsanitize=thread)
endif()
# Fuzzing instruments everything, the library sources included, for coverage
# and the sanitizers; only the fuzz targets link the fuzzer's own main.
if(QM_FUZZ)
    target_compile_options(qm_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(qm_options INTERFACE -fsanitize=address,undefined)
endif()

# ---- Layout -------------------------------------------------------------------------
# In the build tree every deliverable lands in one folder, bin, so programs
# find the libraries and plug-ins beside them, and the kernel started there
# loads only what the project delivers. Tests, benchmarks and examples put
# theirs in folders of their own (qm_output_folder); their run paths reach
# the libraries in bin relative to their own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN")
# Installed, libraries go to lib and programs to bin, with the plug-ins beside
# the programs. The kernel loads the plug-ins of the folder it is started in
# (its working directory), so it is started in the folder that holds them.
file(RELATIVE_PATH QM_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

# qm_output_folder(<folder>)
# Targets made from here on in the calling folder and below land in
# <build tree>/<folder> instead of bin.
macro(qm_output_folder folder)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
    set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
endmacro()

# ---- Helpers ------------------------------------------------------------------------
# The lists every helper takes: sources (SOURCES, and every .cpp below each of
# SOURCE_DIRS, relative to the calling folder), include roots (INCLUDE_DIRS)
# and links (LINK; PRIVATE_LINK only for the target itself).
set(_QM_LISTS SOURCES SOURCE_DIRS INCLUDE_DIRS LINK PRIVATE_LINK)

# Adds the sources to the target; with QM_UNITY, in batches: each batch is a
# generated source in the build tree that includes up to QM_UNITY_BATCH_SIZE
# of them by a path relative to itself, so a batch reads the same in every
# checkout of the same layout and the compiler cache hits it directly. Sources
# marked by qm_no_unity, sources outside the checkout (generated ones) and
# the sources of a target made with NO_UNITY compile on their own.
function(_qm_add_sources name sources)
    if(NOT QM_UNITY OR arg_NO_UNITY)
        target_sources(${name} PRIVATE ${sources})
        return()
    endif()
    set(alone "")
    set(batched "")
    foreach(source ${sources})
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
        string(FIND "${source}" "${PROJECT_SOURCE_DIR}/" inside)
        if(skip OR NOT inside EQUAL 0 OR NOT source MATCHES "\\.cpp$")
            list(APPEND alone ${source})
        else()
            list(APPEND batched ${source})
        endif()
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
        target_sources(${name} PRIVATE ${sources})
        return()
    endif()
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/qm_batches/${name})
    set(index 0)
    set(batch_sources "")
    set(content "")
    set(in_batch 0)
    foreach(source ${batched})
        file(RELATIVE_PATH path ${folder} ${source})
        string(APPEND content "#include \"${path}\"\n")
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL QM_UNITY_BATCH_SIZE)
            file(CONFIGURE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${content}" @ONLY)
            list(APPEND batch_sources ${folder}/batch_${index}.cpp)
            math(EXPR index "${index} + 1")
            set(content "")
            set(in_batch 0)
        endif()
    endforeach()
    if(in_batch GREATER 0)
        file(CONFIGURE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${content}" @ONLY)
        list(APPEND batch_sources ${folder}/batch_${index}.cpp)
    endif()
    # The batched sources stay in the target, for editors, but are not compiled.
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${name} PRIVATE ${alone} ${batched} ${batch_sources})
endfunction()

# Common part of the helpers, on the lists the calling helper parsed (arg_*):
# sources, options, the debug variant's _d name, include roots, links, and the
# install rule into destination with the run path rpath (none when destination
# is empty or the helper was given NO_INSTALL); with arg_EXPORT set, the
# installed target joins the CMake package's imported targets
# (cmake/install.cmake). scope (PUBLIC or PRIVATE) says whether INCLUDE_DIRS
# and LINK reach the target's users.
function(_qm_setup_target name scope destination rpath)
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${name}: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(sources ${arg_SOURCES})
    foreach(dir ${arg_SOURCE_DIRS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    _qm_add_sources(${name} "${sources}")
    target_link_libraries(${name} PRIVATE qm_options)
    set_target_properties(${name} PROPERTIES DEBUG_POSTFIX _d CXX_EXTENSIONS OFF
                                             INSTALL_RPATH "${rpath}")
    foreach(dir ${arg_INCLUDE_DIRS})
        get_filename_component(dir ${dir} ABSOLUTE)
        target_include_directories(${name} ${scope} $<BUILD_INTERFACE:${dir}>)
    endforeach()
    target_link_libraries(${name} ${scope} ${arg_LINK})
    target_link_libraries(${name} PRIVATE ${arg_PRIVATE_LINK})
    if(destination AND NOT arg_NO_INSTALL)
        if(arg_EXPORT)
            set(export EXPORT quillomardTargets)
        endif()
        install(TARGETS ${name} ${export} RUNTIME DESTINATION ${destination}
                                          LIBRARY DESTINATION ${destination})
        add_dependencies(qm_deliverables ${name})
    endif()
endfunction()

# qm_add_library(<name> [SHARED|STATIC|OBJECT] [SOURCES ...] [SOURCE_DIRS ...]
#                [INCLUDE_DIRS ...] [LINK ...] [PRIVATE_LINK ...] [NO_INSTALL])
# A shared library unless told otherwise, installed in lib and offered by the
# CMake package as quillomard::<name>. Its users get INCLUDE_DIRS as include
# roots (installed, the one root include/quillomard), C++20 and LINK linked
# with it. Static and object libraries are compiled to be folded into shared
# ones and are not installed.
function(qm_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "SHARED;STATIC;OBJECT;NO_INSTALL;NO_UNITY" "" "${_QM_LISTS}")
    if(arg_STATIC OR arg_OBJECT)
        set(type STATIC)
        if(arg_OBJECT)
            set(type OBJECT)
        endif()
        add_library(${name} ${type})
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        _qm_setup_target(${name} PUBLIC "" "")
    else()
        add_library(${name} SHARED)
        set(arg_EXPORT ON)
        _qm_setup_target(${name} PUBLIC ${CMAKE_INSTALL_LIBDIR} "$ORIGIN")
        qm_installed_interface(${name})
    endif()
endfunction()

# qm_add_plugin(<name> [SOURCES ...] [SOURCE_DIRS ...] [INCLUDE_DIRS ...]
#               [LINK ...] [NO_INSTALL])
# A plug-in file (<name>.so, <name>_d.so) that the kernel loads, installed
# beside the programs. It links the common library and whatever LINK names,
# and exports only its entry point. Installed, it finds its libraries in lib,
# or beside itself when it is copied into a folder of its own together with
# the libraries it needs (the kernel loads the plug-ins of the folder it is
# started in).
function(qm_add_plugin name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL;NO_UNITY" "" "${_QM_LISTS}")
    add_library(${name} MODULE)
    set_target_properties(${name} PROPERTIES PREFIX "" QM_HIDDEN_SYMBOLS ON)
    list(PREPEND arg_LINK qm_common)
    _qm_setup_target(${name} PRIVATE ${CMAKE_INSTALL_BINDIR} "$ORIGIN/${QM_BIN_TO_LIB};$ORIGIN")
endfunction()

# qm_add_program(<name> [SOURCES ...] [SOURCE_DIRS ...] [INCLUDE_DIRS ...]
#                [LINK ...] [NO_INSTALL])
# A program, installed in bin and offered by the CMake package as
# quillomard::<name>; INCLUDE_DIRS are include roots of its own.
function(qm_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL;NO_UNITY" "" "${_QM_LISTS}")
    add_executable(${name})
    set(arg_EXPORT ON)
    _qm_setup_target(${name} PRIVATE ${CMAKE_INSTALL_BINDIR} "$ORIGIN/${QM_BIN_TO_LIB}")
endfunction()

# qm_installed_interface(<target>)
# What an installed library or interface target gives the users of the
# CMake package beyond its build-tree interface: the one include root of the
# installed headers, C++20, and the build type of this tree (a plug-in built
# against a debug install must say it is debug, or the kernel refuses it).
function(qm_installed_interface name)
    target_include_directories(${name} INTERFACE
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quillomard>)
    target_compile_features(${name} INTERFACE cxx_std_20)
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        target_compile_definitions(${name} INTERFACE $<INSTALL_INTERFACE:QM_DEBUG=1>)
    endif()
endfunction()

# qm_no_unity(<sources ...>)
# Keeps sources of the current directory out of unity builds (the sanitized
# variant builds that way): each defines file-local names that another source
# of its target defines as well.
function(qm_no_unity)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
