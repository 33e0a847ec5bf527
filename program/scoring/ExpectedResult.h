#pragma once
// cExpectedResult: one result that a wireless session's movement says is still to
// come (board, table and round), and the session's list of them keyed by their
// keys. The key names the competitors on the board only: "K12/3,5" for pairs 3 and
// 5 on board 12, "K12/5" for North-South pair 5 where the directions rank apart,
// "K4/2&7&9" for the players of an individual table.

#include <QString>
#include <QtGlobal>

#include <map>

namespace qm {

class cExpectedResult {
public:
    bool Received = false;

    void Create(int boxNo, int boardNo, int nsId, int ewId, bool isMitchell, bool individual, int south, int west,
                int roundNo);

    QString getKey() const { return key_; }
    int RoundNo() const { return roundNo_; }
    int BoxNo() const { return boxNo_; }
    // "Board 12, NS=5, round=3".
    QString getDetails() const;

    static QString MakeKey(int boardNo, int nsId, int ewId, bool isMitchell, bool individual, int south, int west);

private:
    int boardNo_ = 0;
    int boxNo_ = 0;
    int nsNumber_ = 0;
    int roundNo_ = 0;
    QString key_;
};

// The wireless session's expected results, keyed by their keys. Their keys name no
// session, so the list keeps the session it was built for: a board of another session
// (one the director shows while the tables play on) never marks it.
class ExpectedResults {
public:
    // The session the results are expected in; 0 when the list names none.
    int Session() const { return session_; }
    void SetSession(int session) { session_ = session; }
    // Whether the results of a board of that session are this list's.
    bool Expects(int session) const { return session_ == 0 || session_ == session; }
    // Adds or replaces the item under its key.
    void Add(const cExpectedResult& item) { items_[item.getKey()] = item; }
    // The item of that key; nullptr when the list does not hold it.
    cExpectedResult* Find(const QString& key);
    const cExpectedResult* Find(const QString& key) const;
    int Count() const { return static_cast<int>(items_.size()); }
    // The items not received yet.
    int NotReceived() const;
    // Sets Received of the item of that key, when there is one, for a result of a board
    // of that session; a board of another session changes nothing.
    void MarkReceived(int session, const QString& key, bool received);

private:
    std::map<QString, cExpectedResult> items_;
    int session_ = 0;
};

}  // namespace qm
