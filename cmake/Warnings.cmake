# Warnings for the project's own targets.
function(nuvra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# One library per folder of src/: every .cpp of the folder, linked to the given libraries. Static, unless
# BUILD_SHARED_LIBS is on, as in the test build, where every test program would otherwise carry its own copy of
# the whole engine (some 150 MB each under the sanitizers).
function(nuvra_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  nuvra_warnings(${name})
endfunction()
