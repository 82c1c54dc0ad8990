/*
 * Loads the catalogue records a receiving refers to: its kinds, a supplier and the return reasons.
 * Each reader gets a query of its data module through Modulo<...>(), binds the code or filters,
 * and opens it. PegarTipo and PegarFornecedor copy row 0 of the packet into a new object the
 * caller owns, and throw EColetor when the packet is empty. ListarTipos and Pesquisar return the
 * packet itself.
 */
#include "entradacadastros.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"

// The fields follow the order of the columns of selecao(). The codes of the conference kind and
// the stock kind are the only ones without a caption.
QList<TCampoDef> TdmEntradaTipo::campos()
{
    return {{QStringLiteral("cdEntradaTipo"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
            {QStringLiteral("nmEntradaTipo"), TTipoCampo::Texto, 255, QStringLiteral("Tipo")},
            {QStringLiteral("cdEntradaTipoConferencia"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEntradaTipoConferencia"), TTipoCampo::Texto, 255, QStringLiteral("Conferência")},
            {QStringLiteral("cdEstoqueTipo"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEstoqueTipo"), TTipoCampo::Texto, 255, QStringLiteral("Estoque")}};
}

// Both joins are inner joins. A kind whose conference kind or stock kind row is absent therefore
// never comes back, and PegarTipo reports it as not found.
QString TdmEntradaTipo::selecao()
{
    return QStringLiteral(
        "select t.cdEntradaTipo, t.nmEntradaTipo, t.cdEntradaTipoConferencia, c.nmEntradaTipoConferencia, "
        "t.cdEstoqueTipo, e.nmEstoqueTipo from tbEntradaTipo t "
        "inner join tbEntradaTipoConferencia c on c.cdEntradaTipoConferencia = t.cdEntradaTipoConferencia "
        "inner join tbEstoqueTipo e on e.cdEstoqueTipo = t.cdEstoqueTipo");
}

// Both parts are allocated here, so Estoque() and TipoConferencia() can dereference them without a
// null check.
TEntradaTipo::TEntradaTipo()
    : FEstoque(std::make_unique<TEstoqueTipo>()), FTipoConferencia(std::make_unique<TEntradaTipoConferencia>())
{
}

TEntradaTipo::~TEntradaTipo() = default;

TDataPacket TEntradaTipo::ListarTipos()
{
    return Modulo<TdmEntradaTipo>().qryListar.abrir();
}

std::unique_ptr<TEntradaTipo> TEntradaTipo::PegarTipo(int pCodigo)
{
    auto &q = Modulo<TdmEntradaTipo>().qryPegar;
    q.param(QStringLiteral("pCdEntradaTipo"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Tipo de Entrada não encontrado!"));
    auto tipo = std::make_unique<TEntradaTipo>();
    tipo->setCodigo(static_cast<int>(p.inteiro(0, u"cdEntradaTipo")));
    tipo->setNome(p.texto(0, u"nmEntradaTipo"));
    tipo->Estoque().setCodigo(static_cast<int>(p.inteiro(0, u"cdEstoqueTipo")));
    tipo->Estoque().setNome(p.texto(0, u"nmEstoqueTipo"));
    tipo->TipoConferencia().setCodigo(static_cast<int>(p.inteiro(0, u"cdEntradaTipoConferencia")));
    tipo->TipoConferencia().setNome(p.texto(0, u"nmEntradaTipoConferencia"));
    return tipo;
}

std::unique_ptr<TFornecedor> TFornecedor::PegarFornecedor(int pCodigo)
{
    auto &q = Modulo<TdmFornecedor>().qryPegar;
    q.param(QStringLiteral("pCdFornecedor"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Fornecedor não encontrado!"));
    auto f = std::make_unique<TFornecedor>();
    f->setCodigo(static_cast<int>(p.inteiro(0, u"cdFornecedor")));
    f->setNome(p.texto(0, u"nmFornecedor"));
    f->setValidadeMinima(static_cast<int>(p.inteiro(0, u"ValidadeMinima")));
    return f;
}

TDataPacket TDevolucaoMotivo::Pesquisar(const QString &pCodigo, const QString &pNome)
{
    // The parameters are copied because WildcardIfEmpty changes the string it is given in place; a
    // blank code or name is made to match every row.
    QString codigo = pCodigo, nome = pNome;
    WildcardIfEmpty(codigo);
    WildcardIfEmpty(nome);
    auto &q = Modulo<TdmDevolucaoMotivo>().qryPesquisar;
    q.param(QStringLiteral("pCdDevolucaoMotivo"), codigo).param(QStringLiteral("pNmDevolucaoMotivo"), nome);
    return q.abrir();
}
