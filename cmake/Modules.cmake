# forecourt_module(NAME [DESKTOP] DEPS ...): a static library of every .cpp in the calling folder.
# Include paths are rooted at src/ so code says #include "engine/core/game_object.h".
function(forecourt_module name)
  cmake_parse_arguments(ARG "DESKTOP" "" "DEPS" ${ARGN})
  if(ARG_DESKTOP AND NOT FORECOURT_DESKTOP)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    # Headers only (or not written yet): still a target others can link to.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY FORECOURT_MODULES ${name})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY FORECOURT_MODULES ${name})
endfunction()

# forecourt_test(NAME SOURCES ... DEPS ...): one gtest executable registered with ctest.
function(forecourt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  # A source named in the list must be there: a test that silently drops out is worse than a
  # configuration that stops.
  foreach(src IN LISTS ARG_SOURCES)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
      set_property(GLOBAL APPEND PROPERTY FORECOURT_TEST_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    elseif(EXISTS "${src}")
      set_property(GLOBAL APPEND PROPERTY FORECOURT_TEST_SOURCES "${src}")
    else()
      message(SEND_ERROR "test ${name}: ${src} does not exist")
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.cpp")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} forecourt_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    FORECOURT_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    FORECOURT_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  # A test that forgets to choose its own data folder still never writes into the user's saves.
  set(properties ENVIRONMENT "FORECOURT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
