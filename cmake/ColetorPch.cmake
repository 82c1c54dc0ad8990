# Precompiled headers: the Qt and standard headers nearly every file
# includes are parsed once per build instead of once per file. GCC takes a
# precompiled header only when the macros it depends on are the same, so
# there is one owner per kind of target and every other target reuses
# (REUSE_FROM) the one of its kind: without Widgets, with Widgets, and the
# tests of each kind (QtTest reads the tests' folder and the Widgets macro).
# A target that does not link Qt SQL (the sound generator) gets none: the
# shared headers would not be found by it. -DCOLETOR_PCH=OFF builds without them.
option(COLETOR_PCH "Precompiled Qt and standard headers" ON)

set(COLETOR_PCH_BASE
  <algorithm> <functional> <memory> <optional> <vector>
  <QDate> <QDateTime> <QHash> <QList> <QString> <QStringList> <QVariant>
  <QSqlDatabase> <QSqlError> <QSqlQuery>)
set(COLETOR_PCH_TELAS
  <QApplication> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QHeaderView>
  <QKeyEvent> <QLabel> <QLineEdit> <QPushButton> <QTableView> <QTabWidget> <QVBoxLayout>)

# An owner: an object library compiling one empty file with the headers.
function(coletor_pch_dono nome)
  cmake_parse_arguments(P "" "" "LIBS;CABECALHOS" ${ARGN})
  add_library(${nome} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${nome} PRIVATE ${P_LIBS})
  target_precompile_headers(${nome} PRIVATE ${P_CABECALHOS})
endfunction()

# True in var when target links the Qt library qt (Qt6::Widgets...), directly
# or through our libraries.
function(coletor_pch_liga target qt var)
  set(visitar ${target})
  set(vistos "")
  while(visitar)
    list(POP_FRONT visitar t)
    if(t IN_LIST vistos OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND vistos ${t})
    get_target_property(alias ${t} ALIASED_TARGET)
    if(t STREQUAL qt OR alias STREQUAL qt)
      set(${var} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imp ${t} IMPORTED)
    if(imp)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      list(APPEND visitar ${libs})
    endif()
  endwhile()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# Every C++ target of a folder and its subfolders.
function(coletor_pch_alvos pasta var)
  get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subpastas})
    coletor_pch_alvos(${sub} mais)
    list(APPEND alvos ${mais})
  endforeach()
  set(${var} ${alvos} PARENT_SCOPE)
endfunction()

# Called once, after every target exists.
function(coletor_pch_aplicar)
  if(NOT COLETOR_PCH OR COLETOR_FUZZ)
    return()
  endif()
  coletor_pch_dono(coletor_pch LIBS Qt6::Core Qt6::Sql CABECALHOS ${COLETOR_PCH_BASE})
  coletor_pch_dono(coletor_pch_telas LIBS Qt6::Widgets Qt6::Sql Qt6::Multimedia
                   CABECALHOS ${COLETOR_PCH_BASE} ${COLETOR_PCH_TELAS})
  coletor_pch_alvos(${PROJECT_SOURCE_DIR} alvos)
  set(pasta_testes ${PROJECT_SOURCE_DIR}/tests)
  foreach(t ${alvos})
    get_target_property(tipo ${t} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" OR t MATCHES "^coletor_pch")
      continue()
    endif()
    coletor_pch_liga(${t} Qt6::Sql sql)
    if(NOT sql)
      continue()
    endif()
    coletor_pch_liga(${t} Qt6::Widgets widgets)
    get_target_property(pasta ${t} SOURCE_DIR)
    if(pasta STREQUAL pasta_testes)
      # The tests' owners live with them: QtTest reads the tests' folder.
      set(dono coletor_pch_testes)
      if(widgets)
        set(dono coletor_pch_testes_telas)
      endif()
    elseif(widgets)
      set(dono coletor_pch_telas)
    else()
      set(dono coletor_pch)
    endif()
    target_precompile_headers(${t} REUSE_FROM ${dono})
  endforeach()
endfunction()
