#pragma once
// Headers nearly every model source includes, compiled once per library when the
// build uses precompiled headers (QUILLMARK_PCH). Sources still include what they use.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
