#pragma once

class TdmPrincipal;

// Opens the warehouse database named by the connection file beside the
// executable and sets the workstation clock from it. On any failure shows
// "Erro de conexão com Banco de Dados.", logs what failed and returns false:
// the program must then end.
bool AbrirBancoDeDados(TdmPrincipal &sessao);
