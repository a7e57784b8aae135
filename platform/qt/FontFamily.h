#pragma once
// Fonts the windows name that this system lacks (the old sans serif screen
// fonts) are shown in the system's sans serif family.
#include <QString>

namespace mivo {

// name when the font database has it, else the system sans serif family.
QString FontFamilyOrSans(const QString& name);

}  // namespace mivo
