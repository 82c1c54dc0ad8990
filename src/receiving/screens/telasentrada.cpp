/*
 * Registers the receiving menu entry "Entrada1", which creates the collector receiving screen, and
 * the products screen's own entries.
 */
#include "telasentrada.h"

#include "frmentradacadastrarcoletor.h"
#include "frmentradacadastrarcoletorprodutos.h"
#include "registrotelas.h"

void RegistrarTelasEntrada()
{
    TTelaMenu entrada;
    entrada.criar = [] { return new TfrmEntradaCadastrarColetor; };
    RegistrarTelaMenu(QStringLiteral("Entrada1"), entrada);
    TfrmEntradaCadastrarColetorProdutos::Registrar();
}
