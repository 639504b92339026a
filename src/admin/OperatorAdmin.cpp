/*
 * Checks the input of the operator administration actions and runs them: adding and removing
 * operators, changing passwords, granting rights, and checking a password for unlock. They act on
 * the rows of yhsz and quanxian. Passwords are stored through Operators::hashPassword and compared
 * with Operators::verifyPassword. A refusal carries a message and, where given, the name of the
 * input it concerns. The built-in administrator cannot be removed, and its rights cannot be set
 * here.
 */
#include "admin/OperatorAdmin.h"

#include "core/Operators.h"

namespace OperatorAdmin {

namespace {

Outcome doneWith(const QString& message)
{
    Outcome r = Outcome::done();
    r.message = message;
    return r;
}

// rowsAffected below 1 means no operator has that name, and the refusal returns before commit. The
// caller's message chooses between Changed and OwnChanged.
Outcome storePassword(Db& db, const QString& name, const QString& password, const QString& message)
{
    WriteTransaction tx(db);
    Query q(db, QStringLiteral("UPDATE yhsz SET yhmm = ? WHERE yhmc = ?"));
    q.add(Operators::hashPassword(password)).add(name).exec();
    if (q.rowsAffected() < 1)
        return Outcome::refused(Msg::NoSuchUser);
    tx.commit();
    return doneWith(message);
}

} // namespace

QStringList names(const Db& db) { return Operators::names(db); }

bool exists(const Db& db, const QString& name)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM yhsz WHERE yhmc = ?"), {name}).toLongLong() > 0;
}

Outcome add(Db& db, const QString& name, const QString& password, const QString& confirmation)
{
    // The name is trimmed, and the passwords are compared and stored trimmed, so " abc " matches
    // "abc"; setPassword and changeOwnPassword compare and store them as typed.
    const QString n = name.trimmed();
    if (n.isEmpty())
        return Outcome::refused(Msg::NameEmpty, QStringLiteral("Edit1"));
    if (password.trimmed() != confirmation.trimmed())
        return Outcome::refused(Msg::PasswordsDiffer, QStringLiteral("Edit3"));
    WriteTransaction tx(db);
    // The existence check runs inside the write transaction, before the stale rights are deleted
    // and the operator is inserted.
    if (exists(db, n))
        return Outcome::refused(Msg::NameTaken, QStringLiteral("Edit1"));
    // A new operator starts without rights, whatever an earlier one of that name held.
    Query stale(db, QStringLiteral("DELETE FROM quanxian WHERE yh = ?"));
    stale.add(n).exec();
    Operators::addOperator(db, n, password.trimmed());
    tx.commit();
    return Outcome::done(n);
}

Outcome setPassword(Db& db, const QString& name, const QString& password, const QString& confirmation)
{
    // Compared untrimmed, unlike add, so "abc" and "abc " differ here.
    if (password != confirmation)
        return Outcome::refused(Msg::PasswordsDiffer, QStringLiteral("Edit3"));
    return storePassword(db, name, password, Msg::Changed);
}

Outcome changeOwnPassword(Db& db, const QString& name, const QString& oldPassword,
                          const QString& password, const QString& confirmation)
{
    // Read without a transaction; an unknown name is refused before the old password is checked,
    // and the old password is checked before the new pair is compared.
    Query q(db, QStringLiteral("SELECT yhmm FROM yhsz WHERE yhmc = ?"));
    q.add(name).exec();
    if (!q.next())
        return Outcome::refused(Msg::NoSuchUser);
    if (!Operators::verifyPassword(q.text("yhmm"), oldPassword))
        return Outcome::refused(Msg::WrongOldPassword, QStringLiteral("Edit2"));
    if (password != confirmation)
        return Outcome::refused(Msg::PasswordsDiffer, QStringLiteral("Edit4"));
    return storePassword(db, name, password, Msg::OwnChanged);
}

Outcome remove(Db& db, const QString& name)
{
    // Exact comparison with the built-in name; every other name is deleted.
    if (name == Operators::Administrator)
        return Outcome::refused(Msg::AdminUndeletable);
    WriteTransaction tx(db);
    // The rights rows go first, then the operator row, both in one transaction; a name with no
    // rows still returns done.
    Query rights(db, QStringLiteral("DELETE FROM quanxian WHERE yh = ?"));
    rights.add(name).exec();
    Query op(db, QStringLiteral("DELETE FROM yhsz WHERE yhmc = ?"));
    op.add(name).exec();
    tx.commit();
    return Outcome::done(name);
}

QSet<QString> rightsShown(const Db& db, const QString& typed)
{
    // Rights are shown only for an operator in yhsz, so a typed name with leftover quanxian rows
    // but no yhsz row shows none.
    if (!exists(db, typed))
        return {};
    return Operators::rightsOf(db, typed);
}

Outcome grant(Db& db, const QString& typed, const QStringList& rights)
{
    const QString n = typed.trimmed();
    if (n.isEmpty())
        return Outcome::refused(Msg::OperatorEmpty, QStringLiteral("ComboBox1"));
    if (n == Operators::Administrator)
        return Outcome::refused(Msg::AdminRightsFixed, QStringLiteral("ComboBox1"));
    // The operator's existence is not checked here: rights are written for any non-blank trimmed
    // name other than the administrator.
    Operators::setRights(db, n, rights);
    return doneWith(Msg::RightsSaved);
}

bool isWarning(const QString& message)
{
    // Exactly these five messages count as warnings; any other message, including every success
    // message, does not.
    return message == Msg::NothingToEdit || message == Msg::NothingToDelete ||
           message == Msg::AdminUndeletable || message == Msg::NameTaken ||
           message == Msg::AdminRightsFixed;
}

} // namespace OperatorAdmin

namespace OperatorAdmin {
// Does the same lookup and password check as changeOwnPassword, with both refusals pointing at
// Edit2; on success the detail is the name.
Outcome unlock(const Db& db, const QString& name, const QString& password)
{
    Query q(db, QStringLiteral("SELECT yhmm FROM yhsz WHERE yhmc = ?"));
    q.add(name).exec();
    if (!q.next())
        return Outcome::refused(Msg::NoSuchUser, QStringLiteral("Edit2"));
    if (!Operators::verifyPassword(q.text("yhmm"), password))
        return Outcome::refused(WrongUnlockPassword, QStringLiteral("Edit2"));
    return Outcome::done(name);
}
} // namespace OperatorAdmin
