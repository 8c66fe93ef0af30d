# With FORECOURT_PCH, two anchor targets own the precompiled headers that every module and every
# test program reuses (a compiler that finds them unusable parses the header text instead).
function(forecourt_pch_targets)
  if(NOT FORECOURT_PCH)
    return()
  endif()
  add_library(forecourt_pch_src OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/pch_anchor.cpp")
  target_link_libraries(forecourt_pch_src PRIVATE glm::glm nlohmann_json::nlohmann_json spdlog::spdlog)
  target_precompile_headers(forecourt_pch_src PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/common.h")
  if(FORECOURT_TESTS)
    add_library(forecourt_pch_tests OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/pch_anchor.cpp")
    target_link_libraries(forecourt_pch_tests PRIVATE glm::glm nlohmann_json::nlohmann_json spdlog::spdlog
                          GTest::gtest GTest::gmock)
    target_precompile_headers(forecourt_pch_tests PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/tests.h")
  endif()
endfunction()

function(forecourt_use_pch target kind)
  if(FORECOURT_PCH)
    target_precompile_headers(${target} REUSE_FROM forecourt_pch_${kind})
  endif()
endfunction()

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
  forecourt_use_pch(${name} src)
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
  forecourt_use_pch(${name} tests)
  # A test that forgets to choose its own data folder still never writes into the user's saves.
  set(properties ENVIRONMENT "FORECOURT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
