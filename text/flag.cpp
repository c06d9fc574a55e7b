/*
 * Decides a stored flag by type: text is trimmed and lowercased before its checks, other types
 * convert straight to an integer.
 */
#include "flag.h"

namespace text {

bool isTrue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toLower();
        return s == QLatin1String("true") || s.toLongLong() != 0;
    }
    return value.toLongLong() != 0;
}

} // namespace text
