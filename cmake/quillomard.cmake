# Build conventions shared by every deliverable, and the three helpers that
# apply them: qm_add_library, qm_add_plugin and qm_add_program. Nothing here
# sets a compiler flag for the whole project; every target that one of the
# helpers makes takes its language level, definitions, warnings, sanitizers
# and visibility from the one options target, qm_options.
include(GNUInstallDirs)

option(QM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QM_TSAN "Build with ThreadSanitizer" OFF)
option(QM_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)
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
# In the build tree every deliverable lands in one folder, so programs find the
# libraries and plug-ins beside them (the tests rely on it).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN")
# Installed, libraries go to lib and programs to bin, with the plug-ins beside
# the programs: the kernel loads the plug-ins of its own folder.
file(RELATIVE_PATH QM_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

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
# is empty or the helper was given NO_INSTALL). scope (PUBLIC or PRIVATE) says
# whether INCLUDE_DIRS and LINK reach the target's users.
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
        install(TARGETS ${name} RUNTIME DESTINATION ${destination}
                                LIBRARY DESTINATION ${destination})
    endif()
endfunction()

# qm_add_library(<name> [SHARED|STATIC|OBJECT] [SOURCES ...] [SOURCE_DIRS ...]
#                [INCLUDE_DIRS ...] [LINK ...] [PRIVATE_LINK ...] [NO_INSTALL])
# A shared library unless told otherwise, installed in lib. Its users get
# INCLUDE_DIRS as include roots and LINK linked with it. Static and object
# libraries are compiled to be folded into shared ones and are not installed.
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
        _qm_setup_target(${name} PUBLIC ${CMAKE_INSTALL_LIBDIR} "$ORIGIN")
    endif()
endfunction()

# qm_add_plugin(<name> [SOURCES ...] [SOURCE_DIRS ...] [INCLUDE_DIRS ...]
#               [LINK ...] [NO_INSTALL])
# A plug-in file (<name>.so, <name>_d.so) that the kernel loads, installed
# beside the programs. It links the common library and whatever LINK names,
# and exports only its entry point.
function(qm_add_plugin name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL;NO_UNITY" "" "${_QM_LISTS}")
    add_library(${name} MODULE)
    set_target_properties(${name} PROPERTIES PREFIX "" QM_HIDDEN_SYMBOLS ON)
    list(PREPEND arg_LINK qm_common)
    _qm_setup_target(${name} PRIVATE ${CMAKE_INSTALL_BINDIR} "$ORIGIN/${QM_BIN_TO_LIB}")
endfunction()

# qm_add_program(<name> [SOURCES ...] [SOURCE_DIRS ...] [INCLUDE_DIRS ...]
#                [LINK ...] [NO_INSTALL])
# A program, installed in bin; INCLUDE_DIRS are include roots of its own.
function(qm_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL;NO_UNITY" "" "${_QM_LISTS}")
    add_executable(${name})
    _qm_setup_target(${name} PRIVATE ${CMAKE_INSTALL_BINDIR} "$ORIGIN/${QM_BIN_TO_LIB}")
endfunction()

# qm_no_unity(<sources ...>)
# Keeps sources of the current directory out of unity builds (the sanitized
# variant builds that way): each defines file-local names that another source
# of its target defines as well.
function(qm_no_unity)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
