#pragma once
// The master-point level printed results name: the current event's, asked at each
// printing (reading a results file replaces the event).

#include "program/competition/Result.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/reports/PrintedResults.h"

namespace qm {

class EventPrintMasterPoints : public PrintMasterPoints {
public:
    explicit EventPrintMasterPoints(ProgramContext& program) : program_(program) {}
    QString MasterPointLevelDescription() const override
    {
        return program_.HasEvent() ? program_.Event().result.MasterPointLevelDescription() : QString();
    }
    bool ShowMasterPoints() const override { return program_.HasEvent() && program_.Event().result.ShowMasterPoints(); }

private:
    ProgramContext& program_;
};

}  // namespace qm
