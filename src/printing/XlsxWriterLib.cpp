/*
 * Loads libxlsxwriter once per process into its own link namespace and fills a WriterLib with the
 * ten functions the exporter uses. load tries each candidate until one opens, then resolves every
 * symbol. writerLib caches the result, failure included, in a function-local static, so later
 * calls neither retry nor reload.
 */
#include "printing/XlsxWriterLib.h"

#include <QByteArray>
#include <QList>
#include <dlfcn.h>

namespace Xlsx {

namespace {

struct Loaded
{
    WriterLib lib;
    QString error;
    bool ok = false;
};

template <typename F>
bool resolve(void* handle, const char* name, F* target, QString* error)
{
    *target = reinterpret_cast<F>(dlsym(handle, name));
    // Only the first missing symbol is named in the error.
    if (!*target && error->isEmpty())
        *error = QStringLiteral("libxlsxwriter: %1 not found").arg(QString::fromLatin1(name));
    return *target != nullptr;
}

// Where the library sits: the copy the program is linked with, else the usual sonames.
QList<QByteArray> candidates()
{
    QList<QByteArray> names;
    // If the program already has the library mapped, that file is tried first, ahead of the fixed
    // sonames.
    if (void* sym = dlsym(RTLD_DEFAULT, "workbook_new_opt")) {
        Dl_info info;
        if (dladdr(sym, &info) && info.dli_fname)
            names << QByteArray(info.dli_fname);
    }
    names << "libxlsxwriter.so.4" << "libxlsxwriter.so.5" << "libxlsxwriter.so.3"
          << "libxlsxwriter.so";
    return names;
}

Loaded load()
{
    Loaded l;
    void* handle = nullptr;
    for (const QByteArray& name : candidates()) {
        handle = dlmopen(LM_ID_NEWLM, name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) // a libc without link namespaces: at least bind to its own minizip first
            handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (handle)
            break;
    }
    if (!handle) {
        l.error = QStringLiteral("libxlsxwriter: %1").arg(QString::fromLocal8Bit(dlerror()));
        return l;
    }
    // The handle is never closed, so the resolved pointers stay valid for the rest of the process.
    WriterLib& w = l.lib;
    QString& e = l.error;
    // Bitwise & rather than && resolves every symbol even after one fails; ok is true only when
    // all ten were found.
    l.ok = resolve(handle, "workbook_new_opt", &w.workbook_new_opt, &e)
           & resolve(handle, "workbook_add_worksheet", &w.workbook_add_worksheet, &e)
           & resolve(handle, "workbook_add_format", &w.workbook_add_format, &e)
           & resolve(handle, "workbook_set_properties", &w.workbook_set_properties, &e)
           & resolve(handle, "workbook_close", &w.workbook_close, &e)
           & resolve(handle, "format_set_num_format_index", &w.format_set_num_format_index, &e)
           & resolve(handle, "worksheet_set_column", &w.worksheet_set_column, &e)
           & resolve(handle, "worksheet_write_string", &w.worksheet_write_string, &e)
           & resolve(handle, "worksheet_write_blank", &w.worksheet_write_blank, &e)
           & resolve(handle, "lxw_strerror", &w.lxw_strerror, &e);
    return l;
}

} // namespace

const WriterLib* writerLib(QString* error)
{
    static const Loaded loaded = load();
    if (!loaded.ok) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.lib;
}

} // namespace Xlsx
