# A module of src/ sees its own headers and those of the modules it links
# (and what they link), never the whole of src/. Its include folder holds only
# a link to its own source folder, under the path the includes use
# ("glyph/core/..." for src/glyph/core), so an include of a module it does not
# list is not found. tests.layers checks that.

# pixanto_module_include_folder(NAME OUT): makes NAME's include folder, in the
# build tree, for the current source folder, and sets OUT to it.
function(pixanto_module_include_folder name out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/module-include/${name})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# pixanto_module(NAME DEPS...): a static library of every .cpp in the current
# folder, seeing the modules in DEPS.
function(pixanto_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  pixanto_module_include_folder(${name} include_folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_folder})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# pixanto_gtest(NAME DIR DEPS...): one GoogleTest executable of every .cpp in DIR.
function(pixanto_gtest name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  pixanto_discover_tests(${name})
endfunction()

# pixanto_discover_tests(TARGET): the GoogleTest cases of TARGET, each run with
# PIXANTO_TEST_ENVIRONMENT (set in tests/CMakeLists.txt).
function(pixanto_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${PIXANTO_TEST_ENVIRONMENT}")
endfunction()

# pixanto_add_test_environment(): adds PIXANTO_TEST_ENVIRONMENT to every test
# that add_test made in the current folder, after the test's own entries.
# Each folder with add_test calls ends with it (tests.font_fixture checks).
function(pixanto_add_test_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t IN LISTS tests)
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT ${PIXANTO_TEST_ENVIRONMENT})
  endforeach()
endfunction()
