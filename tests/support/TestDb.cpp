#include "TestDb.h"

#include "core/Operators.h"

#include <stdexcept>

TestDb::TestDb() : m_path(m_dir.filePath("ZRQData1.mdb")), m_db(std::make_unique<Db>())
{
    const Outcome r = Operators::initDatabase(m_path);
    if (!r.ok)
        throw std::runtime_error(r.message.toStdString());
    if (m_db->open(m_path) != Db::OpenResult::Ok)
        throw std::runtime_error("cannot open test database");
}
