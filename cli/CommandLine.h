// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator without its window: a whole pile schedule, or one pile, from the
// command line. It needs no display: no QApplication is created (a PDF book draws
// with the offscreen platform). Results go to standard output, diagnostics and
// progress to standard error.
//
//   pilecalc --batch SCHEDULE -o RESULTS [--precision 0..4] [--book FILE] [--table FILE]
//   pilecalc --pile d=1000 hr=1.0d frk=25 [reduction=0.70] [gamma=1.80] [--precision N] [--json]
//   pilecalc --help | --version
//
// Exit status: 0 every pile computed, 2 some row or the pile failed a check (the
// results are still written), 1 the arguments are wrong or a file cannot be read or
// written (a file is then not left half-written).
#include <QFont>
#include <functional>

namespace pilecalc::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitCannotRun = 1;
inline constexpr int kExitSomeFailed = 2;

// True when the arguments ask for the command line rather than the window: the
// first argument is one of its options or any other "--" option.
bool isCommandLine(int argc, char* argv[]);

struct Environment {
    // The font of the printed reports (the window's memo font); a PDF book needs it.
    std::function<QFont()> reportFont;
};

int runCommandLine(int argc, char* argv[], const Environment& environment);

}  // namespace pilecalc::cli
