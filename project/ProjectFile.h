// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The project file (.pilecalc): UTF-8 JSON with a format name and a version, laid out in
// docs/project-file.md and checked by docs/project.schema.json. Reading never trusts the
// file: every field is checked for presence, type and range, and the first fault gives a
// Chinese reason for the message that names the file. Fields this version does not know
// are ignored on purpose, so a file written by a later program of the same version opens.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "project/Project.h"

namespace pilecalc::project {

inline constexpr char kFormatName[] = "pilecalc-project";
inline constexpr int kFormatVersion = 1;
inline constexpr char kFileSuffix[] = "pilecalc";
// Larger files are refused before a byte is read: 10,000 piles take about 3 MB.
inline constexpr std::int64_t kMaxFileBytes = 100LL * 1024 * 1024;

// What only a recovery snapshot carries: the project file the session was working on.
struct SnapshotExtras {
    QString projectPath;  // empty for a project never saved
};

QByteArray writeProject(const Project& project, const SnapshotExtras* extras = nullptr);

struct ProjectParse {
    std::optional<Project> project;
    SnapshotExtras extras;
    QString error;  // the reason, when project is empty
};

// Checks and reads the bytes of a project file; the piles are not computed here.
ProjectParse parseProject(const QByteArray& bytes);

// Reads a file from disk: refuses what is not a regular file or is larger than
// kMaxFileBytes before reading it, then parses it.
ProjectParse readProjectFile(const QString& path);

}  // namespace pilecalc::project
