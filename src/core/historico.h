#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <QString>

class TdmHistorico : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qrySalvar{this, QStringLiteral(
        "insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao) "
        "values (:pCdUsuario, :pCdFuncao, :pCdRegistro, COALESCE({DATAHORA :pDataHora}, {AGORA}), "
        ":pObservacao, :pEstacao, :pModulo, :pVersao)")};

    // The same row, several at once (one statement per chunk of rows).
    TComandoLote qrySalvarVarios{this, QStringLiteral(
        "insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao) "
        "values "), QStringLiteral(
        "(:pCdUsuario, :pCdFuncao, :pCdRegistro, COALESCE({DATAHORA :pDataHora}, {AGORA}), "
        ":pObservacao, :pEstacao, :pModulo, :pVersao)")};

    TComando qryListarFuncoes{this, QStringLiteral(
        "select cdFuncao, nmFuncao from tbFuncao where Historico = 1 order by nmFuncao"),
        {{QStringLiteral("cdFuncao"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmFuncao"), TTipoCampo::Texto, 255, QStringLiteral("Função")}}};

    TComando qryPesquisar{this, QStringLiteral(
        "select h.DataHora, u.nmUsuario, h.Observacao, h.Estacao, h.Modulo, h.Versao "
        "from tbHistorico h inner join tbUsuario u on u.cdUsuario = h.cdUsuario "
        "where h.cdFuncao = :pCdFuncao and h.cdRegistro = :pCdRegistro "
        "order by h.DataHora desc, h.cdHistorico desc"),
        {{QStringLiteral("DataHora"), TTipoCampo::DataHora, 0, QStringLiteral("Data/Hora"), QStringLiteral("dd/mm/yyyy hh:nn:ss")},
         {QStringLiteral("nmUsuario"), TTipoCampo::Texto, 255, QStringLiteral("Usuário")},
         {QStringLiteral("Observacao"), TTipoCampo::Texto, 255, QStringLiteral("Observação")},
         {QStringLiteral("Estacao"), TTipoCampo::Texto, 255, QStringLiteral("Estação")},
         {QStringLiteral("Modulo"), TTipoCampo::Texto, 255, QStringLiteral("Módulo")},
         {QStringLiteral("Versao"), TTipoCampo::Texto, 255, QStringLiteral("Versão")}}};
};

// The audit-history record a screen prepares and every saving operation
// writes inside its transaction.
class THistorico
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    int CodigoUsuario() const { return FCodigoUsuario; }
    void setCodigoUsuario(int v) { FCodigoUsuario = v; }
    int CodigoFuncao() const { return FCodigoFuncao; }
    void setCodigoFuncao(int v) { FCodigoFuncao = v; }
    qint64 CodigoRegistro() const { return FCodigoRegistro; }
    void setCodigoRegistro(qint64 v) { FCodigoRegistro = v; }
    // An invalid moment stands for "the server's current time".
    const QDateTime &DataHora() const { return FDataHora; }
    void setDataHora(const QDateTime &v) { FDataHora = v; }
    const QString &Estacao() const { return FEstacao; }
    void setEstacao(const QString &v) { FEstacao = v; }
    const QString &Modulo() const { return FModulo; }
    void setModulo(const QString &v) { FModulo = v; }
    const QString &Versao() const { return FVersao; }
    void setVersao(const QString &v) { FVersao = v; }
    const QString &Observacao() const { return FObservacao; }
    void setObservacao(const QString &v) { FObservacao = v; }

    // Writes one row; a failure propagates and undoes the caller's change.
    void Salvar() const;
    // Writes the rows in their order with as few statements as the batch
    // size allows; the same rows Salvar writes one by one.
    static void Salvar(const QList<THistorico> &pHistoricos);

    static TDataPacket ListarFuncoes();
    static TDataPacket Pesquisar(qint64 pCodigoFuncao, qint64 pCodigoRegistro);

    // The table keeps 255 characters; a longer text would be refused and
    // undo the change it records.
    static constexpr int TamanhoTexto = 255;

private:
    // The values of the row, by marker name without "p".
    void Vincular(TComando &q, const std::function<QString(const QString &)> &nome) const;

    int FCodigo = 0;
    int FCodigoUsuario = 0;
    int FCodigoFuncao = 0;
    qint64 FCodigoRegistro = 0;
    QDateTime FDataHora;
    QString FEstacao;
    QString FModulo;
    QString FVersao;
    QString FObservacao;
};
