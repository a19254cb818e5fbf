# Writes a CTest file with one test per GoogleTest suite of a test program:
# each suite runs in one process (--gtest_filter=<suite>.*), so a sanitized
# build pays the program's start-up once per suite instead of once per case.
# Run after the program is linked (cmake -P) with TEST_EXECUTABLE, TEST_PREFIX,
# TEST_EMULATOR (its parts joined by |), TEST_WORKDIR, TEST_TIMEOUT and CTEST_FILE.
string(REPLACE "|" ";" TEST_EMULATOR "${TEST_EMULATOR}")
execute_process(
    COMMAND ${TEST_EMULATOR} ${TEST_EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${TEST_WORKDIR}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status
    TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${listing}")
endif()

set(command "")
foreach(part IN LISTS TEST_EMULATOR ITEMS ${TEST_EXECUTABLE})
    string(APPEND command " [=[${part}]=]")
endforeach()
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # Suite lines start in the first column and end in a dot, followed by a
    # comment for typed and parameterised suites.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(name "${TEST_PREFIX}${suite}")
        string(APPEND script
            "add_test([=[${name}]=]${command} [=[--gtest_filter=${suite}.*]=])\n"
            "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_WORKDIR}]=] TIMEOUT ${TEST_TIMEOUT})\n")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
