// doc hold|finish KIND FILE|-, doc unaudit DH, doc delete DH: the entry windows' F9 / F8 and the
// management windows' 反审 / 删除, through the same domain operations.

#include "Cli.h"

#include "documents/DocumentMessages.h"
#include "documents/DocumentPrint.h"
#include "documents/Documents.h"
#include "documents/Numbering.h"
#include "printing/Sources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

namespace {

// A JSON value as the text an operator would have typed; numbers keep their shortest form so
// 1.005 stays 1.005 and is rounded from its text.
std::optional<QString> textOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

struct Reader
{
    CliContext& ctx;
    QString error;

    // A number box: more than two decimals are rounded to two, from the typed text.
    std::optional<Decimal4> number(const QJsonObject& o, const QString& key, const QString& caption)
    {
        const auto t = textOf(o, key);
        if (!t)
            return std::nullopt;
        QString why;
        const auto v = Decimal4::parseRound2(*t, &why);
        if (!v)
            error = QStringLiteral("%1“%2”%3！").arg(caption, *t, why);
        return v;
    }
};

bool readJson(CliContext& ctx, const QString& file, QJsonObject* out, QString* error)
{
    QByteArray bytes;
    if (file == "-") {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取标准输入！");
            return false;
        }
        bytes = in.readAll();
    } else {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取文件：%1").arg(file);
            return false;
        }
        bytes = in.readAll();
    }
    Q_UNUSED(ctx);
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("单据文件不是有效的JSON：%1").arg(pe.errorString());
        return false;
    }
    *out = doc.object();
    return true;
}

// A JSON line as the line input would hold it: a code alone is looked up like the code box
// (exactly one goods item); code with name and unit names the goods triple directly.
Outcome lineFrom(CliContext& ctx, const DocumentKind& kind, const QJsonObject& o, LineInput* in)
{
    Reader r{ctx, {}};
    const QString txm = textOf(o, "txm").value_or(QString()).trimmed();
    const auto ppgg = textOf(o, "ppgg");
    const auto dw = textOf(o, "dw");
    const auto sl = r.number(o, "sl", QStringLiteral("数量"));
    const auto jg = r.number(o, "jg", QStringLiteral("单价"));
    if (!r.error.isEmpty())
        return Outcome::refused(r.error);

    std::optional<GoodsMatch> goods;
    if (!ppgg && !dw) {
        goods = lookupCode(ctx.db, kind, txm);
        if (!goods)
            return Outcome::refused(DocMsg::GoodsMissing, kind.goodsMissingField);
    } else {
        QString sql = QStringLiteral("SELECT id FROM sp WHERE txm=?");
        QVariantList args{txm};
        if (ppgg) {
            sql += " AND ppgg=?";
            args << ppgg->trimmed();
        }
        if (dw) {
            sql += " AND dw=?";
            args << dw->trimmed();
        }
        Query q(ctx.db, sql + " ORDER BY id LIMIT 2");
        for (const QVariant& a : args)
            q.add(a);
        q.exec();
        qint64 id = 0;
        int found = 0;
        while (q.next()) {
            id = q.integer("id");
            ++found;
        }
        if (found == 1)
            goods = goodsById(ctx.db, kind, id);
        else if (!(ppgg && dw && found == 0 && jg))
            // A triple the catalogue no longer has is still a valid line when it is priced;
            // posting files it under category "未知".
            return Outcome::refused(DocMsg::GoodsMissing, kind.goodsMissingField);
    }
    in->txm = txm;
    in->ppgg = goods ? goods->ppgg : ppgg->trimmed();
    in->dw = goods ? goods->dw : dw->trimmed();
    in->sl = sl.value_or(Decimal4());
    in->jg = jg ? *jg : goods->price;
    in->cost = goods ? std::optional<Decimal4>(goods->kcjg) : std::nullopt;
    return Outcome::done();
}

bool mayEnter(CliContext& ctx, const DocumentKind& kind) { return ctx.hasRight(kind.right); }

bool mayManage(CliContext& ctx, const DocumentKind& kind)
{
    return std::any_of(kind.manageRights.begin(), kind.manageRights.end(),
                       [&](const QString& r) { return ctx.hasRight(r); });
}

int save(CliContext& ctx, SaveAction action)
{
    if (ctx.args.size() != 2)
        return ctx.usage("doc hold|finish purchase|retail|wholesale|movement FILE|-");
    const DocumentKind* kind = DocumentKind::byCode(ctx.args.at(0));
    if (!kind)
        return ctx.usage("doc hold|finish purchase|retail|wholesale|movement FILE|-");
    if (!mayEnter(ctx, *kind))
        return ctx.missingRight(kind->right);
    QJsonObject o;
    QString error;
    if (!readJson(ctx, ctx.args.at(1), &o, &error))
        return ctx.refuse(error);

    DocumentDraft draft;
    Reader r{ctx, {}};
    draft.party = textOf(o, kind->partyField).value_or(QString());
    draft.jsr = textOf(o, "jsr").value_or(QString());
    draft.bz = textOf(o, "bz").value_or(QString());
    if (kind->hasMoney()) {
        draft.yhe = r.number(o, "yhe", QStringLiteral("抹零额")).value_or(Decimal4());
        draft.paid = r.number(o, kind->paidField, kind->paidWord);
    }
    if (!r.error.isEmpty())
        return ctx.refuse(r.error);
    draft.rq = ctx.clock->today();
    if (const auto rq = textOf(o, "rq")) {
        draft.rq = QDate::fromString(rq->trimmed(), Qt::ISODate);
        if (!draft.rq.isValid())
            return ctx.refuse(QStringLiteral("日期“%1”不正确，应为yyyy-mm-dd！").arg(*rq));
    }

    // Staging, header, posting and the lines all land together or not at all.
    WriteTransaction tx(ctx.db);
    if (const auto dh = textOf(o, "dh")) {
        draft.dh = dh->trimmed();
        draft.editing = true;
        const Outcome opened = openHeld(ctx.db, *kind, draft.dh);
        if (!opened.ok)
            return ctx.refuse(opened);
        if (o.contains("lines")) // the file's lines replace the held ones
            for (const DocumentLine& l : documentLines(ctx.db, *kind, draft.dh, true))
                if (const Outcome gone = deleteLine(ctx.db, *kind, l.id); !gone.ok)
                    return ctx.refuse(gone);
    } else {
        const Outcome n = startDocument(ctx.db, *kind, *ctx.clock);
        if (!n.ok)
            return ctx.refuse(n);
        draft.dh = n.detail;
    }
    for (const QJsonValue& v : o.value("lines").toArray()) {
        LineInput in;
        if (const Outcome made = lineFrom(ctx, *kind, v.toObject(), &in); !made.ok)
            return ctx.refuse(made);
        if (const Outcome added = addLine(ctx.db, *kind, draft.dh, in); !added.ok)
            return ctx.refuse(added);
    }
    const Outcome saved = saveDocument(ctx.db, *kind, draft, action, ctx.session, *ctx.clock);
    if (!saved.ok)
        return ctx.refuse(saved);
    tx.commit();
    if (!saved.message.isEmpty())
        ctx.err << saved.message << Qt::endl;
    ctx.out << saved.detail << '\n';
    return 0;
}

int manage(CliContext& ctx, bool unaudit)
{
    if (ctx.args.size() != 1)
        return ctx.usage(unaudit ? "doc unaudit DH" : "doc delete DH");
    const QString dh = ctx.args.at(0).trimmed();
    const DocumentKind* kind = DocumentKind::byNumber(dh);
    if (!kind)
        return ctx.refuse(unaudit ? DocMsg::NothingToUnaudit : DocMsg::NothingToDelete);
    if (!mayManage(ctx, *kind))
        return ctx.missingRight(kind->right);
    const Outcome r = unaudit ? unauditDocument(ctx.db, *kind, dh) : deleteDocument(ctx.db, *kind, dh);
    if (!r.ok)
        return ctx.refuse(r);
    return 0;
}

int runDoc(CliContext& ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usage("doc hold|finish KIND FILE|- / doc unaudit|delete DH");
    const QString sub = ctx.args.takeFirst();
    if (sub == "hold")
        return save(ctx, SaveAction::Hold);
    if (sub == "finish")
        return save(ctx, SaveAction::Finish);
    if (sub == "unaudit")
        return manage(ctx, true);
    if (sub == "delete")
        return manage(ctx, false);
    return ctx.usage("doc hold|finish KIND FILE|- / doc unaudit|delete DH");
}

// print document DH --pdf FILE: the browse window's print of a saved document.
Outcome printDocument(Print::SourceRequest& req, Print::PrintJob* job)
{
    if (req.args.size() != 1)
        return Outcome::refused(QStringLiteral("usage: document DH"));
    const QString dh = req.args.at(0).trimmed();
    const DocumentKind* kind = DocumentKind::byNumber(dh);
    const auto header = kind ? readHeader(req.db, *kind, dh) : std::nullopt;
    if (!header)
        return Outcome::refused(QStringLiteral("没有单据可查阅！"));
    const bool allowed = std::any_of(kind->manageRights.begin(), kind->manageRights.end(),
                                     [&](const QString& r) { return req.session.has(r); });
    if (!allowed)
        return Outcome::refused(QStringLiteral("当前操作员没有“%1”权限！").arg(kind->right));
    // The saved document: lines of an edit still in progress in some window are not part of it.
    QList<DocumentLine> lines;
    for (const DocumentLine& l : allLines(req.db, *kind, dh))
        if (l.bj != Staging::Added)
            lines << l;
    const DocumentPrintout p = documentPrintout(req.db, *kind, *header, lines, req.session.operatorName);
    job->form = p.form;
    job->values = p.slotValues;
    job->rows = p.rows;
    return Outcome::done();
}

const bool printRegistered = Print::registerPrintSource("document", printDocument);

const bool registered = registerCliCommand(
    {"doc", CliCommand::Needs::Operator, "doc hold|finish purchase|retail|wholesale|movement FILE|- ; doc unaudit|delete DH",
     runDoc});

} // namespace
