/*
 * Builds the search dialog in code and wires its parts together. The criterion combo names the
 * text label, and the button runs ExecutarPesquisa. A TGridModel bound to the grid shows
 * cdsPesquisar and keeps the grid's current row equal to the table's recNo. An application-wide
 * event filter, limited to keys inside this dialog, turns Enter into choosing a row or moving to
 * the next control, and ESC into Cancel. Subclasses call DefinirCriterios and DefinirColunas in
 * their constructors and fill cdsPesquisar in ExecutarPesquisa.
 */
#include "frmpadraopesquisarcoletor.h"

#include "erros.h"
#include "mensagens.h"

#include "memtable.h"
#include "parametro.h"
#include "utiltela.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

TfrmPadraoPesquisarColetor::TfrmPadraoPesquisarColetor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPadraoPesquisarColetor"));
    setWindowTitle(QStringLiteral("Form Padrão Pesquisar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(250, 300);

    lblPesquisarPor = new QLabel(QStringLiteral("Pesquisar por"), this);
    lblPesquisarPor->setObjectName(QStringLiteral("lblPesquisarPor"));
    cbbPesquisar = new QComboBox(this);
    cbbPesquisar->setObjectName(QStringLiteral("cbbPesquisar"));
    lblPesquisar = new QLabel(this);
    lblPesquisar->setObjectName(QStringLiteral("lblPesquisar"));
    edtPesquisar = new QLineEdit(this);
    edtPesquisar->setObjectName(QStringLiteral("edtPesquisar"));
    lblPesquisar->setBuddy(edtPesquisar);
    btnPesquisar = new QPushButton(this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar"));

    cdsPesquisar = new TMemTable(this);
    cdsPesquisar->setObjectName(QStringLiteral("cdsPesquisar"));
    dbgPesquisar = new QTableView(this);
    dbgPesquisar->setObjectName(QStringLiteral("dbgPesquisar"));
    dbgPesquisar->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPesquisar->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPesquisar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPesquisar->setShowGrid(true);
    dbgPesquisar->verticalHeader()->setVisible(true);  // the row indicator
    dbgPesquisar->horizontalHeader()->setSectionsClickable(true);
    dbgPesquisar->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The model is built after cdsPesquisar exists. vincular sets it on the grid, applies the
    // column widths and keeps the grid's current row in step with cdsPesquisar's recNo, so the row
    // the user picks is the record the caller reads.
    m_modelo = new TGridModel(cdsPesquisar, this);
    m_modelo->vincular(dbgPesquisar);

    auto *linha = new QHBoxLayout;
    linha->addWidget(edtPesquisar, 1);
    linha->addWidget(btnPesquisar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPesquisarPor);
    layout->addWidget(cbbPesquisar);
    layout->addWidget(lblPesquisar);
    layout->addLayout(linha);
    layout->addWidget(dbgPesquisar, 1);

    // The label follows the chosen criterion; DefinirCriterios also sets it directly after
    // refilling the list.
    connect(cbbPesquisar, &QComboBox::currentTextChanged, lblPesquisar, &QLabel::setText);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmPadraoPesquisarColetor::btnPesquisarClick);
    connect(dbgPesquisar, &QAbstractItemView::doubleClicked, this, &TfrmPadraoPesquisarColetor::escolher);
    // Sections with no field (campoDaColuna gives an empty name) are not sorted; the others pass
    // their field to ToggleSortField on cdsPesquisar.
    connect(dbgPesquisar->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const QString campo = m_modelo->campoDaColuna(coluna);
        if (!campo.isEmpty())
            ToggleSortField(*cdsPesquisar, campo);
    });

    CentralizarNaTela(this);
    setWindowState(Qt::WindowMaximized);
    // The filter sees every key of the application; eventFilter itself passes on those aimed at
    // objects outside this dialog.
    qApp->installEventFilter(this);
}

TfrmPadraoPesquisarColetor::~TfrmPadraoPesquisarColetor() = default;

void TfrmPadraoPesquisarColetor::ExecutarPesquisa()
{
}

void TfrmPadraoPesquisarColetor::DefinirCriterios(const QStringList &criterios)
{
    cbbPesquisar->clear();
    cbbPesquisar->addItems(criterios);
    // With no criteria the combo has no current item and the label ends up empty; otherwise the
    // first criterion is chosen.
    cbbPesquisar->setCurrentIndex(criterios.isEmpty() ? -1 : 0);
    lblPesquisar->setText(cbbPesquisar->currentText());
}

void TfrmPadraoPesquisarColetor::DefinirColunas(const QList<TColunaGrid> &colunas)
{
    m_modelo->setColunas(colunas);
}

QString TfrmPadraoPesquisarColetor::PegarParametro(const QString &nome)
{
    return TParametro::PegarParametro(nome);
}

void TfrmPadraoPesquisarColetor::btnPesquisarClick()
{
    // A blank or whitespace-only text runs no search.
    if (edtPesquisar->text().trimmed().isEmpty())
        return;
    // An EColetor thrown by the subclass's search is shown in the error box and the focus stays
    // where it was; other exception types are not caught here.
    try {
        ExecutarPesquisa();
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
        return;
    }
    // With rows found, Enter picks the current one at once.
    if (!cdsPesquisar->isEmpty())
        dbgPesquisar->setFocus(Qt::OtherFocusReason);
}

void TfrmPadraoPesquisarColetor::escolher()
{
    // Accepts only when the table has a current record, so Enter or a double click on an empty
    // grid leaves the dialog open.
    if (!cdsPesquisar->isEmpty() && cdsPesquisar->recNo() >= 0)
        accept();
}

bool TfrmPadraoPesquisarColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || !DentroDe(this, objeto))
        return QDialog::eventFilter(objeto, evento);
    auto *alvo = static_cast<QWidget *>(objeto);
    const int k = static_cast<QKeyEvent *>(evento)->key();
    // The controls were created as combo, text, button, grid, which is their default tab order:
    // Enter in edtPesquisar moves on with FocarProximo, Enter on the focused button presses it,
    // and Enter in the grid chooses the row.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (DentroDe(dbgPesquisar, alvo))
            escolher();
        else if (qobject_cast<QPushButton *>(alvo))
            return false;  // a focused button is pressed by Enter
        else
            FocarProximo(this, alvo, true);
        return true;
    }
    // ESC always cancels this dialog, whichever control has the focus.
    if (k == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
