# corvanta_add_tests(DIR <folder> LIBS <libs...>)
#
# Every <name>_test.cpp in the folder becomes one test program, and every gtest case one ctest test
# (so each case runs in a process of its own). Naming conventions:
#   *_mt_test.cpp   threaded: also built and run under ThreadSanitizer
#   *_net_test.cpp  sends or captures frames: runs in a private network namespace (see
#                   tests/support/netns.h), threaded too
#   *_gui_test.cpp  opens wxWidgets windows: its main starts wxWidgets on the display (skipped without one)
# The ThreadSanitizer build (CORVANTA_SANITIZER=thread) builds only those two kinds.
function(corvanta_add_tests)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp)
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
    if(TARGET ${name})
      message(FATAL_ERROR "two test files are named ${name}")
    endif()
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${T_LIBS} corvanta_testsupport GTest::gmock)
    if(kind STREQUAL "net")
      target_link_libraries(${name} PRIVATE corvanta_netns_main)
    elseif(kind STREQUAL "gui")
      target_link_libraries(${name} PRIVATE corvanta_wx_main)
    else()
      target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${kind} TIMEOUT 300 SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
