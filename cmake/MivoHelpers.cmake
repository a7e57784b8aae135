# mivo_library(NAME [QT] DEPS ...): a static library from every .cpp in the
# calling folder, with the folder on the include path of its users.
function(mivo_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# mivo_test(NAME [GUI] DEPS ...): one test executable from every .cpp in the
# calling folder. GUI tests run offscreen and carry the label "gui".
function(mivo_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  # Every run works in a temporary folder of its own and removes it.
  add_executable(${name} ${_src} ${PROJECT_SOURCE_DIR}/tests/support/env/OwnTempFolder.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} mivo_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    MIVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_GUI)
    gtest_discover_tests(${name}
      PROPERTIES LABELS gui ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_MODE PRE_TEST)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
