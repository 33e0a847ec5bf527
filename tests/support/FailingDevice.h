#pragma once
// A QIODevice that accepts the first N bytes written and then fails every write, so
// a test can make a save fail at a chosen byte (a full disk, a pulled stick). What
// was accepted is kept for the test to look at. Reads come from an optional buffer
// and fail after the same limit.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace qm {

class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 failAfter, QByteArray readable = QByteArray())
        : failAfter_(failAfter), readable_(std::move(readable))
    {}

    const QByteArray& written() const { return written_; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return std::max<qint64>(0, std::min<qint64>(readable_.size(), failAfter_) - readPos_)
               + QIODevice::bytesAvailable();
    }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 room = failAfter_ - static_cast<qint64>(written_.size());
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = std::min(room, len);
        written_.append(data, n);
        return n;
    }

    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 end = std::min<qint64>(readable_.size(), failAfter_);
        if (readPos_ >= end) {
            if (readPos_ < readable_.size()) {
                setErrorString(QStringLiteral("Input/output error"));
                return -1;
            }
            return 0;
        }
        const qint64 n = std::min(maxSize, end - readPos_);
        std::copy_n(readable_.constData() + readPos_, n, data);
        readPos_ += n;
        return n;
    }

private:
    qint64 failAfter_;
    QByteArray written_;
    QByteArray readable_;
    qint64 readPos_ = 0;
};

}  // namespace qm
