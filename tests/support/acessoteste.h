#pragma once

#include "bancoteste.h"

#include <QList>
#include <QString>

// Users and rights for a test: a status, a profile, a user, grants.
namespace AcessoTeste {

void criarStatus(TBancoTeste &banco);
void criarPerfil(TBancoTeste &banco, int perfil, const QString &nome);
// Stores the password scrambled, as the users table keeps it.
void criarUsuario(TBancoTeste &banco, int codigo, const QString &nome, const QString &senha, int perfil,
                  int status = 1);
void criarFuncoes(TBancoTeste &banco, const QList<int> &funcoes);
void concederAoPerfil(TBancoTeste &banco, int perfil, const QList<int> &funcoes);
void concederAoUsuario(TBancoTeste &banco, int usuario, const QList<int> &funcoes);
void moduloAoPerfil(TBancoTeste &banco, int perfil, int modulo);
void moduloAoUsuario(TBancoTeste &banco, int usuario, int modulo);

} // namespace AcessoTeste
