/*
 * Loads storage addresses and answers address lookups, searches, mask formatting and occupancy
 * queries, each by opening a statement of the current session's address module. Lookups turn row 0
 * of the returned packet into a TEndereco through DeLinha, which fills the address and its owned
 * street, sector (with its lot-control class) and type. The setters for those parts swap in a
 * fresh default object when given null, so Rua(), Setor() and Tipo() always have an object to
 * dereference.
 */
#include "endereco.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "mascara.h"
#include "validacao.h"

namespace {
TdmPrincipal &sessao()
{
    return SessaoAtual();
}

TdmEndereco &dmEndereco()
{
    return sessao().modulo<TdmEndereco>();
}

// The statements keep the name in a VarChar(n) variable: longer texts are cut.
QString cortar(const QString &texto, int tamanho)
{
    // QString::left returns the whole text when it is shorter than tamanho, so short names pass
    // unchanged.
    return texto.left(tamanho);
}
} // namespace

TDataPacket TProdutoControle::ListarControles()
{
    return sessao().modulo<TdmProdutoControle>().qryListarControles.abrir();
}

QString TdmEndereco::colunasEndereco()
{
    return QStringLiteral(
        "select e.cdEndereco, e.nmEndereco, e.cdEnderecoRua, r.nmEnderecoRua, e.cdEnderecoSetor, s.nmEnderecoSetor, "
        "s.cdProdutoControle, c.nmProdutoControle, s.ExigirLote, s.SeparacaoConf, s.ControlSNGPC, s.BeepLoteSNGPC, "
        "e.cdEnderecoTipo, t.nmEnderecoTipo, t.VolumePadrao, e.Status, e.Volume "
        "from tbEndereco e "
        "inner join tbEnderecoRua r on r.cdEnderecoRua = e.cdEnderecoRua "
        "inner join tbEnderecoSetor s on s.cdEnderecoSetor = e.cdEnderecoSetor "
        "inner join tbProdutoControle c on c.cdProdutoControle = s.cdProdutoControle "
        "inner join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo ");
}

QList<TCampoDef> TdmEndereco::camposEndereco()
{
    return {{QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20},
            {QStringLiteral("cdEnderecoRua"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEnderecoRua"), TTipoCampo::Texto, 50},
            {QStringLiteral("cdEnderecoSetor"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEnderecoSetor"), TTipoCampo::Texto, 255},
            {QStringLiteral("cdProdutoControle"), TTipoCampo::Inteiro},
            {QStringLiteral("nmProdutoControle"), TTipoCampo::Texto, 255},
            {QStringLiteral("ExigirLote"), TTipoCampo::Inteiro},
            {QStringLiteral("SeparacaoConf"), TTipoCampo::Inteiro},
            {QStringLiteral("ControlSNGPC"), TTipoCampo::Inteiro},
            {QStringLiteral("BeepLoteSNGPC"), TTipoCampo::Inteiro},
            {QStringLiteral("cdEnderecoTipo"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEnderecoTipo"), TTipoCampo::Texto, 255},
            {QStringLiteral("VolumePadrao"), TTipoCampo::Inteiro},
            {QStringLiteral("Status"), TTipoCampo::Inteiro},
            {QStringLiteral("Volume"), TTipoCampo::Inteiro}};
}

TEnderecoSetor::TEnderecoSetor() : FControle(std::make_unique<TProdutoControle>()) {}

TEnderecoSetor::~TEnderecoSetor() = default;

TEndereco::TEndereco()
    : FRua(std::make_unique<TEnderecoRua>()),
      FSetor(std::make_unique<TEnderecoSetor>()),
      FTipo(std::make_unique<TEnderecoTipo>())
{
}

TEndereco::~TEndereco() = default;

void TEndereco::setRua(std::unique_ptr<TEnderecoRua> v)
{
    // A null argument becomes an empty street rather than a null pointer, keeping Rua() safe to
    // dereference; setSetor and setTipo below do the same.
    FRua = v ? std::move(v) : std::make_unique<TEnderecoRua>();
}

void TEndereco::setSetor(std::unique_ptr<TEnderecoSetor> v)
{
    FSetor = v ? std::move(v) : std::make_unique<TEnderecoSetor>();
}

void TEndereco::setTipo(std::unique_ptr<TEnderecoTipo> v)
{
    FTipo = v ? std::move(v) : std::make_unique<TEnderecoTipo>();
}

std::unique_ptr<TEndereco> TEndereco::DeLinha(const TDataPacket &p, int linha)
{
    auto endereco = std::make_unique<TEndereco>();
    endereco->setCodigo(static_cast<int>(p.inteiro(linha, u"cdEndereco")));
    endereco->setEndereco(p.texto(linha, u"nmEndereco"));
    endereco->setVolume(static_cast<int>(p.inteiro(linha, u"Volume")));
    // Any nonzero Status counts as blocked, so 2 reads true, while the sector flags below compare
    // with 1, so a stored 2 there reads false.
    endereco->setStatus(p.inteiro(linha, u"Status") != 0);

    endereco->Rua().setCodigo(static_cast<int>(p.inteiro(linha, u"cdEnderecoRua")));
    endereco->Rua().setNome(p.texto(linha, u"nmEnderecoRua"));

    TEnderecoSetor &setor = endereco->Setor();
    setor.setCodigo(static_cast<int>(p.inteiro(linha, u"cdEnderecoSetor")));
    setor.setNome(p.texto(linha, u"nmEnderecoSetor"));
    setor.setProdutoControle(static_cast<int>(p.inteiro(linha, u"cdProdutoControle")));
    // The control object's code mirrors the sector's ProdutoControle so both report the same
    // class.
    setor.Controle().setCodigo(setor.ProdutoControle());
    setor.Controle().setNome(p.texto(linha, u"nmProdutoControle"));
    setor.setExigirLote(p.inteiro(linha, u"ExigirLote") == 1);
    setor.setConfAuto(p.inteiro(linha, u"SeparacaoConf") == 1);
    setor.setSNGPC(p.inteiro(linha, u"ControlSNGPC") == 1);
    setor.setBeepLoteSNGPC(p.inteiro(linha, u"BeepLoteSNGPC") == 1);

    endereco->Tipo().setCodigo(static_cast<int>(p.inteiro(linha, u"cdEnderecoTipo")));
    endereco->Tipo().setNome(p.texto(linha, u"nmEnderecoTipo"));
    endereco->Tipo().setVolumePadrao(static_cast<int>(p.inteiro(linha, u"VolumePadrao")));
    return endereco;
}

std::unique_ptr<TEndereco> TEndereco::PegarEndereco(int pCodigo, const QString &pNome)
{
    ValidarChaveLeitura(pNome.trimmed());
    // The lookup uses the untrimmed name, cut to 20 characters, with single and double quotes
    // removed: for example "A'01" looks up "A01".
    QString nome = cortar(pNome, 20);
    nome.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    auto &dm = dmEndereco();
    // Code 0 is no code: the name alone decides.
    TDataPacket p;
    if (pCodigo != 0)
        p = dm.qryPegarEnderecoCodigo.param(QStringLiteral("pCdEndereco"), pCodigo).abrir();
    // Reached both for code 0 and for a code that found no row, so an unknown code still finds the
    // address by name.
    if (p.vazio())
        p = dm.qryPegarEnderecoPorNome.param(QStringLiteral("pNmEndereco"), nome).abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Endereço não encontrado!"));
    return DeLinha(p, 0);
}

std::unique_ptr<TEndereco> TEndereco::PegarEndereco(int pCodigo)
{
    // The empty name means an unknown code can match only an address whose name is empty.
    return PegarEndereco(pCodigo, QString());
}

std::unique_ptr<TEndereco> TEndereco::PegarEnderecoNome(const QString &pNome)
{
    ValidarChaveLeitura(pNome.trimmed());
    auto &q = dmEndereco().qryPegarEnderecoNome;
    // The pattern is cut to 255 characters; rows come ordered by nmEndereco, so row 0 is the
    // alphabetically first match.
    q.param(QStringLiteral("pNmEndereco"), cortar(pNome, 255));
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Endereço(") + pNome + QStringLiteral(") não encontrado!"));
    return DeLinha(p, 0);
}

TDataPacket TEndereco::Pesquisar(const QString &pNome)
{
    QString nome = RemoveSpaces(pNome);
    // After spaces are removed, a blank input becomes "%" to list every address; any other input
    // is normalized to the stored address form before matching.
    nome = nome.isEmpty() ? QStringLiteral("%") : NormalizeAddressCode(nome);
    auto &q = dmEndereco().qryPesquisar;
    // Code 0 matches only an address whose code is 0, sector code 0 disables its branch through
    // the "<> 0" guard, and an empty sector pattern matches only empty sector names, so in
    // practice the name pattern (cut to 15) decides.
    q.param(QStringLiteral("pCdEndereco"), 0)
        .param(QStringLiteral("pNmEndereco"), cortar(nome, 15))
        .param(QStringLiteral("pNmEnderecoSetor"), QStringLiteral(""))
        .param(QStringLiteral("pCdEnderecoSetor"), 0);
    return q.abrir();
}

QString TEndereco::FormatarEndereco(const QString &pEndereco, const QString &pMascara)
{
    QString mascara = pMascara;
    if (mascara.isEmpty()) {
        auto &q = dmEndereco().qryGetMascara;
        q.param(QStringLiteral("pNmEndereco"), cortar(pEndereco, 15));
        // With no address of that exact name, escalar yields its default, the empty string, which
        // is then passed to ApplyMask as the mask.
        mascara = q.escalar(QString()).toString();
    }
    return ApplyMask(pEndereco, mascara);
}

QString TEndereco::EnderecoFormatado(const QString &pMascara) const
{
    return ApplyMask(FEndereco, pMascara);
}

bool TEndereco::IsEnderecoControleSNGPC(const QString &nmEndereco)
{
    auto &q = dmEndereco().qryIsEnderecoControleSNGPC;
    q.param(QStringLiteral("pNmEndereco"), nmEndereco);
    // A missing address gives the default 0 and a missing sector gives 0 through COALESCE; only a
    // stored 1 is true, so for example 2 reads false.
    return q.escalar(0).toLongLong() == 1;
}

TDataPacket TEndereco::MapeamentoCD()
{
    return dmEndereco().qryMapeamentoCD.abrir();
}
