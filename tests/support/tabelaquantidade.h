#pragma once

#include <QString>
#include <QTest>

#include <optional>

// What a field that takes a count or a position makes of the texts a
// scanner or a hand may put there, under the field's rule (a sign allowed,
// an empty field read as 0). One table for the reader and for every screen
// that uses it.
inline void ColunasQuantidade(bool comRegra = false)
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<qint64>("valor");
    if (comRegra) {
        QTest::addColumn<bool>("sinal");
        QTest::addColumn<bool>("vaziaZero");
    }
}

inline void LinhasQuantidade(bool sinal, bool vaziaZero, bool comRegra = false, const char *prefixo = "")
{
    using Q = std::optional<qint64>;
    auto linha = [&](const char *nome, const QString &texto, Q valor) {
        auto &l = QTest::addRow("%s%s", prefixo, nome) << texto << valor.has_value() << valor.value_or(0);
        if (comRegra)
            l << sinal << vaziaZero;
    };
    linha("letter after", QStringLiteral("1a"), std::nullopt);
    linha("letter before", QStringLiteral("a1"), std::nullopt);
    linha("lot label", QStringLiteral("L2"), std::nullopt);
    linha("blank inside", QStringLiteral("1 2"), std::nullopt);
    linha("blank before", QStringLiteral(" 3"), 3);
    linha("blank after", QStringLiteral("3 "), 3);
    linha("minus", QStringLiteral("-1"), sinal ? Q(-1) : std::nullopt);
    linha("plus", QStringLiteral("+1"), sinal ? Q(1) : std::nullopt);
    linha("sign alone", QStringLiteral("-"), std::nullopt);
    linha("empty", QString(), vaziaZero ? Q(0) : std::nullopt);
    linha("ten digits", QStringLiteral("1234567890"), std::nullopt);
    linha("one digit", QStringLiteral("7"), 7);
    linha("two digits", QStringLiteral("12"), 12);
}
