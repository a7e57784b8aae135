/*
 * Runs the import wizard as one blocking call: the request goes in before exec(), and the choices
 * are read back after it returns, while the wizard still exists on the stack.
 */
#include "QtTextImportWizard.h"

#include <QApplication>

#include "frmASCIIWizard.h"

std::optional<mivo::TextImportAnswer> QtTextImportWizard::Run(const mivo::TextImportRequest& r) {
    frmASCIIWizard wizard(parent_ ? parent_ : QApplication::activeWindow());
    wizard.collFlexHeadings(r.headings);
    wizard.collFlexData(r.columns);
    wizard.Notes(r.notes);
    wizard.exec();
    if (!wizard.OK()) return std::nullopt;
    mivo::TextImportAnswer answer;
    answer.minTimeP = wizard.intMinTimeP();
    answer.maxTimeP = wizard.intMaxTimeP();
    answer.timingColumn = wizard.TimingColumn();
    const auto n = static_cast<int32_t>(r.headings.size());
    answer.userColRef.reserve(r.headings.size());
    // The wizard counts file columns from 1, the answer from 0: column 1 goes to userColRef[0].
    for (int32_t t = 1; t <= n; ++t) answer.userColRef.push_back(wizard.enuUserColRef(t));
    return answer;
}
