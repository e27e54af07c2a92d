// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// A tool of the project run as a program, the way a user runs it (through the
// emulator in a build for another machine).
namespace support {

struct ProgramRun {
    int exitCode = -1;  // -1: it did not end by itself within 30 seconds, or crashed
    QByteArray out;
    QByteArray err;
};

struct ProgramInput {
    QByteArray stdinText;           // written to its stdin, which is then closed
    QString stdinFile;              // or this file as its stdin
    QString workingDir;             // empty: this process's
    std::function<void()> inChild;  // run in the child before the program starts
};

// The words put before a program of this build to run it: the emulator of a
// build for another machine, as CTest runs its tests; none on a native build.
QStringList Emulator();

ProgramRun RunProgram(const QString& program, const QStringList& args,
                      const ProgramInput& input = {});

}  // namespace support
