# The Debian package of the terminals and of the machine that prepares the
# database: `cpack -G DEB` in the build folder (scripts/empacotar.sh).
#
# Layout: the programs live in /usr/lib/coletor, which they read as their own
# folder; the site's files live in /etc/coletor (connection file, settings,
# sounds) and are reached through links there, so an upgrade never touches
# them. The log goes to /var/log/coletor, the working files (batch move
# statements, reports, a local SQLite database) to /var/lib/coletor.
include(GNUInstallDirs)

# Installing (and packaging) needs only what is installed, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(COLETOR_PASTA_PROGRAMA lib/coletor)

install(TARGETS coletor coletor-db RUNTIME DESTINATION ${COLETOR_PASTA_PROGRAMA} COMPONENT coletor)

# Links from the program's folder to where the site's files live.
foreach(par IN ITEMS
    "CntPrincipal.Udl=/etc/coletor/CntPrincipal.Udl"
    "Coletor.ini=/etc/coletor/Coletor.ini"
    "erro.wav=/etc/coletor/erro.wav"
    "sound=/etc/coletor/sound"
    "Log=/var/log/coletor"
    "Relatorio=/var/lib/coletor/Relatorio")
  string(REPLACE "=" ";" par "${par}")
  list(GET par 0 nome)
  list(GET par 1 alvo)
  install(CODE "
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${COLETOR_PASTA_PROGRAMA}\")
    file(MAKE_DIRECTORY \"\${destino}\")
    file(CREATE_LINK \"${alvo}\" \"\${destino}/${nome}\" SYMBOLIC)
  " COMPONENT coletor)
endforeach()
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK \"../${COLETOR_PASTA_PROGRAMA}/coletor-db\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/coletor-db\" SYMBOLIC)
" COMPONENT coletor)

# Sounds are the site's to replace: shipped as configuration files, so dpkg
# keeps a site's own version on upgrade.
set(sons ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(FILES ${sons}/sound/ok.wav ${sons}/sound/produtoerrado.wav ${sons}/sound/notfound.wav
        DESTINATION /etc/coletor/sound COMPONENT coletor)
install(FILES ${sons}/erro.wav DESTINATION /etc/coletor COMPONENT coletor)

install(FILES ${CMAKE_SOURCE_DIR}/pacote/coletor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT coletor)

# Documentation as Debian wants it: copyright, a compressed changelog and
# manual page, and the site guide, which is the README's section "Installing
# at a site" word for word.
configure_file(${CMAKE_SOURCE_DIR}/pacote/changelog.in ${CMAKE_BINARY_DIR}/pacote/changelog @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/pacote/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/coletor COMPONENT coletor)
# Guides the site guide links to, where its relative links find them.
install(FILES ${CMAKE_SOURCE_DIR}/docs/servidor-reserva.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/coletor/docs
        COMPONENT coletor OPTIONAL)
install(CODE "
  set(raiz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${raiz}/${CMAKE_INSTALL_DATADIR}/doc/coletor\" \"\${raiz}/${CMAKE_INSTALL_MANDIR}/man1\")
  foreach(par IN ITEMS
      \"${CMAKE_BINARY_DIR}/pacote/changelog=\${raiz}/${CMAKE_INSTALL_DATADIR}/doc/coletor/changelog.gz\"
      \"${CMAKE_SOURCE_DIR}/pacote/coletor-db.1=\${raiz}/${CMAKE_INSTALL_MANDIR}/man1/coletor-db.1.gz\")
    string(REPLACE \"=\" \";\" par \"\${par}\")
    list(GET par 0 origem)
    list(GET par 1 destino)
    execute_process(COMMAND gzip -9nc \"\${origem}\" OUTPUT_FILE \"\${destino}\" RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      message(FATAL_ERROR \"gzip \${origem}: \${r}\")
    endif()
  endforeach()
  file(READ \"${CMAKE_SOURCE_DIR}/README.md\" leia)
  string(FIND \"\${leia}\" \"## Installing at a site\" inicio)
  if(inicio LESS 0)
    message(FATAL_ERROR \"README.md sem a seção Installing at a site\")
  endif()
  string(SUBSTRING \"\${leia}\" \${inicio} -1 secao)
  string(SUBSTRING \"\${secao}\" 3 -1 resto)
  string(FIND \"\${resto}\" \"\n## \" fim)
  if(fim GREATER_EQUAL 0)
    math(EXPR fim \"\${fim} + 4\")
    string(SUBSTRING \"\${secao}\" 0 \${fim} secao)
  endif()
  file(WRITE \"\${raiz}/${CMAKE_INSTALL_DATADIR}/doc/coletor/guia-do-site.md\" \"\${secao}\")
" COMPONENT coletor)
# The schema and demo scripts are built into coletor-db; the texts are kept
# for the site's database administrator.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/db/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coletor/db COMPONENT coletor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME coletor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(COLETOR_MANTENEDOR "Equipe do Coletor <coletor@example.com>" CACHE STRING
    "Maintainer of the Debian package (name <address>)")
set(CPACK_PACKAGE_CONTACT "${COLETOR_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "warehouse data collector for handheld barcode terminals")
set(CPACK_PACKAGE_DESCRIPTION "Receiving, picking, loading, stock moves, inventory and replenishment on
handheld barcode terminals, on SQLite or a shared PostgreSQL server.
coletor-db creates the site's database, migrates it and maintains its users.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not seen by the library scan.
# adduser: the install script makes the group coletor.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/pacote/postinst
    ${CMAKE_SOURCE_DIR}/pacote/postrm
    ${CMAKE_SOURCE_DIR}/pacote/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
