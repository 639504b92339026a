/*
 * Keeps operators and their rights in the database and checks logins against them. Passwords are
 * stored as salted PBKDF2-SHA256 strings made by hashPassword() and read back by verifyPassword().
 * checkLogin() finds the operator's row and verifies the password, and login() then copies the
 * name and rights into a Session. initDatabase() builds a new file inside one write transaction,
 * adding the administrator with every right and then a sample shop row, and deletes the file again
 * if any step throws.
 */
#include "core/Operators.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace Operators {

namespace {
// Written into each new hash; verifyPassword() uses the count stored in the hash, so changing this
// leaves existing hashes valid.
constexpr int kIterations = 20000;
constexpr int kKeyLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyLength);
}
} // namespace

QString hashPassword(const QString& password)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
    const QByteArray key = derive(password, salt, kIterations);
    // For example "pbkdf2-sha256$20000$<salt>$<key>", with salt and key in base64; the '$' split
    // in verifyPassword() works because base64 never produces '$'.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    // An empty or foreign stored value splits into the wrong number of parts and so never
    // verifies.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray got = derive(typed, salt, iterations);
    // Constant-time comparison.
    if (got.size() != expected.size())
        return false;
    // Differences are OR-ed over every byte rather than stopping at the first one.
    unsigned char diff = 0;
    for (int i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
}

QStringList names(const Db& db)
{
    // Ordering by rowid gives a fixed order that does not depend on the names.
    Query q(db, QStringLiteral("SELECT yhmc FROM yhsz ORDER BY rowid"));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("yhmc");
    return out;
}

QSet<QString> rightsOf(const Db& db, const QString& name)
{
    Query q(db, QStringLiteral("SELECT qx FROM quanxian WHERE yh = ?"));
    q.add(name).exec();
    QSet<QString> out;
    while (q.next())
        out.insert(q.text("qx"));
    return out;
}

Outcome checkLogin(const Db& db, const QString& chosenName, const QString& password)
{
    // A blank or all-space name is refused before any query; the field named is the box to focus,
    // ComboBox1 for the name and Edit1 for the password.
    if (chosenName.trimmed().isEmpty())
        return Outcome::refused(Msg::ChooseName, QStringLiteral("ComboBox1"));
    Query q(db, QStringLiteral("SELECT yhmm FROM yhsz WHERE yhmc = ? ORDER BY rowid"));
    q.add(chosenName).exec();
    // With duplicate names, only the first row by rowid is checked.
    if (!q.next())
        return Outcome::refused(Msg::NoSuchUser, QStringLiteral("ComboBox1"));
    if (!verifyPassword(q.text("yhmm"), password))
        return Outcome::refused(Msg::WrongPassword, QStringLiteral("Edit1"));
    return Outcome::done(chosenName);
}

Outcome login(const Db& db, const QString& name, const QString& password, Session* session)
{
    Outcome r = checkLogin(db, name, password);
    // Rights are read only after a successful check, and a null session turns this into a plain
    // check.
    if (r.ok && session) {
        session->operatorName = name;
        session->rights = rightsOf(db, name);
    }
    return r;
}

void addOperator(Db& db, const QString& name, const QString& password)
{
    Query q(db, QStringLiteral("INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?)"));
    q.add(name).add(hashPassword(password)).exec();
}

void setRights(Db& db, const QString& name, const QStringList& rights)
{
    // The delete and the inserts commit together, so an operator is never left with half of the
    // new list; an empty list just removes every right.
    WriteTransaction tx(db);
    Query del(db, QStringLiteral("DELETE FROM quanxian WHERE yh = ?"));
    del.add(name).exec();
    for (const QString& r : rights) {
        Query ins(db, QStringLiteral("INSERT INTO quanxian (yh, qx) VALUES (?, ?)"));
        ins.add(name).add(r.trimmed()).exec();
    }
    tx.commit();
}

Outcome initDatabase(const QString& path)
{
    // Checked first so that an existing shop's file is left untouched.
    if (QFileInfo::exists(path))
        return Outcome::refused(QStringLiteral("数据库文件已存在，不可覆盖：%1").arg(path));
    Db db;
    QString error;
    if (!db.create(path, &error))
        return Outcome::refused(QStringLiteral("无法创建数据库：%1").arg(error));
    // Everything after the file exists runs in one transaction; a DbError anywhere also removes
    // the file, so a retry is not refused by the exists check above.
    try {
        WriteTransaction tx(db);
        addOperator(db, Administrator, DefaultPassword);
        setRights(db, Administrator, Rights::all());
        Query shop(db, QStringLiteral(
                           "INSERT INTO danwei (mczc, mcdy, lxr, dh, cz, dz, bz1, bz2, bz3, bz4) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        shop.add(QStringLiteral("汇栈建材商行"))
            .add(QStringLiteral("汇栈建材商行"))
            .add(QStringLiteral("王经理"))
            .add(QStringLiteral("0571-88886666"))
            .add(QStringLiteral("0571-88886667"))
            .add(QStringLiteral("建材市场东区12号"))
            .add(QString())
            .add(QString())
            .add(QStringLiteral("货物当面点清，出门概不负责。"))
            .add(QStringLiteral("谢谢惠顾，欢迎再次光临！"))
            .exec();
        tx.commit();
    } catch (const DbError& e) {
        db.close();
        QFile::remove(path);
        return Outcome::refused(QStringLiteral("无法创建数据库：%1").arg(e.what()));
    }
    return Outcome::done(path);
}

} // namespace Operators
