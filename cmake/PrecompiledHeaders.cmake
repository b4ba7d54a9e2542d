# Precompiled headers (CORVANTA_PCH). Most of the compile time of a window's source or a test source
# goes into parsing the same wxWidgets, GoogleTest and standard headers again; each group of targets
# with the same compile flags reuses one header precompiled once per build instead:
#   view_utils            the libraries, programs, benchmarks and fuzz targets compiled with wxWidgets
#                         (corvanta_view_pch(), called once every folder is added): the standard and
#                         wxWidgets headers below
#   corvanta_testsupport  the test programs: GoogleTest and the standard headers
#   corvanta_wx_main      the test programs compiled with wxWidgets: the same and the wxWidgets headers
# The headers are those the sources include most; a source still includes what it uses.
option(CORVANTA_PCH "Build the wxWidgets libraries and the test programs with precompiled headers" ON)
set(CORVANTA_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <set> <sstream> <string>
  <thread> <vector>)
set(CORVANTA_PCH_WX_HEADERS
  <wx/app.h> <wx/button.h> <wx/checkbox.h> <wx/choice.h> <wx/combobox.h> <wx/dcclient.h>
  <wx/dcmemory.h> <wx/filedlg.h> <wx/frame.h> <wx/grid.h> <wx/image.h> <wx/log.h> <wx/menu.h>
  <wx/modalhook.h> <wx/msgdlg.h> <wx/notebook.h> <wx/panel.h> <wx/radiobox.h> <wx/sizer.h>
  <wx/statbox.h> <wx/stattext.h> <wx/statusbr.h> <wx/textctrl.h> <wx/timer.h> <wx/treectrl.h>
  <wx/utils.h> <wx/weakref.h>)
set(CORVANTA_PCH_TEST_HEADERS <gtest/gtest.h> ${CORVANTA_PCH_STD_HEADERS})

# Whether linking `libs` gives wxWidgets' compile flags (through them or the libraries they link
# publicly).
function(corvanta_compiles_with_wx libs var)
  set(_todo ${libs})
  set(_seen)
  while(_todo)
    list(POP_FRONT _todo _lib)
    if(NOT TARGET ${_lib} OR _lib IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_lib})
    get_target_property(_defs ${_lib} INTERFACE_COMPILE_DEFINITIONS)
    if(_defs MATCHES "__WXGTK__")
      set(${var} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(_deps ${_lib} INTERFACE_LINK_LIBRARIES)
    if(_deps)
      # What a static library links privately ($<LINK_ONLY:...>) gives its users no compile flags.
      list(FILTER _deps EXCLUDE REGEX "^\\$<")
      list(APPEND _todo ${_deps})
    endif()
  endwhile()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# The targets of `dir` and its subfolders.
function(_corvanta_targets_below dir var)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    _corvanta_targets_below(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${var} ${_targets} PARENT_SCOPE)
endfunction()

# Every library, program, benchmark and fuzz target under the given folders (those of the top folder's
# that are added) that is compiled with wxWidgets reuses view_utils' header (they share its compile
# flags; the tests have their own).
function(corvanta_view_pch)
  if(NOT CORVANTA_PCH OR NOT TARGET view_utils)
    return()
  endif()
  target_precompile_headers(view_utils PRIVATE ${CORVANTA_PCH_STD_HEADERS} ${CORVANTA_PCH_WX_HEADERS})
  set(_targets)
  get_property(_added DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(_dir ${ARGN})
    if(_dir IN_LIST _added)
      _corvanta_targets_below(${_dir} _more)
      list(APPEND _targets ${_more})
    endif()
  endforeach()
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_t STREQUAL "view_utils" OR NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(NOT _libs)
      continue()
    endif()
    corvanta_compiles_with_wx("${_libs}" _wx)
    get_target_property(_defs ${_t} COMPILE_DEFINITIONS)
    if(_wx OR _defs MATCHES "__WXGTK__")
      set_target_properties(${_t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM view_utils)
    endif()
  endforeach()
endfunction()
