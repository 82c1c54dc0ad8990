#pragma once

#include <QString>

// "Velk WMS - Coletor": window and standard error box title.
QString TituloAplicacao();
// "Coletor": the module name written into history rows.
QString NomeAplicacao();
// The collector's module code in tbModulo.
constexpr int CodigoModuloColetor = 3;
