# Helpers that keep each subsystem's CMakeLists.txt to a line or two.
# Model code: src/<sub>/*.cpp -> static library qe_<name>; Qt code: src/<sub>/qt/*.cpp -> qe_<name>_qt.

set(QE_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

function(_qe_target_name sub out)
  string(REPLACE "/" "_" name "${sub}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# qe_model_library(<sub> [DEPS targets...])
function(qe_model_library sub)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _qe_target_name(${sub} name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # a subsystem whose model is still headers only
    add_library(qe_${name} INTERFACE)
    target_include_directories(qe_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(qe_${name} INTERFACE QE_SOURCE_DATA_DIR="${QE_DATA_DIR}")
    target_link_libraries(qe_${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(qe_${name} STATIC ${srcs})
  target_include_directories(qe_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(qe_${name} PUBLIC QE_SOURCE_DATA_DIR="${QE_DATA_DIR}")
  target_link_libraries(qe_${name} PUBLIC ${A_DEPS})
endfunction()

# qe_qt_library(<sub> [DEPS targets...]) - every src/<sub>/qt/*.cpp except program entries (*main.cpp)
function(qe_qt_library sub)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _qe_target_name(${sub} name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/qt/*.h)
  list(FILTER srcs EXCLUDE REGEX "main\\.cpp$")
  add_library(qe_${name}_qt STATIC ${srcs})
  target_include_directories(qe_${name}_qt PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(qe_${name}_qt PUBLIC Qt6::Widgets Qt6::PrintSupport ${A_DEPS})
endfunction()

# qe_gtest(<sub> DEPS ...) - tests/<sub>/*.cpp -> one GoogleTest program test_<name>
function(qe_gtest sub)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _qe_target_name(${sub} name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    QE_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}" QE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

# qe_qttests(<sub> DEPS ...) - each tests/<sub>/qt/*.cpp is its own QtTest program
function(qe_qttests sub)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _qe_target_name(${sub} name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qt/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(base ${src} NAME_WE)
    set(tgt qttest_${name}_${base})
    add_executable(${tgt} ${src})
    target_link_libraries(${tgt} PRIVATE ${A_DEPS} Qt6::Test Qt6::Widgets)
    target_compile_definitions(${tgt} PRIVATE
      QE_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}" QE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_test(NAME ${tgt} COMMAND ${tgt})
    set_tests_properties(${tgt} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name}_qt TIMEOUT 300)
  endforeach()
endfunction()

# qe_bench(<file.cpp> DEPS ...) - one Google Benchmark program per file
function(qe_bench src)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  get_filename_component(base ${src} NAME_WE)
  add_executable(${base} ${src})
  target_link_libraries(${base} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# qe_model_libraries(<var>) - every model library this build has, for programs that link them all
function(qe_model_libraries out)
  set(libs)
  foreach(lib qe_text qe_view qe_extensions qe_printing qe_app qe_recovery qe_search qe_ftp qe_tools qe_scripting qe_controls qe_diff)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
