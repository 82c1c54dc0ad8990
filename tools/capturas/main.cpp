// coletor-capturas <pasta>: pictures of the program for the README and for
// review, drawn offscreen on a throwaway demo database.
#include "demo.h"
#include "dmprincipal.h"
#include "erros.h"
#include "frmlogincoletor.h"
#include "frmpadraocoletor.h"
#include "frmprincipal.h"
#include "mensagens.h"
#include "telas.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
// Lets timers, layouts and paints settle.
void assentar()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

void gravar(const QImage &imagem, const QString &caminho)
{
    if (!imagem.save(caminho))
        throw EColetor(QStringLiteral("Não foi possível gravar %1").arg(caminho));
    std::printf("%s\n", qPrintable(caminho));
}

// The window with an open menu drawn over it, as the operator sees it.
QImage comMenu(QWidget &janela, QMenu &menu, const QPoint &posicao)
{
    QImage imagem = janela.grab().toImage();
    QPainter pintor(&imagem);
    pintor.drawPixmap(posicao, menu.grab());
    return imagem;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString pasta = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/imagens")).absolutePath();
    try {
        QDir().mkpath(pasta);
        QTemporaryDir temporaria;
        TConfigConexao config;
        config.servidor = temporaria.filePath(QStringLiteral("demo.db"));
        QFile(config.servidor).open(QIODevice::WriteOnly);
        TdmPrincipal sessao;
        sessao.conectar(config);
        dmPrincipal = &sessao;
        CarregarDemo(sessao);

        {
            TfrmLoginColetor login;
            login.resize(273, 260);
            login.show();
            QTest::keyClicks(login.edtCodigo, QStringLiteral("1"));
            QTest::keyClicks(login.edtSenha, QStringLiteral("1234"));
            assentar();
            gravar(login.grab().toImage(), pasta + QStringLiteral("/login.png"));
        }

        TfrmPrincipal janela({QStringLiteral("coletor"), QStringLiteral("-zq")});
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

        QMenu *menu = janela.Entrada(QStringLiteral("Menu1")) ? janela.Entrada(QStringLiteral("Menu1"))->menu() : nullptr;
        if (!menu)
            throw EColetor(QStringLiteral("Menu principal não encontrado"));
        menu->popup(janela.mapToGlobal(QPoint(0, 20)));
        assentar();
        gravar(comMenu(janela, *menu, QPoint(0, 20)), pasta + QStringLiteral("/principal-menu.png"));
        menu->hide();

        janela.Entrada(QStringLiteral("Sobre1"))->trigger();
        assentar();
        gravar(janela.grab().toImage(), pasta + QStringLiteral("/sobre.png"));

        // Each task screen, on the demo warehouse, with a scan where one helps.
        const struct
        {
            const char *entrada;
            const char *arquivo;
            const char *campo;
            const char *texto;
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
            {"Conferir1", "carga-conferir", "edtCodigoCarga", "3002"},
            {"Carregar1", "carga-carregar", "edtCodigoCarga", "3003"},
        };
        for (const auto &t : telas) {
            TfrmPadraoColetor *tela = janela.AbrirTela(QString::fromLatin1(t.entrada));
            if (!tela)
                throw EColetor(QStringLiteral("Tela %1 não abriu").arg(QLatin1String(t.entrada)));
            assentar();
            if (t.campo) {
                if (auto *campo = tela->findChild<QLineEdit *>(QLatin1String(t.campo))) {
                    campo->setFocus();
                    QTest::keyClicks(campo, QString::fromLatin1(t.texto));
                    QTest::keyClick(campo, Qt::Key_Return);
                }
            }
            assentar();
            gravar(janela.grab().toImage(), pasta + QLatin1Char('/') + QLatin1String(t.arquivo) + QStringLiteral(".png"));
            tela->close();
            assentar();
        }
        janela.hide();
    } catch (const EColetor &e) {
        std::fprintf(stderr, "coletor-capturas: %s\n", e.what());
        return 1;
    }
    return 0;
}
