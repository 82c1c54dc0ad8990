// coletor-capturas <pasta>: pictures of the program for the README and for
// review, drawn offscreen on a throwaway demo database.
#include "demo.h"
#include "dmprincipal.h"
#include "erros.h"
#include "entrada.h"
#include "frmautorizaprodsngpccoletor.h"
#include "frmentradacadastrarcoletordevolucao.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "frmentradacadastrarcoletorprodutos.h"
#include "frmentradapesquisarcoletor.h"
#include "memtable.h"
#include "frmequiptotransitavelpesquisarcoletor.h"
#include "frmlogincoletor.h"
#include "frmpadraocoletor.h"
#include "frmprincipal.h"
#include "frmsaidaconferircoletor.h"
#include "mensagens.h"
#include "telas.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
// Lets timers, layouts and paints settle.
void assentar()
{
    // Ten rounds of event processing, each followed by a 20 ms wait, so every call lasts at least
    // about 200 ms. The waits let single-shot timers and deferred layouts fire, which one
    // processEvents call alone would not reach.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// A scan typed into a field of the screen, then Enter, as a scanner does.
void escanearEm(QWidget *tela, const char *campo, const QString &texto)
{
    // A field that isn't found is skipped without any error. A renamed field therefore yields a
    // picture taken without the scan, rather than a failure.
    if (auto *e = tela->findChild<QLineEdit *>(QLatin1String(campo))) {
        e->setFocus();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        assentar();
    }
}

// Each saved picture's path goes to stdout, one per line. A failed save throws EColetor, which
// main catches and turns into exit status 1.
void gravar(const QImage &imagem, const QString &caminho)
{
    if (!imagem.save(caminho))
        throw EColetor(QStringLiteral("Não foi possível gravar %1").arg(caminho));
    std::printf("%s\n", qPrintable(caminho));
}

// Answers "Sim", so a conference left open is given up before its screen
// closes.
class TRespondeSim : public TMensagens
{
public:
    // Returns Sim for every question, whatever its text, icon or buttons. It is installed only
    // around the Cancelar call of the outgoing conference screen below.
    TResposta mostrar(const QString &, const QString &, TIcone, TBotoes) override { return TResposta::Sim; }
};

// The window with an open menu drawn over it, as the operator sees it.
QImage comMenu(QWidget &janela, QMenu &menu, const QPoint &posicao)
{
    // The popup menu is a separate top-level window, so the window's own grab doesn't contain it.
    // The menu's grab is painted onto the window image at the same offset that was used to pop it
    // up.
    QImage imagem = janela.grab().toImage();
    QPainter pintor(&imagem);
    pintor.drawPixmap(posicao, menu.grab());
    return imagem;
}
} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform is set only when the caller chose none, so the tool runs without a
    // display. It has to be set before QApplication is built, because the platform is picked at
    // construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The folder comes from the first argument, otherwise docs/imagens relative to the current
    // directory. It is made absolute so the printed paths are complete.
    const QString pasta = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/imagens")).absolutePath();
    try {
        QDir().mkpath(pasta);
        // The demo database lives in this temporary directory, which is removed when it goes out
        // of scope at the end of the try block.
        QTemporaryDir temporaria;
        TConfigConexao config;
        config.servidor = temporaria.filePath(QStringLiteral("demo.db"));
        // Opening for writing creates the database file empty before the session connects. The
        // temporary QFile closes when this statement ends.
        QFile(config.servidor).open(QIODevice::WriteOnly);
        TdmPrincipal sessao;
        sessao.conectar(config);
        // The global points at a session on the stack, so it is valid only inside this try block.
        // Every screen opened below works through it.
        dmPrincipal = &sessao;
        CarregarDemo(sessao);

        {
            // The login screen has its own scope, so it is destroyed before the main window
            // exists. Its code and password are typed but never submitted, because only its
            // picture is wanted.
            TfrmLoginColetor login;
            login.resize(273, 260);
            login.show();
            QTest::keyClicks(login.edtCodigo, QStringLiteral("1"));
            QTest::keyClicks(login.edtSenha, QStringLiteral("1234"));
            assentar();
            gravar(login.grab().toImage(), pasta + QStringLiteral("/login.png"));
        }

        TfrmPrincipal janela({QStringLiteral("coletor"), QStringLiteral("-zq")});
        // The screens are registered before any AbrirTela call below looks one up by its entry
        // name.
        RegistrarTelas();
        // The administrator may open every screen.
        janela.DefinirFabricaLogin([](int) { return TUsuario::PegarUsuario(3); });
        janela.setWindowState(Qt::WindowNoState);
        janela.show();
        assentar();
        // The terminal's client area, 273 by 260, below the menu and above
        // the status bar: no taller, so the pictures show what fits.
        janela.resize(273, 260 + janela.menuBar()->height() + janela.statusBar()->height());
        assentar();
        if (janela.AreaTelas()->size() != QSize(273, 260))
            throw EColetor(QStringLiteral("Área das telas de %1 por %2, não 273 por 260")
                               .arg(janela.AreaTelas()->width())
                               .arg(janela.AreaTelas()->height()));

        // The result is null when the entry is missing or has no menu; either case throws.
        QMenu *menu = janela.Entrada(QStringLiteral("Menu1")) ? janela.Entrada(QStringLiteral("Menu1"))->menu() : nullptr;
        if (!menu)
            throw EColetor(QStringLiteral("Menu principal não encontrado"));
        // The window-relative point (0, 20) is mapped to global coordinates for the popup. comMenu
        // draws the menu at the same (0, 20), and the menu is hidden again after the picture.
        menu->popup(janela.mapToGlobal(QPoint(0, 20)));
        assentar();
        gravar(comMenu(janela, *menu, QPoint(0, 20)), pasta + QStringLiteral("/principal-menu.png"));
        menu->hide();

        // Triggers the about entry; what it shows is drawn together with the window.
        janela.Entrada(QStringLiteral("Sobre1"))->trigger();
        assentar();
        gravar(janela.grab().toImage(), pasta + QStringLiteral("/sobre.png"));

        // Picking: the box page, an item of volume 700001, and the lot window
        // of a volume conferred while picked (F7). Each box is left by
        // scanning its code.
        {
            // A null screen means the entry didn't open one, and the run stops with an error.
            TfrmPadraoColetor *tela = janela.AbrirTela(QStringLiteral("MnSeparacao"));
            if (!tela)
                throw EColetor(QStringLiteral("Tela MnSeparacao não abriu"));
            auto escanear = [&](const char *campo, const QString &texto) { escanearEm(tela, campo, texto); };
            assentar();
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/separacao.png"));
            // Box 100001 then volume 700001 are scanned; scanning the box code 100001 into
            // EdtCodBarra then leaves that box before box 100002 and volume 700004 are opened.
            escanear("EdtCdCaixa", QStringLiteral("100001"));
            escanear("EdtCdVolume", QStringLiteral("700001"));
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/separacao-item.png"));
            escanear("EdtCodBarra", QStringLiteral("100001"));
            escanear("EdtCdCaixa", QStringLiteral("100002"));
            escanear("EdtCdVolume", QStringLiteral("700004"));
            // F7 goes to the barcode field. The lot window is then looked up among top-level
            // widgets by object name, and it is drawn on its own only if visible; otherwise there
            // is no picture and no error.
            if (auto *e = tela->findChild<QLineEdit *>(QStringLiteral("EdtCodBarra")))
                QTest::keyClick(e, Qt::Key_F7);
            assentar();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("FrmAjusteLoteConfColetor") && w->isVisible())
                    gravar(w->grab().toImage(), pasta + QStringLiteral("/separacao-ajuste-lote.png"));
            // The second box is left by its code before the screen closes.
            escanear("EdtCodBarra", QStringLiteral("100002"));
            tela->close();
            assentar();
        }

        // Consolidated picking: the cart page, lot 1's first item, and the
        // position asked after its scan; the cart is left with its code.
        {
            TfrmPadraoColetor *tela = janela.AbrirTela(QStringLiteral("MnEquiptoSeparacao"));
            if (!tela)
                throw EColetor(QStringLiteral("Tela MnEquiptoSeparacao não abriu"));
            auto escanear = [&](const char *campo, const QString &texto) { escanearEm(tela, campo, texto); };
            assentar();
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/separacao-consolidada.png"));
            // Cart 1 is opened. Then three rounds of the product barcode, each followed by
            // position 2, are done, and scanning the cart code 1 into EdtCodBarra leaves the cart.
            escanear("EdtCdEquipto", QStringLiteral("1"));
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/separacao-consolidada-item.png"));
            escanear("EdtCodBarra", QStringLiteral("7896004010052"));
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/separacao-consolidada-posicao.png"));
            escanear("EdtCaixaBeep", QStringLiteral("2"));
            escanear("EdtCodBarra", QStringLiteral("7896004010052"));
            escanear("EdtCaixaBeep", QStringLiteral("2"));
            escanear("EdtCodBarra", QStringLiteral("7896004010052"));
            escanear("EdtCaixaBeep", QStringLiteral("2"));
            escanear("EdtCodBarra", QStringLiteral("1"));
            tela->close();
            assentar();
        }

        // Each task screen, on the demo warehouse, with a scan where one helps.
        const struct
        {
            // The name passed to AbrirTela, the same key used by the picking blocks above.
            const char *entrada;
            const char *arquivo;
            // campo and texto are split in parallel. For example, "1|01010304|1004" types 1 into
            // EdtNrInventario, 01010304 into edtCodigo1 and 1004 into edtCodigo2.
            const char *campo;   // fields scanned in turn, separated by '|'
            const char *texto;
            // The object name of a page inside a tab widget, made current after the scans.
            const char *pagina = nullptr;  // a page to show before drawing
        } telas[] = {
            {"Cadastrar1", "caixa-cadastrar", nullptr, nullptr},
            {"RegistrarRetorno1", "caixa-retorno", "edtCodigo", "100011"},
            {"Produto2", "produto", "edtCodigo", "1001"},
            {"EANs1", "produto-ean", "edtCodigo", "1001"},
            {"Lotes1", "produto-lote", "edtCodigo", "1001"},
            {"MnEndMapeamento", "mapeamento", nullptr, nullptr},
            {"MnEstoqConsulta", "estoque-consulta", "EdtProduto", "7891058010010"},
            {"MnMovimentacaoEstoque", "movimentacao", nullptr, nullptr},
            {"MnMovSegregado", "segregado", nullptr, nullptr},
            {"MnInventario", "inventario", nullptr, nullptr},
            {"MnInventario", "inventario-contagem", "EdtNrInventario|edtCodigo1|edtCodigo2", "1|01010304|1004"},
            {"MnInventario", "inventario-lista", "EdtNrInventario|edtCodigo1", "1|01010202", "pgLista"},
            {"MnInventario", "inventario-itens", "EdtNrInventario", "1", "TabItens"},
            {"MnChkListInv", "checklist", nullptr, nullptr},
            {"MnChkListInv", "checklist-contagem", "EdtIdChecklist|EdtCodigo1|EdtCodigo2", "1|01010201|1001"},
            {"MnChkListInv", "checklist-itens", "EdtIdChecklist", "1", "TabItensCheckList"},
            {"Conferir1", "carga-conferir", "edtCodigoCarga", "3002"},
            {"Carregar1", "carga-carregar", "edtCodigoCarga", "3003"},
            {"MnReposicaoColeta", "reposicao-coleta", "EdtReposicao", "101"},
            {"MnReposicaoFinalizacao", "reposicao-transferencia", "EdtProduto", "7891058010263"},
            {"Conferir2", "saida-conferir", "edtCodigoVolume|edtEndereco|edtCodigoProduto", "600301|01010301|1006"},
            {"RegistrarEmExpedio1", "saida-expedicao", "edtCodigo", "600311"},
            {"MnEquiptoCad", "equipto-cadastro", "EdtCdEquipto", "3"},
            {"MnEquiptoLtSeparacao", "lote-separacao", "EdtIdLoteSeparacao", "1"},
            {"MnEquiptoLtSeparacao", "lote-separacao-produtos", "EdtIdLoteSeparacao", "1", "TbsProdutos"},
            // Last: a loaded receiving keeps its screen open.
            {"Entrada1", "entrada", "edtCodigo", "1301"},
        };
        for (const auto &t : telas) {
            TfrmPadraoColetor *tela = janela.AbrirTela(QString::fromLatin1(t.entrada));
            if (!tela)
                throw EColetor(QStringLiteral("Tela %1 não abriu").arg(QLatin1String(t.entrada)));
            assentar();
            if (t.campo) {
                const QStringList campos = QString::fromLatin1(t.campo).split(QLatin1Char('|'));
                const QStringList textos = QString::fromLatin1(t.texto).split(QLatin1Char('|'));
                // The pairs stop at the shorter list. A field not found on the screen is skipped,
                // and its text is not moved to the next field.
                for (int i = 0; i < campos.size() && i < textos.size(); ++i) {
                    if (auto *campo = tela->findChild<QLineEdit *>(campos.at(i))) {
                        campo->setFocus();
                        QTest::keyClicks(campo, textos.at(i));
                        QTest::keyClick(campo, Qt::Key_Return);
                        assentar();
                    }
                }
            }
            if (t.pagina) {
                if (auto *pagina = tela->findChild<QWidget *>(QLatin1String(t.pagina))) {
                    // The walk starts at the page's parent and goes upward. The first QTabWidget
                    // found is told to show the page; nothing happens if there is none.
                    for (QWidget *w = pagina->parentWidget(); w; w = w->parentWidget())
                        if (auto *abas = qobject_cast<QTabWidget *>(w)) {
                            abas->setCurrentWidget(pagina);
                            break;
                        }
                }
            }
            assentar();
            // The file is written to the folder as arquivo plus .png, for example
            // carga-conferir.png.
            gravar(janela.grab().toImage(), pasta + QLatin1Char('/') + QLatin1String(t.arquivo) + QStringLiteral(".png"));
            // A cart or lot being edited refuses to close: the screen is dropped.
            if (QLatin1String(t.entrada).startsWith(QLatin1String("MnEquipto")) && tela->Habilitado()) {
                delete tela;
                assentar();
                continue;
            }
            // A screen in the middle of a count gives it up before closing.
            if (auto *cancelar = tela->findChild<QPushButton *>(QStringLiteral("BtnCancelarLista")))
                cancelar->click();
            // The answering object lives on the stack, so it is uninstalled right after Cancelar
            // and before it is destroyed at the end of this block.
            if (qobject_cast<TfrmSaidaConferirColetor *>(tela) && tela->Habilitado()) {
                TRespondeSim sim;
                TMensagens::instalar(&sim);
                tela->Cancelar();
                TMensagens::instalar(nullptr);
            }
            // A replenishment list is left by scanning its code.
            if (auto *sair = tela->findChild<QLineEdit *>(QStringLiteral("EdtEndereco")); sair && t.texto
                && QLatin1String(t.arquivo) == QLatin1String("reposicao-coleta")) {
                sair->setText(QString::fromLatin1(t.texto));
            }
            tela->close();
            assentar();
        }
        // The product check of receiving 1601 and its sub-screens, in the
        // main window's area.
        {
            // The receiving is held here until the end of the block, since the screen below only
            // gets its raw pointer.
            auto entrada = TEntrada::PegarEntrada(QStringLiteral("1601"));
            auto *produtos = new TfrmEntradaCadastrarColetorProdutos;
            produtos->Definir(entrada.get(), 0);
            produtos->Exibir();
            janela.MostrarTela(produtos);
            assentar();
            // The product, lot and box quantity are typed in that order, each confirmed with
            // Enter.
            const QStringList campos{QStringLiteral("EdtCodProd"), QStringLiteral("edtLote"), QStringLiteral("edtQtdCaixa")};
            const QStringList textos{QStringLiteral("1001"), QStringLiteral("L2606B"), QStringLiteral("1")};
            for (int i = 0; i < campos.size(); ++i) {
                auto *campo = produtos->findChild<QLineEdit *>(campos.at(i));
                campo->setFocus();
                QTest::keyClicks(campo, textos.at(i));
                QTest::keyClick(campo, Qt::Key_Return);
                assentar();
            }
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/entrada-produtos.png"));
            // Recorded, so the sub-screens list the administrator's own lot.
            produtos->btnInserir->click();
            assentar();
            // The items tab is made current before the divergence view is triggered, so the
            // picture shows that page.
            produtos->pgcProdutos->setCurrentWidget(produtos->pgItens);
            produtos->mnuExibirDivergencia->trigger();
            assentar();
            gravar(janela.grab().toImage(), pasta + QStringLiteral("/entrada-produtos-itens.png"));
            const struct
            {
                QAction *acao;
                const char *arquivo;
            } subtelas[] = {{produtos->mnuLotes, "entrada-lotes"},
                            {produtos->mnuSegregado, "entrada-segregado"},
                            {produtos->mnuDevolucao, "entrada-devolucao"}};
            for (const auto &s : subtelas) {
                // The product cursor is moved back to product 1001 before each action, so each
                // sub-screen opens on the same product.
                produtos->cdsProdutos->locate(QStringLiteral("cdProduto"), 1001);
                s.acao->trigger();
                assentar();
                gravar(janela.grab().toImage(), pasta + QLatin1Char('/') + QLatin1String(s.arquivo) + QStringLiteral(".png"));
            }
            // A sub-screen that was never created is null and skipped; the product screen closes
            // after them.
            for (QWidget *w : {static_cast<QWidget *>(produtos->TelaLotes()),
                               static_cast<QWidget *>(produtos->TelaSegregado()),
                               static_cast<QWidget *>(produtos->TelaDevolucao())})
                if (w)
                    w->close();
            produtos->close();
            assentar();

            // A separate window at the terminal size. The password 8585 is typed first, then code
            // 8 is confirmed with Enter.
            TFrmAutorizaProdSNGPCColetor autorizacao;
            autorizacao.resize(273, 260);
            autorizacao.show();
            assentar();
            QTest::keyClicks(autorizacao.edtSenha, QStringLiteral("8585"));
            autorizacao.edtCodigo->setFocus();
            QTest::keyClicks(autorizacao.edtCodigo, QStringLiteral("8"));
            QTest::keyClick(autorizacao.edtCodigo, Qt::Key_Return);
            assentar();
            gravar(autorizacao.grab().toImage(), pasta + QStringLiteral("/entrada-autorizacao.png"));
        }
        // The main window is hidden so the two search screens below are drawn on their own.
        janela.hide();

        {
            TfrmEntradaPesquisarColetor pesquisa;
            pesquisa.show();
            assentar();
            pesquisa.resize(273, 260);
            // The option is chosen by its text. findText gives -1 when it is absent, which clears
            // the selection.
            pesquisa.cbbPesquisar->setCurrentIndex(pesquisa.cbbPesquisar->findText(QStringLiteral("Fornecedor")));
            QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("farma"));
            pesquisa.btnPesquisar->click();
            assentar();
            gravar(pesquisa.grab().toImage(), pasta + QStringLiteral("/entrada-pesquisa.png"));
        }
        {
            TFrmEquiptoTransitavelPesquisarColetor pesquisa;
            pesquisa.show();
            assentar();
            pesquisa.resize(273, 260);
            // Here the option is chosen by position, not by text.
            pesquisa.cbbPesquisar->setCurrentIndex(1);
            QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("carrinho"));
            pesquisa.btnPesquisar->click();
            assentar();
            gravar(pesquisa.grab().toImage(), pasta + QStringLiteral("/equipto-pesquisa.png"));
        }
    } catch (const EColetor &e) {
        // Only EColetor is caught. Its message goes to stderr with the tool's name, and the status
        // is 1.
        std::fprintf(stderr, "coletor-capturas: %s\n", e.what());
        return 1;
    }
    // Reached only after every picture above was saved.
    return 0;
}
