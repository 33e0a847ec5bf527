#pragma once
// Test results for trying the program out: a random but legal contract and result
// on every board for every table and round that plays it, stored as typed lines
// are, and made-up names for every player without one.

#include <QString>
#include <QtGlobal>

#include <memory>
#include <random>

namespace qm {

class EntryLineStore;
class EventModel;

// Uniform random values r with 0 <= r < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double Next() = 0;
};

class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(quint64 seed) : engine_(static_cast<std::mt19937::result_type>(seed)) {}
    double Next() override;

private:
    std::mt19937 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

class TestResultsGenerator {
public:
    TestResultsGenerator(EventModel& event, EntryLineStore& store, RandomSource& random)
        : event_(event), store_(store), random_(random)
    {}

    // A contract and result such as "4HS10": level, denomination, tricks and declarer
    // drawn in that order; from two down to as many tricks as there are.
    QString RandomContract();
    // A line on every board of the section in the session for every pairing its
    // movement plays there; a section without a movement is left alone.
    void CreateTestResults(int session, int section);
    // A first name and a surname for every player without a name (one player a
    // competitor in an individual event).
    void NameCompetitors();

private:
    int Pick(int count) { return static_cast<int>(random_.Next() * count); }
    QString RandomName();

    EventModel& event_;
    EntryLineStore& store_;
    RandomSource& random_;
};

}  // namespace qm
