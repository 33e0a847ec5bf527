#pragma once
// A print job and what runs it: the job draws its document on a fresh surface each
// time it is asked (a preview may ask more than once); the runner gives it a surface
// over the chosen printer, and may show it first.

#include <QString>

namespace qm {

class PrintSurface;

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The whole document, ended; raises when the surface fails.
    virtual void Print(PrintSurface& surface) = 0;
};

class PrintRunner {
public:
    virtual ~PrintRunner() = default;
    // Runs the job on the printer named (the print window's list). False when the
    // director cancelled; an error of the job or the printer is raised, with no
    // partial document left behind.
    virtual bool Run(const QString& printer, PrintJob& job) = 0;
};

}  // namespace qm
