#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

enum class TTipoCampo { Inteiro, Texto, Decimal, Data, DataHora };

// One column of a data packet: what the grid needs to show it.
struct TCampoDef
{
    QString nome;
    TTipoCampo tipo = TTipoCampo::Texto;
    int tamanho = 0;       // texts: maximum length; 0 when unknown
    QString rotulo;        // display label; the name when empty
    QString formato;       // display format ("#,##0.00", "dd/mm/yyyy"); may be empty

    QString rotuloOuNome() const { return rotulo.isEmpty() ? nome : rotulo; }
};

// The self-describing result of a search: column definitions and all rows.
// Values are normalised when the packet is built: integers are qlonglong,
// decimals double, dates QDate/QDateTime, NULL an invalid QVariant.
class TDataPacket
{
public:
    TDataPacket() = default;
    explicit TDataPacket(QList<TCampoDef> campos) : m_campos(std::move(campos)) {}

    const QList<TCampoDef> &campos() const { return m_campos; }
    const QList<QVariantList> &linhas() const { return m_linhas; }
    QList<QVariantList> &linhas() { return m_linhas; }

    int quantidade() const { return static_cast<int>(m_linhas.size()); }
    bool vazio() const { return m_linhas.isEmpty(); }

    // Column index by name, without regard to case; -1 when absent.
    int indiceCampo(QStringView nome) const;
    // Throws EColetor when the column does not exist.
    int indiceCampoObrigatorio(QStringView nome) const;

    QVariant valor(int linha, QStringView campo) const;
    // NULL reads as empty text and as 0.
    QString texto(int linha, QStringView campo) const;
    qlonglong inteiro(int linha, QStringView campo) const;
    double decimal(int linha, QStringView campo) const;
    QDateTime dataHora(int linha, QStringView campo) const;

    void adicionarLinha(QVariantList valores) { m_linhas.append(std::move(valores)); }

    // First column of the first row, or padrao when there is no row or it is NULL.
    QVariant primeiroValor(const QVariant &padrao) const
    {
        if (vazio() || m_campos.isEmpty() || m_linhas.first().first().isNull())
            return padrao;
        return m_linhas.first().first();
    }

private:
    QList<TCampoDef> m_campos;
    QList<QVariantList> m_linhas;
};

// True for every integer type a driver or caller may hand over.
bool EhInteiro(const QVariant &valor);
// NULL in either of QVariant's two senses.
inline bool EhNulo(const QVariant &valor) { return !valor.isValid() || valor.isNull(); }

// Turns a value the driver returned into the normalised form of its type.
QVariant NormalizarValor(const QVariant &valor, TTipoCampo tipo);
