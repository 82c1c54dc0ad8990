#include "historico.h"

#include "dmprincipal.h"
#include "erros.h"

namespace {
TdmHistorico &dmHistorico()
{
    return Modulo<TdmHistorico>();
}

QString limitar(const QString &texto)
{
    return texto.left(THistorico::TamanhoTexto);
}
} // namespace

void THistorico::Salvar() const
{
    auto &q = dmHistorico().qrySalvar;
    QVariant dataHora;
    if (FDataHora.isValid()) {
        // Stored with minute precision.
        const QDateTime minuto(FDataHora.date(), QTime(FDataHora.time().hour(), FDataHora.time().minute()));
        dataHora = Dialeto::textoDataHora(minuto);
    }
    q.param(QStringLiteral("pCdUsuario"), FCodigoUsuario)
        .param(QStringLiteral("pCdFuncao"), FCodigoFuncao)
        .param(QStringLiteral("pCdRegistro"), FCodigoRegistro)
        .param(QStringLiteral("pDataHora"), dataHora)
        .param(QStringLiteral("pObservacao"), limitar(FObservacao))
        .param(QStringLiteral("pEstacao"), limitar(FEstacao))
        .param(QStringLiteral("pModulo"), limitar(FModulo))
        .param(QStringLiteral("pVersao"), limitar(FVersao));
    q.executar();
}

TDataPacket THistorico::ListarFuncoes()
{
    return dmHistorico().qryListarFuncoes.abrir();
}

TDataPacket THistorico::Pesquisar(qint64 pCodigoFuncao, qint64 pCodigoRegistro)
{
    auto &q = dmHistorico().qryPesquisar;
    q.param(QStringLiteral("pCdFuncao"), static_cast<int>(pCodigoFuncao))
        .param(QStringLiteral("pCdRegistro"), pCodigoRegistro);
    return q.abrir();
}
