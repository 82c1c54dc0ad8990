/*
 * Builds the widgets and small helpers the picking screens share: labels, buttons, quantity grids,
 * tabs, lot grids and overlay panels. It also has readers for requested quantities, counts and
 * scans. TTeclasItem turns the item page's keys into calls of the screen's own virtual actions,
 * each wrapped in ComErro. LotesDoItem turns a lot table into the lines a screen records.
 */
#include "campos.h"

#include "erros.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QLabel *TextoSeparacao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QPushButton *BotaoSeparacao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QLabel *PainelEndereco(QWidget *pai, const QString &nome, int aumentoFonte)
{
    // Empty until the screen writes the address into it.
    QLabel *p = TextoSeparacao(pai, nome);
    p->setAlignment(Qt::AlignCenter);
    p->setFrameShape(QFrame::Panel);
    QFont f = p->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + aumentoFonte);
    p->setFont(f);
    return p;
}

QGridLayout *GradeQuantidades(QWidget *pai, QLineEdit *solicitada, QLineEdit *unidade, QLineEdit *separada)
{
    auto *q = new QGridLayout;
    q->setHorizontalSpacing(2);
    q->setVerticalSpacing(1);
    q->addWidget(Rotulo(QStringLiteral("Solicitada"), solicitada, pai), 0, 0);
    q->addWidget(Rotulo(QStringLiteral("Un"), unidade, pai), 0, 1);
    q->addWidget(Rotulo(QStringLiteral("Separada"), separada, pai), 0, 2);
    q->addWidget(solicitada, 1, 0);
    q->addWidget(unidade, 1, 1);
    q->addWidget(separada, 1, 2);
    for (QLineEdit *e : {solicitada, unidade, separada})
        e->setMinimumWidth(30);
    return q;
}

QTabWidget *AbasSeparacao(QWidget *tela)
{
    auto *abas = new QTabWidget(tela);
    abas->setObjectName(QStringLiteral("PgcPrincipal"));
    abas->setFocusPolicy(Qt::NoFocus);
    abas->tabBar()->setEnabled(false);
    auto *layout = new QVBoxLayout(tela);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(abas);
    return abas;
}

QTableView *GradeLotesItem(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setFocusPolicy(Qt::ClickFocus);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(17);
    g->setMaximumHeight(62);
    return g;
}

void MostrarSolicitada(const QString &qtSolicitada, QLineEdit *quantidade, QLineEdit *unidade)
{
    // "12 Cx(6)" gives "12" for the quantity and "Cx(6)" for the unit; with no space, the unit is
    // left empty.
    quantidade->setText(qtSolicitada.section(QLatin1Char(' '), 0, 0));
    unidade->setText(qtSolicitada.section(QLatin1Char(' '), 1));
}

QString PerguntaCorte(qint64 unidades, QChar fim)
{
    return QStringLiteral("Deseja efetivar o corte de  ") + QString::number(unidades) + QStringLiteral(" Unidades") + fim;
}

bool ConfirmarReinicioVolume()
{
    return TMensagens::atual().mostrar(QStringLiteral("Cancelar Separação/Conferência"),
                                       QStringLiteral("Deseja reinciar o Volume?"), TIcone::Aviso, TBotoes::SimNao)
           == TResposta::Sim;
}

void AbrirDepois(QObject *tela, std::function<void()> abrir, std::function<void()> limpar)
{
    // With tela as the context, the call is dropped if the screen is destroyed before the event
    // loop runs it; the delay of 0 lets the current focus change finish first.
    QTimer::singleShot(0, tela, [abrir = std::move(abrir), limpar = std::move(limpar)] {
        // limpar runs before the error goes on to ComErro, so the screen is back at the start when
        // the failure is shown.
        ComErro([&] {
            try {
                abrir();
            } catch (const EColetor &) {
                limpar();
                throw;
            }
        });
    });
}

// Example without contados: 10 units over lots with Qtde 6, 8 and 5 give 6, 4 and 0; every line is
// listed, even one with 0.
QList<TLoteDoItem> LotesDoItem(const TMemTable &lotes, qint64 unidades, bool contados)
{
    QList<TLoteDoItem> r;
    qint64 resto = unidades;
    for (int i = 0; i < lotes.recordCount(); ++i) {
        const TMemRow l = lotes.linha(i);
        qint64 qtd;
        if (contados) {
            // The counted figure is taken as it stands, and unidades is not used.
            qtd = l.asInteger(u"QtdSep");
        } else {
            qtd = std::min(resto, l.asInteger(u"Qtde"));
            resto -= qtd;
        }
        r.append({static_cast<int>(l.asInteger(u"CdLote")), static_cast<int>(l.asInteger(u"CdEstoqueTipo")),
                  static_cast<int>(l.asInteger(u"CdEndereco")), qtd});
    }
    return r;
}

void MostrarSoPagina(QTabWidget *abas, QWidget *pagina)
{
    // The other pages stay in the widget; only their tabs are hidden.
    for (int i = 0; i < abas->count(); ++i)
        abas->setTabVisible(i, abas->widget(i) == pagina);
    abas->setCurrentWidget(pagina);
}

QHBoxLayout *LinhaTeclas(const QList<QLabel *> &rotulos)
{
    auto *linha = new QHBoxLayout;
    linha->setSpacing(3);
    for (QLabel *l : rotulos) {
        QFont f = l->font();
        // Two points smaller but never below 6: 10 becomes 8, and 7 becomes 6.
        f.setPointSize(std::max(6, f.pointSize() - 2));
        l->setFont(f);
        linha->addWidget(l);
    }
    linha->addStretch(1);
    return linha;
}

bool TTeclasItem::TeclaDoItem(QWidget *campo, const QKeyEvent *tecla, const QLineEdit *codBarra,
                              const QLineEdit *quantidade)
{
    // A function key is reported as handled even when its action fails, since ComErro shows the
    // failure instead of passing it on.
    switch (tecla->key()) {
    case Qt::Key_F3: ComErro([this] { TeclaF3(); }); return true;
    case Qt::Key_F4: ComErro([this] { TeclaF4(); }); return true;
    case Qt::Key_F6: ComErro([this] { TeclaF6(); }); return true;
    case Qt::Key_F7: ComErro([this] { TeclaF7(); }); return true;
    case Qt::Key_F9: ComErro([this] { TeclaF9(); }); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (campo == codBarra) {
            ComErro([this] { Escanear(false); });
            return true;
        }
        // Enter in a read-only quantity field, or in any other field, is left to the screen's own
        // handling.
        if (campo == quantidade && !quantidade->isReadOnly()) {
            ComErro([this] { Escanear(true); });
            return true;
        }
        return false;
    default:
        return false;
    }
}

QFrame *PainelSobreposto(QWidget *tela, const QString &nome)
{
    auto *p = new QFrame(tela);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    // The layout is created with the panel as its parent, so it becomes the panel's layout;
    // CriarPainelCorte reads it back through layout().
    new QVBoxLayout(p);
    p->hide();
    return p;
}

TPainelCorte CriarPainelCorte(QWidget *tela, const QString &nomeSim, const QString &nomeNao,
                              const QList<QLabel *> &extras)
{
    TPainelCorte c;
    c.Painel = PainelSobreposto(tela, QStringLiteral("PanelF4"));
    auto *titulo = TextoSeparacao(c.Painel, QStringLiteral("LblTituloCorte"), QStringLiteral("Confirmação de Corte"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    c.LblCorte = TextoSeparacao(c.Painel, QStringLiteral("LblCorte"));
    c.LblCorte->setWordWrap(true);
    c.Sim = BotaoSeparacao(c.Painel, nomeSim, QStringLiteral("Sim"));
    c.Nao = BotaoSeparacao(c.Painel, nomeNao, QStringLiteral("Não"));
    auto *v = static_cast<QVBoxLayout *>(c.Painel->layout());
    v->addWidget(titulo);
    v->addWidget(c.LblCorte);
    for (QLabel *l : extras) {
        // Each extra label is moved into the panel, whatever its earlier parent.
        l->setParent(c.Painel);
        v->addWidget(l);
    }
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(c.Sim);
    botoes->addWidget(c.Nao);
    v->addLayout(botoes);
    return c;
}

void MostrarSobreposto(QWidget *tela, QWidget *painel, int topo)
{
    // Sized before the geometry is set, so the height follows the content.
    painel->adjustSize();
    // A screen 200 wide gets a panel 190 wide at x 5; a screen 400 wide gets one 250 wide at x 75.
    const int largura = std::min(tela->width() - 10, 250);
    painel->setGeometry((tela->width() - largura) / 2, topo, largura, painel->sizeHint().height());
    painel->show();
    painel->raise();
}

qint64 ContagemDoCampo(const QLineEdit *campo)
{
    // value_or turns an unreadable count into -1, which callers must tell apart from a count of 0.
    return LerQuantidade(campo->text()).value_or(-1);
}

qint64 NumeroSolicitado(const QString &qtSolicitada)
{
    // The text before the first space: "12 Cx(6)" gives 12, and a text that isn't a number gives
    // 0.
    return qtSolicitada.section(QLatin1Char(' '), 0, 0).toLongLong();
}

bool LidoEhProduto(const QString &lido, qint64 cdProduto, std::optional<TLeituraGS1> *etiqueta)
{
    try {
        TLeituraProduto leitura = LerLeituraProduto(lido);
        // A label that already named the product is used as read; otherwise the whole scan is
        // looked up as a product code.
        const auto produto = leitura.Produto ? std::move(leitura.Produto) : TProduto::PegarProduto(lido);
        if (etiqueta)
            *etiqueta = leitura.GS1;
        return produto && produto->Codigo() == cdProduto;
    } catch (const EBancoDados &) {
        // A database that fails is never taken for a wrong product.
        throw;
    } catch (const EColetor &) {
        // Any other reading error only means the scan is not this product.
        return false;
    }
}
