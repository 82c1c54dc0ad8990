#pragma once

#include <QString>

// Values a model is about to write or look up, checked in C++ before any
// statement runs: a model refuses what its screen refuses, with the
// screen's message, and both engines see the same refusal (PostgreSQL
// would refuse a number beyond 32 bits or a NUL, SQLite would store them).

// The largest value of the INTEGER columns both engines share.
inline constexpr qint64 MaxInteiro32 = 2147483647;

// Throws EColetor(mensagem) when valor lies outside [minimo, maximo].
void ValidarFaixa(qint64 valor, qint64 minimo, qint64 maximo, const QString &mensagem);
// Throws EColetor(mensagem) when texto holds a control character (NUL,
// new-line, tab, the GS1 separator...) or is longer than tamanho.
void ValidarTexto(const QString &texto, int tamanho, const QString &mensagem);

// A scanned or typed key that a lookup takes (product, EAN, address, lot):
// a control character, NUL included, is refused with MsgLeituraInvalida
// before the engine sees it.
void ValidarChaveLeitura(const QString &chave);
inline const QString MsgLeituraInvalida =
    QStringLiteral("Leitura inválida!\rO código lido tem caracteres não permitidos.");

// No label or code the collector reads comes near this length (a GS1
// DataMatrix of a medicine with every field is under 150 characters). A
// longer text is a stuck scanner or a paste: every scan field and the GS1
// reader refuse it whole, and nothing is looked up.
inline constexpr int TamanhoMaximoLeitura = 512;
inline const QString MsgLeituraLonga =
    QStringLiteral("Leitura longa demais!\rNenhum código tem mais de 512 caracteres. Leia novamente.");
