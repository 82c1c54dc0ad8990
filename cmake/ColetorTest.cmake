# coletor_add_test(NAME n SOURCES ... LIBS ... [GUI] [DB] LABEL subsystem)
# DB tests are registered twice: on SQLite and on PostgreSQL (the latter
# skips itself when COLETOR_TEST_PG is not set).
function(coletor_add_test)
  cmake_parse_arguments(T "GUI;DB" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test coletor_testsupport ${T_LIBS})
  set(env "LANG=C.UTF-8")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_DB)
    add_test(NAME ${T_NAME}-sqlite COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}-sqlite PROPERTIES
      ENVIRONMENT "${env};COLETOR_TEST_MOTOR=sqlite" LABELS "${T_LABEL};sqlite")
    add_test(NAME ${T_NAME}-postgresql COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}-postgresql PROPERTIES
      ENVIRONMENT "${env};COLETOR_TEST_MOTOR=postgresql" LABELS "${T_LABEL};postgresql")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABEL}")
  endif()
endfunction()
