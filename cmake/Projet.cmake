# Helpers shared by every module's CMakeLists.txt.

# Warnings are errors on the project's own code.
function(zdz_avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Unity builds. Most of what a unit of this project costs is the same for every unit: parsing Qt's and the standard
# library's headers, then instantiating and optimising the same inline functions. Compiled together, a few sources
# pay it once: a library or a test program then takes about a third of the processor time it took source by source.
# A library's sources go in groups of up to 32: they are optimised, and what a unit repeats weighs most there (a whole
# build took about a fifth less processor time than with groups of 8). A test program's files go by 16: a whole
# build takes 100 to 150 processor-seconds (a tenth) less than by 8, and changing one test recompiles a unit of
# about 20 s; by 32 the build took more again.
option(ZDZ_UNITE "Compile the libraries' sources and the test files in groups (unity builds)" ON)
set(ZDZ_UNITE_TAILLE 32 CACHE STRING "Most sources of a library compiled together")
set(ZDZ_UNITE_TAILLE_ESSAIS 16 CACHE STRING "Most test files compiled together")

# zdz_noms_locaux(VARIABLE FICHIER): the names FICHIER defines for itself alone, at file scope in an anonymous
# namespace or static, read from the project's layout (clang-format starts such definitions at the first column, and
# an anonymous namespace ends on "} // namespace"); "using namespace" when the file opens a namespace to the files
# that would follow it in a unit.
function(zdz_noms_locaux variable fichier)
  file(STRINGS ${fichier} lignes REGEX "^([A-Za-z_]|} *// *namespace *$)")
  set(noms "")
  set(anonyme OFF)
  foreach(ligne IN LISTS lignes)
    if(ligne MATCHES "^namespace *{")
      set(anonyme ON)
    elseif(ligne MATCHES "^} *// *namespace *$")
      set(anonyme OFF)
    elseif(ligne MATCHES "^using namespace ")
      list(APPEND noms "using namespace")
    elseif(NOT anonyme AND NOT ligne MATCHES "^static ")
    elseif(ligne MATCHES "^(struct|class|enum class|enum|union|using) +([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND noms ${CMAKE_MATCH_2})
    elseif(NOT ligne MATCHES "^(template|namespace|return|else|if|for|while|switch|case|default|public|private|protected)[^A-Za-z0-9_]"
           AND ligne MATCHES "[ *&]([A-Za-z_][A-Za-z0-9_]*) *[(={[]" AND NOT CMAKE_MATCH_1 STREQUAL "operator")
      list(APPEND noms ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${variable} ${noms} PARENT_SCOPE)
endfunction()

# zdz_unite(CIBLE): compiles the .cpp sources of CIBLE, defined in the current folder, in groups of at most
# ZDZ_UNITE_TAILLE, in their order, where no two sources of a group define the same local name: in one unit two
# helpers of one name would clash, or worse, one would quietly overload the other. A source that opens a namespace
# at file scope is compiled alone. (A local name added since the folder was configured can still clash: the
# compiler says so, and configuring again regroups.)
function(zdz_unite cible)
  if(NOT ZDZ_UNITE)
    return()
  endif()
  get_target_property(sources ${cible} SOURCES)
  set(groupes 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    zdz_noms_locaux(noms ${source})
    if("using namespace" IN_LIST noms)
      continue()
    endif()
    set(place 0)
    set(g 0)
    while(place EQUAL 0 AND g LESS groupes)
      math(EXPR g "${g} + 1")
      list(LENGTH sources_${g} taille)
      set(libre ON)
      if(NOT taille LESS ZDZ_UNITE_TAILLE)
        set(libre OFF)
      endif()
      foreach(nom IN LISTS noms)
        if(nom IN_LIST noms_${g})
          set(libre OFF)
          break()
        endif()
      endforeach()
      if(libre)
        set(place ${g})
      endif()
    endwhile()
    if(place EQUAL 0)
      math(EXPR groupes "${groupes} + 1")
      set(place ${groupes})
    endif()
    list(APPEND sources_${place} ${source})
    list(APPEND noms_${place} ${noms})
    set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${place})
  endforeach()
  set_target_properties(${cible} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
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
  zdz_unite(${nom})
endfunction()

# Test programs are compiled for a short build rather than for speed: their own code runs little, and the
# code under test keeps the build's flags. They are not optimised at all (they compile about a tenth faster than
# lightly optimised, and the instrumented code of the sanitizer builds twice as fast; the tests take the same
# time). In the sanitizer builds they have line tables, for the reports' traces; elsewhere no debug information
# (a failed check names its line by itself, and the line tables cost an eighth of a test program's compilation):
# a build of one's own for a debugger (Debug) keeps its full debug information.
if(ZDZ_SANITISEURS)
  set(ZDZ_OPTIONS_ESSAIS -O0 -g1)
else()
  set(ZDZ_OPTIONS_ESSAIS $<$<CONFIG:RelWithDebInfo>:-O0 -g0>)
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
# only work on optimised code, which the test programs are not in the scripts' builds (AddressSanitizer checks every
# access at run time instead); the libraries keep them. Clang has no such false alarm.
if(ZDZ_ENTETES_PRECOMPILEES AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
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

# zdz_tests(MODULE LIENS cibles... [QT] [ISOLES] [PROPRIETES ...])
# The tests of every *Test.cpp file of the current folder, with the label MODULE. With unity builds, the files are
# compiled by groups of at most ZDZ_UNITE_TAILLE_ESSAIS, one program per group (see zdz_programme_essais); else one
# program per file. Each program is one CTest test that runs all its tests in one process (see
# zdz_inscrire_essais); with ISOLES, each of its tests is a CTest test of its own, in a process of its own. Files
# of a "support" sub-folder are built once into a library linked to every program of the module. With QT, the
# programs' main runs the tests inside a QApplication on Qt's offscreen platform with fixed screens
# (tests/commun/qt).
function(zdz_tests module)
  cmake_parse_arguments(A "QT;ISOLES" "" "LIENS;PROPRIETES" ${ARGN})
  set(isoles "")
  if(A_ISOLES)
    set(isoles ISOLES)
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  if(A_QT)
    zdz_application_essai()
    set(principal tests_commun_qt)
  else()
    zdz_principal_essai()
    set(principal tests_commun_principal)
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
    zdz_unite(${nomSupport})
    list(PREPEND liens ${nomSupport})
  endif()
  file(GLOB fichiers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)

  # The files that stay programs of their own: those that replace the global allocation functions (every test of
  # their program would run with them), those with Qt meta-objects (their moc output is made for the file alone),
  # and those that fork the test process (the child must start from a process that ran no other test).
  # A file that opens a namespace of the project's (to reach its names unqualified) cannot be put inside one of
  # its own: each group takes at most one, last. The groups are made before the build's filters leave files out,
  # so that a filtered build compiles parts of the same units as the whole one.
  set(seuls "")
  set(enveloppables "")
  set(ouvrants "")
  foreach(fichier IN LISTS fichiers)
    file(STRINGS ${fichier} apart REGEX "operator new|Q_OBJECT|Q_GADGET|::fork\\(")
    file(STRINGS ${fichier} ouvre REGEX "${ZDZ_OUVERTURE_ESPACE}")
    if(apart OR NOT ZDZ_UNITE)
      list(APPEND seuls ${fichier})
    elseif(ouvre)
      list(APPEND ouvrants ${fichier})
    else()
      list(APPEND enveloppables ${fichier})
    endif()
  endforeach()
  # The others in groups of nearly equal sizes, in their order; a group is its files joined by "|".
  set(groupes "")
  list(LENGTH enveloppables n)
  list(LENGTH ouvrants nOuvrants)
  math(EXPR nGroupes "(${n} + ${nOuvrants} + ${ZDZ_UNITE_TAILLE_ESSAIS} - 1) / ${ZDZ_UNITE_TAILLE_ESSAIS}")
  if(nGroupes LESS nOuvrants)
    set(nGroupes ${nOuvrants})
  endif()
  set(g 0)
  while(g LESS nGroupes)
    math(EXPR debut "${g} * ${n} / ${nGroupes}")
    math(EXPR longueur "(${g} + 1) * ${n} / ${nGroupes} - ${debut}")
    list(SUBLIST enveloppables ${debut} ${longueur} groupe)
    if(g LESS nOuvrants)
      list(GET ouvrants ${g} ouvrant)
      list(APPEND groupe ${ouvrant})
    endif()
    list(JOIN groupe "|" groupe)
    list(APPEND groupes ${groupe})
    math(EXPR g "${g} + 1")
  endwhile()

  set(programmes "")
  set(g 0)
  foreach(groupe IN LISTS seuls groupes)
    if(groupe MATCHES "\\|")
      math(EXPR g "${g} + 1")
    endif()
    string(REPLACE "|" ";" groupe "${groupe}")
    if(ZDZ_ESSAIS_RETENUS)
      list(FILTER groupe INCLUDE REGEX "/(${ZDZ_ESSAIS_RETENUS})[^/]*$")
    endif()
    if(ZDZ_ESSAIS_EXCLUS)
      list(FILTER groupe EXCLUDE REGEX "/(${ZDZ_ESSAIS_EXCLUS})[^/]*$")
    endif()
    list(LENGTH groupe taille)
    if(taille EQUAL 0)
      continue()
    elseif(taille EQUAL 1)
      get_filename_component(base ${groupe} NAME_WE)
      set(cible ${module}_${base})
    else()
      set(cible ${module}_essais_${g})
    endif()
    zdz_programme_essais(${cible} ${groupe})
    list(APPEND programmes ${cible})
  endforeach()

  foreach(cible IN LISTS programmes)
    target_link_libraries(${cible} PRIVATE ${liens})
    zdz_regler_essai(${cible} ${genre})
    zdz_inscrire_essais(${cible} ${isoles} PROPRIETES LABELS ${module} ${A_PROPRIETES})
  endforeach()
endfunction()

# zdz_inscrire_essais(CIBLE [ISOLES [FILTRE MOTIF]] PROPRIETES ...): makes the GoogleTest program CIBLE known to
# CTest, with the test properties PROPRIETES. A unit test takes milliseconds, but its process takes about a tenth
# of a second of processor to start (Qt's libraries, the offscreen platform, the fonts; under AddressSanitizer its
# shadow memory, and the leak check at the end): one process per test spent more processor time than the tests
# themselves. So the program is one CTest test, run whole; GTEST_FILTER chooses tests within it
# (`GTEST_FILTER='Journal*' ctest`). With ISOLES, for tests that each start servers or a desktop and mostly wait,
# each test is a CTest test of its own (discovered when CTest runs, and kept until the program changes: the filter,
# "*" by default, keeps a GTEST_FILTER of the moment out of the list), so that they wait side by side; FILTRE, a
# GoogleTest filter, takes only some of them (one program's tests can so be given different properties).
function(zdz_inscrire_essais cible)
  cmake_parse_arguments(A "ISOLES" "FILTRE" "PROPRIETES" ${ARGN})
  if(NOT A_FILTRE)
    set(A_FILTRE "*")
  endif()
  if(A_ISOLES)
    gtest_discover_tests(${cible} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${A_FILTRE}"
                         PROPERTIES ${A_PROPRIETES})
  else()
    add_test(NAME ${cible} COMMAND ${cible})
    set_tests_properties(${cible} PROPERTIES ${A_PROPRIETES})
  endif()
endfunction()

# A line that opens a namespace other than by an alias ("namespace Signaux {", not "namespace fs = …").
set(ZDZ_OUVERTURE_ESPACE "^namespace [A-Za-z_][A-Za-z0-9_:]* *{")

# zdz_programme_essais(CIBLE FICHIERS...): the test program CIBLE, made of the test files FICHIERS. Several files are
# compiled as one unit, each inside a namespace of its own, so that their local names (helpers, constants, fixtures,
# "using namespace") stay theirs as in a program of their own; the headers they include come first, outside every
# namespace, in a list drawn from the files at build time (cmake/UniteEssais.cmake). A file that opens a namespace
# of the project's is left outside, after the others. Each file's program is then CIBLE: see zdz_programme_essai.
function(zdz_programme_essais cible)
  list(LENGTH ARGN nombre)
  if(nombre EQUAL 1)
    add_executable(${cible} ${ARGN})
  else()
    set(liste ${CMAKE_CURRENT_BINARY_DIR}/${cible}.fichiers)
    list(JOIN ARGN "\n" contenu)
    file(CONFIGURE OUTPUT ${liste} CONTENT "${contenu}\n")
    set(unite ${CMAKE_CURRENT_BINARY_DIR}/${cible}.cpp)
    add_custom_command(
      OUTPUT ${unite}
      COMMAND ${CMAKE_COMMAND} -DLISTE=${liste} -DSORTIE=${unite} -DOUVERTURE=${ZDZ_OUVERTURE_ESPACE}
              -P ${PROJECT_SOURCE_DIR}/cmake/UniteEssais.cmake
      DEPENDS ${ARGN} ${liste} ${PROJECT_SOURCE_DIR}/cmake/UniteEssais.cmake
      VERBATIM)
    add_executable(${cible} ${unite} ${ARGN})
    set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
    # A test class derived from a fixture of an anonymous namespace is one that g++, finding it in an included
    # file, takes for a class shared with other units (clang has no such warning).
    target_compile_options(${cible} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  foreach(fichier IN LISTS ARGN)
    get_filename_component(base ${fichier} NAME_WE)
    set_property(GLOBAL PROPERTY ZDZ_PROGRAMME_${base}_${CMAKE_CURRENT_SOURCE_DIR} ${cible})
  endforeach()
endfunction()

# zdz_programme_essai(VARIABLE FICHIER): the test program that holds the test file FICHIER of the current folder
# (its name without extension, "MotsTest"), in VARIABLE; empty when the build's filters left the file out. For the
# settings that one file needs (a macro, a program to build first), given to its whole program.
function(zdz_programme_essai variable fichier)
  get_property(cible GLOBAL PROPERTY ZDZ_PROGRAMME_${fichier}_${CMAKE_CURRENT_SOURCE_DIR})
  set(${variable} ${cible} PARENT_SCOPE)
endfunction()

# The shared main of the other test programs (GoogleTest's, in a home of the program's own), built once.
function(zdz_principal_essai)
  if(TARGET tests_commun_principal)
    return()
  endif()
  add_library(tests_commun_principal STATIC ${PROJECT_SOURCE_DIR}/tests/commun/PrincipalEssai.cpp)
  target_include_directories(tests_commun_principal PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(tests_commun_principal PUBLIC GTest::gtest)
  zdz_avertissements(tests_commun_principal)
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
    add_dependencies(bancs ${cible})
  endforeach()
endfunction()

# Thin archives: a library's archive names its objects instead of holding a copy of them (the build's own
# libraries are only linked inside the build folder, never installed).
foreach(langage C CXX)
  set(CMAKE_${langage}_ARCHIVE_CREATE "<CMAKE_AR> qcTs <TARGET> <OBJECTS>")
  set(CMAKE_${langage}_ARCHIVE_APPEND "<CMAKE_AR> qTs <TARGET> <OBJECTS>")
  set(CMAKE_${langage}_ARCHIVE_FINISH "")
endforeach()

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
