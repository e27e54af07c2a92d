// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "support/program_run.h"

// citydat as a program, and what its tests look at in the files it leaves.
namespace citydat_test {

using Run = support::ProgramRun;

// The user the tests take where root may take another one.
constexpr int Nobody = 65534;

// Runs citydat, as the user and group `asUser` when it is not -1.
Run Citydat(const QStringList& args, const QString& workingDir = QString(), int asUser = -1);
// The built citydat's path.
QString CitydatPath();

// Why the user `uid` cannot reach `path` for `mode` (an access() mode), or an
// empty text when it can; asked of a child that takes that user's identity.
QString UnreachableBy(int uid, const QString& path, int mode);

QByteArray ReadFile(const QString& path);
// A file's type and, for a link, where it leads, as lstat sees them.
QByteArray Kind(const QString& path);

struct Owner {
    int mode = -1;
    int user = -1;
    int group = -1;
};
Owner OwnerOf(const QString& path);

// Every entry under `folder`, with its kind, so that a stray file shows.
QStringList Entries(const QString& folder);
// The entries under `folder` that are citydat's temporary files.
QStringList TemporaryFiles(const QString& folder);

bool MakeSocket(const QString& path);
int Umask();

}  // namespace citydat_test
