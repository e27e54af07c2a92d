// SPDX-License-Identifier: MIT
#include "support/program_run.h"

#include <QProcess>

namespace support {

namespace {

// A build for another machine runs its programs under the emulator, as CTest does.
QStringList Emulator()
{
    return QString::fromUtf8(OSAGO_TEST_EMULATOR).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

}  // namespace

ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramInput& input)
{
    QStringList command = Emulator();
    command << program << args;
    QProcess p;
    if (!input.workingDir.isEmpty())
        p.setWorkingDirectory(input.workingDir);
    if (!input.stdinFile.isEmpty())
        p.setStandardInputFile(input.stdinFile);
    if (input.inChild)
        p.setChildProcessModifier(input.inChild);
    p.start(command.takeFirst(), command);
    if (input.stdinFile.isEmpty()) {
        p.write(input.stdinText);
        p.closeWriteChannel();
    }
    ProgramRun r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace support
