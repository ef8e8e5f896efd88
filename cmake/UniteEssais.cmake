# cmake -DLISTE=FICHIER -DSORTIE=FICHIER -DOUVERTURE=REGEX -P UniteEssais.cmake
# Writes SORTIE, the unit of a test program made of several test files (the absolute paths listed in LISTE, one a
# line): first every header those files include, then each file inside a namespace of its own, except a file with
# a line matching OUVERTURE (it opens a namespace of the project's, which cannot be reopened from inside another):
# it comes last, as it stands. The headers come first because a header first reached inside a file's namespace
# would declare its names there; reached again from the file, it adds nothing. A header named in quotes is written
# as the file sees it, from the file's own folder first. SORTIE is only written when its text changes.
file(STRINGS ${LISTE} fichiers)
set(entetes "")
set(enveloppes "")
set(tels "")
foreach(fichier IN LISTS fichiers)
  get_filename_component(dossier ${fichier} DIRECTORY)
  get_filename_component(nom ${fichier} NAME_WE)
  file(STRINGS ${fichier} inclusions REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(inclusion IN LISTS inclusions)
    if(inclusion MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      if(EXISTS ${dossier}/${CMAKE_MATCH_1})
        list(APPEND entetes "#include \"${dossier}/${CMAKE_MATCH_1}\"")
      else()
        list(APPEND entetes "#include \"${CMAKE_MATCH_1}\"")
      endif()
    elseif(inclusion MATCHES "^[ \t]*#[ \t]*include[ \t]*(<[^>]+>)")
      list(APPEND entetes "#include ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(STRINGS ${fichier} ouvre REGEX "${OUVERTURE}")
  if(ouvre)
    string(APPEND tels "#include \"${fichier}\"\n")
  else()
    string(APPEND enveloppes "namespace unite_${nom} {\n#include \"${fichier}\"\n} // namespace unite_${nom}\n")
  endif()
endforeach()
list(REMOVE_DUPLICATES entetes)
list(JOIN entetes "\n" entetes)
file(CONFIGURE OUTPUT ${SORTIE} CONTENT "// Generated from ${LISTE}.\n${entetes}\n\n${enveloppes}${tels}" @ONLY)
