# corvanta_add_tests(DIR <folder> LIBS <libs...>)
#
# The test files of a folder build into one test program per kind, named after the folder (its path
# under tests/, "/" written as "_"), so that a new test file is picked up by the next configure without
# touching any CMake list. File-name conventions:
#   *_test.cpp      plain                        -> <folder>_tests
#   *_mt_test.cpp   threaded: also built and run under ThreadSanitizer
#                                                -> <folder>_mt_tests
#   *_net_test.cpp  sends or captures frames: main() first enters a private network namespace (see
#                   tests/support/netns.h); threaded too, so also under ThreadSanitizer
#                                                -> <folder>_net_tests
#   *_gui_test.cpp  opens wxWidgets windows: main() starts wxWidgets on the display (skipped without one)
#                                                -> <folder>_gui_tests
# A test file with a main() of its own stays a program of its own, named after the file.
# corvanta_test_program_of(<file name without .cpp> <variable>) gives the program a test file is built
# into (for definitions or dependencies of that program); every test file may keep pictures and other
# outputs in CORVANTA_ARTEFACT_DIR.
# The files of a folder share one program: file-local helpers belong in an anonymous namespace, and a
# test suite name is used by one file only.
#
# How ctest runs the cases (CORVANTA_TEST_RUNS):
#   case     every gtest case is a ctest test of its own (named Suite.Case, so ctest -R picks cases),
#            run in a process of its own
#   program  (the CI) one ctest test per test program, named after it: tests/support/run_test_program.py
#            runs its cases in one process and decides each case that does not pass there (or ends
#            the process) by a run of its own, so the verdicts are those of a process per case at a
#            fraction of the start-up cost; it names every case that failed or ended the process
# Either way a case may exit, fork or leave global state behind. A test file with a main() of its own
# is always run a case per process.
# The ThreadSanitizer build (CORVANTA_SANITIZER=thread) builds only the threaded and network kinds. The
# target corvanta_tests builds every test program and only the libraries they link.
set(CORVANTA_TEST_RUNS "case" CACHE STRING "case: a ctest test per gtest case | program: a ctest test per test program")
set_property(CACHE CORVANTA_TEST_RUNS PROPERTY STRINGS case program)
if(NOT CORVANTA_TEST_RUNS MATCHES "^(case|program)$")
  message(FATAL_ERROR "CORVANTA_TEST_RUNS must be case or program")
endif()
if(CORVANTA_TEST_RUNS STREQUAL "program")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()
set(CORVANTA_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../tests/support/run_test_program.py)
if(NOT TARGET corvanta_tests)
  add_custom_target(corvanta_tests)
endif()

# One test program and its ctest tests.
function(_corvanta_test_program name kind srcs libs ownmain)
  if(TARGET ${name})
    message(FATAL_ERROR "two test programs are named ${name}")
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${libs} corvanta_testsupport GTest::gmock)
  if(NOT ownmain)
    if(kind STREQUAL "net")
      target_link_libraries(${name} PRIVATE corvanta_netns_main)
    elseif(kind STREQUAL "gui")
      target_link_libraries(${name} PRIVATE corvanta_wx_main)
    else()
      target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
  endif()
  add_dependencies(corvanta_tests ${name})
  # The precompiled headers of the test programs (cmake/PrecompiledHeaders.cmake).
  if(CORVANTA_PCH)
    corvanta_compiles_with_wx("${libs}" _wx)
    if(_wx AND TARGET corvanta_wx_main)
      set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM corvanta_wx_main)
    else()
      set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM corvanta_testsupport)
    endif()
  endif()
  # A program may be given a ctest COST (global property corvanta_test_cost_<name>, set before its
  # folder's tests are added) so that ctest starts its tests first.
  get_property(_cost GLOBAL PROPERTY corvanta_test_cost_${name})
  set(_cost_props)
  if(_cost)
    set(_cost_props COST ${_cost})
  endif()
  if(CORVANTA_TEST_RUNS STREQUAL "program" AND NOT ownmain)
    # A case still has 300 s before it counts as hung; the program as a whole gets a bound against a
    # hang outside any case.
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${CORVANTA_TEST_RUNNER} --case-timeout 300 $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS ${kind} TIMEOUT 3600 SKIP_RETURN_CODE 77 ${_cost_props})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${kind} TIMEOUT 300 SKIP_RETURN_CODE 77 ${_cost_props})
  endif()
endfunction()

function(corvanta_test_program_of file var)
  get_property(_program GLOBAL PROPERTY corvanta_test_program_${file})
  if(NOT _program)
    message(FATAL_ERROR "no test program holds ${file}.cpp (or it is not built in this configuration)")
  endif()
  set(${var} ${_program} PARENT_SCOPE)
endfunction()

function(corvanta_add_tests)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp)
  list(SORT _srcs)
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/tests ${T_DIR})
  string(REGEX REPLACE "[/.-]+" "_" _folder "${_folder}")
  string(REGEX REPLACE "^_+|_+$" "" _folder "${_folder}")
  if(_folder STREQUAL "")
    set(_folder tests)
  endif()
  foreach(kind plain threaded net gui)
    set(_group_${kind})
  endforeach()
  set(_suffix_plain _tests)
  set(_suffix_threaded _mt_tests)
  set(_suffix_net _net_tests)
  set(_suffix_gui _gui_tests)
  foreach(src ${_srcs})
    get_filename_component(name ${src} NAME_WE)
    set(kind plain)
    if(name MATCHES "_net_test$")
      set(kind net)
    elseif(name MATCHES "_mt_test$")
      set(kind threaded)
    elseif(name MATCHES "_gui_test$")
      set(kind gui)
    endif()
    if(CORVANTA_SANITIZER STREQUAL "thread" AND kind MATCHES "^(plain|gui)$")
      continue()
    endif()
    file(STRINGS ${src} _main REGEX "^int main\\(")
    if(_main)
      _corvanta_test_program(${name} ${kind} "${src}" "${T_LIBS}" TRUE)
      set_property(GLOBAL PROPERTY corvanta_test_program_${name} ${name})
    else()
      list(APPEND _group_${kind} ${src})
      set_property(GLOBAL PROPERTY corvanta_test_program_${name} ${_folder}${_suffix_${kind}})
    endif()
  endforeach()
  foreach(kind plain threaded net gui)
    if(_group_${kind})
      _corvanta_test_program(${_folder}${_suffix_${kind}} ${kind} "${_group_${kind}}" "${T_LIBS}" FALSE)
    endif()
  endforeach()
endfunction()
