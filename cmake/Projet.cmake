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
# compiles twice as fast so); elsewhere lightly. Either way with line tables only: enough for the traces of a
# failure or a sanitizer's report, and the full debug information cost a good part of the build.
if(ZDZ_SANITISEURS)
  set(ZDZ_OPTIONS_ESSAIS -O0 -g1)
else()
  set(ZDZ_OPTIONS_ESSAIS $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endif()

# Precompiled headers of the test programs. Every test program parses GoogleTest again, and a program with Qt
# the application and widget classes as well. These headers are compiled once per kind of program, by a small
# object library of that kind, and every test program of the kind reuses the result. Loading a precompiled
# header costs in proportion to its size, whoever uses it: it holds only what nearly every program of its kind
# parses (with the JSON library, GoogleMock and Qt's whole modules in it, the test programs took more processor
# time than without any). A precompiled header is only valid for code compiled with the same options, and Qt
# brings -fPIC: hence one kind without Qt, one with Qt's widgets and one with Qt's core only. All test programs
# of a build folder share the other options (ZDZ_OPTIONS_ESSAIS, the sanitizers' flags added for every target),
# so this works in the sanitizer builds too.
option(ZDZ_ENTETES_PRECOMPILEES "Precompile the headers shared by the test programs" ON)
# The PulseAudio and xcb flags define _REENTRANT for some test programs, and the C library's headers test it, so
# a precompiled header is refused where one side has it and the other not. Every test program gets it: with the
# GNU extensions g++ turns on, it changes nothing in those headers.
set(ZDZ_DEFINITIONS_ESSAIS _REENTRANT)
# Under a precompiled header g++ 12 sees out-of-bounds copies in the inlined code of std::string's operator+ that
# it does not see otherwise (`std::string(a) + "-" + std::to_string(n)` in a test, for one). Those two warnings
# only work on optimised code, which the test programs barely are (not at all under sanitizers, where
# AddressSanitizer checks every access at run time instead); the libraries keep them.
if(ZDZ_ENTETES_PRECOMPILEES)
  list(APPEND ZDZ_OPTIONS_ESSAIS -Wno-array-bounds -Wno-stringop-overflow)
endif()
set(ZDZ_ENTETES_ESSAIS <gtest/gtest.h>)
set(ZDZ_ENTETES_ESSAIS_QT_WIDGETS <QtWidgets/QApplication> <QtWidgets/QWidget>)
set(ZDZ_ENTETES_ESSAIS_QT_CORE <QtCore/QCoreApplication> <QtCore/QObject> <QtCore/QString>)

# zdz_entetes_essais(CIBLE LIENS...): makes CIBLE, a test program or a test support library linked to LIENS,
# reuse the precompiled headers of its kind.
function(zdz_entetes_essais cible)
  if(NOT ZDZ_ENTETES_PRECOMPILEES)
    return()
  endif()
  set(genre gtest)
  set(qt "")
  if(ARGN MATCHES "(^|;)Qt6::Widgets(;|$)")
    set(genre qt_widgets)
    set(qt Widgets)
  elseif(ARGN MATCHES "(^|;)Qt6::")
    set(genre qt_core)
    set(qt Core)
  endif()
  set(modele zdz_entetes_${genre})
  if(NOT TARGET ${modele})
    set(vide ${PROJECT_BINARY_DIR}/zdz_entetes_essais.cpp)
    if(NOT EXISTS ${vide})
      file(WRITE ${vide} "// The headers are the whole of this unit.\n")
    endif()
    add_library(${modele} OBJECT ${vide})
    if(qt)
      # Qt's targets are only known in the folders that looked for them.
      find_package(Qt6 REQUIRED COMPONENTS ${qt})
      set(qt Qt6::${qt})
    endif()
    # The same options as the test programs themselves (see zdz_tests), but none of their own macros: the
    # compiler refuses a precompiled header made with a macro that the program using it does not define.
    target_link_libraries(${modele} PRIVATE GTest::gtest ${qt})
    target_compile_options(${modele} PRIVATE ${ZDZ_OPTIONS_ESSAIS})
    target_compile_definitions(${modele} PRIVATE ${ZDZ_DEFINITIONS_ESSAIS})
    set_target_properties(${modele} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    zdz_avertissements(${modele})
    set(entetes ${ZDZ_ENTETES_ESSAIS})
    if(genre STREQUAL qt_widgets)
      list(APPEND entetes ${ZDZ_ENTETES_ESSAIS_QT_WIDGETS})
    elseif(genre STREQUAL qt_core)
      list(APPEND entetes ${ZDZ_ENTETES_ESSAIS_QT_CORE})
    endif()
    target_precompile_headers(${modele} PRIVATE ${entetes})
  endif()
  target_precompile_headers(${cible} REUSE_FROM ${modele})
endfunction()

# zdz_regler_essai(CIBLE LIENS...): the folders, macros, options, warnings and precompiled headers of the test
# program CIBLE, linked to LIENS (they tell its kind of precompiled headers). zdz_tests uses it for every program;
# a test program made by hand (its own main, say) uses it too.
function(zdz_regler_essai cible)
  target_include_directories(${cible} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${cible} PRIVATE ZDZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              ZDZ_BINARY_DIR="${PROJECT_BINARY_DIR}" ${ZDZ_DEFINITIONS_ESSAIS})
  target_compile_options(${cible} PRIVATE ${ZDZ_OPTIONS_ESSAIS})
  zdz_avertissements(${cible})
  zdz_entetes_essais(${cible} ${ARGN})
endfunction()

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
  # What tells the kind of precompiled headers: the main of the QT option brings Qt's widgets.
  set(genre ${A_LIENS})
  if(A_QT)
    list(APPEND genre Qt6::Widgets)
  endif()
  if(support)
    set(nomSupport tests_${module}_support)
    add_library(${nomSupport} STATIC ${support})
    target_include_directories(${nomSupport} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${nomSupport} PUBLIC ${A_LIENS} GTest::gtest GTest::gmock)
    target_compile_options(${nomSupport} PRIVATE ${ZDZ_OPTIONS_ESSAIS})
    target_compile_definitions(${nomSupport} PRIVATE ${ZDZ_DEFINITIONS_ESSAIS})
    zdz_avertissements(${nomSupport})
    zdz_entetes_essais(${nomSupport} ${A_LIENS})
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
    target_link_libraries(${cible} PRIVATE ${liens})
    zdz_regler_essai(${cible} ${genre})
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

# LLVM's linker where it is there: the test programs, many and each with Qt and its debug information, link
# several times faster than with the GNU linker.
find_program(ZDZ_LLD ld.lld)
if(ZDZ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Sanitizers, for every target of the build folder (its own folder: objects built with and without them do
# not mix). Any report fails the program at once, so that a test cannot pass over one.
if(ZDZ_SANITISEURS)
  add_compile_options(-fsanitize=${ZDZ_SANITISEURS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ZDZ_SANITISEURS})
endif()
