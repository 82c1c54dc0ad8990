#pragma once

#include "comando.h"
#include "datapacket.h"
#include "endereco.h"

#include <QDateTime>
#include <QString>

#include <memory>

class THistorico;

class TdmProduto : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // The products a scanned text names, best first: the product whose code
    // is pCdProduto (pack 1), then those with an EAN equal to the text
    // without leading zeros (main EAN first, then by EAN code).
    static QString candidatos();

    // A scanned product, in two forms the caller chooses: by code (the code
    // wins over an EAN), then by EAN without leading zeros, main EAN first
    // and then by EAN code. Each reads one product through its key or the
    // EAN index; the caller keeps the first row.
    TComando qryPegarProdutoCodigo{this, QStringLiteral("select ") + colunasProduto() + QStringLiteral(
        ", 1 as qtEAN from vwProduto v where v.cdProduto = :pCdProduto"),
        camposProduto()};

    TComando qryPegarProdutoEAN{this, QStringLiteral("select ") + colunasProduto() + QStringLiteral(
        ", e.qtEAN from tbProdutoEAN e "
        "inner join vwProduto v on v.cdProduto = e.cdProduto "
        "where ltrim(e.nmEAN, '0') = ltrim(:pNmEAN, '0') and ltrim(:pNmEAN, '0') <> '' "
        "order by e.Principal desc, e.cdEAN"),
        camposProduto()};

    TComando qryProductFound{this, QStringLiteral(
        "select c.cdProduto, c.qtEAN from (") + candidatos() + QStringLiteral(") c "
        "order by c.Ordem, c.Principal desc, c.cdEAN"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro}, {QStringLiteral("qtEAN"), TTipoCampo::Inteiro}}};

    TComando qryPegarCadastro{this, QStringLiteral(
        "select prd.cdProduto, prd.nmProduto, prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento, prd.Volume, "
        "prd.Peso, prd.Liquido, prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada, "
        "prd.ValidadeMinimaSaida, prd.cdFabricante, fab.nmFabricante, prd.cdProdutoControle, ctl.nmProdutoControle, "
        "COALESCE(edr.cdEndereco, 0) as cdEndereco, COALESCE(edr.nmEndereco, '') as nmEndereco, "
        "COALESCE(st.ControlSNGPC, 0) as ControlSNGPC "
        "from (") + candidatos() + QStringLiteral(") c "
        "inner join tbProduto prd on prd.cdProduto = c.cdProduto "
        "inner join tbFabricante fab on fab.cdFabricante = prd.cdFabricante "
        "inner join tbProdutoControle ctl on ctl.cdProdutoControle = prd.cdProdutoControle "
        "left join tbEndereco edr on edr.cdEndereco = prd.cdEndereco "
        "left join tbEnderecoSetor st on st.cdEnderecoSetor = edr.cdEnderecoSetor "
        "order by c.Ordem, c.Principal desc, c.cdEAN"),
        camposProduto()};

    // Each stock table summed on its own: equal quantities in two tables
    // must not merge, and cross-docking must not repeat per address.
    TComando qryEstProd{this, QStringLiteral(
        "select "
        "COALESCE((select sum(ep.qtLote) from tbEstoqueProducao ep inner join tbLote l on l.cdLote = ep.cdLote "
        "  where l.cdProduto = :pCod_Prod), 0) "
        "+ COALESCE((select sum(ee.qtLote) from tbEstoqueEspera ee inner join tbLote l on l.cdLote = ee.cdLote "
        "  where l.cdProduto = :pCod_Prod), 0) as QtdEstoque, "
        "COALESCE((select sum(cd.qtLote) from tbEstoqueCrossDocking cd inner join tbLote l on l.cdLote = cd.cdLote "
        "  where l.cdProduto = :pCod_Prod and cd.qtLote > 0), 0) as QtdCrosDocking"),
        {{QStringLiteral("QtdEstoque"), TTipoCampo::Inteiro}, {QStringLiteral("QtdCrosDocking"), TTipoCampo::Inteiro}}};

    // A product without main EAN or picking address still matches the
    // match-all patterns.
    TComando qryPesquisar{this, QStringLiteral(
        "select v.cdProduto, v.nmProduto, v.Embalagem, v.Altura, v.Largura, v.Comprimento, v.Volume, v.Peso, "
        "v.Liquido, v.EstoqueMinimo, v.EstoqueMaximo, v.ValidadeMinimaEntrada, v.cdFabricante, v.nmFabricante, "
        "v.cdProdutoControle, v.nmProdutoControle, v.cdEndereco, v.nmEndereco, COALESCE(ean.qtEAN, 1) as qtEAN "
        "from vwProduto v "
        "left join tbProdutoEAN ean on ean.cdProduto = v.cdProduto and ean.Principal = 0 and ean.nmEAN = :pNmEAN "
        "where (v.cdProduto = :pCdProduto or COALESCE(v.nmEAN, '') like :pNmEAN or ean.nmEAN like :pNmEAN) "
        "and v.nmProduto {LIKE} :pNmProduto "
        "and (v.nmEndereco like :pNmEndereco or (v.nmEndereco is null and :pNmEndereco = '%')) "
        "order by v.nmProduto, v.cdProduto"),
        camposProduto()};

    TComando qryListarLotes{this, QStringLiteral(
        "select d.cdProduto, d.cdLote, d.nmLote, d.dtFabricacao, d.dtVencimento, d.qtEspera, d.qtEstoque, "
        "d.qtSegregada, d.qtCrossDocking, d.qtEspera + d.qtEstoque + d.qtSegregada + d.qtCrossDocking as qtTotal "
        "from (select l.cdProduto, l.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento, "
        "  COALESCE((select sum(x.qtLote) from tbEstoqueEspera x where x.cdLote = l.cdLote), 0) as qtEspera, "
        "  COALESCE((select sum(x.qtLote) from tbEstoqueProducao x where x.cdLote = l.cdLote), 0) as qtEstoque, "
        "  COALESCE((select sum(x.qtLote) from tbEstoqueSegregado x where x.cdLote = l.cdLote), 0) as qtSegregada, "
        "  COALESCE((select sum(x.qtLote) from tbEstoqueCrossDocking x where x.cdLote = l.cdLote), 0) as qtCrossDocking "
        "  from tbLote l where l.cdProduto = :pCdProduto) d "
        "order by d.dtVencimento, d.cdLote"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Produto")},
         {QStringLiteral("cdLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("qtEspera"), TTipoCampo::Inteiro, 0, QStringLiteral("Espera")},
         {QStringLiteral("qtEstoque"), TTipoCampo::Inteiro, 0, QStringLiteral("Estoque")},
         {QStringLiteral("qtSegregada"), TTipoCampo::Inteiro, 0, QStringLiteral("Segregado")},
         {QStringLiteral("qtCrossDocking"), TTipoCampo::Inteiro, 0, QStringLiteral("Cross Docking")},
         {QStringLiteral("qtTotal"), TTipoCampo::Inteiro, 0, QStringLiteral("Total")}}};

    // Stored stock, kind-4 reservations and waiting-area stock (under
    // "99999999"), kept apart with UNION ALL so equal rows add up.
    TComando qryListarEnderecos{this, QStringLiteral(
        "select u.cdProduto, l.nmLote as Lote, u.nmEndereco as Localizacao, t.nmEnderecoTipo as Tipo, "
        "sum(u.Quantidade) as Quantidade, sum(u.QtReservada) as QtReservada, "
        "sum(u.Quantidade) - sum(u.QtReservada) as Saldo, l.dtFabricacao, l.dtVencimento, max(u.dtEntrada) as Entrada "
        "from ("
        "  select lp.cdProduto, ep.cdLote, e.nmEndereco, ep.qtLote as Quantidade, 0 as QtReservada, ep.dtEntrada "
        "  from tbEstoqueProducao ep inner join tbLote lp on lp.cdLote = ep.cdLote "
        "  inner join tbEndereco e on e.cdEndereco = ep.cdEndereco "
        "  where lp.cdProduto = :pCod_Prod "
        "  union all "
        "  select lr.cdProduto, r.cdLote, COALESCE(e.nmEndereco, '99999999'), 0, r.qtReservada, NULL "
        "  from tbEstoqueReserva r inner join tbLote lr on lr.cdLote = r.cdLote "
        "  left join tbEndereco e on e.cdEndereco = r.cdEndereco "
        "  where r.cdEstoqueTipo = 4 and lr.cdProduto = :pCod_Prod "
        "  union all "
        "  select le.cdProduto, ee.cdLote, '99999999', ee.qtLote, 0, ee.dtEntrada "
        "  from tbEstoqueEspera ee inner join tbLote le on le.cdLote = ee.cdLote "
        "  where le.cdProduto = :pCod_Prod"
        ") u "
        "inner join tbLote l on l.cdLote = u.cdLote "
        "left join tbEndereco e on e.nmEndereco = u.nmEndereco "
        "left join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo "
        "group by u.cdProduto, l.nmLote, u.nmEndereco, t.nmEnderecoTipo, l.dtFabricacao, l.dtVencimento "
        "order by u.cdProduto, l.dtVencimento, case when max(u.dtEntrada) is null then 1 else 0 end, "
        "max(u.dtEntrada) desc, u.nmEndereco"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Produto")},
         {QStringLiteral("Lote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("Localizacao"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
         {QStringLiteral("Tipo"), TTipoCampo::Texto, 255, QStringLiteral("Tipo")},
         {QStringLiteral("Quantidade"), TTipoCampo::Inteiro, 0, QStringLiteral("Quantidade")},
         {QStringLiteral("QtReservada"), TTipoCampo::Inteiro, 0, QStringLiteral("Reservada")},
         {QStringLiteral("Saldo"), TTipoCampo::Inteiro, 0, QStringLiteral("Saldo")},
         {QStringLiteral("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("Entrada"), TTipoCampo::DataHora, 0, QStringLiteral("Entrada"), QStringLiteral("dd/mm/yyyy hh:nn")}}};

    // Production stock of a product at one address.
    TComando qryPegarEstoqueProduto{this, QStringLiteral(
        "select COALESCE(sum(ep.qtLote), 0) as qtLote from tbEstoqueProducao ep "
        "inner join tbLote l on l.cdLote = ep.cdLote "
        "where l.cdProduto = :pCdProduto and ep.cdEndereco = :pCdEndereco"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};

    // Another product holding a picking address.
    TComando qryPegarProdutoEndereco{this, QStringLiteral(
        "select cdProduto, nmProduto from tbProduto "
        "where cdEndereco = :pCdEndereco and cdProduto <> :pCdProduto order by cdProduto"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro}, {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255}}};

    TComando qrySalvar{this, QStringLiteral(
        "update tbProduto set Embalagem = :pEmbalagem, Altura = :pAltura, Largura = :pLargura, "
        "Comprimento = :pComprimento, Volume = :pVolume, Peso = :pPeso, Liquido = :pLiquido, "
        "EstoqueMinimo = :pEstoqueMinimo, EstoqueMaximo = :pEstoqueMaximo, "
        "ValidadeMinimaEntrada = :pValidadeMinimaEntrada, ValidadeMinimaSaida = :pValidadeMinimaSaida, "
        "cdEndereco = :pCdEndereco, cdProdutoControle = :pCdProdutoControle "
        "where cdProduto = :pCdProduto "
        // Only while the row is still as it was read: a change made by
        // another terminal in between is never overwritten.
        "and Embalagem = :oEmbalagem and Altura = :oAltura and Largura = :oLargura "
        "and Comprimento = :oComprimento and Peso = :oPeso and Liquido = :oLiquido "
        "and EstoqueMinimo = :oEstoqueMinimo and EstoqueMaximo = :oEstoqueMaximo "
        "and ValidadeMinimaEntrada = :oValidadeMinimaEntrada and ValidadeMinimaSaida = :oValidadeMinimaSaida "
        "and COALESCE(cdEndereco, 0) = :oCdEndereco and COALESCE(cdProdutoControle, 0) = :oCdProdutoControle")};

private:
    static QList<TCampoDef> camposProduto();
    // The columns of vwProduto v that a scan reads, without qtEAN.
    static QString colunasProduto();
};

class TFabricante
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// A product with its logistic data, picking address and stock figures.
class TProduto
{
public:
    TProduto();
    ~TProduto();

    qint64 Codigo() const { return FCodigo; }
    void setCodigo(qint64 v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    int Embalagem() const { return FEmbalagem; }
    void setEmbalagem(int v) { FEmbalagem = v; }
    int Altura() const { return FAltura; }
    void setAltura(int v) { FAltura = v; }
    int Largura() const { return FLargura; }
    void setLargura(int v) { FLargura = v; }
    int Comprimento() const { return FComprimento; }
    void setComprimento(int v) { FComprimento = v; }
    qint64 Volume() const { return FVolume; }
    void setVolume(qint64 v) { FVolume = v; }
    int Peso() const { return FPeso; }
    void setPeso(int v) { FPeso = v; }
    bool Liquido() const { return FLiquido; }
    void setLiquido(bool v) { FLiquido = v; }
    int EstoqueMinimo() const { return FEstoqueMinimo; }
    void setEstoqueMinimo(int v) { FEstoqueMinimo = v; }
    int EstoqueMaximo() const { return FEstoqueMaximo; }
    void setEstoqueMaximo(int v) { FEstoqueMaximo = v; }
    int QtdEstoque() const { return FQtdEstoque; }
    void setQtdEstoque(int v) { FQtdEstoque = v; }
    int QtdCrosDocking() const { return FQtdCrossDocking; }
    void setQtdCrosDocking(int v) { FQtdCrossDocking = v; }
    int QtdEstoqueGeral() const { return FQtdEstoque + FQtdCrossDocking; }
    int ValidadeMinimaEntrada() const { return FValidadeMinimaEntrada; }
    void setValidadeMinimaEntrada(int v) { FValidadeMinimaEntrada = v; }
    int ValidadeMinimaSaida() const { return FValidadeMinimaSaida; }
    void setValidadeMinimaSaida(int v) { FValidadeMinimaSaida = v; }
    const QDateTime &DataValidadeMinimaEntrada() const { return FDataValidadeMinimaEntrada; }
    void setDataValidadeMinimaEntrada(const QDateTime &v) { FDataValidadeMinimaEntrada = v; }
    const QDateTime &DataValidadeMinimaSaida() const { return FDataValidadeMinimaSaida; }
    void setDataValidadeMinimaSaida(const QDateTime &v) { FDataValidadeMinimaSaida = v; }
    TFabricante &Fabricante() { return *FFabricante; }
    const TFabricante &Fabricante() const { return *FFabricante; }
    TProdutoControle &Controle() { return *FControle; }
    const TProdutoControle &Controle() const { return *FControle; }
    const QString &EAN() const { return FEAN; }
    void setEAN(const QString &v) { FEAN = v; }
    int QtdEAN() const { return FQtdEAN; }
    void setQtdEAN(int v) { FQtdEAN = v; }
    bool SNGPC() const { return FSNGPC; }
    void setSNGPC(bool v) { FSNGPC = v; }

    // The picking address; 0 / nullptr for none. Read on first use.
    int CodigoEndereco() const { return FCodigoEndereco; }
    // Drops a loaded object of another code.
    void setCodigoEndereco(int v);
    TEndereco *Endereco();
    // Releases the previous object and takes the new one's code.
    void setEndereco(std::unique_ptr<TEndereco> v);
    // The picking address as it was when the product was read.
    int CodigoEnderecoAntigo() const { return FCodigoEnderecoAntigo; }
    void setCodigoEnderecoAntigo(int v);
    TEndereco *PegarEnderecoAntigo();
    void setEnderecoAntigo(std::unique_ptr<TEndereco> v);

    // Resolves a scanned product code or EAN. Fails with "Produto não encontrado!".
    static std::unique_ptr<TProduto> PegarProduto(const QString &pCodigo);
    // The product whose EAN is the GTIN (leading zeros ignored), never one
    // whose code it reads as; QtdEAN is that EAN's pack quantity. Fails with
    // "Produto não encontrado!" and the GTIN.
    static std::unique_ptr<TProduto> PegarProdutoGTIN(const QString &pGTIN);
    // The product with its stock figures, for the product screen.
    static std::unique_ptr<TProduto> PegarCadastro(const QString &pCodigo);
    // The code the scanned text resolves to, or 0.
    static qint64 ProductFound(const QString &pCodigo);
    static TDataPacket Pesquisar(const QString &pCodigo, const QString &pNome, const QString &pEndereco);
    static TDataPacket ListarLotes(qint64 pCodigo);
    static TDataPacket ListarEnderecos(qint64 pCodigo);

    void Validar();
    // Validates and saves the logistic data with its history row. Refused
    // with MsgAlteradoPorOutro when another terminal changed the product
    // since it was read.
    void Salvar(THistorico &pHistorico);

    // Largest height, width or length (cm) the screen and the columns take.
    static constexpr int MaxDimensao = 99999;
    static inline const QString MsgAlteradoPorOutro = QStringLiteral(
        "O produto foi alterado por outro usuário enquanto era editado.\r\n"
        "Os dados atuais foram carregados; confira e salve novamente.");

private:
    void LerLinha(const TDataPacket &p, int linha);
    // Another product holding the address: code and name, or code 0.
    static std::pair<qint64, QString> DonoDoEndereco(int pCodigoEndereco, qint64 pCodigoProduto);

    qint64 FCodigo = 0;
    QString FNome;
    int FEmbalagem = 0;
    int FAltura = 0;
    int FLargura = 0;
    int FComprimento = 0;
    qint64 FVolume = 0;
    int FPeso = 0;
    bool FLiquido = false;
    int FEstoqueMinimo = 0;
    int FEstoqueMaximo = 0;
    int FQtdEstoque = 0;
    int FQtdCrossDocking = 0;
    int FValidadeMinimaEntrada = 0;
    int FValidadeMinimaSaida = 0;
    QDateTime FDataValidadeMinimaEntrada;
    QDateTime FDataValidadeMinimaSaida;
    std::unique_ptr<TFabricante> FFabricante;
    std::unique_ptr<TProdutoControle> FControle;
    int FCodigoEndereco = 0;
    std::unique_ptr<TEndereco> FEndereco;
    int FCodigoEnderecoAntigo = 0;
    std::unique_ptr<TEndereco> FEnderecoAntigo;
    QString FEAN;
    int FQtdEAN = 1;
    bool FSNGPC = false;
    // The saved columns as read, for the guarded save.
    QList<qint64> FLido;
};
