// An inventory: the list the terminal opens one from, its header and the
// lookups its counting screens make.
#include "inventario.h"

#include "dminventario.h"
#include "helpers.h"
#include "usuario.h"

namespace {
// A product number of the size the product lookup takes; 0 when it is not one.
int numero32(const QString &texto)
{
    // toInt fails on anything that is not a whole number within 32 bits, so a 13-digit EAN gives 0
    // here. A text with leading zeros such as "00123" gives 123.
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// The user object is allocated with every inventory built here, even an empty one, so Usuario()
// has an object to dereference. PegarInventario later sets only its name.
TInventario::TInventario() : FUsuario(std::make_unique<TUsuario>()) {}

TInventario::~TInventario() = default;

TDataPacket TInventario::ListarInventario(const QString &pTipo, const QString &pStatus, const QString &pData)
{
    // An empty type or status is bound as -1. Any other text goes through toInt, so text that is
    // not a number binds 0, which is the Geral type or the Ativo status.
    const QString tipo = pTipo.trimmed().isEmpty() ? QStringLiteral("-1") : pTipo.trimmed();
    const QString status = pStatus.trimmed().isEmpty() ? QStringLiteral("-1") : pStatus.trimmed();
    // One day, or every day when no date is given.
    QDateTime inicio(QDate(1900, 1, 1), QTime(0, 0));
    // With no date the window is the widest these two bounds allow. A given day D becomes the
    // bounds D at midnight and D+1 at midnight, so whatever time of day a row holds on D falls
    // between them.
    QDateTime fim(QDate(9999, 12, 31), QTime(0, 0));
    if (!pData.trimmed().isEmpty()) {
        const QDate dia = ParseDate(pData.trimmed(), QStringLiteral("Data"));
        inicio = QDateTime(dia, QTime(0, 0));
        fim = QDateTime(dia.addDays(1), QTime(0, 0));
    }
    // param returns the command itself, which is why the bindings chain; abrir runs it and hands
    // back the rows as a data packet.
    auto &q = dmInventario().qryListaInventario;
    q.param(QStringLiteral("pTipo"), tipo.toInt())
        .param(QStringLiteral("pStatus"), status.toInt())
        .param(QStringLiteral("pDataIni"), inicio)
        .param(QStringLiteral("pDataFim"), fim);
    return q.abrir();
}

std::unique_ptr<TInventario> TInventario::PegarInventario(int pCodigo)
{
    auto &q = dmInventario().qryPegarInventario;
    q.param(QStringLiteral("pCodigo"), pCodigo);
    const TDataPacket p = q.abrir();
    auto inv = std::make_unique<TInventario>();
    // No row leaves every field at its default, so the caller tells a missing inventory by
    // Codigo() being 0.
    if (p.vazio())
        return inv;
    // Only the first row is read, and each 64-bit integer column is narrowed to int for the header
    // fields.
    inv->FCodigo = static_cast<int>(p.inteiro(0, u"CodInventario"));
    inv->FData = p.dataHora(0, u"Data");
    inv->FTipo = static_cast<int>(p.inteiro(0, u"TipoInventario"));
    inv->FStatus = static_cast<int>(p.inteiro(0, u"Status"));
    inv->FInicio = p.dataHora(0, u"Inicio");
    inv->FTermino = p.dataHora(0, u"Termino");
    inv->FMotivoCancelamento = p.texto(0, u"MotivoCancelamento");
    inv->FQtdPrdIniInv = static_cast<int>(p.inteiro(0, u"QtdProdIniInv"));
    inv->FQtdUnIniInv = static_cast<int>(p.inteiro(0, u"QtdUnidIniInv"));
    inv->FQtdPrdIniEst = static_cast<int>(p.inteiro(0, u"QtdProdIniEst"));
    inv->FQtdUnIniEst = static_cast<int>(p.inteiro(0, u"QtdUnidIniEst"));
    inv->FQtdPrdFinInv = static_cast<int>(p.inteiro(0, u"QtdProdFinInv"));
    inv->FQtdUnFinInv = static_cast<int>(p.inteiro(0, u"QtdUnidFinInv"));
    inv->FQtdPrdFinEst = static_cast<int>(p.inteiro(0, u"QtdProdFinEst"));
    inv->FQtdUnFinEst = static_cast<int>(p.inteiro(0, u"QtdUnidFinEst"));
    inv->FUsuario->setNome(p.texto(0, u"Usuario"));
    return inv;
}

TDataPacket TInventario::PegarEnderecoInventarioContagem(int pCodigo)
{
    auto &q = dmInventario().qryPegarEnderecoContagem;
    q.param(QStringLiteral("pCodigo"), pCodigo);
    return q.abrir();
}

TDataPacket TInventario::PegarProdutoInventario(int pCodigo)
{
    auto &q = dmInventario().qryPegarProduto;
    q.param(QStringLiteral("CodInventario"), pCodigo);
    return q.abrir();
}

TDataPacket TInventario::PesqEndColetor(const QString &pCdProduto, const QString &pLocalizacao)
{
    // Spaces are removed from both texts before binding. A product text that is not a number binds
    // 0 through toLongLong, and the address is cut to its first 15 characters after the spaces go,
    // so "A 01 02" binds as "A0102".
    auto &q = dmInventario().qryPesqEndColetor;
    q.param(QStringLiteral("pCdProduto"), RemoveSpaces(pCdProduto).toLongLong())
        .param(QStringLiteral("pLocalizacao"), RemoveSpaces(pLocalizacao).left(15));
    return q.abrir();
}

qint64 TInventario::ResolverProduto(const QString &pTexto)
{
    const QString texto = RemoveSpaces(pTexto);
    // Empty text returns 0 without running the statement.
    if (texto.isEmpty())
        return 0;
    auto &q = dmInventario().qryResolverProduto;
    // The same space-free text goes both as a 32-bit code and as an EAN, letting one statement
    // match either. toLongLong turns a null or non-numeric first column into 0.
    q.param(QStringLiteral("pCdProduto"), numero32(texto)).param(QStringLiteral("pNmEAN"), texto);
    return q.escalar(0).toLongLong();
}

TDataPacket TInventario::PesqProdColetor(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                         int pCodInventario)
{
    // The code wins over an EAN that happens to read as the same number.
    qint64 produto = ResolverProduto(pCdProduto);
    // The EAN is tried only when the code found nothing and the two texts differ, since the same
    // text would repeat the same lookup. When neither resolves, product 0 is bound.
    if (produto == 0 && pEan != pCdProduto)
        produto = ResolverProduto(pEan);
    // Unlike PesqEndColetor, the address here keeps its full length once spaces are removed.
    auto &q = dmInventario().qryPesqProdColetor;
    q.param(QStringLiteral("pCdProduto"), produto)
        .param(QStringLiteral("pLocalizacao"), RemoveSpaces(pLocalizacao))
        .param(QStringLiteral("pCodInventario"), pCodInventario);
    return q.abrir();
}

TDataPacket TInventario::ListaProdColetor(int pCodInventario, const QString &pLocalizacao)
{
    auto &q = dmInventario().qryListaProdColetor;
    // The address is bound exactly as the caller passes it, with no space removal or trimming, as
    // in the two lookups below.
    q.param(QStringLiteral("pCodInventario"), pCodInventario).param(QStringLiteral("pLocalizacao"), pLocalizacao);
    return q.abrir();
}

TDataPacket TInventario::ListaEndColetor(int pCodInventario, qint64 pCdProduto)
{
    auto &q = dmInventario().qryListaEndColetor;
    q.param(QStringLiteral("pCodInventario"), pCodInventario).param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}

TDataPacket TInventario::GetLoteContagem(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao)
{
    auto &q = dmInventario().qryGetLoteContagem;
    q.param(QStringLiteral("pCodInventario"), pCodInventario)
        .param(QStringLiteral("pCodProduto"), pCodProduto)
        .param(QStringLiteral("pLocalizacao"), pLocalizacao);
    return q.abrir();
}
