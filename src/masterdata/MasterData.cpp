#include "masterdata/MasterData.h"

#include "core/Schema.h"

namespace MasterData {

Outcome dbFailure(const DbError& e)
{
    return Outcome::refused(QStringLiteral("数据库操作失败，未保存：%1")
                                .arg(QString::fromUtf8(e.what()).section(u'\n', 0, 0)));
}

QString roundTyped(const QString& text)
{
    const QString t = text.trimmed();
    const int point = t.indexOf(u'.');
    if (point < 0 || t.size() - point - 1 <= 2)
        return text;
    const auto v = Decimal4::parseRound2(t);
    return v ? v->toFixed2() : text;
}

std::optional<Decimal4> typedNumber(const QString& text, const QString& label, QString* message)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Decimal4{};
    QString error;
    const auto v = Decimal4::parseRound2(t, &error);
    if (!v && message)
        *message = QStringLiteral("%1必须是数字！").arg(label);
    return v;
}

Outcome checkFieldNames(const QString& table, const Texts& values)
{
    const Schema::Table* t = Schema::table(table);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const Schema::Field* f = t ? t->field(it.key()) : nullptr;
        if (!f || f->kind == Schema::Kind::Counter)
            return Outcome::refused(QStringLiteral("没有字段：%1").arg(it.key()), it.key());
    }
    return Outcome::done();
}

} // namespace MasterData
