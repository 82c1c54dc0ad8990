/*
 * Looks up packet columns by name and reads cells as typed values, with NULL read as empty or
 * zero. It also classifies driver values and turns them into the packet's fixed types.
 */
#include "datapacket.h"

#include "dialeto.h"
#include "erros.h"

// The exact pass runs first and wins: with columns "Cd" and "cd", a search for "cd" finds the
// second.
int TDataPacket::indiceCampo(QStringView nome) const
{
    // Callers nearly always spell the name as declared: try that first.
    for (int i = 0; i < m_campos.size(); ++i) {
        if (QStringView(m_campos[i].nome) == nome)
            return i;
    }
    for (int i = 0; i < m_campos.size(); ++i) {
        if (QStringView(m_campos[i].nome).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TDataPacket::indiceCampoObrigatorio(QStringView nome) const
{
    const int i = indiceCampo(nome);
    // A missing name throws instead of returning -1, so the typed readers never index with a
    // negative number.
    if (i < 0)
        throw EColetor(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
    return i;
}

QVariant TDataPacket::valor(int linha, QStringView campo) const
{
    return m_linhas.at(linha).at(indiceCampoObrigatorio(campo));
}

QString TDataPacket::texto(int linha, QStringView campo) const
{
    const QVariant v = valor(linha, campo);
    return v.isNull() ? QString() : v.toString();
}

qlonglong TDataPacket::inteiro(int linha, QStringView campo) const
{
    const QVariant v = valor(linha, campo);
    return v.isNull() ? 0 : v.toLongLong();
}

double TDataPacket::decimal(int linha, QStringView campo) const
{
    const QVariant v = valor(linha, campo);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime TDataPacket::dataHora(int linha, QStringView campo) const
{
    // NULL, or text not in the database's date form, gives an invalid QDateTime.
    return Dialeto::lerDataHora(valor(linha, campo));
}

bool EhInteiro(const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Char types count as integers, but Bool is not listed and so is not treated as one.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QVariant NormalizarValor(const QVariant &valor, TTipoCampo tipo)
{
    // NULL of any type becomes an invalid QVariant, the packet's one form of NULL.
    if (valor.isNull())
        return {};
    switch (tipo) {
    case TTipoCampo::Inteiro:
        return valor.toLongLong();
    case TTipoCampo::Decimal:
        return valor.toDouble();
    case TTipoCampo::Texto:
        return valor.toString();
    case TTipoCampo::Data:
        return Dialeto::lerData(valor);
    case TTipoCampo::DataHora:
        return Dialeto::lerDataHora(valor);
    }
    // Reached only for a tipo outside the enum's values, and the value then passes unchanged.
    return valor;
}
