// SPDX-License-Identifier: MIT
// A tool run as a program on Windows, through QProcess: the test runs on the
// same system as the tool (under Wine here too), so no emulator comes before it.
#include <QProcess>

#include "support/program_run.h"

namespace support {

QStringList Emulator()
{
    return {};
}

ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramInput& input)
{
    ProgramRun r;
    if (input.inChild)  // a step in a forked child has no Windows form
        return r;
    QProcess process;
    if (!input.workingDir.isEmpty())
        process.setWorkingDirectory(input.workingDir);
    if (!input.stdinFile.isEmpty())
        process.setStandardInputFile(input.stdinFile);
    process.start(program, args);
    if (!process.waitForStarted(30000))
        return r;
    if (input.stdinFile.isEmpty()) {
        process.write(input.stdinText);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return r;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    r.exitCode = process.exitCode();
    return r;
}

}  // namespace support
