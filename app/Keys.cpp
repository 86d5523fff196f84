// SPDX-License-Identifier: GPL-3.0-or-later
// The keys people expect beyond Return (which each input of the main layer takes for
// itself): Esc steps back out of the optimisation layer and the results viewer, Ctrl+S
// saves where a save button is enabled; on the main layer the project keys (Ctrl+N, Ctrl+O,
// Ctrl+S, Ctrl+Shift+S) run the project actions. Each key runs the handler of the button it
// stands for, exactly as a click does, and only while that button is there to be pressed.
#include <QKeyEvent>

#include "app/MainWindow.h"
#include "app/OptimisationLayer.h"
#include "app/ResultsViewer.h"

// Reached by the keys that no control took for itself (an open cell editor keeps its
// own Esc, which cancels the edit).
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_optimisation->escapeKey() || m_viewer->escapeKey()) return;
    }
    if (projectKey(event)) return;
    if (event->matches(QKeySequence::Save)) {
        m_viewer->saveKey();
        m_optimisation->saveKey();
        return;
    }
    QWidget::keyPressEvent(event);
}
