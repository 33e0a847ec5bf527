// An add-on program as the main window starts it: records its working folder and
// arguments so a test can check how it was started.
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QString>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString record = qEnvironmentVariable("QUILLMARK_ADDON_RECORD");
    if (record.isEmpty())
        return 2;
    QStringList lines{QDir::currentPath()};
    lines << QCoreApplication::arguments().mid(1);
    QSaveFile file(record);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit() ? 0 : 1;
}
