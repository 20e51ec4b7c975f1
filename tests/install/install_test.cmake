# The install test: installs the build tree into a fresh prefix, then builds programs
# against that prefix alone, as a program outside this tree would, and checks them.
#   cmake -DBINARY_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=... -DLIBDIR=...
#         [-DCXX_FLAGS=...] [-DWITH_QT=ON] -P install_test.cmake
# Steps: install; no internal (detail/) header is installed; the progress bar links
# the colour tables and not the scale; every installed header of the headless library compiles without Qt; the render
# example builds with Qt out of reach and no Qt in its compiler or linker lines, runs
# and shows its contour plot and legend at known pixels, and README shows it as it is;
# the same example builds through pkg-config; it writes the picture as SVG too (kvt::vector);
# the Qt example builds and its window
# shows the same (WITH_QT); asking for a dependency that is missing fails while
# configuring, naming it.
cmake_policy(VERSION 3.25)
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${result}): ${command}\n${out}")
    endif()
endfunction()

# A separate configure and build of a project against the installed prefix only. The
# build's commands, compiler and linker lines included, are left in BUILD_COMMANDS.
function(build_against_prefix source build)
    run(${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF ${ARGN})
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} -j 4 --verbose
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): building ${source}\n${out}")
    endif()
    set(BUILD_COMMANDS "${out}" PARENT_SCOPE)
endfunction()

# Whether the commands of a build name Qt: its headers, libraries or definitions.
function(names_qt commands result)
    if(commands MATCHES "libQt6|/qt6/|/Qt6|-DQT_[A-Z_]+_LIB")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# --- install ---------------------------------------------------------------------------
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
set(include_dir ${prefix}/include/kvt)
file(GLOB_RECURSE headers RELATIVE ${include_dir} ${include_dir}/*.h)
foreach(required platform/graphics.h components/chart/KVT_rchart.h
                 components/colors/KVT_ColorScale.h components/base/KVT_matrix.h
                 components/base/KVT_dstruct.h)
    if(NOT required IN_LIST headers)
        message(FATAL_ERROR "${required} is not installed")
    endif()
endforeach()
foreach(header ${headers})
    if(header MATCHES "^(tests|tools|app)/")
        message(FATAL_ERROR "${header} is installed, but it is no part of the library")
    endif()
endforeach()

# The installed headers are the API: an internal header is installed only when a public
# one includes it, and none may.
set(all_headers_source ${WORK_DIR}/all_headers.cpp)
set(includes "")
foreach(header ${headers})
    if(NOT header MATCHES "^platform/qt/") # the Qt host's headers need Qt
        string(APPEND includes "#include \"${header}\"\n")
    endif()
    file(STRINGS ${include_dir}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\".*/detail/")
    if(lines)
        message(FATAL_ERROR "${header} is installed as API, but includes an internal header: "
                            "${lines}")
    endif()
endforeach()
foreach(header ${headers})
    if(header MATCHES "/detail/")
        message(FATAL_ERROR "internal header ${header} is installed")
    endif()
endforeach()
file(WRITE ${all_headers_source} "${includes}int main() { return 0; }\n")

# --- headless programs, with Qt out of reach ----------------------------------------------
set(no_qt -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON)
build_against_prefix(${SOURCE_DIR}/tests/install/consumer ${WORK_DIR}/consumer ${no_qt}
                     -DKVT_ALL_HEADERS_SOURCE=${all_headers_source})
# The layers: the progress bar links the colour tables (kvt::palette), not the scale and
# the legend above them.
string(REGEX MATCH "[^\n]*-o progress-bar [^\n]*" progress_bar_link "${BUILD_COMMANDS}")
if(NOT progress_bar_link MATCHES "libkvt_palette\\.a"
   OR progress_bar_link MATCHES "libkvt_(scale|colors|chart)\\.a")
    message(FATAL_ERROR "kvt::indicators should link kvt::palette and nothing above it:\n"
                        "${progress_bar_link}")
endif()
run(${WORK_DIR}/consumer/progress-bar)
build_against_prefix(${SOURCE_DIR}/examples/render-png ${WORK_DIR}/render-png ${no_qt})
# kvt::kvt alone brings no Qt into a program's compiler or linker lines.
names_qt("${BUILD_COMMANDS}" render_png_uses_qt)
if(render_png_uses_qt)
    message(FATAL_ERROR "the render example, linking kvt::kvt only, is built with Qt:\n"
                        "${BUILD_COMMANDS}")
endif()

# The README shows the example as it is.
file(READ ${SOURCE_DIR}/examples/render-png/main.cpp example_source)
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "```cpp\n${example_source}```" shown)
if(shown EQUAL -1)
    message(FATAL_ERROR "README.md does not show examples/render-png/main.cpp as it is")
endif()

# The picture: size and pixels.
include(${SOURCE_DIR}/tests/install/render_png_pixels.cmake)
function(check_picture program)
    set(png ${WORK_DIR}/picture.png)
    file(REMOVE ${png})
    run(${program} ${png})
    run(${WORK_DIR}/consumer/png-pixels ${png} ${RENDER_PNG_SIZE} ${RENDER_PNG_PIXELS})
endfunction()
check_picture(${WORK_DIR}/render-png/render-png)
# Beside the picture, the same picture as SVG, with its texts as text.
file(READ ${WORK_DIR}/picture.svg render_svg)
if(NOT render_svg MATCHES "<svg [^>]*width=\"500\" height=\"300\"" OR
   NOT render_svg MATCHES ">z = x \\* y</text>" OR NOT render_svg MATCHES "<image ")
    message(FATAL_ERROR "render-png wrote no SVG of its picture")
endif()

# The same example through pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(${PKG_CONFIG} --cflags --libs kvt)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs kvt-vector OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
run(${CXX} -std=c++20 ${cxx_flags} ${SOURCE_DIR}/examples/render-png/main.cpp -o
    ${WORK_DIR}/render-png-pc ${flags})
check_picture(${WORK_DIR}/render-png-pc)

# --- the Qt example ------------------------------------------------------------------------
# Its window shows the same chart and legend as the render example's picture.
if(WITH_QT)
    build_against_prefix(${SOURCE_DIR}/examples/qt-embed ${WORK_DIR}/qt-embed)
    names_qt("${BUILD_COMMANDS}" qt_embed_uses_qt) # the Qt check sees Qt where it is
    if(NOT qt_embed_uses_qt)
        message(FATAL_ERROR "no Qt in the Qt example's build commands:\n${BUILD_COMMANDS}")
    endif()
    set(ENV{QT_QPA_PLATFORM} offscreen)
    set(ENV{ASAN_OPTIONS} detect_leaks=0) # what Qt keeps until the process ends
    check_picture(${WORK_DIR}/qt-embed/qt-embed)
endif()

# --- missing dependencies fail while configuring, with their names -------------------------
function(expect_configure_failure name mention)
    set(source ${WORK_DIR}/${name})
    file(WRITE ${source}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\n"
         "project(${name} LANGUAGES CXX)\nfind_package(kvt REQUIRED ${COMPONENTS})\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${source}/build -G ${GENERATOR}
                    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} ${ARGN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(result EQUAL 0 OR NOT out MATCHES "${mention}")
        message(FATAL_ERROR "${name}: configuring should fail and name ${mention}:\n${out}")
    endif()
endfunction()
expect_configure_failure(missing-png "PNG" -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON)
set(COMPONENTS COMPONENTS qt)
if(EXISTS ${prefix}/${LIBDIR}/cmake/kvt/kvtQtTargets.cmake)
    expect_configure_failure(missing-qt "Qt6" ${no_qt})
else()
    expect_configure_failure(missing-qt "built without the Qt host")
endif()
unset(COMPONENTS)
message(STATUS "install test passed")
