#pragma once
// A results container over a real competition with the club's members faked, as the
// names windows and the membership checks see it: named pairs, a scripted prompter
// that must have been answered in full, and the event the windows open over.

#include "program/names/windows/ProgramNamesWindows.h"
#include "tests/competition/test_result_fixture.h"
#include "tests/support/Scripted.h"

namespace qm {

class NamesTest : public ResultTest, public NamesWindowsEvent {
protected:
    void TearDown() override { prompter.verifyDone(); }
    cResult& Results() override { return *result; }
    Membership& Members() override { return members; }

    // A pair with its players' names and ids, named as the names window leaves it.
    CompetitorPtr Named(int number, bool ew, const QString& one, qint32 id1, const QString& two, qint32 id2)
    {
        CompetitorPtr c = Pair(number, ew);
        c->Player1Name = one;
        c->SetPlayer1ID(id1);
        c->Player2Name = two;
        c->SetPlayer2ID(id2);
        c->SetDefaultNames();
        return c;
    }

    ScriptedPrompter prompter;
};

}  // namespace qm
