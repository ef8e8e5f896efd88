# cmake -DCONSTRUCTION=DOSSIER -DSOURCES=DOSSIER -P EssaiInstallation.cmake
# Installs the build folder CONSTRUCTION into a throw-away prefix as `cmake --install` does for a person, checks
# where each part lands, then runs the installed application's panel pictures in a throw-away home: they must be
# drawn from the installed resources, and, once those are gone, the application must stop rather than borrow the
# build folder's (it is still there). The prefix is made in the temporary folder: inside the build folder, the
# installed program would be one of the build's own, which rightly finds the build's resources.
# echec(MESSAGE): stops the check, leaving nothing behind.
function(echec message)
  file(REMOVE_RECURSE ${TRAVAIL})
  message(FATAL_ERROR "${message}")
endfunction()

if(IS_DIRECTORY "$ENV{TMPDIR}")
  set(temporaire "$ENV{TMPDIR}")
else()
  set(temporaire /tmp)
endif()
string(RANDOM LENGTH 8 hasard)
set(TRAVAIL ${temporaire}/zdz-installation-${hasard})
set(prefixe ${TRAVAIL}/prefixe)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${CONSTRUCTION} --prefix ${prefixe} RESULT_VARIABLE statut
                OUTPUT_QUIET)
if(NOT statut EQUAL 0)
  echec("cmake --install a échoué (${statut}).")
endif()
set(ressources ${prefixe}/share/zidedevovozez/resources)
foreach(attendu bin/zidedevovozez bin/zidedevovozez-raccourcis share/applications/zidedevovozez.desktop
                share/icons/hicolor/scalable/apps/zidedevovozez.svg share/zidedevovozez/resources/Info.json)
  if(NOT EXISTS ${prefixe}/${attendu})
    echec("${attendu} manque à l'installation.")
  endif()
endforeach()
file(GLOB ambiances ${ressources}/Sons/*.flac)
if(NOT ambiances)
  echec("les ambiances générées manquent à l'installation.")
endif()
if(EXISTS ${ressources}/.ressources-copiees)
  echec("la marque du dossier de construction est installée.")
endif()

# capturer(STATUT IMAGES): the installed application's pictures of the panel, in a home of its own (HOME and its XDG
# folders laid out as the tests' own, tests/commun/DossiersPersonnels.hpp), headless.
function(capturer variableStatut variableImages)
  set(maison ${TRAVAIL}/maison)
  file(REMOVE_RECURSE ${maison} ${TRAVAIL}/images)
  foreach(dossier reglages donnees cache etat runtime)
    file(MAKE_DIRECTORY ${maison}/${dossier})
  endforeach()
  file(CHMOD ${maison}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=ZIDEDEVOVOZEZ_RESSOURCES
            HOME=${maison} XDG_CONFIG_HOME=${maison}/reglages XDG_DATA_HOME=${maison}/donnees
            XDG_CACHE_HOME=${maison}/cache XDG_STATE_HOME=${maison}/etat XDG_RUNTIME_DIR=${maison}/runtime
            TMPDIR=${maison}
            DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zdz-essai-bus
            QT_QPA_PLATFORM=offscreen:configfile=${SOURCES}/tests/commun/qt/ecrans-essai.json
            ${prefixe}/bin/zidedevovozez --capture ${TRAVAIL}/images
    WORKING_DIRECTORY ${TRAVAIL} TIMEOUT 240 RESULT_VARIABLE statut OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
  file(GLOB images ${TRAVAIL}/images/*.png)
  set(${variableStatut} "${statut}" PARENT_SCOPE)
  set(${variableImages} "${images}" PARENT_SCOPE)
  set(erreurs "${erreurs}" PARENT_SCOPE)
endfunction()

capturer(statut images)
if(NOT statut EQUAL 0 OR NOT images)
  echec("l'application installée n'a pas fait ses images (statut ${statut}) :\n${erreurs}")
endif()

file(RENAME ${ressources} ${TRAVAIL}/ressources-deplacees)
capturer(statut images)
if(statut EQUAL 0 OR images)
  echec("sans ses ressources, l'application installée a tout de même fait ses images (statut ${statut}).")
endif()
file(REMOVE_RECURSE ${TRAVAIL})
