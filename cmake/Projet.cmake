# Helpers shared by every module's CMakeLists.txt.

# Warnings are errors on the project's own code.
function(zdz_avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Werror)
endfunction()

# zdz_bibliotheque(NOM [QT] [DEPENDANCES cibles...] [PRIVEES cibles...] [SOURCES fichiers...])
# One static library per module folder; its sources are the .cpp files of the folder (not of sub-folders,
# which are modules of their own), or the SOURCES given. Headers are included as "Module/Type.hpp".
function(zdz_bibliotheque nom)
  cmake_parse_arguments(A "" "" "DEPENDANCES;PRIVEES;SOURCES" ${ARGN})
  if(A_SOURCES)
    set(sources ${A_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    # A module that has only headers so far.
    add_library(${nom} INTERFACE)
    target_include_directories(${nom} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${nom} INTERFACE ${A_DEPENDANCES})
    return()
  endif()
  add_library(${nom} STATIC ${sources})
  target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${nom} PUBLIC ${A_DEPENDANCES} PRIVATE ${A_PRIVEES})
  zdz_avertissements(${nom})
endfunction()

# Test programs are compiled for a short build rather than for speed: their own code runs little, and the
# code under test keeps the build's flags. Under sanitizers they are not optimised at all (the instrumented code
# compiles twice as fast so); elsewhere lightly, with line tables only for the traces.
if(ZDZ_SANITISEURS)
  set(ZDZ_OPTIONS_ESSAIS -O0 -g)
else()
  set(ZDZ_OPTIONS_ESSAIS $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endif()

# zdz_tests(MODULE LIENS cibles... [QT] [PROPRIETES ...])
# One test program per *Test.cpp file of the current folder, discovered by CTest with the label MODULE.
# Files of a "support" sub-folder are built once into a library linked to every program of the module.
# With QT, the programs' main runs the tests inside a QApplication on Qt's offscreen platform with fixed screens
# (tests/commun/qt).
function(zdz_tests module)
  cmake_parse_arguments(A "QT" "" "LIENS;PROPRIETES" ${ARGN})
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  if(A_QT)
    zdz_application_essai()
    set(principal tests_commun_qt)
  else()
    set(principal GTest::gtest_main)
  endif()
  set(liens ${A_LIENS} GTest::gtest GTest::gmock ${principal} Threads::Threads)
  if(support)
    set(nomSupport tests_${module}_support)
    add_library(${nomSupport} STATIC ${support})
    target_include_directories(${nomSupport} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${nomSupport} PUBLIC ${A_LIENS} GTest::gtest GTest::gmock)
    target_compile_options(${nomSupport} PRIVATE ${ZDZ_OPTIONS_ESSAIS})
    zdz_avertissements(${nomSupport})
    list(PREPEND liens ${nomSupport})
  endif()
  file(GLOB fichiers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(ZDZ_ESSAIS_RETENUS)
    list(FILTER fichiers INCLUDE REGEX "/(${ZDZ_ESSAIS_RETENUS})[^/]*$")
  endif()
  if(ZDZ_ESSAIS_EXCLUS)
    list(FILTER fichiers EXCLUDE REGEX "/(${ZDZ_ESSAIS_EXCLUS})[^/]*$")
  endif()
  foreach(fichier IN LISTS fichiers)
    get_filename_component(base ${fichier} NAME_WE)
    set(cible ${module}_${base})
    add_executable(${cible} ${fichier})
    target_include_directories(${cible} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${cible} PRIVATE ${liens})
    target_compile_definitions(${cible} PRIVATE ZDZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                ZDZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
    target_compile_options(${cible} PRIVATE ${ZDZ_OPTIONS_ESSAIS})
    zdz_avertissements(${cible})
    gtest_discover_tests(${cible} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${module} ${A_PROPRIETES})
  endforeach()
endfunction()

# The shared main of the GUI test programs, built once.
function(zdz_application_essai)
  if(TARGET tests_commun_qt)
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_library(tests_commun_qt STATIC ${PROJECT_SOURCE_DIR}/tests/commun/qt/ApplicationEssai.cpp)
  target_include_directories(tests_commun_qt PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(tests_commun_qt PUBLIC Qt6::Widgets GTest::gtest)
  target_compile_definitions(tests_commun_qt PRIVATE ZDZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                     ZDZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  zdz_avertissements(tests_commun_qt)
endfunction()

# zdz_bancs(MODULE LIENS cibles...): one Google Benchmark program per *Bench.cpp file of the current folder.
function(zdz_bancs module)
  cmake_parse_arguments(A "" "" "LIENS" ${ARGN})
  file(GLOB fichiers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Bench.cpp)
  foreach(fichier IN LISTS fichiers)
    get_filename_component(base ${fichier} NAME_WE)
    set(cible banc_${module}_${base})
    add_executable(${cible} ${fichier})
    target_include_directories(${cible} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${cible} PRIVATE ${A_LIENS} benchmark::benchmark benchmark::benchmark_main)
    zdz_avertissements(${cible})
  endforeach()
endfunction()

# Sanitizers, for every target of the build folder (its own folder: objects built with and without them do
# not mix). Any report fails the program at once, so that a test cannot pass over one.
if(ZDZ_SANITISEURS)
  add_compile_options(-fsanitize=${ZDZ_SANITISEURS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ZDZ_SANITISEURS})
endif()
