#pragma once

class TdmPrincipal;

// Opens the warehouse database named by the connection file beside the
// executable and sets the workstation clock from it. On any failure shows
// "Erro de conexão com Banco de Dados.", logs what failed and returns false:
// the program must then end.
bool AbrirBancoDeDados(TdmPrincipal &sessao);

// Compares the database's schema with the steps built into the program. A
// schema older or newer (or unreadable) shows what to run, logs it and
// returns false: the program must then end without a login.
bool VerificarEsquema(TdmPrincipal &sessao);
