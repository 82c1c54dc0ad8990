# coletor_qrc_da_pasta(<out-var> NOME <resource name> PREFIXO <prefix> PASTA <dir>)
# Writes a Qt resource file listing every .sql below PASTA (aliases relative
# to it), so a new script needs no list edited by hand. The resource name is
# the one Q_INIT_RESOURCE takes.
function(coletor_qrc_da_pasta saida)
  cmake_parse_arguments(R "" "NOME;PREFIXO;PASTA" "" ${ARGN})
  file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS RELATIVE ${R_PASTA} ${R_PASTA}/*.sql)
  list(SORT arquivos)
  set(texto "<RCC>\n  <qresource prefix=\"${R_PREFIXO}\">\n")
  foreach(a IN LISTS arquivos)
    string(APPEND texto "    <file alias=\"${a}\">${R_PASTA}/${a}</file>\n")
  endforeach()
  string(APPEND texto "  </qresource>\n</RCC>\n")
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${R_NOME}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${texto}")
  set(${saida} ${qrc} PARENT_SCOPE)
endfunction()
