#pragma once

#include <QString>

// The result of one domain operation, shown by its caller as it stands.
struct Outcome
{
    bool ok = true;
    QString message; // as the operator reads it; empty when there is nothing to say
    QString field;   // the box to put the cursor in after a refusal
    QString detail;  // a result the caller needs (a document number, a new id)

    static Outcome done(QString detail = {}) { return {true, {}, {}, std::move(detail)}; }
    static Outcome refused(QString message, QString field = {})
    {
        return {false, std::move(message), std::move(field), {}};
    }
    explicit operator bool() const { return ok; }
};
