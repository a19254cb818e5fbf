# Build conventions shared by every deliverable: the debug variant carries
# assertions and the _d suffix, the release variant neither.
string(TOLOWER "${CMAKE_BUILD_TYPE}" QM_BUILD_TYPE_LOWER)
if(QM_BUILD_TYPE_LOWER STREQUAL "debug")
    set(QM_SUFFIX "_d")
    add_compile_definitions(QM_DEBUG=1)
else()
    set(QM_SUFFIX "")
    add_compile_definitions(NDEBUG)
endif()

add_compile_options(-Wall -Wextra)

if(QM_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Fuzzing instruments everything, the library included, for coverage and the
# sanitizers; only the fuzz targets link the fuzzer's own main.
if(QM_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QM_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Gives a deliverable its variant file name (libqm_common_d.so, qm_kernel_d, ...).
function(qm_variant_name target)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${target}${QM_SUFFIX}")
endfunction()

# Every deliverable lands in one folder, so programs find the libraries and
# plug-ins beside them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN")
