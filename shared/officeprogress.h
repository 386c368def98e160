// Feedback on slow office work: an office call that runs longer than half a
// second shows a modal progress dialog with a Cancel button; Cancel ends the
// call, which leaves the document and the files as they were.
#pragma once

#include "officebridge.h"

class QWidget;

namespace office {

constexpr int ProgressDelayMs = 500;

// Installs the progress dialog as the bridge's waiter (the dialog is
// centred over the active window). Returns the previous waiter.
Waiter installProgressDialog();

// The progress dialog for this module's office calls while it lives; the
// waiter before it afterwards.
class ProgressWhileAlive
{
public:
    ProgressWhileAlive() : m_previous(installProgressDialog()) {}
    ~ProgressWhileAlive() { setWaiter(std::move(m_previous)); }
    ProgressWhileAlive(const ProgressWhileAlive &) = delete;
    ProgressWhileAlive &operator=(const ProgressWhileAlive &) = delete;

private:
    Waiter m_previous;
};

} // namespace office
