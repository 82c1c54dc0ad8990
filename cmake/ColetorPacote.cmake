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
install(FILES ${CMAKE_SOURCE_DIR}/pacote/coletor-db.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT coletor)
# The schema and demo scripts are built into coletor-db; the texts are kept
# for the site's database administrator.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/db/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coletor/db COMPONENT coletor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME coletor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Equipe do Coletor <coletor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Coletor de dados do armazém para terminais com leitor de código de barras")
set(CPACK_PACKAGE_DESCRIPTION "The warehouse data collector: receiving, picking, loading, stock moves,\ninventory and replenishment on handheld barcode terminals, on SQLite or a\nshared PostgreSQL. coletor-db prepares the database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not seen by the library scan.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/pacote/postinst
    ${CMAKE_SOURCE_DIR}/pacote/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
