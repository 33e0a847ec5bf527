#pragma once
// A writer of the club database for the tests of another program's long update.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <future>
#include <thread>

namespace qm {

// Another program's update of the club database, on its own connection and thread:
// it takes its lock, adds Ivy Import (national number 2001) and holds the lock until
// it is let go, then commits.
class OtherWriter {
public:
    OtherWriter(const QString& file, const QString& begin, std::chrono::milliseconds holdAfterRelease = {})
        : hold_(holdAfterRelease), thread_([this, file, begin] { Run(file, begin); })
    {
        locked_ = lockedPromise_.get_future().get();
    }
    ~OtherWriter() { Finish(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    bool locked() const { return locked_; }
    // Lets the writer go on; it commits on its own thread.
    void Release()
    {
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
    }
    // Waits until it has committed; true when the commit succeeded.
    bool Finish()
    {
        Release();
        if (thread_.joinable())
            thread_.join();
        return committed_;
    }

private:
    void Run(const QString& file, const QString& begin)
    {
        const QString name = QStringLiteral("OtherWriter");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QSqlQuery q(db);
            const bool ok = db.open() && q.exec(begin)
                            && q.exec(QStringLiteral(
                                "INSERT INTO member(first, last, national_no) VALUES('Ivy', 'Import', '2001')"));
            lockedPromise_.set_value(ok);
            release_.get_future().wait();
            // Past the time a statement used to wait for a busy database.
            std::this_thread::sleep_for(hold_);
            committed_ = ok && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::chrono::milliseconds hold_;
    std::promise<bool> lockedPromise_;
    std::promise<void> release_;
    bool locked_ = false;
    bool released_ = false;
    bool committed_ = false;
    std::thread thread_;
};

}  // namespace qm
