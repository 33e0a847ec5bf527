#pragma once
// A competition date the test sets, for the hand-file choosers.

#include "program/hands/DealFiles.h"

namespace qm {

class FakeHandCompetitionDate : public CompetitionDateSource {
public:
    explicit FakeHandCompetitionDate(QDate date = QDate()) : date(date) {}
    QDate compDate() const override { return date; }
    QDate date;
};

}  // namespace qm
