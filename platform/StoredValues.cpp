/*
 * Converts variants to numbers, checking the stored type first so that Qt never parses text.
 */
#include "platform/StoredValues.h"

namespace qm {

namespace {

bool IsText(const QVariant& stored)
{
    const int type = stored.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

}  // namespace

int StoredInt(const QVariant& stored)
{
    // toInt() alone would turn the text "12" into 12.
    return IsText(stored) ? 0 : stored.toInt();
}

double StoredDouble(const QVariant& stored)
{
    return IsText(stored) ? 0.0 : stored.toDouble();
}

}  // namespace qm
