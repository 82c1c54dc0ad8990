#pragma once

#include "dmprincipal.h"
#include "erros.h"

#include <type_traits>
#include <utility>

// A transaction scope on the session.
//  - Propria (owning): always begins a transaction and commits it at
//    confirmar(); leaving the scope without confirmar() rolls it back, and
//    the error that is unwinding goes on unchanged.
//  - Participante (joining): runs inside the caller's transaction when one
//    is open (commit and roll-back are the caller's); otherwise behaves as
//    Propria.
// When an inner operation has already rolled the transaction back, every
// further statement, a joining scope and the owner's confirmar() fail with
// that first error's message, so nothing is written outside a transaction.
class TTransacao
{
public:
    enum class Tipo { Propria, Participante };

    explicit TTransacao(Tipo tipo, TdmPrincipal *sessao = dmPrincipal);
    ~TTransacao();
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

    void confirmar();
    bool dona() const { return m_dona; }

private:
    TdmPrincipal &m_sessao;
    bool m_dona = false;
    bool m_encerrada = false;
};

namespace TransacaoDetalhe {
template <class F>
decltype(auto) rodar(TTransacao::Tipo tipo, F &&f)
{
    TTransacao t(tipo);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        f();
        t.confirmar();
    } else {
        decltype(auto) r = f();
        t.confirmar();
        return r;
    }
}
} // namespace TransacaoDetalhe

namespace TransacaoDetalhe {
// The pause between two attempts of an owning transaction; tests replace it
// (nullptr brings back the real sleep) so they never wait.
using TPausa = void (*)(int ms);
void definirPausa(TPausa pausa);
void pausar(int ms);
} // namespace TransacaoDetalhe

// Runs f in an owning transaction, at most `tentativas` times: only a
// deadlock, serialization failure or busy database runs the whole of it
// again, after a pause of pausaMs. Any other error, or the last attempt's,
// goes on unchanged.
template <class F>
decltype(auto) EmTransacaoPropriaTentativas(int tentativas, int pausaMs, F &&f)
{
    for (int i = 1;; ++i) {
        try {
            return TransacaoDetalhe::rodar(TTransacao::Tipo::Propria, f);
        } catch (const EBancoDados &e) {
            if (!e.repetivel() || i >= tentativas)
                throw;
            TransacaoDetalhe::pausar(pausaMs);
        }
    }
}

// Runs f in an owning transaction, at most three times on contention.
template <class F>
decltype(auto) EmTransacaoPropria(F &&f)
{
    return EmTransacaoPropriaTentativas(3, 50, std::forward<F>(f));
}

// Runs f inside the caller's transaction, or in its own when none is open.
template <class F>
decltype(auto) EmTransacaoParticipante(F &&f)
{
    return TransacaoDetalhe::rodar(TTransacao::Tipo::Participante, f);
}
