#pragma once

#include <QString>
#include <xlsxwriter.h>

// libxlsxwriter, reached through its own copy in a separate link namespace.
//
// libxlsxwriter writes its zip through the system minizip, and QuaZip (linked for reading
// workbooks) exports functions of the same names with a different file interface. In one
// symbol scope libxlsxwriter's zipOpen lands in QuaZip and crashes on close. Loading the
// library with dlmopen(LM_ID_NEWLM) gives it its own minizip, whatever else the program links.
// Call the library only through these pointers.
namespace Xlsx {

struct WriterLib
{
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_set_properties) workbook_set_properties = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_num_format_index) format_set_num_format_index = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
};

// The loaded library, or nullptr (and why in *error) when it cannot be loaded.
const WriterLib* writerLib(QString* error = nullptr);

} // namespace Xlsx
