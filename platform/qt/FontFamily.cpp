/*
 * Returns the named family when the font database has it, otherwise the family Qt resolves for
 * sans serif.
 */
#include "FontFamily.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace mivo {

QString FontFamilyOrSans(const QString& name) {
    if (!name.isEmpty() && QFontDatabase::hasFamily(name)) return name;
    QFont sans(QStringLiteral("Sans Serif"));
    sans.setStyleHint(QFont::SansSerif);
    return QFontInfo(sans).family();
}

}  // namespace mivo
