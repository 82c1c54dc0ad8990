#pragma once

#include <QStringList>

class TdmPrincipal;

// Brings the schema up to date, then loads the demo warehouse scripts not
// loaded yet. Returns the names of the scripts applied.
QStringList CarregarDemo(TdmPrincipal &sessao);
