# kvt_library(NAME DIR DEPS...): a static library of every .cpp in DIR and in its
# detail/ folder (an interface library while there is none yet), with the project root
# as its include root (include/kvt once installed). detail/ holds what only the library's
# own sources include.
function(kvt_library name dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/detail/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                  $<INSTALL_INTERFACE:${KVT_INSTALL_INCLUDEDIR}>)
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                     $<INSTALL_INTERFACE:${KVT_INSTALL_INCLUDEDIR}>)
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# kvt_test_suite(NAME DIR DEPS...): one GoogleTest executable of every .cpp in DIR,
# each of its test cases registered with CTest under its own GoogleTest name. Every
# parameterised suite names its cases (a name generator), so CTest takes GoogleTest's
# names as they are instead of the printed parameter values (NO_PRETTY_VALUES), which
# for a struct are its bytes. Tests find their data below KVT_TEST_DATA.
function(kvt_test_suite name dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    # Every suite also checks that its parameterised cases are named.
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/case_names_test.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
    # The case-name check runs once per executable, under a suite name of its own.
    string(MAKE_C_IDENTIFIER "CaseNamesOf_${name}" case_names_suite)
    target_compile_definitions(${name} PRIVATE
        KVT_CASE_NAMES_SUITE=${case_names_suite}
        KVT_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        KVT_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# kvt_benchmark(NAME DIR DEPS...): one Google Benchmark executable of every .cpp in DIR.
function(kvt_benchmark name dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
