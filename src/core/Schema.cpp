/*
 * Declares the whole database schema as data: each table's fields with kind and caption, an
 * optional form order and its indexes, built once into a static list. The lookup helpers return
 * captions, labels and kinds by table and field name, and fall back to the field name or Text when
 * the table or field is not found. ddl turns the list into CREATE TABLE and CREATE INDEX
 * statements for SQLite or PostgreSQL. upgrade raises a file's user version to the last upgrade
 * step's number, inside one write transaction. Purchase, sales and movement tables share builder
 * functions and differ only in their party column and money fields.
 */
#include "core/Schema.h"

namespace Schema {

namespace {

using K = Kind;

// The counter column. Its caption is empty, so caption() returns the name "id" for it.
Field id() { return {"id", K::Counter, {}}; }

// Suppliers and customers have the same fields. Only the name column's caption is passed in.
QList<Field> partyFields(const QString& nameCaption)
{
    return {id(),
            {"mc", K::Text, nameCaption},
            {"lxr", K::Text, "联系人"},
            {"lxdh", K::Text, "联系电话"},
            {"lxcz", K::Text, "传真号码"},
            {"lxdz", K::Text, "联系地址"},
            {"yb", K::Text, "邮政编码"},
            {"yhmc", K::Text, "开户银行"},
            {"yhzh", K::Text, "银行帐号"},
            {"bz", K::Text, "备注", "备注说明"}};
}

// The party dialog asks for the address before the fax.
QStringList partyForm()
{
    // Used as the table's form, so formFields() returns this order instead of the field order.
    return {"mc", "lxr", "lxdh", "lxdz", "lxcz", "yb", "yhmc", "yhzh", "bz"};
}

// The party argument names the counterparty column: ghs, kh or lx. Example: header("lx", …, false,
// false) gives the seven fields up to hjje plus jsr, zhidan, bz and shbj, which is 11 fields. With
// money and sales it gives 15.
QList<Field> header(const QString& party, const QString& partyCaption, bool money,
                    bool sales)
{
    QList<Field> f{id(),
                   {"dh", K::Text, "单号"},
                   {"rq", K::Date, "日期"},
                   {"kdrq", K::Date, "开单日期"},
                   {party, K::Text, partyCaption},
                   {"hjsl", K::Number, "合计数量"},
                   {"hjje", K::Number, "合计金额"}};
    // The column order here becomes the CREATE TABLE order. The money fields therefore sit between
    // the totals and the handler.
    if (money) {
        f << Field{"yhe", K::Number, "抹零额"};
        if (sales)
            f << Field{"yse", K::Number, "应收额"} << Field{"sse", K::Number, "实收额"};
        else
            f << Field{"yfe", K::Number, "应付额"} << Field{"sfe", K::Number, "实付额"};
        f << Field{"qk", K::Number, "欠款"};
    }
    f << Field{"jsr", K::Text, "经办人"} << Field{"zhidan", K::Text, "制单"}
      << Field{"bz", K::Text, "备注"} << Field{"shbj", K::Text, "审核"};
    return f;
}

// Documents are looked up by number, listed by date and by entry date, and filtered on audit,
// party and handler.
QList<Index> headerIndexes(const QString& party)
{
    // Only the number index sets the third value, so ddl makes it UNIQUE: a header table cannot
    // hold two rows with the same dh. Index names become table_suffix, for example cgglz_dh.
    return {{"dh", {"dh"}, true}, {"kdrq", {"kdrq"}}, {"rq", {"rq"}}, {"shbj", {"shbj"}},
            {party, {party}}, {"jsr", {"jsr"}}};
}

// The line table of each document kind. Sales lines add cost price, cost amount and gross profit
// ahead of bj and owner.
QList<Field> lines(bool sales)
{
    QList<Field> f{id(),
                   {"dh", K::Text, "单号"},
                   {"txm", K::Text, "编码"},
                   {"ppgg", K::Text, "商品名称"},
                   {"dw", K::Text, "单位"},
                   {"sl", K::Number, "数量"},
                   {"jg", K::Number, "单价"},
                   {"je", K::Number, "金额"}};
    if (sales)
        f << Field{"cbjg", K::Number, "成本单价"} << Field{"cbje", K::Number, "成本额"}
          << Field{"maoli", K::Number, "毛利润"};
    f << Field{"bj", K::Text, "标记"} << Field{"owner", K::Text, "录入者"};
    return f;
}

// A document's lines are read by number, the staged ones by their mark; staged lines are
// found by the copy of the program that staged them.
QList<Index> lineIndexes() { return {{"dh_bj", {"dh", "bj"}}, {"owner", {"owner"}}}; }

// Ledger rows carry the date, party and handler next to each line's goods and amounts. Sales
// ledgers add the cost and profit columns, as the sales lines do.
QList<Field> ledger(const QString& party, const QString& partyCaption, bool sales)
{
    QList<Field> f{id(),
                   {"rq", K::Date, "日期"},
                   {"dh", K::Text, "单号"},
                   {"txm", K::Text, "编码"},
                   {"ppgg", K::Text, "商品名称"},
                   {"dw", K::Text, "单位"},
                   {"sl", K::Number, "数量"},
                   {"jg", K::Number, "单价"},
                   {"je", K::Number, "金额"},
                   {party, K::Text, partyCaption},
                   {"jsr", K::Text, "经办人"}};
    if (sales)
        f << Field{"cbjg", K::Number, "成本单价"} << Field{"cbje", K::Number, "成本额"}
          << Field{"maoli", K::Number, "毛利润"};
    return f;
}

// Ledgers are summed by date, removed with their document, followed per goods row and
// drilled into by party and handler.
QList<Index> ledgerIndexes(const QString& party)
{
    // The goods index lists txm, ppgg and dw in that order, so it also serves lookups on txm
    // alone.
    return {{"rq", {"rq"}}, {"dh", {"dh"}}, {"goods", {"txm", "ppgg", "dw"}}, {party, {party}}, {"jsr", {"jsr"}}};
}

// Payment and receipt tables. jeCaption titles the amount as paid or received.
QList<Field> money(const QString& party, const QString& partyCaption, const QString& jeCaption)
{
    return {id(),
            {"rq", K::Date, "日期"},
            {"dh", K::Text, "单号"},
            {party, K::Text, partyCaption},
            {"je", K::Number, jeCaption},
            {"jsr", K::Text, "经办人"},
            {"bz", K::Text, "备注"},
            {"shbj", K::Text, "审核"}};
}

QList<Index> moneyIndexes(const QString& party)
{
    return {{"dh", {"dh"}}, {"rq", {"rq"}}, {party, {party}}, {"jsr", {"jsr"}}};
}

// Per-goods totals with no counter column. Sales totals add cost and profit, and fenzu comes last
// in both cases.
QList<Field> summary(bool sales)
{
    QList<Field> f{{"txm", K::Text, "编码"},     {"ppgg", K::Text, "商品名称"},
                   {"dw", K::Text, "单位"},      {"zsl", K::Number, "数量"},
                   {"zje", K::Number, "金额"}};
    if (sales)
        f << Field{"zcb", K::Number, "成本额"} << Field{"zmaoli", K::Number, "毛利润"};
    f << Field{"fenzu", K::Text, "分组"};
    return f;
}

// Runs once, because tables() keeps its result in a function-local static. A Table is given as its
// name, its fields and its caption, optionally followed by indexes and a form order. An empty {}
// passes no indexes.
QList<Table> build()
{
    QList<Table> t;
    t << Table{"yhsz",
               {{"yhmc", K::Text, "用户名称"}, {"yhmm", K::Text, "用户密码", {}, true}},
               "操作员",
               {{"yhmc", {"yhmc"}}}};
    t << Table{"quanxian",
               {{"yh", K::Text, "用户"}, {"qx", K::Text, "权限"}},
               "权限",
               {{"yh", {"yh", "qx"}}}};
    t << Table{"danwei",
               {{"mczc", K::Text, "店铺名称"},
                {"mcdy", K::Text, "打印抬头"},
                {"lxr", K::Text, "负责人"},
                {"dh", K::Text, "电话"},
                {"cz", K::Text, "传真"},
                {"dz", K::Text, "地址"},
                {"bz1", K::Text, "备注1"},
                {"bz2", K::Text, "备注2"},
                {"bz3", K::Text, "销售单据脚注1"},
                {"bz4", K::Text, "销售单据脚注2"}},
               "店铺信息"};
    // The form list leaves out id and kcje, and it reorders the fields. The goods dialog follows
    // this list instead of the field order.
    t << Table{"sp",
               {id(),
                {"lb", K::Text, "类别", "商品类别"},
                {"txm", K::Text, "编码", "商品编码"},
                {"ppgg", K::Text, "商品名称"},
                {"dw", K::Text, "单位", "计量单位"},
                {"jj", K::Number, "采购单价"},
                {"xjpf", K::Number, "批发单价"},
                {"xjls", K::Number, "零售单价"},
                {"kcsl", K::Number, "库存数量"},
                {"kcjg", K::Number, "库存单价"},
                {"kcje", K::Number, "库存金额"},
                {"slt", K::Number, "数量提成"},
                {"jet", K::Number, "金额提成"},
                {"ms", K::Text, "商品描述"},
                {"bz", K::Text, "备注", "备注说明"}},
               "商品",
               // Scanning looks goods up by code; lines name them by name, code and unit.
               {{"txm", {"txm"}}, {"triple", {"ppgg", "txm", "dw"}}, {"lb", {"lb"}}},
               // The stock value is no box: it follows quantity × price.
               {"lb", "ppgg", "txm", "dw", "jj", "xjpf", "xjls", "slt", "jet", "kcsl", "kcjg",
                "ms", "bz"}};
    t << Table{"lb", {id(), {"lb", K::Text, "类别", "商品类别"}}, "商品类别"};
    t << Table{"dw", {id(), {"dw", K::Text, "计量单位"}}, "计量单位"};
    // Both party tables have the same columns, declare no indexes, and pass partyForm for the
    // dialog order.
    t << Table{"ghs", partyFields("名称"), "厂商", {}, partyForm()};
    t << Table{"kh", partyFields("名称"), "客户", {}, partyForm()};
    t << Table{"yg",
               {id(),
                {"xm", K::Text, "姓名"},
                {"xb", K::Text, "性别"},
                {"zw", K::Text, "职务"},
                {"bm", K::Text, "部门"},
                {"dh", K::Text, "联系电话"},
                {"dz", K::Text, "住址", "联系住址"},
                {"jbgz", K::Number, "基本工资"},
                {"sfz", K::Text, "身份证编号", "身份证号"},
                {"bz", K::Text, "备注", "备注说明"}},
               "员工"};
    // Each document kind pairs a header table ending in z with a line table ending in c. Movement
    // documents put lx, the reason, in the party column and have no money fields.
    t << Table{"cgglz", header("ghs", "厂商", true, false), "采购单据", headerIndexes("ghs")};
    t << Table{"cgglc", lines(false), "采购单据明细", lineIndexes()};
    t << Table{"xsglz", header("kh", "客户", true, true), "销售单据", headerIndexes("kh")};
    t << Table{"xsglc", lines(true), "销售单据明细", lineIndexes()};
    t << Table{"rkglz", header("lx", "异动原因", false, false), "异动单据", headerIndexes("lx")};
    t << Table{"rkglc", lines(false), "异动单据明细", lineIndexes()};
    // The ledgers use the same party columns as their documents' headers.
    t << Table{"cgfx", ledger("ghs", "厂商", false), "采购明细", ledgerIndexes("ghs")};
    t << Table{"xsfx", ledger("kh", "客户", true), "销售明细", ledgerIndexes("kh")};
    t << Table{"rkfx", ledger("lx", "异动原因", false), "异动明细", ledgerIndexes("lx")};
    t << Table{"fkfx", money("ghs", "厂商", "付款金额"), "采购付款", moneyIndexes("ghs")};
    t << Table{"skfx", money("kh", "客户", "收款金额"), "销售收款", moneyIndexes("kh")};
    t << Table{"szxm", {id(), {"lb", K::Text, "类别"}, {"xm", K::Text, "收支项目"}}, "收支项目"};
    t << Table{"szfx",
               {id(),
                {"rq", K::Date, "日期"},
                {"lb", K::Text, "类别"},
                {"xm", K::Text, "项目"},
                {"se", K::Number, "收入额"},
                {"ze", K::Number, "支出额"},
                {"jsr", K::Text, "经办人"},
                {"bz", K::Text, "备注"}},
               "其他收支",
               {{"rq", {"rq"}}}};
    t << Table{"rklx", {id(), {"lx", K::Text, "异动原因"}}, "异动原因"};
    // Both recipe tables declare every field as Number, so these columns are created as integer
    // columns defaulting to 0. The tables have no counter.
    t << Table{"zu",
               {{"spid1", K::Number, "整件"},
                {"spid2", K::Number, "部件"},
                {"xs", K::Number, "组装系数"},
                {"sl", K::Number, "组装所需数量"}},
               "组装配方"};
    t << Table{"chai",
               {{"spid1", K::Number, "整件"},
                {"spid2", K::Number, "部件"},
                {"xs", K::Number, "拆分系数"},
                {"sl", K::Number, "拆分而成数量"}},
               "拆分配方"};
    t << Table{"cghz", summary(false), "采购统计"};
    t << Table{"rkhz", summary(false), "异动统计"};
    t << Table{"xshz", summary(true), "销售统计"};
    t << Table{"kctj",
               {{"txm", K::Text, "编码"},
                {"ppgg", K::Text, "商品名称"},
                {"dw", K::Text, "单位"},
                {"cgsl", K::Number, "采购数量"},
                {"cgje", K::Number, "采购金额"},
                {"xssl", K::Number, "销售数量"},
                {"xsje", K::Number, "销售金额"},
                {"rksl", K::Number, "异动数量"},
                {"rkje", K::Number, "异动金额"},
                {"ysl", K::Number, "结存数量"},
                {"yje", K::Number, "结存金额"}},
               "进销存统计"};
    t << Table{"xstj3",
               {{"yuangong", K::Text, "员工"},
                {"sltc", K::Number, "销售提成额"},
                {"jetc", K::Number, "金额提成额"},
                {"ztc", K::Number, "总提成额"}},
               "员工提成"};
    return t;
}

// Every column except the counter is NOT NULL with a default of zero or empty text. Number fields
// are stored as integers, and dates are plain text in both dialects.
QString columnDdl(const Field& f, Db::Dialect dialect)
{
    if (dialect == Db::Dialect::PostgreSQL) {
        // Texts compare byte by byte as on the file, whatever the server's locale; names are
        // put in reading order by Db::nameOrder.
        switch (f.kind) {
        case K::Counter:
            // BY DEFAULT lets an insert supply its own id value. GENERATED ALWAYS would reject
            // that.
            return f.name + " BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
        case K::Number:
            return f.name + " BIGINT NOT NULL DEFAULT 0";
        case K::Date:
        case K::Text:
            break;
        }
        return f.name + " TEXT COLLATE \"C\" NOT NULL DEFAULT ''";
    }
    switch (f.kind) {
    case K::Counter:
        // AUTOINCREMENT keeps SQLite from reusing the ids of deleted rows.
        return f.name + " INTEGER PRIMARY KEY AUTOINCREMENT";
    case K::Number:
        return f.name + " INTEGER NOT NULL DEFAULT 0";
    case K::Date:
        return f.name + " TEXT NOT NULL DEFAULT ''";
    case K::Text:
        break;
    }
    return f.name + " TEXT NOT NULL DEFAULT ''";
}

} // namespace

// Linear search by exact, case-sensitive name. Returns a pointer into this table's field list, or
// nullptr when the name is not found.
const Field* Table::field(const QString& n) const
{
    for (const Field& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const Field& f : fields)
        names << f.name;
    return names;
}

// A table without a form order gets every non-counter field in schema order. For example, the lb
// table gives just "lb".
QStringList Table::formFields() const
{
    if (!form.isEmpty())
        return form;
    QStringList names;
    for (const Field& f : fields)
        if (f.kind != K::Counter)
            names << f.name;
    return names;
}

// Built on the first call. C++ initialises a function-local static exactly once, even when threads
// race on that first call.
const QList<Table>& tables()
{
    static const QList<Table> all = build();
    return all;
}

// Linear search. Unknown names give nullptr, which the helpers below turn into fallbacks.
const Table* table(const QString& name)
{
    for (const Table& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Falls back to the field name for an unknown table, an unknown field or an empty caption. For
// example, caption("sp", "id") gives "id".
QString caption(const QString& tableName, const QString& fieldName)
{
    if (const Table* t = table(tableName))
        if (const Field* f = t->field(fieldName); f && !f->caption.isEmpty())
            return f->caption;
    return fieldName;
}

// An empty or missing label defers to caption(), which may in turn fall back to the bare name.
QString label(const QString& tableName, const QString& fieldName)
{
    if (const Table* t = table(tableName))
        if (const Field* f = t->field(fieldName); f && !f->label.isEmpty())
            return f->label;
    return caption(tableName, fieldName);
}

// An unknown table or field counts as Text.
Kind kind(const QString& tableName, const QString& fieldName)
{
    if (const Table* t = table(tableName))
        if (const Field* f = t->field(fieldName))
            return f->kind;
    return K::Text;
}

// Emits every CREATE TABLE first, in build order, then the PostgreSQL name index, then each
// declared index. This order makes every index follow its table.
QStringList ddl(Db::Dialect dialect)
{
    const bool server = dialect == Db::Dialect::PostgreSQL;
    QStringList out;
    for (const Table& t : tables()) {
        QStringList cols;
        // A table without a counter keeps its rows' order by SQLite's rowid; the server gets
        // a column of that name.
        if (server && !t.hasId())
            cols << QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        for (const Field& f : t.fields)
            cols << columnDdl(f, dialect);
        out << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(", "));
    }
    // Goods names in reading order (the file builds its own, named by its rules' version).
    if (server)
        out << QStringLiteral("CREATE INDEX sp_ppgg_pinyin ON sp (ppgg COLLATE \"zh-x-icu\")");
    for (const Table& t : tables())
        for (const Index& i : t.indexes)
            out << QStringLiteral("CREATE %1INDEX %2_%3 ON %2(%4)")
                       .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), t.name, i.suffix,
                            i.fields.join(", "));
    return out;
}

// The schema version is the last step's target, or 1 when there are no steps. Taking the last step
// assumes the steps are listed in ascending order, as upgrade's loop also requires.
int version()
{
    const QList<UpgradeStep>& steps = upgradeSteps();
    return steps.isEmpty() ? 1 : steps.last().to;
}

// Outcomes: a version below 1 gives Foreign, a version above the target gives TooNew, and an equal
// version gives Ok without writing. Any other version runs the missing steps.
Db::OpenResult upgrade(Db& db)
{
    using R = Db::OpenResult;
    const int target = version();
    auto fileVersion = [&db] { return db.userVersion(); };
    try {
        int v = fileVersion();
        if (v < 1)
            return R::Foreign; // init always writes one; this file was not made by us
        if (v >= target)
            return v > target ? R::TooNew : R::Ok;
        WriteTransaction tx(db);
        // Another copy of the program may have upgraded the file since the first look.
        v = fileVersion();
        if (v >= target)
            return v > target ? R::TooNew : R::Ok;
        // Steps at or below the file's version are skipped. Each remaining step must raise it by
        // exactly one. For example, from version 3 the steps must reach 4, 5 and so on. A gap
        // throws, and upgrade returns UpgradeFailed.
        for (const UpgradeStep& step : upgradeSteps()) {
            if (step.to <= v)
                continue;
            if (step.to != v + 1)
                throw DbError(
                    QStringLiteral("no upgrade step to version %1").arg(v + 1).toStdString());
            step.run(db);
            v = step.to;
        }
        // The version is written only after every step has run, in the same transaction. The
        // commit therefore stores the changed tables and the new number together.
        db.setUserVersion(v);
        tx.commit();
    } catch (const std::exception& e) { // a step's own refusal included
        qWarning("database upgrade failed: %s", e.what());
        return R::UpgradeFailed;
    }
    return R::Ok;
}

} // namespace Schema
