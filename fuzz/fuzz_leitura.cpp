// libFuzzer target: everything a scanner's text goes through before it
// reaches the database. Crashes and sanitizer reports are findings; so is a
// GS1 reading that breaks what the parser promises.
#include "erros.h"
#include "gs1.h"
#include "helpers.h"
#include "mascara.h"
#include "validacao.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {
void exigir(bool condicao)
{
    if (!condicao)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    // The first byte picks the substitute separator (or none).
    const QString substituto = dados[0] < 0x80 && dados[0] >= 0x20 ? QString(QChar(dados[0])) : QString();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados + 1), static_cast<qsizetype>(tamanho - 1));

    try {
        const auto leitura = LerGS1(texto, substituto, QDate(2026, 12, 13));
        if (leitura) {
            // Run with -max_len past the cap: a text over it is never read.
            exigir(texto.trimmed().size() <= TamanhoMaximoLeitura);
            exigir(!leitura->Campos.isEmpty());
            exigir(leitura->GTIN.isEmpty() || DigitoVerificadorGS1Confere(leitura->GTIN));
            exigir(leitura->Lote.size() <= 20);
            exigir(!leitura->tem(QStringLiteral("17")) || leitura->Validade.isValid());
            exigir(!leitura->tem(QStringLiteral("11")) || leitura->Fabricacao.isValid());
            for (const TCampoGS1 &c : leitura->Campos) {
                exigir(!c.valor.isEmpty());
                exigir(!c.valor.contains(SeparadorGS1) && !c.valor.contains(SeparadorGS1Visivel));
            }
        }
    } catch (const EColetor &e) {
        // A refused scan is an answer, not a finding; one within the cap is
        // never refused for its length.
        exigir(e.mensagem() != MsgLeituraLonga || texto.size() > TamanhoMaximoLeitura);
    }

    try {
        const QString endereco = NormalizeAddressCode(texto);
        (void)ApplyMask(endereco, QStringLiteral("L.00.00.00;0;_"));
        (void)ApplyMask(endereco, QStringLiteral("00.00.00.00;0;_"));
        (void)DigitsOnly(texto);
        (void)AlphanumericOnly(texto);
        (void)RemoveSpaces(texto);
        (void)DigitoVerificadorGS1(texto);
        (void)CheckCpf(texto);
    } catch (const EColetor &) {
    } catch (const std::exception &) {
        // CheckCpf refuses a non-digit the way its callers expect.
    }
    return 0;
}
