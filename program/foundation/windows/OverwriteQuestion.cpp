/*
 * Carries the batch's answer into the window, runs it for one path and copies the answer back,
 * with No when the run is not accepted.
 */
#include "program/foundation/windows/OverwriteQuestion.h"

#include "platform/ui/DialogRunner.h"

#include <QLabel>

namespace qm {

OverwriteQuestion::OverwriteQuestion(DialogRunner& runner, QWidget* parent) : runner_(runner), window_(parent) {}

void OverwriteQuestion::ask(const QString& path)
{
    window_.Answer = answer;
    window_.OfName->setText(path);
    if (runner_.run(window_) != QDialog::Accepted)
        window_.Answer = OverwriteBatchQuestion::No;
    answer = window_.Answer;
}

}  // namespace qm
