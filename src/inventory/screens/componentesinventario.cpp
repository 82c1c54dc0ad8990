/*
 * Shared builders and checks for the inventory screens' pages. The layout helpers create the page
 * set, the list page, the counting fields and the screen layout. The show helpers then switch
 * which tabs, list number and key line are visible as a list opens or closes. The lookup helpers
 * work on TMemTable rows: they find a list by number, keep the number field and the current row in
 * step, gather lot names, and refuse a scan with EColetor. Address masks are read once through
 * TMascarasEndereco::Ler and applied per address type.
 */
#include "componentesinventario.h"

#include "erros.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "parametro.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ComponentesInventario {

QLabel *CriarNumeroAba(QTabWidget *paginas, const QString &nome)
{
    auto *numero = new QLabel(paginas);
    numero->setObjectName(nome);
    QFont negrito = numero->font();
    negrito.setBold(true);
    numero->setFont(negrito);
    // The corner widget is parented to the page set, so it sits at the tabs' top right and is
    // deleted with them; MostrarNumeroAberto fills and shows it.
    paginas->setCornerWidget(numero, Qt::TopRightCorner);
    numero->hide();
    return numero;
}

bool LocalizarNumero(QLineEdit *campo, TMemTable *lista, const QString &coluna, const QString &nome)
{
    // Spaces around a scanned or typed number are dropped before the search, so " 15 " finds list
    // 15.
    const QString digitado = campo->text().trimmed();
    if (digitado.isEmpty())
        return false;
    bool numero = false;
    const qlonglong codigo = digitado.toLongLong(&numero);
    // The match is on the whole integer through locate, not a prefix: text such as "12a" fails
    // toLongLong and gets the same refusal as a number no row has.
    if (!numero || !lista->locate(coluna, codigo))
        RecusarCampo(campo, nome + QLatin1Char(' ') + digitado + QStringLiteral(" não encontrado!"));
    // An empty field is the only case that returns false here.
    return true;
}

QTabWidget *CriarPaginas(QWidget *pai, const QString &nome)
{
    auto *paginas = new QTabWidget(pai);
    paginas->setObjectName(nome);
    // With no focus the page set never takes Enter or scanner keystrokes away from the field being
    // filled.
    paginas->setFocusPolicy(Qt::NoFocus);
    return paginas;
}

void MontarTela(QWidget *tela, QTabWidget *paginas, QLabel *teclas)
{
    auto *layout = new QVBoxLayout(tela);
    layout->setContentsMargins(2, 1, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(paginas);
    layout->addWidget(teclas);
}

void MostrarPaginas(QTabWidget *paginas, bool aberta)
{
    // Tab indices are fixed: 0 is the list page, 1 the counting page, 2 the items page, so pages
    // must be added in that order.
    paginas->setTabVisible(0, !aberta);
    paginas->setTabVisible(1, aberta);
    paginas->setTabVisible(2, aberta);
    // Opening a list lands on the counting page; closing returns to the list page, the only one
    // left visible.
    paginas->setCurrentIndex(aberta ? 1 : 0);
}

void MostrarNumeroAberto(QLabel *numero, QLabel *teclas, bool aberta, int codigo)
{
    // When no list is open the text is emptied as well as hidden, so a stale number never shows on
    // the next open.
    numero->setText(aberta ? QStringLiteral("Nr.: ") + QString::number(codigo) : QString());
    numero->setVisible(aberta);
    teclas->setVisible(aberta);
}

TMascarasEndereco TMascarasEndereco::Ler()
{
    // Both parameters are read anew on each call; callers keep the result rather than reading it
    // per address.
    return {TParametro::PegarParametro(QStringLiteral("endMascaraPallet")),
            TParametro::PegarParametro(QStringLiteral("endMascaraPicking"))};
}

QString TMascarasEndereco::DoTipo(const QString &endereco, const QString &tipo) const
{
    // The type is compared case-insensitively through EhPicking; any other type, including an
    // empty one, gets the pallet mask.
    return ApplyMask(endereco, EhPicking(tipo) ? Picking : Pallet);
}

int SegmentosConclusao(const TMemRow &linha)
{
    const double reg = linha.asFloat(u"TReg");
    // The ratio is capped at 100 and a row with TReg of 0 or less counts as 0 %. For example TReg
    // 40 and TCompl 13 give 32.5 %, truncated below to 3 segments.
    const double perc = reg > 0 ? std::min(100.0, linha.asFloat(u"TCompl") / reg * 100.0) : 0.0;
    // Integer division of the truncated percentage: 99 % gives 9 segments, and only a full 100 %
    // gives 10.
    return static_cast<int>(perc) / 10;
}

void AdicionarBarraConclusao(TMemTable *lista)
{
    // A row of square segments.
    lista->adicionarCampoCalculado({QStringLiteral("Perc"), TTipoCampo::Texto, 10, QStringLiteral("%Conclusão")},
                                   [](const TMemRow &l) -> QVariant {
                                       // Builds a string of that many U+25A0 squares; 0 segments
                                       // yields an empty cell.
                                       return QString(SegmentosConclusao(l), QChar(0x25A0));
                                   });
}

void MontarPaginaLista(QWidget *pagina, const QString &rotulo, QLineEdit *numero, QTableView *grade)
{
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(2, 2, 2, 2);
    g->addWidget(Rotulo(rotulo, numero, pagina), 0, 0);
    g->addWidget(numero, 0, 1);
    g->addWidget(grade, 1, 0, 1, 2);
    // Only the grid row stretches, keeping the number field at its natural height.
    g->setRowStretch(1, 1);
}

void AcompanharNumero(QLineEdit *campo, TMemTable *lista, const QString &coluna)
{
    // The first row whose column text starts with the typed text wins. Empty text matches row 0,
    // since every string starts with an empty one.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [lista, coluna](const QString &texto) {
        const QString digitado = texto.trimmed();
        for (int i = 0; i < lista->recordCount(); ++i) {
            if (lista->value(i, coluna).toString().startsWith(digitado)) {
                lista->setRecNo(i);
                return;
            }
        }
    });
    QObject::connect(lista, &TMemTable::registroAtualAlterado, campo, [campo, lista, coluna] {
        // The focus check keeps a row change from overwriting what the operator is typing; an
        // empty table leaves the field as it is.
        if (!campo->hasFocus() && !lista->isEmpty())
            campo->setText(lista->asString(coluna));
    });
}

QTabWidget *CriarPaginasNaPagina(QWidget *pagina, const QString &nome)
{
    QTabWidget *paginas = CriarPaginas(pagina, nome);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(paginas);
    return paginas;
}

void CriarCamposContagem(QWidget *pagina, const TCamposContagem &c, const QString &nomeCodigo1,
                         const QString &nomeCodigo2, const std::function<void()> &criarLote)
{
    // TCamposContagem holds references, so each assignment through the const struct writes
    // straight into the screen's own member pointers.
    c.Codigo1 = CampoNomeado(pagina, nomeCodigo1);
    c.Codigo2 = CampoNomeado(pagina, nomeCodigo2);
    Maiusculas(c.Codigo2);
    // The lot control is made by the caller between the second code and the dates, so it falls in
    // that place in creation order.
    criarLote();
    c.DtFabricacao = CampoNomeado(pagina, QStringLiteral("EdtDtFabricacao"));
    c.DtVencimento = CampoNomeado(pagina, QStringLiteral("EdtDtVencimento"));
    c.Quantidade = CampoNomeado(pagina, QStringLiteral("EdtQuantidade"));
    c.Quantidade->setAlignment(Qt::AlignRight);
    QFont negrito = c.Quantidade->font();
    negrito.setBold(true);
    c.Quantidade->setFont(negrito);
    c.Inserir = Botao(QStringLiteral("Inserir"), pagina, QStringLiteral("btnInserir"));
    c.lblCodigo1 = Rotulo(QStringLiteral("Endereço:"), c.Codigo1, pagina);
    c.lblCodigo1->setObjectName(QStringLiteral("lblCodigo1"));
    c.lblCodigo2 = Rotulo(QStringLiteral("Produto:"), c.Codigo2, pagina);
    c.lblCodigo2->setObjectName(QStringLiteral("lblCodigo2"));
    c.lblDescricao = new QLabel(pagina);
    c.lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    // The description reuses the quantity's bold font.
    c.lblDescricao->setFont(negrito);
    c.lblDescricao->setWordWrap(true);
    // A minimum width of 1 lets the wrapping label shrink below its text's width instead of
    // pushing the layout wider.
    c.lblDescricao->setMinimumWidth(1);
}

QStringList Lotes(TMemTable *tabela, bool semRepetir)
{
    QStringList lotes;
    for (int i = 0; i < tabela->recordCount(); ++i) {
        const QString lote = tabela->value(i, u"NmLote").toString();
        // Blank lots are always skipped; with semRepetir a lot already gathered is skipped too,
        // keeping first-seen order.
        if (!lote.isEmpty() && !(semRepetir && lotes.contains(lote)))
            lotes.append(lote);
    }
    return lotes;
}

void RecusarForaDoPicking(TMemTable *endereco, TMemTable *produto, const QString &localizacao,
                          const QString &mensagem)
{
    // Reads the current row of each table, so both lookups must be positioned on the address and
    // product in question; a non-picking address never throws.
    if (EhPicking(endereco->asString(u"NmEnderecoTipo")) && produto->asString(u"Localizacao") != localizacao)
        throw EColetor(mensagem);
}

bool AdicionarEnderecoNaoListado()
{
    // Any reply other than TResposta::Nao counts as consent to add the address.
    return TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                       QStringLiteral("Endereço não listado!\rDeseja adicionar o Endereço para este produto?"),
                                       TIcone::Pergunta, TBotoes::SimNao)
        != TResposta::Nao;
}

TLeituraProduto LerProdutoNumerico(const QString &texto, const QString &mensagem)
{
    TLeituraProduto lido = LerLeituraProduto(texto);
    bool numero = false;
    // The converted value is discarded: only whether the code parses as a 64-bit integer matters,
    // so "12345" passes and "AB12" throws.
    lido.Codigo.toLongLong(&numero);
    if (!numero)
        throw EColetor(mensagem);
    return lido;
}

} // namespace ComponentesInventario
