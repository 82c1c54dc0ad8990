/*
 * Writes audit-history rows and reads them back through the queries of the TdmHistorico module.
 * Vincular fills the same eight markers for a single insert and for each row of a batched insert,
 * and a name mapper picks the marker names. A list of records goes to the single insert when it
 * holds one record. Otherwise it goes to the batch command, wrapped in the caller's transaction
 * when it needs more than one chunk.
 */
#include "historico.h"

#include "dmprincipal.h"
#include "erros.h"
#include "transacao.h"

namespace {
TdmHistorico &dmHistorico()
{
    return Modulo<TdmHistorico>();
}

// Cuts texts to the column size so that an over-long observation or station name cannot fail the
// insert.
QString limitar(const QString &texto)
{
    return texto.left(THistorico::TamanhoTexto);
}
} // namespace

// For the single insert, nome returns the marker unchanged. For a batch row it returns that row's
// numbered marker name.
void THistorico::Vincular(TComando &q, const std::function<QString(const QString &)> &nome) const
{
    QVariant dataHora;
    // An invalid moment stays a null variant, so COALESCE in the statement falls back to the
    // server's current time.
    if (FDataHora.isValid()) {
        // Stored with minute precision.
        const QDateTime minuto(FDataHora.date(), QTime(FDataHora.time().hour(), FDataHora.time().minute()));
        dataHora = Dialeto::textoDataHora(minuto);
    }
    q.param(nome(QStringLiteral("pCdUsuario")), FCodigoUsuario)
        .param(nome(QStringLiteral("pCdFuncao")), FCodigoFuncao)
        .param(nome(QStringLiteral("pCdRegistro")), FCodigoRegistro)
        .param(nome(QStringLiteral("pDataHora")), dataHora)
        .param(nome(QStringLiteral("pObservacao")), limitar(FObservacao))
        .param(nome(QStringLiteral("pEstacao")), limitar(FEstacao))
        .param(nome(QStringLiteral("pModulo")), limitar(FModulo))
        .param(nome(QStringLiteral("pVersao")), limitar(FVersao));
}

void THistorico::Salvar() const
{
    auto &q = dmHistorico().qrySalvar;
    Vincular(q, [](const QString &n) { return n; });
    q.executar();
}

void THistorico::Salvar(const QList<THistorico> &pHistoricos)
{
    if (pHistoricos.isEmpty())
        return;
    if (pHistoricos.size() == 1) {
        pHistoricos.first().Salvar();
        return;
    }
    auto &lote = dmHistorico().qrySalvarVarios;
    auto gravar = [&] {
        // linha is the position inside the current statement and names the markers, while item
        // indexes the list, so the rows keep the list's order across chunks.
        lote.executarLinhas(static_cast<int>(pHistoricos.size()), [&](TComando &q, int linha, int item) {
            pHistoricos[item].Vincular(q, [linha](const QString &n) { return TComandoLote::Nome(n, linha); });
        });
    };
    // Several chunks: all of them or none.
    if (pHistoricos.size() > lote.maxLinhas())
        EmTransacaoParticipante(gravar);
    else
        gravar();
}

TDataPacket THistorico::ListarFuncoes()
{
    return dmHistorico().qryListarFuncoes.abrir();
}

TDataPacket THistorico::Pesquisar(qint64 pCodigoFuncao, qint64 pCodigoRegistro)
{
    auto &q = dmHistorico().qryPesquisar;
    // The function code is narrowed to int before binding.
    q.param(QStringLiteral("pCdFuncao"), static_cast<int>(pCodigoFuncao))
        .param(QStringLiteral("pCdRegistro"), pCodigoRegistro);
    return q.abrir();
}
