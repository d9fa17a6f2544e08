// The sheets' history in an archive: its table, the procedure that writes it and the triggers on
// the sheet tables, made from those tables' own columns.
#pragma once

#include <QString>

/// Makes again, following the columns the sheet tables have now, the procedure that writes the
/// history (ZELMMODELSTORICO, made by a schema step) and the triggers, with their rights. Run as
/// the archive's administrator after every upgrade.
void RicreaTriggerStorico(const QString& connection);
