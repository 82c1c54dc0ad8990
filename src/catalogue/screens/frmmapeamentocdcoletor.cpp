/*
 * Shows how full the distribution centre is in two panels, Picking and Pallet. Each panel has a
 * large address count, an occupied bar with its percentage, and a stock figure beside a small
 * drawing. CriarPainel builds one panel and returns its widgets, which the constructor copies to
 * the public fields. Carregar then reads TEndereco::MapeamentoCD once and routes each row by its
 * CdEnderecoTipo to the matching panel. A loading failure is shown, and the panels keep their
 * zeros.
 */
#include "frmmapeamentocdcoletor.h"

#include "endereco.h"
#include "erros.h"
#include "formatacao.h"
#include "memtable.h"
#include "mensagens.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// A small drawing of the area: shelves for picking, stacked pallets otherwise.
QPixmap Desenho(bool picking)
{
    // A 56×40 transparent canvas; the label that shows it scales it to its own size.
    QPixmap imagem(56, 40);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    if (picking) {
        // Three shelf lines at y 8, 20 and 32 between two uprights at x 4 and 52.
        for (int y = 8; y <= 32; y += 12)
            p.drawLine(4, y, 52, y);
        p.drawLine(4, 4, 4, 38);
        p.drawLine(52, 4, 52, 38);
        p.setBrush(QColor(70, 130, 180));
        // Four boxes at x 8, 18, 28 and 38, each 7 wide, spanning y 11 to 19 just above the middle
        // shelf line.
        for (int x = 8; x < 48; x += 10)
            p.drawRect(x, 11, 7, 8);
    } else {
        // Pallet drawing: a brown base from y 32 to 37 under two loads of 18×23 side by side.
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(4, 32, 48, 5);
        p.setBrush(QColor(200, 170, 120));
        p.drawRect(8, 8, 18, 23);
        p.drawRect(30, 8, 18, 23);
    }
    return imagem;
}
} // namespace

TFrmMapeamentoCDColetor::TFrmMapeamentoCDColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmMapeamentoCDColetor"));
    setWindowTitle(QStringLiteral("Mapeamento CD"));
    CdsMapeamento = new TMemTable(this);

    // Picking gets a light blue panel with a gray bar, and Pallet a light yellow panel with a dark
    // red bar.
    const TPainel picking = CriarPainel(QStringLiteral("Picking"), QColor(217, 242, 255), Qt::gray, true);
    PnlPicking = picking.painel;
    LblEndPicking = picking.enderecos;
    PgbPicking = picking.barra;
    LblPercPicking = picking.percentual;
    LblEstPicking = picking.estoque;
    const TPainel pallet = CriarPainel(QStringLiteral("Pallet"), QColor(255, 255, 225), QColor(128, 0, 0), false);
    PnlPallet = pallet.painel;
    LblEndPallet = pallet.enderecos;
    PgbPallet = pallet.barra;
    LblPercPallet = pallet.percentual;
    LblEstPallet = pallet.estoque;
    PnlPicking->setObjectName(QStringLiteral("PnlPicking"));
    PnlPallet->setObjectName(QStringLiteral("PnlPallet"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PnlPicking);
    layout->addWidget(PnlPallet);

    // The only load; the figures are not refreshed while the screen stays open.
    Carregar();
}

TFrmMapeamentoCDColetor::TPainel TFrmMapeamentoCDColetor::CriarPainel(const QString &titulo, const QColor &fundo,
                                                                       const QColor &barra, bool picking)
{
    // Value-initialised so every pointer starts null before the widgets are made.
    TPainel p{};
    p.painel = new QFrame(this);
    p.painel->setFrameShape(QFrame::StyledPanel);
    p.painel->setAutoFillBackground(true);
    QPalette cores = p.painel->palette();
    cores.setColor(QPalette::Window, fundo);
    p.painel->setPalette(cores);

    auto *lblTitulo = new QLabel(titulo, p.painel);
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);

    // The starting texts "0", "0%" and "0" stay when no row of that type comes back.
    p.enderecos = new QLabel(QStringLiteral("0"), p.painel);
    QFont grande = p.enderecos->font();
    grande.setPixelSize(32);
    p.enderecos->setFont(grande);
    p.enderecos->setAlignment(Qt::AlignCenter);

    auto *lblOcupados = new QLabel(QStringLiteral("Ocupados"), p.painel);
    p.barra = new QProgressBar(p.painel);
    p.barra->setRange(0, 100);
    p.barra->setValue(0);
    p.barra->setTextVisible(false);
    p.barra->setMaximumHeight(14);
    // The chunk colour comes from the bar colour as #rrggbb, e.g. Qt::gray gives #a0a0a4.
    p.barra->setStyleSheet(QStringLiteral("QProgressBar { background: white; border: 1px solid #999; } "
                                          "QProgressBar::chunk { background: %1; }")
                               .arg(barra.name()));
    p.percentual = new QLabel(QStringLiteral("0%"), p.painel);

    // The stock side, set off by a bevel.
    auto *lado = new QFrame(p.painel);
    lado->setFrameShape(QFrame::Box);
    lado->setFrameShadow(QFrame::Sunken);
    auto *lblEstoque = new QLabel(QStringLiteral("Estoque"), lado);
    p.estoque = new QLabel(QStringLiteral("0"), lado);
    QFont estoque = p.estoque->font();
    estoque.setPixelSize(16);
    estoque.setBold(true);
    p.estoque->setFont(estoque);
    p.estoque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *figura = new QLabel(lado);
    figura->setPixmap(Desenho(picking));
    figura->setScaledContents(true);
    figura->setMinimumSize(40, 28);
    auto *ladoLayout = new QVBoxLayout(lado);
    ladoLayout->setContentsMargins(4, 2, 4, 2);
    ladoLayout->addWidget(lblEstoque);
    ladoLayout->addWidget(p.estoque);
    ladoLayout->addWidget(figura, 1);

    auto *grade = new QGridLayout(p.painel);
    grade->setContentsMargins(4, 2, 4, 4);
    grade->addWidget(lblTitulo, 0, 0, 1, 2);
    grade->addWidget(p.enderecos, 1, 0, 1, 2);
    grade->addWidget(lblOcupados, 2, 0, 1, 2);
    grade->addWidget(p.barra, 3, 0);
    grade->addWidget(p.percentual, 3, 1);
    // The stock side spans all four rows in column 2, while column 0 takes the spare width.
    grade->addWidget(lado, 0, 2, 4, 1);
    grade->setColumnStretch(0, 1);
    return p;
}

void TFrmMapeamentoCDColetor::Carregar()
{
    try {
        // Replaces any previous rows with the packet just read; an exception here goes straight to
        // the catch below.
        CdsMapeamento->carregar(TEndereco::MapeamentoCD());
        for (CdsMapeamento->first(); !CdsMapeamento->eof(); CdsMapeamento->next()) {
            const QString tipo = CdsMapeamento->asString(u"CdEnderecoTipo");
            QLabel *enderecos = nullptr, *percentual = nullptr, *estoque = nullptr;
            QProgressBar *barra = nullptr;
            // Types arrive as text: "1" is picking, "2" is pallet, and any other row is skipped.
            if (tipo == QLatin1String("1")) {
                enderecos = LblEndPicking, barra = PgbPicking, percentual = LblPercPicking, estoque = LblEstPicking;
            } else if (tipo == QLatin1String("2")) {
                enderecos = LblEndPallet, barra = PgbPallet, percentual = LblPercPallet, estoque = LblEstPallet;
            } else {
                continue;
            }
            // The same whole number drives the bar and the label, e.g. 37 sets the bar to 37 and
            // shows "37%".
            const qlonglong perc = CdsMapeamento->asInteger(u"PercUsage");
            enderecos->setText(QString::number(CdsMapeamento->asInteger(u"TotEnd")));
            barra->setValue(static_cast<int>(perc));
            percentual->setText(QString::number(perc) + QLatin1Char('%'));
            estoque->setText(FormatarValor(CdsMapeamento->asInteger(u"Estoque"), TTipoCampo::Inteiro,
                                           QStringLiteral("###,###,##0")));
        }
    } catch (const EColetor &e) {
        // Panels already filled by earlier rows keep their values; the others stay at zero.
        MostrarErro(e.mensagem());
    }
}
