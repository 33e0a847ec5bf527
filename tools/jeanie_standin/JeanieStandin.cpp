// The outside movement wizard's library, as a stand-in: two libraries of fixed
// movements. "Mitchells" holds Mitchells of 3 and 5 tables (NS and EW numbered
// apart); "Short" holds a 3-table movement of 2 rounds. A movement is reached by its
// 1-based number in the selected library and writes itself a line a round, each
// table's NS, EW and board set in two-character fields.
#include "platform/Components.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

struct StandinMovement {
    QString name;
    QString description;
    int tables;
    int rounds;
    int mitchell;
};

struct StandinLibrary {
    QString name;
    std::vector<StandinMovement> movements;
};

const std::vector<StandinLibrary>& StandinLibraries()
{
    static const std::vector<StandinLibrary> libraries = {
        {QStringLiteral("Mitchells"),
         {{QStringLiteral("Mitchell 3"), QStringLiteral("Three tables, three rounds"), 3, 3, 1},
          {QStringLiteral("Mitchell 5"), QStringLiteral("Five tables, five rounds"), 5, 5, 1}}},
        {QStringLiteral("Short"), {{QStringLiteral("Two rounds"), QStringLiteral("Three tables"), 3, 2, 0}}},
    };
    return libraries;
}

// Table t in round r of a Mitchell of n tables: NS pair t, EW pair n + 1 + (t - r)
// mod n, board set (t + r - 2) mod n + 1.
QByteArray StandinMovementText(const StandinMovement& movement)
{
    const int n = movement.tables;
    QByteArray text;
    for (int r = 1; r <= movement.rounds; ++r) {
        for (int t = 1; t <= n; ++t) {
            const int ew = n + 1 + ((t - r) % n + n) % n;
            const int set = (t + r - 2) % n + 1;
            text += QString::asprintf("%2d%2d%2d", t, ew, set).toLatin1();
        }
        text += "\r\n";
    }
    return text;
}

class JeanieStandinLibrary : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int Present() const { return 1; }
    Q_INVOKABLE int LibraryCount() const { return static_cast<int>(StandinLibraries().size()); }
    Q_INVOKABLE QString LibraryName(int i) const { return InRange(i, LibraryCount()) ? Library(i).name : QString(); }
    // Selects the library of that name; false when there is none.
    Q_INVOKABLE bool SelectLibrary(const QString& name)
    {
        for (int i = 1; i <= LibraryCount(); ++i)
            if (Library(i).name == name) {
                selected_ = i;
                return true;
            }
        selected_ = 0;
        return false;
    }
    Q_INVOKABLE int MovementCount() const
    {
        return selected_ ? static_cast<int>(Library(selected_).movements.size()) : 0;
    }
    Q_INVOKABLE QString MovementName(int i) const { return Movement(i).name; }
    Q_INVOKABLE QString MovementDescription(int i) const { return Movement(i).description; }
    Q_INVOKABLE int MovementTables(int i) const { return Movement(i).tables; }
    Q_INVOKABLE int MovementRounds(int i) const { return Movement(i).rounds; }
    Q_INVOKABLE int MovementMitchell(int i) const { return Movement(i).mitchell; }
    // Writes movement i to the file, replacing it; false when there is no such
    // movement or the file cannot be written.
    Q_INVOKABLE bool WriteMovement(int i, const QString& path) const
    {
        if (!InRange(i, MovementCount()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray text = StandinMovementText(Movement(i));
        return file.write(text) == text.size();
    }

private:
    static bool InRange(int i, int count) { return i >= 1 && i <= count; }
    static const StandinLibrary& Library(int i) { return StandinLibraries()[static_cast<size_t>(i - 1)]; }
    const StandinMovement& Movement(int i) const
    {
        static const StandinMovement none{QString(), QString(), 0, 0, 0};
        return InRange(i, MovementCount()) ? Library(selected_).movements[static_cast<size_t>(i - 1)] : none;
    }

    int selected_ = 0;
};

QObject* CreateJeanieStandinLibrary()
{
    return new JeanieStandinLibrary();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{3E0B6A52-9C41-4F7D-8E25-6D1A0C7B94F3}", "Jeanie.Library.1", "Jeanie.Library", 1,
                       &CreateJeanieStandinLibrary})

#include "JeanieStandin.moc"
