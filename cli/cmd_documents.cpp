// doc hold|finish KIND FILE|-, doc unaudit DH, doc delete DH: the entry windows' F9 / F8 and the
// management windows' 反审 / 删除, through the same domain operations.

#include "Cli.h"

#include "core/BoxText.h"
#include "core/NumberText.h"
#include "core/Schema.h"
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

#include <cmath>

namespace {

// Why a JSON file did not parse, in the words of the message that ends the run.
QString parseProblem(QJsonParseError::ParseError e)
{
    switch (e) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("对象缺少“}”");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("字段名后缺少“:”");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("数组缺少“]”");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("缺少“,”");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("值不正确");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("数字之后文件意外结束");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("数字不正确");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("转义序列不正确");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("不是有效的UTF-8文字");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("字符串缺少右引号");
    case QJsonParseError::MissingObject:
        return QStringLiteral("缺少对象");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("嵌套层数太多");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("文件太大");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("结尾有多余的内容");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("格式不正确");
}

// A JSON value as it stands in the file, for a message.
QString jsonText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return v.toVariant().toString();
    }
}

// Reads the fields of a document file as the window's boxes would hold them. A field that is
// absent is an untouched box; a value of the wrong JSON type is refused, never replaced.
struct Reader
{
    QString error;

    // A JSON number as the text an operator would have typed: whole numbers exactly, others in
    // their shortest form, so 1.005 stays 1.005 and is rounded from its text.
    static QString typed(const QJsonValue& v)
    {
        const double d = v.toDouble();
        if (d == double(v.toInteger()) && std::abs(d) < 1e15)
            return QString::number(v.toInteger());
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }

    // A text box: a string, or a number taken as its digits (codes often are numbers).
    std::optional<QString> text(const QJsonObject& o, const QString& key, const QString& caption)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return std::nullopt;
        if (v.isString())
            return v.toString();
        if (v.isDouble())
            return typed(v);
        if (error.isEmpty())
            error = QStringLiteral("%1“%2”不是文字！").arg(caption, jsonText(v));
        return std::nullopt;
    }

    // A number box: its rule for what may be typed (NumberText), more than two decimals
    // rounded to two. Signs are left to the document's own checks.
    std::optional<Decimal4> number(const QJsonObject& o, const QString& key, const QString& caption)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return std::nullopt;
        const QString t = v.isString() ? v.toString() : v.isDouble() ? typed(v) : QString();
        const auto n = v.isString() || v.isDouble() ? NumberText::value(t, true) : std::nullopt;
        if (!n && error.isEmpty())
            error = QStringLiteral("%1“%2”不是有效的数字！")
                        .arg(caption, v.isString() || v.isDouble() ? t : jsonText(v));
        return n;
    }

    // Fields the file may hold; anything else is refused rather than ignored (a misspelt
    // "jg" must not quietly take the catalogue price).
    void only(const QJsonObject& o, const QStringList& fields)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!fields.contains(it.key()) && error.isEmpty())
                error = QStringLiteral("没有字段：%1").arg(it.key());
    }
};

bool readJson(const QString& file, QJsonObject* out, QString* error)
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
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = QStringLiteral("单据文件不是有效的JSON：第%1个字节处%2！").arg(pe.offset + 1).arg(parseProblem(pe.error));
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("单据文件应是一个JSON对象（{…}），不是%1！")
                     .arg(doc.isArray() ? QStringLiteral("数组") : QStringLiteral("单个值"));
        return false;
    }
    *out = doc.object();
    return true;
}

// A JSON line as the line input would hold it: a code alone is looked up like the code box
// (exactly one goods item); code with name and unit names the goods triple directly.
Outcome lineFrom(const QJsonObject& o, LineRequest* line)
{
    Reader r;
    r.only(o, {"txm", "sl", "jg", "ppgg", "dw"});
    line->txm = boxText(r.text(o, "txm", QStringLiteral("编码")).value_or(QString()));
    line->ppgg = r.text(o, "ppgg", QStringLiteral("商品名称"));
    line->dw = r.text(o, "dw", QStringLiteral("单位"));
    line->sl = r.number(o, "sl", QStringLiteral("数量")).value_or(Decimal4());
    line->jg = r.number(o, "jg", QStringLiteral("单价"));
    if (!r.error.isEmpty())
        return Outcome::refused(r.error);
    if (line->ppgg)
        line->ppgg = boxText(*line->ppgg);
    if (line->dw)
        line->dw = boxText(*line->dw);
    return Outcome::done();
}

bool mayEnter(CliContext& ctx, const DocumentKind& kind) { return ctx.hasRight(kind.right); }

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
    if (!readJson(ctx.args.at(1), &o, &error))
        return ctx.refuse(error);

    DocumentDraft draft;
    Reader r;
    QStringList fields{"rq", "jsr", kind->partyField, "bz", "dh", "lines"};
    if (kind->hasMoney())
        fields << "yhe" << kind->paidField;
    r.only(o, fields);
    draft.party = r.text(o, kind->partyField, Schema::caption(kind->headerTable, kind->partyField)).value_or(QString());
    draft.jsr = r.text(o, "jsr", QStringLiteral("经办人")).value_or(QString());
    draft.bz = r.text(o, "bz", QStringLiteral("备注")).value_or(QString());
    const auto dh = r.text(o, "dh", QStringLiteral("单号"));
    const auto rq = r.text(o, "rq", QStringLiteral("日期"));
    if (kind->hasMoney()) {
        draft.yhe = r.number(o, "yhe", QStringLiteral("抹零额")).value_or(Decimal4());
        draft.paid = r.number(o, kind->paidField, kind->paidWord);
    }
    const QJsonValue lines = o.value("lines");
    if (r.error.isEmpty() && !lines.isUndefined() && !lines.isArray())
        r.error = QStringLiteral("明细“lines”应是一个JSON数组（[…]）！");
    if (r.error.isEmpty())
        for (qsizetype i = 0; i < lines.toArray().size(); ++i)
            if (!lines.toArray().at(i).isObject()) {
                r.error = QStringLiteral("第%1条明细应是一个JSON对象（{…}）！").arg(i + 1);
                break;
            }
    if (!r.error.isEmpty())
        return ctx.refuse(r.error);
    draft.rq = ctx.clock->today();
    if (rq) {
        draft.rq = QDate::fromString(boxText(*rq), Qt::ISODate);
        if (!draft.rq.isValid())
            return ctx.refuse(QStringLiteral("日期“%1”不正确，应为yyyy-mm-dd！").arg(*rq));
    }
    // The windows take the handler and the party from their pickers.
    if (const auto refusal = checkPickedNames(ctx.db, *kind, draft))
        return ctx.refuse(*refusal);

    QList<LineRequest> requests;
    for (const QJsonValue& v : lines.toArray()) {
        LineRequest line;
        if (const Outcome read = lineFrom(v.toObject(), &line); !read.ok)
            return ctx.refuse(read);
        requests << line;
    }
    if (dh) {
        draft.dh = boxText(*dh);
        draft.editing = true;
    }
    // The file's lines replace a held document's lines when it has any key "lines".
    const Outcome saved = saveWholeDocument(ctx.db, *kind, draft, requests, dh && o.contains("lines"), action,
                                            ctx.session, *ctx.clock);
    if (!saved.ok)
        return ctx.refuse(saved);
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
    if (!mayManage(ctx.session, *kind))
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
    if (!mayManage(req.session, *kind))
        return Outcome::refused(QStringLiteral("当前操作员没有“%1”权限！").arg(kind->right));
    // The saved document: lines of an edit still in progress in some window are not part of it.
    const QList<DocumentLine> lines = savedLines(req.db, *kind, dh);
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
