/*
 * Fills an empty shop database with a reproducible sample: categories, units, goods, suppliers,
 * customers and employees, then a run of days on which registered hooks post documents. Random is
 * a small seeded generator. Random::stream derives a separate generator from the seed, a part name
 * and an index, so each part draws the same numbers for the same seed whatever the other parts
 * draw. generate does everything in one write transaction: it refuses a shop that already has
 * data, adds the master data while recording it in a Shop, calls each hook in key order for each
 * day, and commits only when nothing refused.
 */
#include "demo/SampleShop.h"

#include "masterdata/Employees.h"
#include "masterdata/Goods.h"
#include "masterdata/HanZiSimpleCode.h"
#include "masterdata/NameLists.h"
#include "masterdata/Parties.h"

#include <QMap>
#include <QSet>

namespace SampleShop {

quint64 Random::next()
{
    // The state moves on by a fixed step on each call, and shifts and multiplies scramble the
    // result. A given starting state therefore always produces the same sequence.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::below(int bound)
{
    // A bound of 1, 0 or less returns 0 without drawing, so the stream does not advance.
    if (bound <= 1)
        return 0;
    // Rejection keeps every value equally likely.
    const quint64 b = quint64(bound);
    // limit is the largest multiple of b that fits in 64 bits, and draws at or above it are
    // redrawn so that v % b is uniform. For b = 3, 2^64 - 1 is already a multiple of 3, so only
    // that single value is redrawn.
    const quint64 limit = ~quint64(0) - (~quint64(0) % b);
    quint64 v;
    do
        v = next();
    while (v >= limit);
    return int(v % b);
}

Decimal4 Random::money(Decimal4 lo, Decimal4 hi)
{
    // Draws a whole number of cents between the bounds, both ends included: lo 3.60 and hi 5.20
    // span 160 cents, so the result is 3.60 plus 0 to 160 cents.
    const qint64 cents = (hi.raw() - lo.raw()) / 100;
    // When hi is not above lo, the result is lo.
    const qint64 step = cents <= 0 ? 0 : qint64(next() % quint64(cents + 1));
    return Decimal4::fromRaw(lo.raw() + step * 100);
}

Random Random::stream(quint64 seed, const QString& part, qint64 index)
{
    // FNV-1a over the part's name, mixed with the seed and the index.
    quint64 h = 0xCBF29CE484222325ULL;
    // The part name is hashed as UTF-8 bytes. The same seed, part and index always give the same
    // stream, so day 3 of one hook is unaffected by how many numbers day 2 drew.
    for (const char c : part.toUtf8()) {
        h ^= quint8(c);
        h *= 0x100000001B3ULL;
    }
    Random r(seed ^ h ^ (quint64(index) * 0xD1B54A32D192ED03ULL));
    r.next();
    return r;
}

namespace {

QMap<QString, DayHook>& hooks()
{
    // generate walks this map in key order. Registering a key again replaces its hook.
    static QMap<QString, DayHook> map;
    return map;
}

// Parses the catalogue's literal price bounds; every one of them below is a plain decimal, so
// value() is taken directly.
Decimal4 d(const char* text) { return Decimal4::parse(QString::fromLatin1(text)).value(); }

// A unit an article is sold by, with its purchase price range in that unit.
struct Unit
{
    QString name;
    const char* priceLow;
    const char* priceHigh;
};

// One line of the catalogue: article names of a category, the sizes and grades they come in and
// the units they are sold by.
struct Family
{
    QString category;
    QStringList names;
    QStringList specs;
    QList<Unit> units;
};

const QList<Family>& families()
{
    // A family's prices are per unit. articles() pairs every name with every spec and draws one of
    // the family's units for each article.
    static const QList<Family> f{
        {"水泥", {"普通硅酸盐水泥", "复合硅酸盐水泥", "白水泥", "快硬水泥"},
         {"P.O42.5", "P.C32.5R", "P.O52.5", "50kg"}, {{"包", "18", "32"}, {"吨", "380", "620"}}},
        {"钢材", {"螺纹钢", "盘圆", "角钢", "槽钢", "方管", "圆钢"},
         {"Φ6", "Φ8", "Φ10", "Φ12", "Φ16", "Φ20", "Φ25"},
         {{"吨", "3600", "4800"}, {"根", "18", "160"}, {"公斤", "3.6", "5.2"}}},
        {"管材", {"PVC排水管", "PPR冷水管", "PPR热水管", "镀锌管", "PE给水管", "PVC线管"},
         {"20mm", "25mm", "32mm", "50mm", "75mm", "110mm"},
         {{"根", "8", "96"}, {"米", "2.2", "28"}}},
        {"瓷砖", {"抛光砖", "仿古砖", "釉面砖", "木纹砖", "外墙砖", "防滑地砖"},
         {"300×300", "300×600", "600×600", "800×800", "400×800"},
         {{"片", "3.5", "48"}, {"箱", "38", "180"}, {"平方米", "28", "160"}}},
        {"卫浴", {"坐便器", "洗脸盆", "淋浴花洒", "角阀", "水龙头", "地漏", "浴室柜"},
         {"九牧", "箭牌", "恒洁", "法恩莎", "普通型"},
         {{"套", "120", "1600"}, {"个", "8", "260"}, {"只", "8", "260"}}},
        {"五金", {"膨胀螺丝", "自攻螺丝", "不锈钢合页", "执手门锁", "抽屉拉手", "圆钉"},
         {"M6", "M8", "M10", "4寸", "5寸", "2寸"},
         {{"盒", "6", "45"}, {"个", "0.3", "85"}, {"公斤", "6", "16"}, {"把", "25", "120"}}},
        {"涂料", {"内墙乳胶漆", "外墙涂料", "木器清漆", "防锈漆", "耐水腻子粉", "界面剂"},
         {"5L", "18L", "20kg", "15kg", "1L"}, {{"桶", "45", "680"}, {"包", "18", "45"}}},
        {"板材", {"细木工板", "多层板", "纸面石膏板", "中密度板", "生态板", "防火板"},
         {"9mm", "12mm", "15mm", "18mm", "1220×2440"}, {{"张", "28", "260"}}},
        {"电工", {"BV铜芯线", "单开开关面板", "五孔插座", "空气开关", "漏电保护器", "LED灯泡"},
         {"1.5平方", "2.5平方", "4平方", "16A", "32A", "9W"},
         {{"卷", "160", "420"}, {"个", "3", "85"}, {"只", "3", "85"}}},
        {"防水", {"JS防水涂料", "SBS防水卷材", "堵漏王", "聚氨酯防水涂料"},
         {"3mm", "4mm", "5kg", "20kg", "10平方"},
         {{"桶", "120", "380"}, {"卷", "95", "260"}, {"包", "18", "60"}}},
        {"门窗", {"实木复合门", "铝合金推拉窗", "防盗门", "塑钢窗"},
         {"800×2050", "900×2100", "1500×1500", "标准型"},
         {{"樘", "680", "2600"}, {"套", "680", "2600"}, {"平方米", "260", "580"}}},
        {"灯具", {"吸顶灯", "筒灯", "射灯", "LED灯带", "集成吊顶灯"},
         {"12W", "24W", "36W", "5米", "300×300"},
         {{"个", "6", "480"}, {"套", "60", "680"}, {"卷", "25", "120"}}},
    };
    return f;
}

// Brands and series that tell the articles of a large catalogue apart.
const QStringList& series()
{
    // The first entry is empty, so the first round of articles carries no brand prefix.
    static const QStringList s{"",     "东方", "海螺", "联塑", "伟星", "日丰", "金牛", "马可波罗",
                               "东鹏", "立邦", "多乐士", "兔宝宝", "大自然", "公牛", "正泰",
                               "德力西", "雨虹", "欧普", "雷士", "华润"};
    return s;
}

struct Article
{
    const Family* family;
    QString name;
    const Unit* unit;
};

// The articles, in a shuffled but fixed order. Beyond the plain combinations the catalogue grows
// by brands, then by model numbers, so any size is possible.
QList<Article> articles(int count, Random& random)
{
    // Every name-and-spec combination of every family; the first family alone gives 4 × 4 = 16
    // articles.
    QList<Article> base;
    for (const Family& f : families())
        for (const QString& n : f.names)
            for (const QString& s : f.specs)
                base.append({&f, n + " " + s, nullptr});
    // A Fisher–Yates shuffle driven by the goods stream, so the order is fixed for a given seed.
    for (qsizetype i = base.size() - 1; i > 0; --i)
        base.swapItemsAt(i, random.below(int(i + 1)));

    QList<Article> out;
    out.reserve(count);
    // Each round walks the shuffled base once. Rounds 0 to 19 use the 20 series entries in turn,
    // with round 0 unbranded, and from round 20 on a model number is appended; round 21, for
    // example, uses series entry 1 and " 001型".
    for (int round = 0; int(out.size()) < count; ++round) {
        const int brand = round % int(series().size());
        const int model = round / int(series().size());
        for (const Article& a : base) {
            if (int(out.size()) >= count)
                break;
            QString name = a.name;
            if (!series().at(brand).isEmpty())
                name = series().at(brand) + name;
            if (model > 0)
                name += QStringLiteral(" %1型").arg(model, 3, 10, QLatin1Char('0'));
            // The unit is drawn for each article, so one base article can come in different units
            // under different brands.
            out.append({a.family, name, &a.family->units.at(random.below(int(a.family->units.size())))});
        }
    }
    return out;
}

const QStringList& surnames()
{
    static const QStringList s{"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                               "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
    return s;
}

const QStringList& givenNames(bool female = false)
{
    static const QStringList men{"伟", "强", "磊", "军", "洋", "勇", "杰", "涛", "明", "超",
                                 "建国", "志强", "海波", "俊"};
    static const QStringList women{"芳", "娜", "敏", "静", "艳", "娟", "秀英", "丽", "桂兰",
                                   "婷"};
    return female ? women : men;
}

// Always eleven digits: 13 followed by a nine-digit draw.
QString phone(Random& r) { return QStringLiteral("13%1").arg(r.between(100000000, 999999999)); }

QString address(Random& r)
{
    static const QStringList roads{"建设路", "人民路", "解放大道", "中山路", "工业园路", "新华街",
                                   "长江路", "建材市场"};
    return QStringLiteral("%1%2号").arg(r.pick(roads)).arg(r.between(1, 388));
}

bool isEmptyShop(Db& db)
{
    // A single row in any of these tables makes the shop count as not empty.
    static const QStringList tables{"sp",    "lb",    "dw",    "ghs",   "kh",    "yg",
                                    "cgglz", "xsglz", "rkglz", "cgfx",  "xsfx",  "rkfx",
                                    "fkfx",  "skfx",  "szfx",  "rklx",  "szxm",  "zu",
                                    "chai"};
    for (const QString& t : tables)
        if (scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLongLong() > 0)
            return false;
    return true;
}

Outcome must(const Outcome& r, const QString& what)
{
    if (r.ok)
        return r;
    // Adds to the refusal what was being added, so the message names the item that failed.
    return Outcome::refused(QStringLiteral("示例数据生成失败（%1）：%2").arg(what, r.message));
}

// Returns from the enclosing function on refusal, so it fits only functions that return Outcome.
#define TRY(expr, what)                                                                           \
    do {                                                                                          \
        const Outcome r_ = must((expr), (what));                                                  \
        if (!r_.ok)                                                                               \
            return r_;                                                                            \
    } while (false)

Outcome addMasterData(Db& db, const Options& o, Shop* shop)
{
    // Suppliers, customers and staff draw from the master stream, while goods use their own.
    // Changing the goods count therefore changes no party or employee data.
    Random r = Random::stream(o.seed, "master");

    for (const Family& f : families())
        TRY(NameLists::add(db, NameListKind::categories(), f.category), f.category);
    QStringList units;
    // Several families share unit names, so each unit is added once, in first-seen order.
    for (const Family& f : families())
        for (const Unit& u : f.units)
            if (!units.contains(u.name))
                units << u.name;
    for (const QString& u : units)
        TRY(NameLists::add(db, NameListKind::units(), u), u);

    Random goodsRandom = Random::stream(o.seed, "goods");
    for (const Article& a : articles(o.goods, goodsRandom)) {
        const Decimal4 jj = goodsRandom.money(d(a.unit->priceLow), d(a.unit->priceHigh));
        // The two derived prices are jj raised by 8–20% and by 25–45%, rounded to two places; jj
        // 100.00 with draws of 110 and 130 gives 110.00 and 130.00.
        const Decimal4 xjpf = (jj * Decimal4::fromInt(goodsRandom.between(108, 120)) / Decimal4::fromInt(100)).round2();
        const Decimal4 xjls = (jj * Decimal4::fromInt(goodsRandom.between(125, 145)) / Decimal4::fromInt(100)).round2();
        // Dear articles are kept in smaller numbers.
        const int most = jj > Decimal4::fromInt(1000) ? 20 : jj > Decimal4::fromInt(100) ? 80 : 400;
        const int stock = goodsRandom.chance(10) ? 0 : goodsRandom.between(1, most);
        // Every value is passed as text: decimals go through toPlain and the stock count through
        // QString::number. The starting stock price kcjg equals jj.
        MasterData::Texts v{{"lb", a.family->category},
                            {"ppgg", a.name},
                            {"txm", HanZiSimpleCode::goodsCode(a.name)},
                            {"dw", a.unit->name},
                            {"jj", jj.toPlain()},
                            {"xjpf", xjpf.toPlain()},
                            {"xjls", xjls.toPlain()},
                            {"slt", goodsRandom.chance(30) ? QStringLiteral("0.5") : QStringLiteral("0")},
                            {"jet", goodsRandom.chance(30) ? QStringLiteral("0.02") : QStringLiteral("0")},
                            {"kcsl", QString::number(stock)},
                            {"kcjg", jj.toPlain()},
                            {"ms", a.family->category + "类商品"},
                            {"bz", QString()}};
        // Goods::add returns the new id in detail. The document hooks pick their goods from these
        // ids.
        const Outcome added = Goods::add(db, v);
        TRY(added, a.name);
        shop->goodsIds << added.detail.toLongLong();
    }

    static const QStringList supplierNames{
        "东方建材有限公司", "海螺水泥经销部", "联塑管业批发部", "金牛五金机电", "马可波罗瓷砖总代理",
        "立邦涂料专营店",   "兔宝宝板材经营部", "正泰电器批发部", "东方雨虹防水材料", "华润建材物流",
        "永固钢材贸易公司", "欧普照明经销商"};
    // Contact, phone, address, postcode and account number are drawn from r in that fixed order,
    // since a braced list is evaluated left to right. Reordering them changes every later value
    // for the seed.
    for (const QString& name : supplierNames) {
        const QString contact = r.pick(surnames()) + r.pick(givenNames());
        TRY(Parties::add(db, PartyKind::suppliers(),
                         {{"mc", name}, {"lxr", contact}, {"lxdh", phone(r)},
                          {"lxdz", address(r)}, {"yb", QString::number(r.between(100000, 850000))},
                          {"yhmc", "中国工商银行"},
                          {"yhzh", QStringLiteral("6222%1").arg(r.between(10000000, 99999999))}}),
            name);
        shop->suppliers << name;
    }

    static const QStringList customerNames{
        "宏达装饰工程公司", "美家装饰队",     "城建三公司项目部", "锦绣花园物业",   "新世纪家装",
        "鑫源建筑劳务",     "阳光水电安装队", "金港湾小区业主",   "华庭酒店工程部", "顺发装修队"};
    for (const QString& name : customerNames) {
        TRY(Parties::add(db, PartyKind::customers(),
                         {{"mc", name}, {"lxr", r.pick(surnames()) + r.pick(givenNames())},
                          {"lxdh", phone(r)}, {"lxdz", address(r)}}),
            name);
        shop->customers << name;
    }
    // Walk-in customers known by name only, as many shops keep them.
    for (int i = 0; i < 8; ++i) {
        const QString name = r.pick(surnames()) + QStringLiteral("师傅");
        if (shop->customers.contains(name))
            continue;
        TRY(Parties::add(db, PartyKind::customers(), {{"mc", name}, {"lxdh", phone(r)}}), name);
        shop->customers << name;
    }

    struct Staff { const char* post; const char* dept; int salaryLow, salaryHigh; };
    static const QList<Staff> staff{{"店长", "门市", 5000, 6500},  {"销售员", "门市", 3200, 4200},
                                    {"销售员", "门市", 3200, 4200}, {"收银员", "财务", 3000, 3800},
                                    {"仓管员", "仓库", 3200, 4000}, {"送货司机", "仓库", 3800, 4800}};
    for (const Staff& s : staff) {
        const bool female = r.chance(40);
        QString name;
        // The name is redrawn until it is new among the staff, so all employee names are distinct.
        do
            name = r.pick(surnames()) + r.pick(givenNames(female));
        while (shop->employees.contains(name));
        const QString sex = female ? QStringLiteral("女") : QStringLiteral("男");
        // Region, date of birth, sequence (odd for men), check character.
        const QDate born = QDate(1970, 1, 1).addDays(r.below(30 * 365));
        // A man drawing 7 gets sequence 15. Adding a drawn hundreds digit of 0 and padding to
        // three digits writes 015.
        const int sequence = r.between(0, 49) * 2 + (female ? 0 : 1);
        // The last character is drawn at random, not computed, and 10 is written as X.
        const int check = r.below(11);
        const QString id = QStringLiteral("420102%1%2%3")
                               .arg(born.toString("yyyyMMdd"))
                               .arg(r.between(0, 9) * 100 + sequence, 3, 10, QLatin1Char('0'))
                               .arg(check == 10 ? QStringLiteral("X") : QString::number(check));
        TRY(Employees::add(db, {{"xm", name},
                                {"xb", sex},
                                {"zw", s.post},
                                {"bm", s.dept},
                                {"dh", phone(r)},
                                {"dz", address(r)},
                                {"jbgz", QString::number(r.between(s.salaryLow, s.salaryHigh))},
                                {"sfz", id}}),
            name);
        // These names are what the document hooks pick as each document's jsr.
        shop->employees << name;
    }
    return Outcome::done();
}

} // namespace

bool registerDayHook(const QString& key, DayHook hook)
{
    // Always reports true, so install's chain of registrations runs to the end.
    hooks().insert(key, std::move(hook));
    return true;
}

Outcome generate(Db& db, const Options& options, const Session& who, const Clock& clock)
{
    // Negative counts are refused before any transaction is opened.
    if (options.goods < 0 || options.days < 0)
        return Outcome::refused(QStringLiteral("商品数和天数不可为负数！"));
    try {
        // The commit is reached only after the master data and every hook on every day have
        // succeeded; any earlier return skips it.
        WriteTransaction tx(db);
        if (!isEmptyShop(db))
            return Outcome::refused(NotEmpty);
        Shop shop;
        if (Outcome r = addMasterData(db, options, &shop); !r.ok)
            return r;
        // The last generated day is today: with 30 days, first is today minus 29 and day index 29
        // lands on today.
        const QDate first = clock.today().addDays(1 - options.days);
        for (int i = 0; i < options.days; ++i) {
            // Within a day the hooks run in key order, and each gets a fresh stream keyed by its
            // name and the day index.
            for (auto it = hooks().cbegin(); it != hooks().cend(); ++it) {
                Random random = Random::stream(options.seed, it.key(), i);
                Day day{db, first.addDays(i), i, shop, who, random};
                // must prefixes the hook's key to a refusal, so the message shows which day hook
                // failed.
                if (Outcome r = must(it.value()(day), it.key()); !r.ok)
                    return r;
            }
        }
        tx.commit();
        return Outcome::done(QStringLiteral("商品 %1，厂商 %2，客户 %3，员工 %4，天数 %5")
                                 .arg(shop.goodsIds.size())
                                 .arg(shop.suppliers.size())
                                 .arg(shop.customers.size())
                                 .arg(shop.employees.size())
                                 .arg(options.days));
    } catch (const DbError& e) {
        // Only the first line of the database error's text is shown.
        return Outcome::refused(QStringLiteral("示例数据生成失败：%1")
                                    .arg(QString::fromUtf8(e.what()).section(u'\n', 0, 0)));
    } catch (const Decimal4::RangeError& e) {
        // A Decimal4 range error raised anywhere in generation is reported with its own message.
        return Outcome::refused(QString::fromUtf8(e.what()));
    }
}

} // namespace SampleShop
