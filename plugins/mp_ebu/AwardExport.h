#pragma once
// The certificate text of one award, and the award export file that a club sends to
// the union's master-point office: its rows, its name and the address it goes to.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qm {
class AtomicWriter;
}

namespace qm::mpebu {

// The office's address when the settings name none; set for each release.
inline const QString kDefaultSubmissionAddress = QStringLiteral("masterpoints@ebu.invalid");

QString ColourDescription(qint16 colour);
QString ColourAbbreviation(qint16 colour);

// The points rounded to a whole number (half to even), in words: 21 "Twenty One".
QString PointsInWords(double points);
QString CertificateText(const QString& certificateNo, const QDate& awardDate, double points, qint16 colour,
                        const QString& playerName, const QString& clubName);

// The export file's name in the folder: QM<club>-<upload as 4 digits>A<club name>.csv.
QString ExportFilename(const QString& folder, const QString& clubNumber, qint32 nextUploadNumber,
                       const QString& clubName);

// The competition an export is writing.
struct ExportCompetition {
    QDate date;
    QString name;
    qint16 type = 0;
    qint16 level = 0;
    qint16 tables = 0;
    qint16 winners = 0;
    bool qualiFinal = false;
    qint32 awardRows = 0;  // award rows written for it so far
};

// One open export file. Nothing reaches the file's path until it is closed.
class ExportFile {
public:
    explicit ExportFile(const QString& path);  // raises the plug-in's error when it cannot be created
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    void AddAward(ExportCompetition& competition, const QString& natAssocNo, qint32 playerClubNo,
                  const QString& firstName, const QString& lastName, double points, qint16 colour);
    void EndCompetition(const ExportCompetition& competition, qint16 awardsSent, qint16 awardsPrinted);
    // Writes the totals and puts the file in place.
    void Close(qint32 totalSent, qint32 totalPrinted);

private:
    void WriteRow(const QString& row);

    std::unique_ptr<AtomicWriter> writer_;
};

}  // namespace qm::mpebu
