#pragma once

#include "erros.h"

#include <QString>

enum class TIcone { Nenhum, Informacao, Aviso, Erro, Pergunta };
// SimNao answers No to a reflex Enter; SimNaoPadraoSim is for the question
// that ends a fully checked form, where Enter means go on.
enum class TBotoes { Ok, SimNao, SimNaoPadraoSim };
enum class TResposta { Ok, Sim, Nao, Cancelar };

// Every message box and question of the program goes through here. The
// application installs the real boxes; tests install a scripted double that
// records what was shown and answers from a queue.
class TMensagens
{
public:
    virtual ~TMensagens() = default;

    virtual TResposta mostrar(const QString &titulo, const QString &texto, TIcone icone,
                              TBotoes botoes) = 0;

    static TMensagens &atual();
    // Not owned; nullptr brings back the default (standard error, answers No).
    static void instalar(TMensagens *mensagens);
};

// The standard error box: title "Velk WMS - Coletor", error icon, OK.
void MostrarErro(const QString &texto);

// A refusal shown in a plain box (no icon) instead of the error box.
class ERecusaSimples : public EColetor
{
public:
    using EColetor::EColetor;
};

// The box a failed operation shows: plain for ERecusaSimples, else the error box.
void MostrarFalha(const EColetor &erro);
